// The dialog kit's system pickers (open, save, print), awaited through an awaiter that also resumes when the
// picker is deleted, and answered by tests through setNextFileName / setNextAnswer.
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dialog_kit_dalam.h"
#include "shared/widgets/pdf_modul.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QPointer>
#include <QStandardPaths>
#include <QTranslator>

#include <coroutine>
#include <memory>
#include <utility>

namespace dialog_kit {

using dalam::ambilJawaban;
using dalam::ambilNamaFile;

namespace {

// Awaits a system dialog's result, resumed at once when it finishes, or through the event loop when it is
// deleted first (with its window, at a sign-out): a wait on its finished signal alone would never end then.
class PenantiDialog {
public:
    explicit PenantiDialog(QDialog* d)
        : dialog_(d)
    {
    }
    bool await_ready() const noexcept { return !dialog_; }
    void await_suspend(std::coroutine_handle<> h)
    {
        handle_ = h;
        selesai_ = QObject::connect(dialog_, &QDialog::finished, [this](int hasil) { lanjut(hasil, false); });
        hancur_ = QObject::connect(dialog_, &QObject::destroyed, [this] { lanjut(QDialog::Rejected, true); });
    }
    int await_resume() const noexcept { return hasil_; }

private:
    void lanjut(int hasil, bool hancur)
    {
        QObject::disconnect(selesai_);
        QObject::disconnect(hancur_);
        hasil_ = hasil;
        // The frame holding this awaiter may end inside resume: nothing of it is touched afterwards.
        const std::coroutine_handle<> h = std::exchange(handle_, nullptr);
        if (hancur)
            dalam::lanjutkanSetelahHancur(h);
        else if (h)
            h.resume();
    }

    QPointer<QDialog> dialog_;
    std::coroutine_handle<> handle_;
    QMetaObject::Connection selesai_;
    QMetaObject::Connection hancur_;
    int hasil_ = QDialog::Rejected;
};

} // namespace

namespace {

// Qt's own texts of its file picker, its file list and its buttons, in Indonesian: the system ships no Indonesian
// translation of them.
class TeksPemilih final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* konteks, const char* sumber, const char* /*beda*/, int /*n*/) const override
    {
        static const QHash<QByteArray, QString> teks = [] {
            QHash<QByteArray, QString> t;
            auto tambah = [&t](const char* k, const char* s, const char* id) {
                t.insert(QByteArray(k) + '\x04' + s, QString::fromUtf8(id));
            };
            for (const char* k : {"QFileDialog", "QFileDialogPrivate"}) {
                tambah(k, "All Files (*)", "Semua Berkas (*)");
                tambah(k, "All files (*)", "Semua berkas (*)");
                tambah(k, "Look in:", "Lihat di:");
                tambah(k, "Files of type:", "Jenis berkas:");
                tambah(k, "File &name:", "&Nama berkas:");
                tambah(k, "Directory:", "Folder:");
                tambah(k, "&Open", "&Buka");
                tambah(k, "&Save", "&Simpan");
                tambah(k, "&Choose", "&Pilih");
                tambah(k, "Open", "Buka");
                tambah(k, "Save As", "Simpan Sebagai");
                tambah(k, "Back", "Kembali");
                tambah(k, "Forward", "Maju");
                tambah(k, "Parent Directory", "Folder Induk");
                tambah(k, "Create New Folder", "Buat Folder Baru");
                tambah(k, "New Folder", "Folder Baru");
                tambah(k, "&New Folder", "Folder &Baru");
                tambah(k, "List View", "Tampilan Daftar");
                tambah(k, "Detail View", "Tampilan Rinci");
                tambah(k, "Recent Places", "Tempat Terakhir");
                tambah(k, "&Rename", "&Ganti Nama");
                tambah(k, "&Delete", "&Hapus");
                tambah(k, "Show &hidden files", "Tampilkan berkas &tersembunyi");
                tambah(k, "My Computer", "Komputer Saya");
                tambah(k, "Computer", "Komputer");
                tambah(k, "Delete", "Hapus");
                tambah(k, "Are you sure you want to delete '%1'?", "Yakin menghapus '%1'?");
                tambah(k, "%1 already exists.\nDo you want to replace it?", "%1 sudah ada.\nGanti berkas itu?");
                tambah(k, "%1\nFile not found.\nPlease verify the correct file name was given.",
                       "%1\nBerkas tidak ditemukan.\nPeriksa lagi nama berkasnya.");
                tambah(k, "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
                       "%1\nFolder tidak ditemukan.\nPeriksa lagi nama foldernya.");
            }
            tambah("QFileSystemModel", "Name", "Nama");
            tambah("QFileSystemModel", "Size", "Ukuran");
            tambah("QFileSystemModel", "Type", "Jenis");
            tambah("QFileSystemModel", "Kind", "Jenis");
            tambah("QFileSystemModel", "Date Modified", "Tanggal Diubah");
            tambah("QFileSystemModel", "My Computer", "Komputer Saya");
            tambah("QFileSystemModel", "Computer", "Komputer");
            tambah("QFileSystemModel", "%1 bytes", "%1 bita");
            tambah("QPlatformTheme", "Cancel", "Batal");
            tambah("QPlatformTheme", "&Yes", "&Ya");
            tambah("QPlatformTheme", "&No", "&Tidak");
            tambah("QPlatformTheme", "OK", "OK");
            return t;
        }();
        return teks.value(QByteArray(konteks) + '\x04' + sumber);
    }
};

