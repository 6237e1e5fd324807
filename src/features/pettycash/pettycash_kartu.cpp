// The pot view's cards: the head with the balance, the block of the actions the pot's status allows, one budget cap
// with its progress bar, one ledger line with its receipt chip and, for an editable purchase, its edit and delete
// buttons.
#include "features/pettycash/pettycash_detail_screen.h"

#include "core/json_nilai.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/bilah_kemajuan.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using teks_label::abu;
using teks_label::teks;

// Turns the pot's JSON into the widgets of the pot view. The head card and the action block read
// the pot from detail_, while the cap card and the ledger line get their record from the caller;
// each method builds a new widget and returns it for the caller to place. Buttons that start work
// are mostly tied to a key in berjalan_, one key for the pot and separate ones for a ledger line
// and its receipts. The click handlers lead to the screen's own coroutines and dialogs, so nothing
// is changed while the widgets are being built.
QWidget* PettyCashDetailScreen::kartuKepala()
{
    const Json& pot = json::objek(detail_, "pot");
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(6);
    // A pot without a balance or deposit value shows the amount for 0, so both labels are there in
    // every case.
    const Json* saldo = json::ambil(pot, "saldo");
    const Json* deposit = json::ambil(pot, "deposit");
    auto* lSaldo = teks(QStringLiteral("Saldo: ") + format::formatRupiah(saldo ? *saldo : Json(0)), 22, 700);
    lSaldo->setObjectName(QStringLiteral("saldo"));
    auto* lDeposit =
        teks(QStringLiteral("Deposit: ") + format::formatRupiah(deposit ? *deposit : Json(0)), 14, 400, abu());
    lDeposit->setObjectName(QStringLiteral("deposit"));
    auto* lPic = teks(QStringLiteral("PIC: ") + format::atauStrip(json::teks(pot, "picNama")) +
                          QStringLiteral(" · Status: ") + format::atauStrip(json::teks(pot, "status")),
                      14);
    lPic->setObjectName(QStringLiteral("picStatus"));
    v->addWidget(lSaldo);
    v->addWidget(lDeposit);
    v->addWidget(lPic);
    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuKepala"));
    return kartu;
}

// At most one branch runs, and the order counts: a draft that comes from a PNL is caught before
// the plain draft, so it does not get the submit button even when bolehUbah is set. A status with
// no branch, or Waiting Approval without the approval permission, returns a block with margins but
// no content.
QWidget* PettyCashDetailScreen::blokStatus()
{
    const Json& pot = json::objek(detail_, "pot");
    const QString status = json::teks(pot, "status");
    // A pot counts as coming from a PNL when it carries a non-empty noPnl.
    const bool dariPnl = !json::teks(pot, "noPnl").isEmpty();
    auto* blok = new QWidget;
    blok->setObjectName(QStringLiteral("blokStatus"));
    auto* v = new QVBoxLayout(blok);
    v->setContentsMargins(0, 8, 0, 4);
    v->setSpacing(8);
    // The expanding horizontal policy lets a button fill the width; two of them in one row, as for
    // an active pot, share it.
    const auto tombolPenuh = [&](const QString& label, const QString& nama, tombol::Gaya gaya) {
        auto* b = tombol::buat(label, gaya);
        b->setObjectName(nama);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return b;
    };
    if (status == QLatin1String("Waiting Approval") && punyaIzin(QStringLiteral("PETTYCASH_APPROVE"))) {
        auto* b = tombolPenuh(QStringLiteral("Setujui / Tolak"), QStringLiteral("tombolSetujui"), tombol::Gaya::Filled);
        connect(b, &QPushButton::clicked, this, [this] { _bukaApproval(); });
        v->addWidget(b);
    } else if (status == QLatin1String("Draft") && dariPnl) {
        if (punyaIzin(QStringLiteral("PERMINTAAN_DANA_FINANCE"))) {
            auto* b =
                tombolPenuh(QStringLiteral("Pilah Dana"), QStringLiteral("tombolPilahDana"), tombol::Gaya::Filled);
            // sambung() is given the coroutine's task together with the pot's key, so the button
            // is wired and tied to that key in one call.
            aksi_kit::sambung(b, berjalan_, kunciPot(), [this] { return _bukaPilahDana(); });
            v->addWidget(b);
        } else {
            // Without the finance permission the user cannot do this step, so a note says whom the
            // pot is waiting for.
            auto* l = teks(QStringLiteral("Menunggu Finance memilah dana, lalu persetujuan Direktur Operasional."), 12,
                           400, abu());
            l->setObjectName(QStringLiteral("catatanMenunggu"));
            v->addWidget(l);
        }
    } else if (status == QLatin1String("Draft") && json::bendera(pot, "bolehUbah")) {
        auto* b =
            tombolPenuh(QStringLiteral("Ajukan untuk Disetujui"), QStringLiteral("tombolAjukan"), tombol::Gaya::Filled);
        connect(b, &QPushButton::clicked, this, [this] { _submitPot(); });
        // The click is connected by hand above, so the button still has to be tied to the pot's
        // key separately.
        berjalan_.ikat(b, kunciPot());
        v->addWidget(b);
    } else if (status == QLatin1String("Active")) {
        auto* baris = new QHBoxLayout;
        baris->setSpacing(8);
        auto* topUp = tombolPenuh(QStringLiteral("Top Up"), QStringLiteral("tombolTopUp"), tombol::Gaya::Outlined);
        auto* gabungan = tombolPenuh(QStringLiteral("Belanja Gabungan"), QStringLiteral("tombolBelanjaGabungan"),
                                     tombol::Gaya::Outlined);
        // Top-up, combined purchase and closing all use kunciPot(), so berjalan_ knows them as one
        // and the same action of the pot.
        aksi_kit::sambung(topUp, berjalan_, kunciPot(), [this] { return _bukaTopUp(); });
        aksi_kit::sambung(gabungan, berjalan_, kunciPot(), [this] { return _bukaBelanjaGabungan(); });
        baris->addWidget(topUp);
        baris->addWidget(gabungan);
        v->addLayout(baris);
        auto* closing = tombolPenuh(QStringLiteral("Ajukan Closing"), QStringLiteral("tombolAjukanClosing"),
                                    tombol::Gaya::Outlined);
        connect(closing, &QPushButton::clicked, this, [this] { _ajukanClosing(); });
        berjalan_.ikat(closing, kunciPot());
        v->addWidget(closing);
    }
    return blok;
}

