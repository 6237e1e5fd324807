/*
 * Matches leading bytes against fixed signatures. mime() and ekstensi() both build on pdf() and
 * mimeGambar(), so they recognise the same kinds; a new picture type needs its signature there and
 * its extension in ekstensi().
 */
#include "core/jenis_berkas.h"

namespace jenis_berkas {

bool pdf(const QByteArray& isi)
{
    return isi.startsWith(QByteArrayLiteral("%PDF-"));
}

QString mimeGambar(const QByteArray& isi)
{
    if (isi.startsWith(QByteArrayLiteral("\xFF\xD8\xFF")))
        return QStringLiteral("image/jpeg");
    if (isi.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1A\n")))
        return QStringLiteral("image/png");
    // RIFF also wraps other formats, such as WAV. Bytes 4 to 7 hold a size and bytes 8 to 11 the
    // format name, hence the minimum of twelve.
    if (isi.size() >= 12 && isi.startsWith(QByteArrayLiteral("RIFF")) && isi.mid(8, 4) == QByteArrayLiteral("WEBP"))
        return QStringLiteral("image/webp");
    return {};
}

QString mime(const QByteArray& isi)
{
    return pdf(isi) ? QStringLiteral("application/pdf") : mimeGambar(isi);
}

std::optional<QString> ekstensi(const QByteArray& isi)
{
    if (pdf(isi))
        return QStringLiteral("pdf");
    const QString m = mimeGambar(isi);
    if (m == QLatin1String("image/jpeg"))
        return QStringLiteral("jpg");
    if (m == QLatin1String("image/png"))
        return QStringLiteral("png");
    if (m == QLatin1String("image/webp"))
        return QStringLiteral("webp");
    return std::nullopt;
}

} // namespace jenis_berkas
