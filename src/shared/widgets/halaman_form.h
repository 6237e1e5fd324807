// HalamanForm: the page of every form: app bar (with its back arrow), the form's fields in a scroll area under an
// error banner, and a save button with a spinner; while the save runs the fields and the button are disabled
// (one click, one write) and a failed save keeps everything typed and shows its message in the banner.
//
//   auto* hal = new HalamanForm(QStringLiteral("Buat Request"));
//   hal->tambah(kolomJudul);                 // fields in order
//   hal->setSimpan([this] { return _simpan(); });   // nothing on success, else the message
//   connect(hal, &HalamanForm::tersimpan, this, [this] { navigasi::dari(this)->pop(true); });
//   hal->setPratinjau(new PratinjauPdf(...));        // optional: form and live preview side by side
#pragma once

#include "core/hasil_aksi.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>

class AksiBerjalan;
class AppBar;
class ErrorBanner;
class QScrollArea;
class QVBoxLayout;
class TombolMemuat;

class HalamanForm : public QWidget {
    Q_OBJECT
public:
    // Answers nothing when the save went through (done or queued), else the message to show.
    using Simpan = std::function<QCoro::Task<std::optional<QString>>()>;

    explicit HalamanForm(const QString& judul, const QString& teksSimpan = QStringLiteral("Simpan"),
                         QWidget* parent = nullptr);

    AppBar* appBar() const { return appBar_; }
    ErrorBanner* banner() const { return banner_; }
    TombolMemuat* tombolSimpan() const { return simpan_; }
    // The column the fields stand in (between the banner and the save button).
    QVBoxLayout* isi() const { return isi_; }
    void tambah(QWidget* w);

    void setError(const std::optional<QString>& pesan);
    // Busy: the fields and the save button are disabled and the button turns its spinner. A form holds itself so
    // while a load it needs runs (its options, the stored record): nothing can be saved before it is in.
    void setSibuk(bool sibuk);
    bool sibuk() const { return sibuk_; }

    // A load the form needs (the stored record, its lines) failed: its message shows in the banner and every save
    // is refused with it, so what is stored is never replaced by a form that does not show it. Nothing lifts it.
    void setGagalMuat(const std::optional<QString>& pesan);
    std::optional<QString> gagalMuat() const { return gagalMuat_; }

    void setSimpan(Simpan simpan);
    // A save that answers the write's outcome (aksi_kit::dariGalat / dariBalasan): the page shows it as the runner
    // does (teksSukses on green, or the text the outcome carries; amber when queued) before tersimpan(); a failure
    // goes to the banner.
    using SimpanHasil = std::function<QCoro::Task<HasilAksi>()>;
    void setSimpanHasil(SimpanHasil simpan, QString teksSukses);
    // The save runs under kunci in berjalan (usually the whole-run set, aksi_kit::berjalan): the page opened again
    // while it runs finds its save button disabled and cannot send the same record again.
    void setBerjalan(AksiBerjalan& berjalan, const QString& kunci);
    // What the save button runs: nothing while busy; else busy, the save, then the banner or tersimpan().
    // Answers true when saved; false when refused, failed, or the page went away meanwhile.
    QCoro::Task<bool> simpan();

    // Shows the form beside (or above) a live preview, each scrolling, instead of the plain scroll area.
    void setPratinjau(QWidget* pratinjau);
    QWidget* pratinjau() const { return pratinjau_; }

signals:
    void tersimpan();

private:
    AppBar* appBar_;
    ErrorBanner* banner_;
    TombolMemuat* simpan_;
    QWidget* kolom_;
    QWidget* kolomIsi_;
    QVBoxLayout* isi_;
    QScrollArea* gulir_;
    QWidget* pratinjau_ = nullptr;
    Simpan simpanFn_;
    QPointer<AksiBerjalan> berjalan_;
    QString kunci_;
    bool sibuk_ = false;
    std::optional<QString> gagalMuat_;
};
