// The dialog kit's ready-made questions: yes/no, a choice, a text, and a form that stays open until it saves.
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dialog_kit_dalam.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace dialog_kit {

using dalam::ambilJawaban;

// Returns true only for a bool true, whether it was queued or comes from the panel. The texts are
// taken by value because the coroutine outlives the call expression: a reference to a caller's
// temporary could dangle after the first co_await.
QCoro::Task<bool> konfirmasi(QWidget* konteks, QString judul, QString pesan, QString teksYa, QString teksBatal,
                             bool bahaya)
{
    // A queued answer settles the question before a panel is made. The type check is strict: a
    // queued 1 or "true" would convert to true through toBool(), yet it counts as no here.
    if (auto j = ambilJawaban())
        co_return j->typeId() == QMetaType::Bool && j->toBool();
    auto* panel = new Panel(konteks, judul, Bentuk::Dialog);
    panel->setEnter(Panel::Enter::Tekan);
    auto* label = new LabelTeks(pesan);
    label->setObjectName(QStringLiteral("pesanKonfirmasi"));
    // Plain text shows angle brackets in the message literally instead of letting Qt guess that
    // they are rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setVisible(!pesan.isEmpty());
    panel->isi()->addWidget(label);
    panel->tambahTombol(tombol::buat(teksBatal, tombol::Gaya::Text), QVariant(false));
    auto* ya = tombol::buat(teksYa, tombol::Gaya::Filled);
    ya->setObjectName(bahaya ? QStringLiteral("tombolYaHapus") : QStringLiteral("tombolYa"));
    tombol::setBahaya(ya, bahaya);
    panel->tambahTombol(ya, QVariant(true));
    const QVariant v = co_await panel->tunggu();
    // A click outside the panel closes it with an invalid QVariant, which fails the type check and
    // so ends as no.
    co_return v.typeId() == QMetaType::Bool&& v.toBool();
}

QCoro::Task<bool> konfirmasiHapus(QWidget* konteks, QString judul, QString pesan, QString teksYa)
{
    // The queue is read inside konfirmasi, so one queued answer serves one call here as well.
    auto tugas =
        konfirmasi(konteks, std::move(judul), std::move(pesan), std::move(teksYa), QStringLiteral("Batal"), true);
    co_return co_await std::move(tugas);
}

// Answers with the position in opsi, counted from 0, or nothing when the dialog is dismissed.
QCoro::Task<std::optional<int>> pilih(QWidget* konteks, QString judul, QList<Opsi> opsi)
{
    // An invalid queued QVariant plays the dismissal; a queued 1 picks the second option.
    if (auto j = ambilJawaban()) {
        if (!j->isValid())
            co_return std::nullopt;
        co_return j->toInt();
    }
    auto* panel = new Panel(konteks, judul, Bentuk::Dialog);
    for (int i = 0; i < opsi.size(); ++i) {
        auto* b = new QPushButton(opsi[i].teks);
        b->setObjectName(QStringLiteral("opsiDialog"));
        b->setProperty("gaya", QStringLiteral("text"));
        b->setStyleSheet(
            QStringLiteral("text-align: left; color: %1; padding: 12px 8px;").arg(theme::css(theme::warna::tinta)));
        if (!opsi[i].ikon.isEmpty())
            b->setIcon(ikon::icon(opsi[i].ikon, theme::c(theme::warna::tombolGaris), 22));
        b->setIconSize(QSize(22, 22));
        b->setCursor(Qt::PointingHandCursor);
        label_kit::tandai(b, label_kit::Jenis::Tombol, opsi[i].teks);
        panel->isi()->addWidget(b);
        // i is captured by value, so each button closes the panel with its own position. With the
        // panel as context object, the connection ends when the panel is destroyed.
        QObject::connect(b, &QPushButton::clicked, panel, [panel, i] { panel->tutup(i); });
    }
    const QVariant v = co_await panel->tunggu();
    // Validity has to be tested before converting: toInt() on an invalid QVariant gives 0, which
    // would read as the first option.
    if (!v.isValid())
        co_return std::nullopt;
    co_return v.toInt();
}

QCoro::Task<std::optional<QString>> mintaTeks(QWidget* konteks, QString judul, QString label, QString awal, int maks,
                                              int baris, bool wajib, QString teksSimpan)
{
    // A queued text is returned as it stands; wajib and maks play no part on this path.
    if (auto j = ambilJawaban()) {
        if (!j->isValid())
            co_return std::nullopt;
        co_return j->toString();
    }
    auto* panel = new Panel(konteks, judul, Bentuk::Dialog);
    panel->setEnter(Panel::Enter::Tekan);
    // The window can take the panel with it during a wait. This pointer then turns null, while the
    // raw panel and kolom pointers would dangle.
    QPointer<Panel> p(panel);
    auto* kolom = new KolomTeks(label, {}, baris);
    kolom->setMaks(maks);
    kolom->setTeks(awal);
    panel->isi()->addWidget(kolom);
    panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QVariant());
    panel->tambahTombolAksi(tombol::buat(teksSimpan, tombol::Gaya::Filled));
    panel->tampil();
    kolom->setFocus();
    while (true) {
        const Panel::Kejadian k = co_await panel->tungguKejadian();
        // This check must stay ahead of the use of kolom, which lies in the panel and is destroyed
        // with it.
        if (k.tutup || !p)
            co_return std::nullopt;
        const QString teks = kolom->teks();
        // Trimming serves the test alone: three spaces are refused when wajib is set, but " ab "
        // is returned with its spaces.
        if (wajib && teks.trimmed().isEmpty()) {
            kolom->setError(QStringLiteral("Wajib diisi"));
            continue;
        }
        panel->tutup(QVariant());
        co_return teks;
    }
}

