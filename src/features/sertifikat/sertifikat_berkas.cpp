/*
 * Tells file types from leading bytes, builds the names files are stored under and lets the user
 * pick an upload. The picker asks for the kind, then for a path, and opens the chosen file to test
 * its first 16 bytes before a FilePilihan is handed back. That result carries a path and not the
 * content, so the file must stay readable until the upload has been sent.
 */
#include "features/sertifikat/sertifikat_berkas.h"

#include "core/antrean/lampiran_foto.h"
#include "core/jenis_berkas.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/pilih_foto.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace sertifikat_berkas {

std::optional<QString> jenisDariIsi(const QByteArray& isi)
{
    return jenis_berkas::ekstensi(isi);
}

QString dasarArsip(qint64 idSertifikat, qint64 idFile)
{
    return QStringLiteral("sertifikat_%1_%2").arg(idSertifikat).arg(idFile);
}

QString dasarBukti(qint64 idKirim)
{
    return QStringLiteral("bukti_kirim_%1").arg(idKirim);
}

QString namaBerkas(const QString& dasar, const QString& ekstensi)
{
    // The underscore is itself among the replaced characters, so runs collapse: "a _/ b" becomes
    // "a_b", while "sertifikat_12_7" stays as it is and with "pdf" gives "sertifikat_12_7.pdf".
    // The extension is appended unchanged.
    static const QRegularExpression lain(QStringLiteral("[^A-Za-z0-9]+"));
    QString nama = dasar;
    nama.replace(lain, QStringLiteral("_"));
    return nama + QLatin1Char('.') + ekstensi;
}

Json FilePilihan::peta() const
{
    Json m = Json::object();
    m["base64"] = LampiranFoto{path, mime}.keJson();
    return m;
}

QCoro::Task<HasilPilih> pilihFile(QWidget* konteks)
{
    // The widget can be destroyed while a dialog is awaited, so ktx is tested after every co_await
    // before it is used again as a parent.
    QPointer<QWidget> ktx(konteks);
    QList<dialog_kit::Opsi> opsi;
    opsi.append({QStringLiteral("File PDF"), QStringLiteral("picture_as_pdf")});
    opsi.append({QStringLiteral("Foto / gambar"), QStringLiteral("photo")});
    auto tanya = dialog_kit::pilih(konteks, QStringLiteral("Pilih file"), opsi);
    // The answer is the position in opsi: 0 is the PDF entry, 1 the picture entry. Reordering the
    // entries above means changing the tests below.
    const std::optional<int> pilihan = co_await std::move(tanya);
    if (!ktx || !pilihan || (*pilihan != 0 && *pilihan != 1))
        co_return HasilPilih{};
    if (*pilihan == 0) {
        auto buka = dialog_kit::bukaFile(ktx, QStringLiteral("Pilih PDF"), QStringLiteral("PDF (*.pdf)"));
        const std::optional<QString> path = co_await std::move(buka);
        if (!ktx || !path || path->isEmpty())
            co_return HasilPilih{};
        QFile pdf(*path);
        if (!pdf.open(QIODevice::ReadOnly))
            co_return HasilPilih{std::nullopt, QStringLiteral("Berkas tidak bisa dibaca: ") + pdf.errorString()};
        // Labelled a PDF only when its bytes are one, whatever its name says.
        if (!jenis_berkas::pdf(pdf.read(16)))
            co_return HasilPilih{std::nullopt, QStringLiteral("Berkas bukan PDF.")};
        co_return HasilPilih{FilePilihan{QFileInfo(*path).fileName(), *path, QStringLiteral("application/pdf")}, {}};
    }
    auto foto = pilih_foto::pilihSumberFoto(ktx);
    const std::optional<pilih_foto::FileFoto> f = co_await std::move(foto);
    if (!ktx || !f)
        co_return HasilPilih{};
    QFile file(f->path);
    if (!file.open(QIODevice::ReadOnly))
        co_return HasilPilih{std::nullopt, QStringLiteral("Berkas tidak bisa dibaca: ") + file.errorString()};
    // The label follows the picture's bytes, whatever its name says.
    const QString mime = pilih_foto::jenisMime(file.read(16));
    if (mime.isEmpty())
        co_return HasilPilih{std::nullopt, QStringLiteral("Berkas bukan foto JPG, PNG atau WEBP.")};
    co_return HasilPilih{FilePilihan{f->nama, f->path, mime}, {}};
}

} // namespace sertifikat_berkas