QWidget* PettyCashDetailScreen::_kartuPagu(const Json& pagu)
{
    // The over-limit state comes from the record's own flag and is not worked out from the
    // percentage. It colours the percentage, the bar and the text below together.
    const bool lewat = json::bendera(pagu, "lewat");
    const QColor warna = theme::c(lewat ? theme::warna::galat : theme::warna::primer);
    const QString css = QStringLiteral("color: %1;").arg(theme::css(warna.rgba()));
    const double persen = json::angka(pagu, "persen");
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(6);
    auto* atas = new QHBoxLayout;
    auto* grup = teks(format::atauStrip(json::teks(pagu, "grup")), 14, 700);
    grup->setObjectName(QStringLiteral("grupPagu"));
    // The percentage is read twice: as a number for the bar, which takes a fraction (45 becomes
    // 0.45), and as text for the label, which shows "0%" when the value is absent.
    const Json* p = json::ambil(pagu, "persen");
    auto* lPersen = teks((p ? json::teks(*p) : QStringLiteral("0")) + QStringLiteral("%"), 14, 700, css);
    lPersen->setObjectName(QStringLiteral("persenPagu"));
    lPersen->setWordWrap(false);
    atas->addWidget(grup, 1);
    atas->addWidget(lPersen);
    v->addLayout(atas);
    auto* bilah = new BilahKemajuan(persen / 100.0, warna);
    bilah->setObjectName(QStringLiteral("bilahPagu"));
    v->addWidget(bilah);
    auto* bawah = teks(pettycash::teksPagu(pagu), 12, 400, lewat ? css : abu());
    bawah->setObjectName(QStringLiteral("teksPagu"));
    v->addWidget(bawah);
    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuPagu"));
    return kartu;
}