// Runs the form until it is saved or closed. True comes back only when simpan gave no message and
// the panel was still open at that moment. isi moves into the panel and is destroyed with it.
QCoro::Task<bool> jalankanForm(QWidget* konteks, QString judul, QWidget* isi, Simpan simpan, Bentuk bentuk,
                               QString teksSimpan)
{
    auto* panel = new Panel(konteks, judul, bentuk);
    panel->setEnter(Panel::Enter::Tekan);
    QPointer<Panel> p(panel);
    panel->isi()->addWidget(isi);
    panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QVariant(false));
    auto* tombolSimpan = panel->tambahTombolAksi(tombol::buat(teksSimpan, tombol::Gaya::Filled));
    tombolSimpan->setObjectName(QStringLiteral("tombolSimpan"));
    bool tekan = false;
    // The panel is already built when the queue is read, because a queued yes still runs the field
    // check and simpan on it. With a queued true, the first pass skips the wait; if simpan then
    // gives a message, the panel is shown and the second pass waits for the user.
    if (auto j = ambilJawaban()) {
        if (!j->isValid() || !j->toBool()) {
            panel->tutup(QVariant(false));
            co_return false;
        }
        tekan = true; // "press save" once without showing; a message then shows the form
    } else {
        panel->tampil();
    }
    while (true) {
        if (!p)
            co_return false;
        if (!tekan) {
            const Panel::Kejadian k = co_await panel->tungguKejadian();
            if (k.tutup || !p)
                co_return false;
        }
        tekan = false;
        panel->setError(std::nullopt);
        // A field that cannot be saved as it stands (an unreadable amount, a text changed past its limit) is refused
        // at the field; the form stays open with it.
        if (auto galat = kolom_teks::periksaSemua(isi)) {
            panel->setError(galat);
            // After a queued yes the panel has not been shown yet, so the first refusal has to
            // show it; on later passes it is already visible.
            if (!panel->isVisible())
                panel->tampil();
            continue;
        }
        panel->setSibuk(true);
        const std::optional<QString> pesan = co_await simpan();
        // simpan can take long enough for the window to go, so the panel is tested again before it
        // is touched.
        if (!p)
            co_return false;
        // Read before setSibuk(false), since that call may delete the panel and tertutup() could
        // not be asked afterwards.
        const bool sudahDitutup = panel->tertutup();
        if (!pesan && !sudahDitutup) {
            panel->setSibuk(false);
            panel->tutup(QVariant(true));
            co_return true;
        }
        panel->setSibuk(false); // deletes a panel the user closed meanwhile
        if (sudahDitutup)
            co_return false;
        // Everything entered stays; the message shows in the form.
        panel->setError(pesan);
        if (!panel->isVisible())
            panel->tampil();
    }
}

} // namespace dialog_kit