// Indonesian labels for Qt's own picker (Qt ships no Indonesian texts for it); a system picker keeps its own.
void labelIndonesia(QFileDialog* d)
{
    const bool simpan = d->acceptMode() == QFileDialog::AcceptSave;
    d->setLabelText(QFileDialog::LookIn, QStringLiteral("Lihat di:"));
    d->setLabelText(QFileDialog::FileName, QStringLiteral("&Nama berkas:"));
    d->setLabelText(QFileDialog::FileType, QStringLiteral("Jenis berkas:"));
    d->setLabelText(QFileDialog::Accept, simpan ? QStringLiteral("&Simpan") : QStringLiteral("&Buka"));
    d->setLabelText(QFileDialog::Reject, QStringLiteral("Batal"));
}

// Shows a file picker made by buat (open or save) and answers the chosen path; nothing when cancelled.
QCoro::Task<std::optional<QString>> tampilkanPemilih(QFileDialog* d)
{
    QPointer<QFileDialog> dp(d);
    labelIndonesia(d);
    auto terpilih = std::make_shared<QString>();
    QObject::connect(d, &QFileDialog::fileSelected, d, [terpilih](const QString& f) { *terpilih = f; });
    d->open();
    co_await PenantiDialog(d);
    if (dp)
        dp->deleteLater();
    if (terpilih->isEmpty())
        co_return std::nullopt;
    co_return *terpilih;
}

// The path a test queued for the next picker: nothing when none is queued, an empty optional inside when the
// test cancels.
std::optional<std::optional<QString>> jawabanPemilih()
{
    if (auto f = ambilNamaFile())
        return f->isEmpty() ? std::optional<QString>() : std::optional<QString>(*f);
    return std::nullopt;
}

} // namespace

void pasangTeksPemilih()
{
    static QPointer<TeksPemilih> terpasang;
    if (terpasang || !QCoreApplication::instance())
        return;
    terpasang = new TeksPemilih(QCoreApplication::instance());
    QCoreApplication::installTranslator(terpasang);
}

QString folderAwal()
{
    const QString dokumen = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dokumen.isEmpty() && QDir(dokumen).exists())
        return dokumen;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

QCoro::Task<std::optional<QString>> bukaFile(QWidget* konteks, QString judul, QString filter)
{
    if (auto j = jawabanPemilih())
        co_return *j;
    pasangTeksPemilih();
    // In the user's documents folder, never in the folder the program happened to start in.
    auto* d = new QFileDialog(konteks ? konteks->window() : nullptr, judul, folderAwal(), filter);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    auto tugas = tampilkanPemilih(d);
    co_return co_await std::move(tugas);
}

QCoro::Task<std::optional<QString>> simpanFile(QWidget* konteks, QString judul, QString namaUsulan, QString filter)
{
    if (auto j = jawabanPemilih())
        co_return *j;
    pasangTeksPemilih();
    auto* d = new QFileDialog(konteks ? konteks->window() : nullptr, judul, folderAwal(), filter);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->selectFile(namaUsulan);
    auto tugas = tampilkanPemilih(d);
    co_return co_await std::move(tugas);
}

QCoro::Task<bool> cetak(QWidget* konteks, pdf_modul::Cetakan& cetakan)
{
    if (auto j = ambilJawaban())
        co_return j->isValid() && j->toBool();
    QDialog* d = cetakan.buatDialog(konteks ? konteks->window() : nullptr);
    QPointer<QDialog> dp(d);
    d->open();
    const int hasil = co_await PenantiDialog(d);
    if (dp)
        dp->deleteLater();
    co_return hasil == QDialog::Accepted;
}

} // namespace dialog_kit
