// dialog_alasan: asks the reason for a rejection, a revocation or a replacement (or any short note an action needs)
// and runs the action with it, in one kit dialog that stays open with the text as typed when the action is refused.
#pragma once

#include "core/hasil_aksi.h"

#include <QString>
#include <qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace dialog_alasan {

// Runs the action with the trimmed reason; nothing when it went through, else the message to show.
using Kirim = std::function<QCoro::Task<std::optional<QString>>(QString alasan)>;

// A dialog titled judul with one field "Alasan (wajib)" (focused at once, at most maks characters), "Batal" and a
// filled button teksYa. "Batal", Esc or a click beside it answers false. teksYa with an empty or blank reason
// closes the dialog and answers false without running kirim; with a reason it runs kirim with the buttons
// disabled: a message keeps the dialog open with the reason and shows the message; nothing closes it with true.
// Tests answer it with dialog_kit::setNextAnswer: a text is typed and confirmed at once (an invalid value cancels).
QCoro::Task<bool> minta(QWidget* konteks, QString judul, QString teksYa, Kirim kirim, int maks = 500);

// The field and what a blank text does, for notes other than a required reason.
struct Isian {
    enum class Kosong {
        Tutup, // closes the dialog, answers false, runs nothing (a reason)
        Tolak, // keeps the dialog open with pesanKosong (a required note)
        Kirim, // runs kirim with "" (an optional note)
    };
    QString label = QStringLiteral("Alasan (wajib)");
    int baris = 1; // more than one: a multi-line field that shows that many lines
    int maks = 500;
    Kosong kosong = Kosong::Tutup;
    QString pesanKosong;
};
// minta with its own field and blank rule; a refusal keeps the dialog open with the text as typed either way.
QCoro::Task<bool> minta(QWidget* konteks, QString judul, QString teksYa, Kirim kirim, Isian isian);

// The write of a reason dialog that answers its outcome (aksi_kit::dariGalat / dariBalasan).
using KirimHasil = std::function<QCoro::Task<HasilAksi>(QString alasan)>;
// A reason dialog as a task of the runner's action door (aksi_kit::jalankanTanya / pasang): asks the reason, then
// runs the write with it; a refusal stays in the dialog with the reason as typed. Answers the outcome of the write
// that went through (done, queued or with a warning), for the door to show; nothing when the dialog was cancelled
// (also after a refusal), so the door shows nothing.
QCoro::Task<std::optional<HasilAksi>> mintaAksi(QWidget* konteks, QString judul, QString teksYa, KirimHasil kirim,
                                                Isian isian = {});

} // namespace dialog_alasan
