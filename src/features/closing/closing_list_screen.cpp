/*
 * Lists the pots waiting for closing verification and lets the user verify each one or send it
 * back to active. The controller's state goes to the list as it is; the list asks _kartu for new
 * cards and _isiKartu to refill cards it already has. A press on either button goes through _aksi
 * to the controller, and the screen redraws when berubah is emitted. _kartu and _isiKartu share a
 * fixed layout order, so they have to be changed together.
 */
#include "features/closing/closing_list_screen.h"

#include "core/layanan.h"
#include "features/closing/closing_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
} // namespace

ClosingListScreen::ClosingListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(closingControllerProvider(layanan))
{
    setObjectName(QStringLiteral("closingListScreen"));
    halaman_ = new HalamanDaftar(layanan, QStringLiteral("closing:"), QStringLiteral("Verifikasi Closing Petty Cash"),
                                 QStringLiteral("Tidak ada pot menunggu verifikasi closing."));
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setKembaliOtomatis();
    halaman_->setPengenal("no");
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartu(r, w); });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    connect(&ctrl_, &ClosingController::berubah, this, &ClosingListScreen::tampilkan);
    // Draws what the controller already holds, since berubah reports only later changes. The card
    // callbacks are set by now, which the list needs as soon as it has rows.
    tampilkan();
}

ClosingListScreen::~ClosingListScreen() = default;

void ClosingListScreen::tampilkan()
{
    const ClosingState& s = ctrl_.state();
    halaman_->tampilkan(s.loading, s.error, s.rows);
}

// The card of a pot: made with all its parts and filled by _isiKartu, also again for other pots as the list
// scrolls.
QWidget* ClosingListScreen::_kartu(const Json& row)
{
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(6);
    // The order of the parts is what _isiKartu relies on: 0 the pot's number, 1 the PIC line, 2
    // the warning about proof, 3 the amounts, 4 the buttons.
    v->addWidget(teks_label::teksPilih(QString(), 15, 700));
    v->addWidget(teks_label::teks(QString(), 12, 400, teks_label::abu()));
    v->addWidget(
        teks_label::teks(QString(), 12, 700, QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat))));
    auto* angka = new QHBoxLayout;
    angka->addWidget(teks_label::teksPilih(QString(), 12));
    // The stretch takes a place in the layout too, so the amounts are items 0 and 2. It has no
    // widget, which is why the loop below tests its cast.
    angka->addStretch(1);
    angka->addWidget(teks_label::teksPilih(QString(), 14, 700, theme::css(theme::warna::primer)));
    // Amounts stay on one line beside each other.
    for (int i = 0; i < angka->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(angka->itemAt(i)->widget()))
            label->setWordWrap(false);
    v->addLayout(angka);

    auto* tombolBaris = new QHBoxLayout;
    tombolBaris->setSpacing(8);
    auto* kembalikan = tombol::buat(QStringLiteral("Kembalikan ke Active"), tombol::Gaya::Outlined);
    kembalikan->setObjectName(QStringLiteral("tombolKembalikan"));
    auto* verifikasi = tombol::buat(QStringLiteral("Verifikasi"), tombol::Gaya::Filled);
    verifikasi->setObjectName(QStringLiteral("tombolVerifikasi"));
    // Expanding width together with an equal stretch factor gives both buttons the same share of
    // the row, although their captions differ in length.
    for (QPushButton* b : {kembalikan, verifikasi}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tombolBaris->addWidget(b, 1);
    }
    v->addLayout(tombolBaris);

    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuClosing"));
    // A new card is filled by the same code as a reused one, so the two cannot come to look
    // different.
    _isiKartu(row, kartu);
    return kartu;
}

bool ClosingListScreen::_isiKartu(const Json& row, QWidget* w)
{
    auto* kartu = qobject_cast<NeuCard*>(w);
    // Has to come before the casts below, which are unchecked and count on the exact layout made
    // by _kartu. Any other widget is left untouched and answered with false.
    if (!kartu || kartu->objectName() != QLatin1String("kartuClosing"))
        return false;
    const QString no = json::teks(row, "no");
    auto* v = static_cast<QVBoxLayout*>(kartu->child()->layout());
    const auto label = [](QLayoutItem* item) {
        return static_cast<QLabel*>(item->widget());
    };
    teks_label::setel(label(v->itemAt(0)), format::atauStrip(no));
    teks_label::setel(label(v->itemAt(1)), QStringLiteral("PIC: ") + format::atauStrip(json::teks(row, "picNama")));
    // With 3 the card reads "⚠ 3 transaksi belum ada bukti". With 0 the text is emptied and the
    // label hidden, so a reused card does not carry over the warning of the pot before it.
    const qint64 tanpaBukti = json::bulat(row, "tanpaBukti");
    QLabel* peringatan = label(v->itemAt(2));
    teks_label::setel(peringatan, tanpaBukti > 0 ? QStringLiteral("⚠ ") + QString::number(tanpaBukti) +
                                                       QStringLiteral(" transaksi belum ada bukti")
                                                 : QString());
    kartu_baris::tampilkanBagian(peringatan, tanpaBukti > 0, "peringatanBukti");
    QLayout* angka = v->itemAt(3)->layout();
    teks_label::setel(label(angka->itemAt(0)),
                      QStringLiteral("Keluar: ") + format::formatRupiah(json::angka(row, "totalKeluar")));
    teks_label::setel(label(angka->itemAt(2)),
                      QStringLiteral("Sisa: ") + format::formatRupiah(json::angka(row, "saldo")));

    QLayout* tombolBaris = v->itemAt(4)->layout();
    for (int i = 0; i < 2; ++i) {
        auto* b = static_cast<QPushButton*>(tombolBaris->itemAt(i)->widget());
        // Nothing to name the pot by: the server could not tell which pot is meant.
        const bool tanpaNomor = no.trimmed().isEmpty();
        if (tanpaNomor)
            b->setEnabled(false);
        b->setToolTip(tanpaNomor ? QStringLiteral("Pot ini tidak punya nomor") : QString());
        // Index 0 is "Kembalikan ke Active" and 1 is "Verifikasi", following the order in which
        // _kartu adds them. Swapping the buttons there without changing this would swap what they
        // do.
        const bool verifikasi = i == 1;
        // The number is captured by value, so the press does not depend on the row still being in
        // the list.
        kartu_baris::saatDitekan(b, [this, no, verifikasi] { _aksi(no, verifikasi); });
    }
    kartu->setProperty("noPC", no);
    return true;
}

// Both decisions use the same key, built from the pot's number alone, so verifying and sending
// back count as one action per pot while different pots stay independent.
QCoro::Task<> ClosingListScreen::_aksi(QString noPC, bool verifikasi)
{
    // One press, one decision: the pot's buttons stay disabled until the answer, also on a list opened again.
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(noPC),
        [this, noPC, verifikasi] {
            // Only the chosen branch of the conditional is evaluated, so a single controller call
            // starts for each run.
            return aksi_kit::pasti(aksi_kit::dariGalat(verifikasi ? ctrl_.verifikasi(noPC) : ctrl_.kembalikan(noPC)));
        },
        QStringLiteral("Berhasil"));
    co_await std::move(tugas);
}
