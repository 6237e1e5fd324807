// Running a user's action: one click, one write (its buttons disabled while it runs), then the outcome as the
// green, amber, orange or red message bar.
#pragma once

#include "core/hasil_aksi.h"
#include "shared/widgets/dialog_kit.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <qcorotask.h>

#include <functional>
#include <optional>

class Layanan;
class QAbstractButton;
class QWidget;

// AksiBerjalan: the set of actions running now, by key (a document number, a row id, or one fixed key for a
// form's save). Buttons bound to a key are disabled while it runs and enabled again after, except those that
// were already disabled before it started. A key can also be held by an open form: nothing else starts on it
// then, but its buttons stay as they are until the form's save runs.
class AksiBerjalan : public QObject {
    Q_OBJECT
public:
    explicit AksiBerjalan(QObject* parent = nullptr);
    // The whole-run set (aksi_kit::berjalan), made by Layanan::kontroler: emptied when the session ends.
    explicit AksiBerjalan(Layanan& layanan);

    // Starts kunci; false (and nothing changes) when it is running or held already, so a second click is dropped.
    bool mulai(const QString& kunci);
    void selesai(const QString& kunci);
    bool berjalan(const QString& kunci) const { return kunci_.contains(kunci); }
    bool kosong() const { return kunci_.isEmpty() && ditahan_.isEmpty(); }

    // Holds kunci for an open form; false when it is running or held already.
    bool tahan(const QString& kunci);
    void lepas(const QString& kunci);
    bool ditahan(const QString& kunci) const { return ditahan_.contains(kunci); }
    // Starts kunci that the caller holds (its form's save); false when it is not held or runs already.
    bool mulaiYangDitahan(const QString& kunci);

    // Forgets every running and held key and enables their buttons (the session ended). An action or form
    // still under way then ends without touching the set: putaran() tells it that the set was emptied meanwhile.
    void kosongkan();
    quint64 putaran() const { return putaran_; }

    // Binds w (a button, or every button inside w) to kunci and applies the current state at once. Binding
    // again replaces the key; widgets that go away are forgotten.
    void ikat(QWidget* w, const QString& kunci);
    // Applies the state of kunci to the buttons of w (for widgets that keep their own key, like list cards). A
    // button stays disabled while any key that disabled it runs.
    static void terapkan(QWidget* w, const QString& kunci, bool jalan);
    // Frees w and everything in it from the keys it was bound to or disabled by (in every set), and enables its
    // buttons: a list card filled again for another row keeps nothing of the row it showed before.
    static void lepasSemua(QWidget* w);

signals:
    void berubah(const QString& kunci, bool berjalan);

private:
    void segarkan(const QString& kunci);

    void buangYangHilang();

    QSet<QString> kunci_;
    QSet<QString> ditahan_;
    quint64 putaran_ = 0;
    // Bound widgets by address; the guard tells a widget that went away (its address may be taken again by a
    // new widget, whose binding then replaces the old one).
    QHash<QWidget*, std::pair<QPointer<QWidget>, QString>> ikatan_;
    qsizetype batasBuang_ = 64; // forget gone widgets when the bindings grow past this
};

