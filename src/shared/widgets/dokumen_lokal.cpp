/*
 * Opens, prints or copies a document on disk, and writes bytes to disk under a cleaned name.
 * bukaDokumenLokal asks for one of three actions and carries it out; opening goes through
 * bukaLangsung, which checks the file with jenisBolehDibuka, drops its execute bits and calls the
 * function held by pembuka(). For writing, tulisAman joins the folder with the result of namaAman
 * and leaves the rest to tulisBerkas. The opener is the one piece of changeable state, and
 * setPembuka replaces it for the whole process.
 */
#include "shared/widgets/dokumen_lokal.h"

#include "core/jenis_berkas.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pdf_modul.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QWidget>

namespace dokumen_lokal {
namespace {

// Returns a reference to a static made on first use, so that setPembuka can assign to it.
std::function<bool(const QUrl&)>& pembuka()
{
    static std::function<bool(const QUrl&)> f = [](const QUrl& u) {
        return QDesktopServices::openUrl(u);
    };
    return f;
}

// Callers reach this after a co_await, when the widget may be gone; the message is then dropped.
void gagal(const QPointer<QWidget>& konteks, const QString& alasan)
{
    if (konteks)
        message_bar::tampilkan(konteks, QStringLiteral("Gagal: ") + alasan, theme::c(theme::warna::galat));
}

constexpr QFileDevice::Permissions kIzinDokumen = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Never executable: the execute bits of owner, group and others are cleared.
void buangIzinJalan(const QString& path)
{
    QFile f(path);
    const auto izin = f.permissions();
    // A file at 0755 becomes 0644; one without execute bits is left untouched.
    const auto tanpaJalan =
        izin & ~(QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    if (tanpaJalan != izin)
        f.setPermissions(tanpaJalan);
}

} // namespace

void setPembuka(std::function<bool(const QUrl&)> f)
{
    // An empty function restores the default, because calling an empty std::function throws.
    pembuka() = f ? std::move(f) : [](const QUrl& u) {
        return QDesktopServices::openUrl(u);
    };
}

bool jenisBolehDibuka(const QString& path)
{
    // suffix() takes what follows the last dot, so "nota.pdf.exe" counts as "exe" and is refused.
    const QString akhiran = QFileInfo(path).suffix().toLower();
    static const QStringList boleh = {QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("png"), QStringLiteral("webp")};
    if (!boleh.contains(akhiran))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Name and content must agree: PNG bytes in a file named ".pdf" are refused. JPG is the one
    // type with two accepted endings.
    const std::optional<QString> jenis = jenis_berkas::ekstensi(f.read(64));
    return jenis && (*jenis == akhiran || (*jenis == QLatin1String("jpg") && akhiran == QLatin1String("jpeg")));
}

QString nomorAman(const QString& nomor)
{
    QString n = nomor;
    n.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return n;
}

QString namaAman(const QString& namaDariServer)
{
    QString nama = namaDariServer;
    // Only the last segment: no folder of the server's choosing.
    const qsizetype garis = std::max(nama.lastIndexOf(QLatin1Char('/')), nama.lastIndexOf(QLatin1Char('\\')));
    if (garis >= 0)
        nama = nama.mid(garis + 1);
    // Example: "../Faktur  Mei (1).pdf" loses its folder part, becomes "Faktur__Mei__1_.pdf" here
    // and "Faktur_Mei_1_.pdf" once runs of "_" are folded.
    QString aman;
    aman.reserve(nama.size());
    for (QChar ch : nama) {
        const char16_t u = ch.unicode();
        const bool boleh = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'.' || u == u'-' || u == u'_';
        aman += boleh ? ch : QLatin1Char('_');
    }
    static const QRegularExpression ulang(QStringLiteral("_{2,}"));
    aman.replace(ulang, QStringLiteral("_"));
    // Runs after the replacement, so leading characters that were turned into "_" go too. A name
    // made of dots alone ends up empty and gets the fallback name below.
    while (aman.startsWith(QLatin1Char('.')) || aman.startsWith(QLatin1Char('_')))
        aman.remove(0, 1);
    while (aman.endsWith(QLatin1Char('.')))
        aman.chop(1);
    // Names that Windows reserves for devices.
    static const QRegularExpression perangkat(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // "con.pdf" becomes "dok_con.pdf", while "console.pdf" does not match. The test follows the
    // trimming because "..nul" turns into "nul" only there.
    if (perangkat.match(aman).hasMatch())
        aman.prepend(QStringLiteral("dok_"));
    // The extension survives the cut: with "pdf", 116 characters are kept, and the dot and
    // extension bring the name to 120.
    if (aman.size() > 120) {
        const QString akhiran = QFileInfo(aman).suffix().left(10);
        aman = aman.left(120 - akhiran.size() - 1) + QLatin1Char('.') + akhiran;
    }
    return aman.isEmpty() ? QStringLiteral("dokumen") : aman;
}

std::optional<QString> tulisAman(const QString& folder, const QByteArray& isi, const QString& namaDariServer)
{
    return tulisBerkas(QDir(folder).filePath(namaAman(namaDariServer)), isi);
}

std::optional<QString> tulisBerkas(const QString& path, const QByteArray& isi)
{
    // QSaveFile writes to a temporary file and moves it over path in commit(), so a failed write
    // leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return std::nullopt;
    // Set before the bytes go in, so the content is not exposed under wider permissions while it
    // is being written.
    f.setPermissions(kIzinDokumen);
    if (f.write(isi) != isi.size() || !f.commit())
        return std::nullopt;
    QFile::setPermissions(path, kIzinDokumen);
    return path;
}

std::optional<QString> bukaLangsung(const QString& path)
{
    const QFileInfo info(path);
    const QString nama = info.fileName();
    // Tested apart from the type, since jenisBolehDibuka also answers false for a missing file and
    // the user would be told the wrong reason.
    if (!info.exists())
        return QStringLiteral("berkas %1 tidak ada").arg(nama);
    if (!jenisBolehDibuka(path))
        return QStringLiteral("hanya PDF, JPG, PNG dan WEBP yang dibuka langsung");
    buangIzinJalan(path);
    if (!pembuka()(QUrl::fromLocalFile(info.absoluteFilePath())))
        return QStringLiteral("tidak ada aplikasi untuk membuka %1").arg(nama);
    return std::nullopt;
}

QCoro::Task<> bukaDokumenLokal(QWidget* konteks, QString path)
{
    // konteks may be destroyed during any of the waits below; after the first one, only this
    // guarded pointer is used.
    QPointer<QWidget> ktx(konteks);
    const QString nama = QFileInfo(path).fileName();
    QList<dialog_kit::Opsi> opsi;
    // The order here fixes the numbers tested below: 0 opens, 1 prints and the last one saves a
    // copy.
    opsi.append({QStringLiteral("Buka"), QStringLiteral("open_in_new")});
    opsi.append({QStringLiteral("Cetak"), QStringLiteral("print")});
    opsi.append({QStringLiteral("Simpan ke folder..."), QStringLiteral("save")});
    auto tugasPilih = dialog_kit::pilih(konteks, nama, opsi);
    const auto pilihan = co_await std::move(tugasPilih);
    if (!pilihan)
        co_return;
    if (*pilihan == 0) {
        if (const auto alasan = bukaLangsung(path))
            gagal(ktx, *alasan);
        co_return;
    }
    if (*pilihan == 1) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            gagal(ktx, f.errorString());
            co_return;
        }
        const QByteArray isi = f.readAll();
        f.close();
        pdf_modul::Mesin* mesin = pdf_modul::mesin();
        if (!mesin) {
            gagal(ktx, pdf_modul::galatMuat());
            co_return;
        }
        // The print dialog receives the job by reference; this pointer in the coroutine frame
        // keeps it alive until cetak(isi) has run.
        const std::unique_ptr<pdf_modul::Cetakan> cetakan = mesin->buatCetakan(nama);
        auto tugasCetak = dialog_kit::cetak(ktx, *cetakan);
        const bool jadi = co_await std::move(tugasCetak);
        if (!jadi)
            co_return;
        if (const auto err = cetakan->cetak(isi))
            gagal(ktx, *err);
        co_return;
    }
    const QString judulSimpan = QStringLiteral("Simpan ke folder...");
    auto tugasSimpan = dialog_kit::simpanFile(ktx, judulSimpan, nama);
    const auto tujuan = co_await std::move(tugasSimpan);
    if (!tujuan)
        co_return;
    // Saving a file onto itself skips the copy, since removing the target first would delete the
    // source. It is still reported as saved.
    if (QFileInfo(*tujuan).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
        // The source is checked before the old target is removed, so a vanished source does not
        // cost the user the older file.
        if (!QFile::exists(path)) {
            gagal(ktx, QStringLiteral("berkas %1 tidak ada").arg(nama));
            co_return;
        }
        // QFile::copy refuses to overwrite, so an existing target has to go first.
        if (QFile::exists(*tujuan) && !QFile::remove(*tujuan)) {
            gagal(ktx, QStringLiteral("berkas lama di %1 tidak bisa diganti").arg(*tujuan));
            co_return;
        }
        QFile sumber(path);
        if (!sumber.copy(*tujuan)) {
            gagal(ktx, sumber.errorString());
            co_return;
        }
        // QFile::copy carries the source's permissions over, execute bits included.
        buangIzinJalan(*tujuan);
    }
    if (ktx)
        message_bar::tampilkan(ktx, QStringLiteral("Tersimpan: ") + *tujuan, theme::c(theme::warna::sukses));
}

} // namespace dokumen_lokal
