// The dialog kit's system pickers (open, save, print), awaited through an awaiter that also resumes when the
// picker is deleted, and answered by tests through setNextFileName / setNextAnswer.
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dialog_kit_dalam.h"
#include "shared/widgets/pdf_modul.h"

#include <QFileDialog>
#include <QPointer>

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

QCoro::Task<std::optional<QString>> bukaFile(QWidget* konteks, QString judul, QString filter)
{
    if (auto j = jawabanPemilih())
        co_return *j;
    auto* d = new QFileDialog(konteks ? konteks->window() : nullptr, judul, QString(), filter);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    auto tugas = tampilkanPemilih(d);
    co_return co_await std::move(tugas);
}

QCoro::Task<std::optional<QString>> simpanFile(QWidget* konteks, QString judul, QString namaUsulan, QString filter)
{
    if (auto j = jawabanPemilih())
        co_return *j;
    auto* d = new QFileDialog(konteks ? konteks->window() : nullptr, judul, QString(), filter);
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
