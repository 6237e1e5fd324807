// Dialogs and bottom sheets drawn inside the window over a dimmed page and awaited as tasks; a click on the
// dimmed page (unless the panel says otherwise) or Esc closes them like "Batal". Every modal of the program goes
// through here, and tests answer the next one with setNextAnswer / setNextFileName so that no test ever waits on a
// person.
#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <qcorotask.h>

#include <coroutine>
#include <functional>
#include <optional>

class ErrorBanner;
class QLabel;
class QPushButton;
namespace pdf_modul {
class Cetakan;
}
class QVBoxLayout;
class QHBoxLayout;

namespace dialog_kit {

enum class Bentuk { Dialog, Lembar }; // a centred dialog (radius 24) or a bottom sheet

// The box shown over the window; buttons close it with their value; dismissing closes it with an invalid value.
class Panel : public QWidget {
    Q_OBJECT
public:
    // One press of a button or the close: (value, closes the panel).
    struct Kejadian {
        QVariant nilai;
        bool tutup = true;
    };
    // Awaits the next press or the close, resumed at once (not through the event loop); a panel that is closed
    // or gone answers a close (one deleted without a close answers once control is back in the event loop).
    class Penanti {
    public:
        explicit Penanti(Panel* p)
            : panel_(p)
        {
        }
        bool await_ready() const noexcept { return !panel_ || panel_->tertutup_; }
        void await_suspend(std::coroutine_handle<> h) noexcept
        {
            handle_ = h;
            panel_->penanti_ = this;
        }
        Kejadian await_resume() const noexcept { return hasil_; }

    private:
        friend class Panel;
        QPointer<Panel> panel_;
        std::coroutine_handle<> handle_;
        Kejadian hasil_{QVariant(), true};
    };
    Penanti tungguKejadian() { return Penanti(this); }

    Panel(QWidget* konteks, const QString& judul, Bentuk bentuk);
    ~Panel() override;