namespace aksi_kit {

// A feature sends a write through one of these doors, and none shows an outcome of its own: the door shows it
// (green with the caller's text or the text the outcome carries, amber when queued, orange when it went through
// with a warning, red failure; nothing on a screen closed meanwhile).
//   - an action (a row's or a button's): jalankanTanya, or pasang, which binds it to a button;
//   - a form's save (a dialog or a sheet): jalankanFormHasil;
//   - the save of a form that keeps its own banner and save button (a page or dialog of its own): jalankanSimpan,
//     which shows a save that went through and hands a refusal back to the form's banner.
// Tasks for the action door that recur: dialog_alasan::mintaAksi (a reason, then the write) and pilih_foto::unggah
// (a photo picked, read and sent).
// The rest of this namespace feeds them (the whole-run set, the readings of a reply) or holds a key for a control
// that only opens something (buka, sambung) or loads into a form (sambungMuat); none of these sends a write itself.

// The set of running actions for the whole run, keyed by document ("<kind>:<number>"): a screen closed and opened
// again while a document's write runs finds it running, shows its buttons disabled and cannot send it again.
// Every screen runs its writes on this set.
AksiBerjalan& berjalan(Layanan& layanan);

// A controller's "nothing on success, else the text to show" as an outcome.
QCoro::Task<HasilAksi> dariGalat(QCoro::Task<std::optional<QString>> tugas);
// A write's reply as an outcome (ok, queued, or its error or cadangan).
QCoro::Task<HasilAksi> dariBalasan(QCoro::Task<Json> tugas, QString cadangan);

// The outcome as a message bar in konteks's window: queued → amber "Tersimpan, akan dikirim saat online" for
// 4 s; ok → teksSukses on green (nothing when it is empty); went through with a warning → the warning on orange
// for 8 s; failure → its text on red. The doors call it; a feature never does for a write.
void tampilkanHasil(QWidget* konteks, const HasilAksi& hasil, const QString& teksSukses);

// ---- The action door ----

// A button's action that may stop before it writes: the write's outcome, or nothing when the user stopped first
// (a confirmation declined, no file picked) or there was nothing to send.
using TugasTanya = std::function<QCoro::Task<std::optional<HasilAksi>>()>;
// What runs after a write that reached the server or the queue (a reload), only while the screen still stands.
using Sesudah = std::function<QCoro::Task<>()>;

// A write that asks nothing first, in the shape of a TugasTanya's task:
// [c] { return aksi_kit::pasti(aksi_kit::dariGalat(c->hapus(no))); }.
QCoro::Task<std::optional<HasilAksi>> pasti(QCoro::Task<HasilAksi> tugas);

// Runs aksi as the action kunci of berjalan (nothing when kunci is empty, runs or has a form open already), keeps
// kunci's buttons disabled until the outcome is in, then shows the outcome on konteks (teksSukses on green, or the
// success text the outcome carries; amber when queued; red failure; no bar when konteks is null or gone) and, when
// the write went through or was queued, runs sesudah while konteks stands. Answers the outcome (nothing when it did
// not run or the user stopped). A list page's row runs under halaman->kunciAksi(no) on halaman->berjalan(), which
// is empty for a row without its number.
QCoro::Task<std::optional<HasilAksi>> jalankanTanya(QWidget* konteks, AksiBerjalan& berjalan, QString kunci,
                                                    TugasTanya aksi, QString teksSukses, Sesudah sesudah = {});

// The same door bound to a button: b is disabled while kunci runs (also on a screen opened again while the write
// waits) and every click runs jalankanTanya.
void pasang(QAbstractButton* b, QWidget* konteks, AksiBerjalan& berjalan, const QString& kunci, TugasTanya aksi,
            QString teksSukses, Sesudah sesudah = {});

// ---- The form door ----

// A form's save that answers the write's outcome (dariGalat / dariBalasan), so that a queued write is told apart.
using SimpanHasil = std::function<QCoro::Task<HasilAksi>()>;

// A form dialog or sheet for the document kunci: nothing happens when kunci is empty, runs or has a form open
// already (isi is deleted); else the form holds kunci until it is closed and its save answered, so a second press
// opens nothing, and the controls of kunci are disabled while a save runs. A refused save stays in the form with its
// text and everything typed, and leaves the controls usable again; once saved, the form closes and the outcome
// shows while konteks is there (teksSukses on green, or the amber bar when the write was queued). True when saved.
QCoro::Task<bool> jalankanFormHasil(QWidget* konteks, AksiBerjalan& berjalan, QString kunci, QString judul,
                                    QWidget* isi, SimpanHasil simpan, QString teksSukses,
                                    dialog_kit::Bentuk bentuk = dialog_kit::Bentuk::Dialog,
                                    QString teksSimpan = QStringLiteral("Simpan"));
// The same door for a form opened under a key its caller holds already (a control bound with sambung or buka).
QCoro::Task<bool> jalankanFormHasil(QWidget* konteks, QString judul, QWidget* isi, SimpanHasil simpan,
                                    QString teksSukses, dialog_kit::Bentuk bentuk = dialog_kit::Bentuk::Dialog,
                                    QString teksSimpan = QStringLiteral("Simpan"));

// ---- The door of a form with its own banner ----

// The save of a form that keeps its own banner and save button (the password page, the request page, the feedback
// sheet, the outline page's delete): runs simpan under kunci on berjalan, so a second press, or the form opened again
// while the save waits, sends nothing. A save that went through or was queued shows as the other doors show it
// (teksSukses or the outcome's text on green, amber when queued, orange with a warning; nothing when konteks is gone
// or no longer shown, as a sheet dismissed meanwhile); a refusal is not shown but answered, for the form's own
// banner, and the form keeps everything typed. A key that runs already (or an empty key) answers a refusal without
// running simpan.
QCoro::Task<HasilAksi> jalankanSimpan(QWidget* konteks, AksiBerjalan& berjalan, QString kunci, SimpanHasil simpan,
                                      QString teksSukses);
// The text of that refusal while the same save still runs.
QString teksMasihBerjalan();

// ---- Holding a key for a control that opens something (no write of its own) ----

// A control that opens a dialog or sheet for a document: buka runs only when kunci is free (and not empty) and holds
// kunci until it ends (the dialog closed and whatever its door posted answered); a press meanwhile does nothing.
// False when it did not run. What the dialog saves goes through jalankanFormHasil's keyless overload or
// jalankanTanya under another key; a download or a viewer needs neither.
QCoro::Task<bool> buka(AksiBerjalan& berjalan, QString kunci, std::function<QCoro::Task<>()> buka);

// buka bound to a button: binds b to kunci (disabled while it runs) and runs aksi through buka() on every click, so
// a click while the document's action (or its dialog) runs does nothing.
void sambung(QAbstractButton* b, AksiBerjalan& berjalan, const QString& kunci, std::function<QCoro::Task<>()> aksi);

// A form's own load into what is typed (participants fetched, lines offered from requests or bills): b runs aksi
// once at a time, so a press while it or its dialog runs does nothing. It writes nothing, so its running state is
// the button's own and ends with the form.
void sambungMuat(QAbstractButton* b, std::function<QCoro::Task<>()> aksi);

} // namespace aksi_kit
