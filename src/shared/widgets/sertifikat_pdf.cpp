/*
 * Carries a server-made PDF from Base64 text to an opened document: decode, check the content,
 * find the folder, clean the name, write, then offer the file. Each step that fails reports its
 * reason on the calling widget and ends the coroutine, so a later step can rely on the earlier
 * ones.
 */
#include "shared/widgets/sertifikat_pdf.h"

#include "core/jenis_berkas.h"
#include "core/temp_files.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/message_bar.h"

#include <QByteArray>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace sertifikat_pdf {

// The order matters: characters are replaced first, then the ends are trimmed, and only the
// finished base name is compared with the reserved ones. "Nilai: A/B." becomes "Nilai_ A_B.pdf".
QString namaBerkasPdf(const QString& namaDariServer)
{
    static const QRegularExpression tidakBoleh(QStringLiteral("[^A-Za-z0-9 .\\-]+"));
    QString nama = namaDariServer;
    nama.replace(tidakBoleh, QStringLiteral("_"));
    // A part the server left empty ("Sertifikat " + "" + " Andi") leaves no double space behind.
    static const QRegularExpression spasi(QStringLiteral(" {2,}"));
    nama.replace(spasi, QStringLiteral(" "));
    auto pinggir = [](QChar c) {
        return c == QLatin1Char('.') || c == QLatin1Char(' ');
    };
    while (!nama.isEmpty() && pinggir(nama.front()))
        nama.remove(0, 1);
    while (!nama.isEmpty() && pinggir(nama.back()))
        nama.chop(1);
    const QString pdf = QStringLiteral(".pdf");
    if (!nama.endsWith(pdf, Qt::CaseInsensitive))
        nama += pdf;
    const QString dasar = nama.left(nama.size() - pdf.size()).trimmed();
    // Windows reserves a device name even with an extension, so "con.txt" is caught as well as
    // "con".
    static const QRegularExpression perangkat(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (dasar.isEmpty() || dasar == QStringLiteral("_") || perangkat.match(dasar).hasMatch())
        return QStringLiteral("dokumen.pdf");
    // Cuts to 116 characters and adds the 4 of ".pdf" again, so the extension survives.
    if (nama.size() > 120)
        nama = nama.left(120 - pdf.size()) + pdf;
    return nama;
}

QCoro::Task<> bukaPdfBase64(QWidget* layar, QString base64, QString namaFile)
{
    // Becomes null when the widget is destroyed, which turns later messages into no-ops.
    QPointer<QWidget> jaga(layar);
    auto gagal = [&jaga](const QString& alasan) {
        if (jaga)
            message_bar::galat(jaga, QStringLiteral("Gagal: ") + alasan);
    };
    // Decoding is strict, so blanks or line breaks at the ends must be trimmed first; one inside
    // the text makes it fail.
    const auto hasil =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty text decodes without an error, hence the second test.
    if (!hasil || hasil.decoded.isEmpty()) {
        gagal(QStringLiteral("dokumen dari server tidak terbaca"));
        co_return;
    }
    const QByteArray isi = hasil.decoded;
    if (!jenis_berkas::pdf(isi)) {
        gagal(QStringLiteral("dokumen dari server bukan PDF"));
        co_return;
    }
    const std::optional<QString> folder = temp_files::direktoriDokumen();
    if (!folder) {
        gagal(temp_files::galatDirektori());
        co_return;
    }
    // The name is already safe; written as it stands so blanks survive.
    const auto path = dokumen_lokal::tulisBerkas(QDir(*folder).filePath(namaBerkasPdf(namaFile)), isi);
    if (!path) {
        gagal(QStringLiteral("dokumen tidak bisa disimpan"));
        co_return;
    }
    if (!jaga)
        co_return;
    co_await dokumen_lokal::bukaDokumenLokal(jaga, *path);
}

} // namespace sertifikat_pdf
