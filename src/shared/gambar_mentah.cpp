/*
 * Takes raw pictures out of the program's resources: muat refuses a compressed entry and hands the
 * stored bytes to dariData, which checks header and length before wrapping the pixels.
 */
#include "shared/gambar_mentah.h"

#include "shared/gambar_mentah_format.h"

#include <QResource>

#include <cstring>

namespace gambar_mentah {

QImage dariData(const uchar* data, qsizetype panjang)
{
    if (!data || panjang < kPanjangKepala || std::memcmp(data, kTanda, sizeof kTanda) != 0)
        return {};
    const quint32 lebar = qFromLittleEndian<quint32>(data + 4);
    const quint32 tinggi = qFromLittleEndian<quint32>(data + 8);
    // The length must match exactly: 2 by 3 pixels need 12 + 2 * 3 * 4 = 36 bytes. The product is
    // 64-bit, so it cannot wrap.
    if (lebar == 0 || tinggi == 0 || lebar > 4096 || tinggi > 4096 ||
        static_cast<qint64>(lebar) * tinggi * 4 != panjang - kPanjangKepala)
        return {};
    const uchar* piksel = data + kPanjangKepala;
    const QImage gambar(piksel, static_cast<int>(lebar), static_cast<int>(tinggi), static_cast<qsizetype>(lebar) * 4,
                        QImage::Format_ARGB32_Premultiplied);
    // Read in place; a copy only when the pixels do not lie on a 4-byte boundary.
    return reinterpret_cast<quintptr>(piksel) % 4 == 0 ? gambar : gambar.copy();
}

QImage muat(const QString& path)
{
    const QResource sumber(path);
    // QResource::data() gives the bytes as stored, so a compressed entry would not begin with the
    // header.
    if (!sumber.isValid() || sumber.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return dariData(sumber.data(), static_cast<qsizetype>(sumber.size()));
}

} // namespace gambar_mentah
