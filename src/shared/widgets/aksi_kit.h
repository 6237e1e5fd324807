// Running a user's action: one click, one write (its buttons disabled while it runs), then the outcome as the
// green, amber or red message bar.
#pragma once

#include "core/hasil_aksi.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// AksiBerjalan: the set of actions running now, by key (a document number, a row id, or one fixed key for a
// form's save). Buttons bound to a key are disabled while it runs and enabled again after, except those that
// were already disabled before it started.
class AksiBerjalan : public QObject {
    Q_OBJECT
public:
    explicit AksiBerjalan(QObject* parent = nullptr);

    // Starts kunci; false (and nothing changes) when it is running already, so a second click is dropped.
    bool mulai(const QString& kunci);
    void selesai(const QString& kunci);
    bool berjalan(const QString& kunci) const { return kunci_.contains(kunci); }
    bool kosong() const { return kunci_.isEmpty(); }

    // Binds w (a button, or every button inside w) to kunci and applies the current state at once. Binding
    // again replaces the key; widgets that go away are forgotten.
    void ikat(QWidget* w, const QString& kunci);
    // Applies the state of kunci to the buttons of w (for widgets that keep their own key, like list cards).
    static void terapkan(QWidget* w, bool jalan);

signals:
    void berubah(const QString& kunci, bool berjalan);

private:
    void segarkan(const QString& kunci);

    void buangYangHilang();

    QSet<QString> kunci_;
    // Bound widgets by address; the guard tells a widget that went away (its address may be taken again by a
    // new widget, whose binding then replaces the old one).
    QHash<QWidget*, std::pair<QPointer<QWidget>, QString>> ikatan_;
    qsizetype batasBuang_ = 64; // forget gone widgets when the bindings grow past this
};

namespace aksi_kit {

// The task that performs the action and answers its outcome (made only when the action may start).
using Tugas = std::function<QCoro::Task<HasilAksi>()>;

// The outcome as a message bar in konteks's window: queued → amber "Tersimpan, akan dikirim saat online" for
// 4 s; ok → teksSukses on green; failure → its text on red.
void tampilkanHasil(QWidget* konteks, const HasilAksi& hasil, const QString& teksSukses);

// Runs tugas as the action kunci of berjalan: nothing happens (and nothing is answered) when kunci is running
// already; else its buttons stay disabled until the outcome is in. The bar is shown only while konteks is still
// there; a konteks closed meanwhile gets no message. Answers the outcome (for reloads or closing a form).
QCoro::Task<std::optional<HasilAksi>> jalankan(QWidget* konteks, AksiBerjalan& berjalan, QString kunci, Tugas tugas,
                                               QString teksSukses);

} // namespace aksi_kit
