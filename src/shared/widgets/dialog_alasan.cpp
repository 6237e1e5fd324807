/*
 * Asks for a note in a dialog and runs the caller's write with it, round after round until the
 * write goes through or the user gives up. The overload with maks only fills an Isian; the other
 * holds the loop: wait for a press, apply the blank rule, await the write, then close or show its
 * message. mintaAksi runs that same loop with a wrapper that stores the full outcome in a shared
 * slot and passes on only the error text. The panel can vanish during a wait, so the loop checks a
 * guarded pointer after each one.
 */
#include "shared/widgets/dialog_alasan.h"

#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dialog_kit_dalam.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tombol.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace dialog_alasan {

QCoro::Task<bool> minta(QWidget* konteks, QString judul, QString teksYa, Kirim kirim, int maks)
{
    Isian isian;
    isian.maks = maks;
    return minta(konteks, std::move(judul), std::move(teksYa), std::move(kirim), std::move(isian));
}

QCoro::Task<bool> minta(QWidget* konteks, QString judul, QString teksYa, Kirim kirim, Isian isian)
{
    using dialog_kit::Panel;
    auto* panel = new Panel(konteks, judul, dialog_kit::Bentuk::Dialog);
    QPointer<Panel> p(panel);
    auto* kolom = new KolomTeks(isian.label, {}, isian.baris);
    kolom->setObjectName(QStringLiteral("kolomAlasan"));
    kolom->setMaks(isian.maks);
    kolom->setMinimumWidth(380);
    panel->isi()->addWidget(kolom);
    panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QVariant());
    auto* ya = panel->tambahTombolAksi(tombol::buat(teksYa, tombol::Gaya::Filled));
    ya->setObjectName(QStringLiteral("tombolYaAlasan"));
    bool tekan = false;
    if (auto j = dialog_kit::dalam::ambilJawaban()) {
        if (!j->isValid()) {
            panel->tutup(QVariant());
            co_return false;
        }
        kolom->setTeks(j->toString());
        tekan = true; // typed and confirmed without showing; a message then shows the dialog
    } else {
        panel->tampil();
        QPointer<QWidget> editor(kolom->editor());
        QTimer::singleShot(0, editor, [editor] {
            if (editor)
                editor->setFocus();
        });
    }
    while (true) {
        if (!p)
            co_return false;
        if (!tekan) {
            const Panel::Kejadian k = co_await panel->tungguKejadian();
            if (k.tutup || !p)
                co_return false;
        }
        // The prepared confirmation counts once: after a refusal the next round waits for a real
        // press instead of sending the same text again.
        tekan = false;
        const QString alasan = kolom->teks().trimmed();
        // With Kosong::Kirim neither blank test matches, so "   " is trimmed and sent as "".
        if (alasan.isEmpty() && isian.kosong == Isian::Kosong::Tutup) {
            // A blank reason is no reason: the dialog closes and nothing is sent.
            panel->tutup(QVariant());
            co_return false;
        }
        if (alasan.isEmpty() && isian.kosong == Isian::Kosong::Tolak) {
            // The note is required: the dialog stays with the message and nothing is sent.
            panel->setError(isian.pesanKosong);
            if (!panel->isVisible())
                panel->tampil();
            continue;
        }
        panel->setError(std::nullopt);
        panel->setSibuk(true);
        auto tugas = kirim(alasan);
        const std::optional<QString> pesan = co_await std::move(tugas);
        // The panel went away while the write ran; the answer still follows the write, true when
        // it gave no message.
        if (!p)
            co_return !pesan;
        // Read before setSibuk(false), which may delete the panel; past that point a closed panel
        // must not be touched.
        const bool sudahDitutup = panel->tertutup();
        if (!pesan && !sudahDitutup) {
            panel->setSibuk(false);
            panel->tutup(QVariant(true));
            co_return true;
        }
        panel->setSibuk(false); // deletes a panel the user closed meanwhile
        if (sudahDitutup)
            co_return !pesan;
        // The reason stays; the message shows in the dialog.
        panel->setError(pesan);
        if (!panel->isVisible())
            panel->tampil();
    }
}

namespace {
// The dialog's write: keeps the outcome for the door and hands a refusal back to the dialog.
QCoro::Task<std::optional<QString>> kirimDenganHasil(KirimHasil kirim, QString alasan,
                                                     std::shared_ptr<std::optional<HasilAksi>> hasil)
{
    auto kerja = kirim(std::move(alasan));
    HasilAksi h = co_await std::move(kerja);
    // Copied out before h is moved into the slot.
    const std::optional<QString> galat = h.galat();
    *hasil = std::move(h);
    co_return galat;
}
} // namespace

QCoro::Task<std::optional<HasilAksi>> mintaAksi(QWidget* konteks, QString judul, QString teksYa, KirimHasil kirim,
                                                Isian isian)
{
    // Shared by the wrapper and this coroutine, which reads it once the dialog has ended.
    auto hasil = std::make_shared<std::optional<HasilAksi>>();
    Kirim k = [kirim = std::move(kirim), hasil](QString alasan) {
        return kirimDenganHasil(kirim, std::move(alasan), hasil);
    };
    auto tugas = minta(konteks, std::move(judul), std::move(teksYa), std::move(k), std::move(isian));
    const bool jadi = co_await std::move(tugas);
    // A refusal followed by a cancel leaves the refused outcome in the slot, so a filled slot
    // alone does not mean success.
    if (!jadi || !*hasil || !(*hasil)->ok())
        co_return std::nullopt;
    co_return **hasil;
}

} // namespace dialog_alasan