    QVBoxLayout* isi() const { return isi_; }
    // A button at the bottom right that closes the panel with hasil (an invalid value counts as dismissed).
    QPushButton* tambahTombol(QPushButton* tombol, const QVariant& hasil);
    // A button at the bottom right that only emits its click (the panel stays open).
    QPushButton* tambahTombolAksi(QPushButton* tombol);
    void setError(const std::optional<QString>& error);
    ErrorBanner* banner() const { return banner_; }
    // Closes with a value (once); the panel and its dimmed cover go away.
    void tutup(const QVariant& hasil);
    bool tertutup() const { return tertutup_; }
    // Shows the panel and waits until it closes; answers its value.
    QCoro::Task<QVariant> tunggu();
    // Shows the panel over its window (or as a window of its own when there is no window to cover).
    void tampil();
    // While busy every button is disabled; a close meanwhile hides the panel but keeps it (and the form in it)
    // alive until the work ends.
    void setSibuk(bool sibuk);
    bool sibuk() const { return sibuk_; }
    // Whether a click on the dimmed page outside the panel closes it (the default); Esc closes it either way.
    void setTutupKlikLuar(bool tutup) { tutupKlikLuar_ = tutup; }
    bool tutupKlikLuar() const { return tutupKlikLuar_; }
    // What Enter does where no field takes it: Otomatis presses the filled button only in a panel that holds a
    // field to fill (a form saves, a question answers through Tekan); Abaikan never presses anything, for a sheet
    // that shows a record, whose posting, deciding and deleting need their own button.
    enum class Enter { Otomatis, Tekan, Abaikan };
    void setEnter(Enter enter) { enter_ = enter; }
    // The control the keyboard goes to when the panel shows (its first field, else its first control) and the
    // one it goes back to when the panel closes (the control that had it when the panel first showed).
    QWidget* fokusAwal() const;

signals:
    void selesai(const QVariant& hasil);
    // Every button press and the close, in one stream: (value, closes the panel).
    void kejadian(const QVariant& nilai, bool tutup);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Escape, and Enter on a button, reach the panel wherever its keyboard is, before any control inside acts.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    class Tirai;
    Tirai* tirai_ = nullptr;
    Bentuk bentuk_;
    QVBoxLayout* isi_;
    QHBoxLayout* tombol_;
    ErrorBanner* banner_;
    QList<QPushButton*> tombolSemua_;
    Penanti* penanti_ = nullptr;
    void kabari(const Kejadian& k);
    bool tertutup_ = false;
    bool sibuk_ = false;
    bool tutupKlikLuar_ = true;
    Enter enter_ = Enter::Otomatis;
    // The control that had the keyboard when the panel first showed, and its parents up to its window (the
    // nearest one still shown takes the keyboard back when the control itself is gone).
    QList<QPointer<QWidget>> pembuka_;
    bool pernahTampil_ = false;
    void kembalikanFokus();
};

// ---- test hooks ----
// The next dialog or sheet answers this at once without showing: true/false for konfirmasi, the option's index
// for pilih, a text for mintaTeks, true ("press save") or false for jalankanForm; an invalid QVariant dismisses.
void setNextAnswer(const QVariant& jawaban);
// The next file picker (open or save) answers this path at once; an empty text is a cancelled picker.
void setNextFileName(const QString& path);
// Forgets answers that were set and not used.
void bersihkanJawaban();
// The panels open now, oldest first (for tests and the feedback walk).
QList<Panel*> panelTerbuka();

// ---- awaitable modals ----
// Asks a yes/no question; true only for the yes button (objectName "tombolYa", or "tombolYaHapus" when bahaya:
// then it is red, for deleting and voiding). An empty pesan leaves the message line out.
QCoro::Task<bool> konfirmasi(QWidget* konteks, QString judul, QString pesan, QString teksYa = QStringLiteral("Ya"),
                             QString teksBatal = QStringLiteral("Batal"), bool bahaya = false);
// konfirmasi with a red "Hapus" (or teksYa) as the yes button.
QCoro::Task<bool> konfirmasiHapus(QWidget* konteks, QString judul, QString pesan,
                                  QString teksYa = QStringLiteral("Hapus"));

struct Opsi {
    QString teks;
    QString ikon; // Material icon name, may be empty
};
// A simple dialog listing options; answers the chosen index, or nothing when dismissed.
QCoro::Task<std::optional<int>> pilih(QWidget* konteks, QString judul, QList<Opsi> opsi);

// Asks for a text in a one- or multi-line field; nothing when cancelled. An empty text is not accepted when
// wajib is set (the dialog stays open with the message).
QCoro::Task<std::optional<QString>> mintaTeks(QWidget* konteks, QString judul, QString label, QString awal = {},
                                              int maks = 0, int baris = 1, bool wajib = true,
                                              QString teksSimpan = QStringLiteral("Simpan"));

// Answers nothing when the form may close, else the message to show.
using Simpan = std::function<QCoro::Task<std::optional<QString>>()>;
// A save's answer known without waiting (a check that refused, or nothing).
QCoro::Task<std::optional<QString>> langsung(std::optional<QString> pesan);
// A form (isi, owned by the dialog) in a dialog or sheet with "Batal" and teksSimpan. Pressing teksSimpan runs
// simpan with the buttons disabled; a message keeps the form open with everything the user entered and shows it;
// nothing closes with true. Dismissing answers false (a save already running still finishes).
QCoro::Task<bool> jalankanForm(QWidget* konteks, QString judul, QWidget* isi, Simpan simpan,
                               Bentuk bentuk = Bentuk::Dialog, QString teksSimpan = QStringLiteral("Simpan"));

// A sheet or dialog with any content whose buttons close it with a value; dismissing answers an invalid value.
QCoro::Task<QVariant> tampilkan(Panel* panel);

// Qt's own texts of the file pickers in Indonesian (the pickers install them when they first open).
void pasangTeksPemilih();
// The folder a picker opens in: the user's documents folder (the home folder where it does not exist).
QString folderAwal();
// The system's open and save pickers, opened in folderAwal; nothing when cancelled.
QCoro::Task<std::optional<QString>> bukaFile(QWidget* konteks, QString judul, QString filter);
QCoro::Task<std::optional<QString>> simpanFile(QWidget* konteks, QString judul, QString namaUsulan,
                                               QString filter = {});
// The system print dialog of a print job; true when the user chose to print.
QCoro::Task<bool> cetak(QWidget* konteks, pdf_modul::Cetakan& cetakan);

} // namespace dialog_kit