// The line type decides nearly everything here. A PENGELUARAN line shows its kredit amount in the
// error colour and gets the receipt chip; other types show debit in the success colour and have no
// buttons.
QWidget* PettyCashDetailScreen::_baris(const Json& baris, const QString& statusPot)
{
    const bool keluar = json::teks(baris, "tipe") == QLatin1String("PENGELUARAN");
    QString sub =
        json::teks(baris, "tanggal") + QStringLiteral(" · ") + format::atauStrip(json::teks(baris, "kategoriNama"));
    const QString keg = json::teks(baris, "kegNama");
    // The activity is added only when it has a name, so the subtitle does not end in a loose
    // separator.
    if (!keg.isEmpty())
        sub += QStringLiteral(" · ") + keg;

    auto* belakang = new QWidget;
    auto* bv = new QVBoxLayout(belakang);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(2);
    const Json* nilai = json::ambil(baris, keluar ? "kredit" : "debit");
    auto* jumlah =
        teks(format::formatRupiah(json::angka(nilai ? *nilai : Json(), 0)), 14, 700,
             QStringLiteral("color: %1;").arg(theme::css(keluar ? theme::warna::galat : theme::warna::sukses)));
    jumlah->setObjectName(QStringLiteral("jumlahTransaksi"));
    jumlah->setWordWrap(false);
    jumlah->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bv->addWidget(jumlah, 0, Qt::AlignRight);
    if (keluar) {
        auto* bawah = new QHBoxLayout;
        bawah->setSpacing(2);
        // With no receipt the chip invites adding one; with 2 it reads "2 bukti" and carries a
        // check mark.
        const int n = pettycash::jumlahBukti(baris);
        auto* chip =
            tombol::buat(n < 1 ? QStringLiteral("Tambah bukti") : QString::number(n) + QStringLiteral(" bukti"),
                         tombol::Gaya::Text, n < 1 ? QStringLiteral("camera_alt") : QStringLiteral("check_circle"));
        chip->setObjectName(QStringLiteral("chipBukti"));
        // Replaces the icon given at creation with a coloured one, so that missing and present
        // receipts also differ by colour.
        chip->setIcon(n < 1 ? ikon::icon(u"camera_alt", theme::c(theme::warna::sekunder), 18)
                            : ikon::icon(u"check_circle", theme::c(theme::warna::sukses), 18));
        // Both the key and the receipts sheet are found by this id, so the chip of a line without
        // one is not connected.
        const QString idBaris = json::teks(baris, "idBaris");
        // The sheet, and a photo added from it, run under the line's receipts key.
        if (!idBaris.isEmpty())
            aksi_kit::sambung(chip, berjalan_, kunciBaris(idBaris) + QStringLiteral(":bukti"),
                              [this, idBaris] { return _bukaDaftarBukti(idBaris); });
        bawah->addWidget(chip);
        if (pettycash::bisaDiubah(baris, statusPot)) {
            auto* ubah = tombol::ikon(QStringLiteral("edit"), QStringLiteral("Ubah belanja"));
            ubah->setObjectName(QStringLiteral("tombolUbahBelanja"));
            auto* hapus = tombol::ikon(QStringLiteral("delete"), QStringLiteral("Hapus belanja"));
            hapus->setObjectName(QStringLiteral("tombolHapusBelanja"));
            hapus->setIcon(ikon::icon(u"delete", theme::c(theme::warna::galat), 20));
            // The click comes long after this method has returned, when the caller's record may
            // have been replaced by a reload. The handlers therefore keep their own copy.
            const Json salinan = baris;
            // Edit and delete share the line's key, while the chip uses the one ending in
            // ":bukti", so receipt work and changes to the line are tracked apart.
            aksi_kit::sambung(ubah, berjalan_, kunciBaris(idBaris),
                              [this, salinan] { return _bukaEditBelanja(salinan); });
            connect(hapus, &QToolButton::clicked, this, [this, salinan] { _konfirmasiHapusBelanja(salinan); });
            berjalan_.ikat(hapus, kunciBaris(idBaris));
            bawah->addWidget(ubah);
            bawah->addWidget(hapus);
        }
        bv->addLayout(bawah);
    }
    auto* ubin = TileDaftar::bungkus(nullptr, format::atauStrip(json::teks(baris, "keterangan")), sub, belakang);
    // The tile has no click action of its own, only its buttons do, so the pointer stays an arrow
    // over it.
    ubin->setCursor(Qt::ArrowCursor);
    ubin->labelJudul()->setFont(theme::huruf(14, 600));
    auto* kartu = new NeuCard(ubin);
    kartu->setObjectName(QStringLiteral("kartuTransaksi"));
    // Keeps the line's id on the card, so a card can be matched to its ledger line.
    kartu->setProperty("idBaris", json::teks(baris, "idBaris"));
    return kartu;
}
