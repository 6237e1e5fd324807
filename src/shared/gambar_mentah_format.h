// The raw picture file: "KGM1", then width and height as 32-bit little-endian numbers, then the rows of
// premultiplied ARGB32 pixels (4 bytes each, in the machine's order), without padding.
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace gambar_mentah {

inline constexpr char kTanda[4] = {'K', 'G', 'M', '1'};
inline constexpr int kPanjangKepala = 12;

inline QByteArray kepala(int lebar, int tinggi)
{
    QByteArray k(kTanda, 4);
    k.resize(kPanjangKepala);
    qToLittleEndian<quint32>(static_cast<quint32>(lebar), k.data() + 4);
    qToLittleEndian<quint32>(static_cast<quint32>(tinggi), k.data() + 8);
    return k;
}

} // namespace gambar_mentah
