#include "core/antrean/lampiran_foto.h"

#include "core/api_client.h"
#include "core/jenis_berkas.h"

#include <QFile>

Json LampiranFoto::keJson() const
{
    // Payload: path, a NUL, the media type (both UTF-8). Paths never hold NUL.
    const QByteArray p = path.toUtf8() + '\0' + mimeType.toUtf8();
    // The (container, subtype) overload: passing a binary_t alone would slice its subtype away.
    return Json::binary(std::vector<std::uint8_t>(p.begin(), p.end()), lampiran_foto::kSubtipe);
}

std::optional<LampiranFoto> LampiranFoto::dariJson(const Json& v)
{
    if (!v.is_binary())
        return std::nullopt;
    const auto& bin = v.get_binary();
    if (!bin.has_subtype() || bin.subtype() != lampiran_foto::kSubtipe)
        return std::nullopt;
    const QByteArray p(reinterpret_cast<const char*>(bin.data()), static_cast<qsizetype>(bin.size()));
    const qsizetype nul = p.indexOf('\0');
    if (nul < 0)
        return std::nullopt;
    return LampiranFoto{QString::fromUtf8(p.left(nul)), QString::fromUtf8(p.mid(nul + 1))};
}

LampiranFoto LampiranFoto::gambar(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw LampiranGagalDibaca("Lampiran tidak bisa dibaca: " + path.toStdString());
    // The longest signature told apart (a RIFF WEBP) is twelve bytes.
    const QByteArray awal = f.read(16);
    if (f.error() != QFileDevice::NoError)
        throw LampiranGagalDibaca("Lampiran tidak bisa dibaca: " + path.toStdString());
    const QString mime = jenis_berkas::mimeGambar(awal);
    if (mime.isEmpty())
        throw LampiranGagalDibaca("Lampiran bukan foto JPG, PNG atau WEBP: " + path.toStdString());
    return LampiranFoto{path, mime};
}
