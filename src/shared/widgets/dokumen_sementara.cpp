// Keeping downloaded documents in the private documents folder (kept apart: it needs the core's folder).
#include "core/api_client.h"
#include "core/jenis_berkas.h"
#include "core/temp_files.h"
#include "shared/widgets/dokumen_lokal.h"

#include <QDir>
#include <QFileInfo>

namespace dokumen_lokal {

// The extension follows the type passed in, not the server's name: for "pdf", "nota.html" becomes
// "nota.pdf" and "nota" becomes "nota.pdf" as well.
QString namaDenganEkstensi(const QString& namaDariServer, const QString& ekstensi)
{
    const QString aman = namaAman(namaDariServer);
    const QFileInfo info(aman);
    const QString akhiran = info.suffix().toLower();
    // The comparison ignores case but the name is returned unchanged, so "Faktur.PDF" keeps its
    // capitals.
    if (akhiran == ekstensi || (ekstensi == QLatin1String("jpg") && akhiran == QLatin1String("jpeg")))
        return aman;
    const QString dasar = akhiran.isEmpty() ? aman : aman.left(aman.size() - info.suffix().size() - 1);
    return (dasar.isEmpty() ? QStringLiteral("dokumen") : dasar) + QLatin1Char('.') + ekstensi;
}

// Goes from bytes to folder to file and stops at the first failure with its reason. terunduh stays
// true throughout, because the download had succeeded by then.
Simpanan simpanUnduhan(const QByteArray& isi, const QString& namaDariServer, Boleh boleh)
{
    const std::optional<QString> ekstensi = jenis_berkas::ekstensi(isi);
    const bool cocok = ekstensi && (boleh == Boleh::PdfAtauGambar || *ekstensi == QLatin1String("pdf"));
    // Tested ahead of cocok so that an empty body gets its own reason instead of being called the
    // wrong type.
    if (isi.isEmpty())
        return {std::nullopt, QStringLiteral("file dari server kosong")};
    if (!cocok)
        return {std::nullopt, boleh == Boleh::Pdf ? QStringLiteral("file dari server bukan PDF")
                                                  : QStringLiteral("file dari server bukan PDF, JPG, PNG atau WEBP")};
    const std::optional<QString> folder = temp_files::direktoriDokumen();
    if (!folder)
        return {std::nullopt, temp_files::galatDirektori()};
    const std::optional<QString> path =
        tulisBerkas(QDir(*folder).filePath(namaDenganEkstensi(namaDariServer, *ekstensi)), isi);
    if (!path)
        return {std::nullopt, QStringLiteral("file tidak bisa ditulis")};
    return {path, {}};
}

QString Simpanan::pesan(const QString& apa) const
{
    if (!terunduh)
        return QStringLiteral("Gagal mengunduh ") + apa;
    return QStringLiteral("Gagal menyimpan ") + apa + QStringLiteral(": ") + alasan;
}

// api is held by reference, so it must outlive the task; the other arguments are copies in the
// coroutine frame.
QCoro::Task<Simpanan> unduhDanSimpan(ApiClient& api, QString alamat, QString namaDariServer, Boleh boleh)
{
    auto unduh = api.unduhFile(std::move(alamat));
    const std::optional<QByteArray> isi = co_await std::move(unduh);
    // Setting terunduh to false makes pesan() say "Gagal mengunduh" and leave alasan out.
    if (!isi)
        co_return Simpanan{std::nullopt, QStringLiteral("file tidak bisa diunduh"), false};
    co_return simpanUnduhan(*isi, namaDariServer, boleh);
}

} // namespace dokumen_lokal
