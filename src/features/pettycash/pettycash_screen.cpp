/*
 * Shows the pots as cards and lets the user open, create or delete one. The rows live in the
 * shared controller: its change signal leads to tampilkan, which passes them to the list page, and
 * the page calls back into kartu to build a card or isiKartu to refill one. Creating and deleting
 * are coroutines that talk to the user first and then call the controller, which reloads the list
 * itself. The controller can outlive the screen, so code that resumes after a wait checks that the
 * screen still exists.
 */
#include "features/pettycash/pettycash_screen.h"

#include "core/hasil_aksi.h"
#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "features/pettycash/pettycash_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace pettycash {

// The match is exact, including case. A status not listed, Draft and an empty text among them,
// gets black at 45 % opacity, and isiKartu carries that opacity on into the icon.
QColor warnaStatus(const QString& status)
{
    if (status == QLatin1String("Active"))
        return theme::c(theme::warna::statusHijau);
    if (status == QLatin1String("Waiting Approval"))
        return theme::c(theme::warna::statusOranye);
    if (status == QLatin1String("Closing"))
        return theme::c(theme::warna::statusBiru);
    if (status == QLatin1String("Completed"))
        return theme::c(theme::warna::statusAbu);
    QColor c(Qt::black);
    c.setAlphaF(0.45);
    return c;
}

// Encoding keeps the number in one path segment: "PC/001" becomes "/pettycash/PC%2F001", where a
// bare slash would split the route. The encoded text is plain ASCII, so the Latin-1 conversion
// loses nothing.
QString ruteDetail(const QString& noPettyCash)
{
    return QStringLiteral("/pettycash/") + QString::fromLatin1(QUrl::toPercentEncoding(noPettyCash));
}

// The inverse of ruteDetail. It expects the segment still encoded; decoding twice would alter a
// number that contains a percent sign.
QString noDariRute(const QString& param)
{
    return QUrl::fromPercentEncoding(param.toUtf8());
}

} // namespace pettycash

namespace {

QColor merah()
{
    return theme::c(theme::warna::galat);
}

} // namespace

PettyCashListScreen::PettyCashListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , pc_(layanan.kontroler<PettyCashController>())
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("pettycash:"), QStringLiteral("Petty Cash"),
                                 QStringLiteral("Belum ada pot.")))
{
    setObjectName(QStringLiteral("pettyCashListScreen"));
    Izin& izin = layanan_.izin();
    hitung_ = new HitungPilih(halaman_, izin.punya(QStringLiteral("HITUNG_PILIH")));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hitung_);

    // The page gets its loader, row key and both card callbacks before the first tampilkan below,
    // which may already have rows to draw.
    halaman_->setMuat([this] { return pc_.muat(); });
    halaman_->setPengenal("noPettyCash");
    halaman_->setPembuatKartu([this](const Json& b, int) { return kartu(b); });
    halaman_->setPengisiKartu([this](const Json& b, int, QWidget* w) { return isiKartu(b, w); });
    connect(halaman_->appBar(), &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    // Using this as the context object ends the connection with the screen; the controller goes on
    // sending the signal after that.
    connect(&pc_, &PettyCashController::berubah, this, &PettyCashListScreen::tampilkan);
    connect(&izin, &Izin::berubah, this,
            [this, &izin] { hitung_->setBoleh(izin.punya(QStringLiteral("HITUNG_PILIH"))); });

    fab_ = new TombolMelayang(this, QStringLiteral("Buat Pot"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolBuatPot"));
    // Loading the people to choose from, the form and its save run under one key: a second press, also on the
    // screen opened again meanwhile, opens nothing.
    aksi_kit::sambung(fab_->tombol(), halaman_->berjalan(), halaman_->kunciAksi(QStringLiteral("pot-baru")),
                      [this] { return _buatPot(); });
    // Draws what the controller already holds, such as the rows of an earlier visit, without
    // waiting for a change signal.
    tampilkan();
}

PettyCashListScreen::~PettyCashListScreen() = default;

QPushButton* PettyCashListScreen::tombolBuat() const
{
    return fab_->tombol();
}

// Whether there is a page to go back to depends on where the screen sits when it is shown, so it
// is asked here rather than in the constructor. Without a navigator the back button stays off.
void PettyCashListScreen::showEvent(QShowEvent* e)
{
    Navigator* n = navigasi::dari(this);
    halaman_->appBar()->setTombolKembali(n && n->bisaPop());
    QWidget::showEvent(e);
}

void PettyCashListScreen::tampilkan()
{
    const PettyCashListState& s = pc_.state();
    // While loading only the spinner shows; the rows come back with the answer (and stay after a failure).
    if (s.loading)
        halaman_->tampilkan(true, std::nullopt, {});
    else
        halaman_->tampilkan(false, s.error, s.data);
}

// Builds the card's frame with empty texts and leaves the content to isiKartu, so new and reused
// cards are filled by the same code. That method finds its parts by position, name and type: the
// status icon as the first item of the row's layout, the balance label as "saldoPot", the delete
// button as a QToolButton. Moving or renaming one here means changing the lookup there too.
QWidget* PettyCashListScreen::kartu(const Json& baris)
{
    auto* belakang = new QWidget;
    auto* bl = new QHBoxLayout(belakang);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(4);
    auto* labelSaldo = new LabelTeks;
    labelSaldo->setObjectName(QStringLiteral("saldoPot"));
    labelSaldo->setTextFormat(Qt::PlainText);
    labelSaldo->setFont(theme::huruf(14, 700));
    labelSaldo->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    bl->addWidget(labelSaldo);
    auto* hapus = tombol::ikon(QStringLiteral("delete"), QStringLiteral("Hapus"));
    hapus->setIcon(ikon::icon(u"delete", merah(), 20));
    bl->addWidget(hapus);

    auto* ikonStatus = ikon::label(u"account_balance_wallet", 22, Qt::black);
    ikonStatus->setObjectName(QStringLiteral("ikonStatus"));
    ikonStatus->setFixedSize(40, 40);
    ikonStatus->setAlignment(Qt::AlignCenter);
    auto* ubin = TileDaftar::bungkus(ikonStatus, QString(), QString(), belakang);
    ubin->setObjectName(QStringLiteral("ubinPot"));

    // The note can call back after the screen is gone; it then gets a task that finishes at once
    // instead of a reload.
    QPointer<PettyCashListScreen> diri(this);
    auto* catatan =
        new KeteranganDok(layanan_, QStringLiteral("PC"), QString(), Json::object(), [diri]() -> QCoro::Task<> {
            // Not a capturing coroutine: the body only forwards to the controller's task.
            return diri ? diri->pc_.muat() : []() -> QCoro::Task<> {
                co_return;
            }();
        });
    auto* card = new NeuCard(ubin, std::nullopt, std::nullopt, catatan);
    card->setObjectName(QStringLiteral("kartuPot"));
    isiKartu(baris, card);
    return card;
}

// Refills a card for another row or for new data of the same row. It returns false, with nothing
// changed, when the widget is not a card with the parts that kartu builds. Everything that depends
// on the row must be set on each call, or a reused card would keep the previous pot's values.
bool PettyCashListScreen::isiKartu(const Json& baris, QWidget* kartu)
{
    auto* ubin = kartu_baris::isiBernama<TileDaftar>(kartu, QLatin1String("kartuPot"));
    auto* catatan = ubin ? qobject_cast<KeteranganDok*>(static_cast<NeuCard*>(kartu)->footer()) : nullptr;
    if (!catatan)
        return false;
    const QString no = json::teks(baris, "noPettyCash");
    const QString status = json::teks(baris, "status");
    const QColor warna = pettycash::warnaStatus(status);

    // The wallet icon in the status colour on a circle of the same colour at 15 %.
    auto* ikonStatus = static_cast<QLabel*>(ubin->layout()->itemAt(0)->widget());
    // For the fallback colour at 0.45 opacity, the icon keeps about 0.45 and the circle gets about
    // 0.0675.
    const QString gaya = QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: 20px; color: rgba(%1,%2,%3,%5);")
                             .arg(warna.red())
                             .arg(warna.green())
                             .arg(warna.blue())
                             .arg(warna.alphaF() * 0.15)
                             .arg(warna.alphaF());
    // Setting a style sheet makes Qt restyle the widget even when the text is the same, so an
    // unchanged one is skipped.
    if (ikonStatus->styleSheet() != gaya)
        ikonStatus->setStyleSheet(gaya);
    ubin->setTeks(format::atauStrip(no),
                  format::atauStrip(json::teks(baris, "picNama")) + QStringLiteral(" · ") + format::atauStrip(status));
    // The handler keeps its own copy of the number, because baris is a reference to a row the
    // caller owns.
    kartu_baris::saatDitekan(ubin, [this, no] { _bukaDetail(no); });

    const Json* saldo = json::ambil(baris, "saldo");
    teks_label::setel(ubin->findChild<QLabel*>(QStringLiteral("saldoPot")),
                      format::formatRupiah(saldo ? *saldo : Json(0)));
    auto* hapus = ubin->findChild<QToolButton*>();
    // Both conditions are needed: a Draft without bolehUbah shows no delete button, nor does an
    // Active pot that has it.
    const bool bolehHapus = status == QLatin1String("Draft") && json::bendera(baris, "bolehUbah");
    kartu_baris::tampilkanBagian(hapus, bolehHapus, "tombolHapusPot");
    // A card that held a deletable pot before may now show another one, so the handler is cleared
    // in the other case; the old one would still carry the earlier row.
    if (bolehHapus)
        kartu_baris::saatDitekan(hapus, [this, salinan = baris] { _hapusPot(salinan); });
    else
        kartu_baris::saatDitekan(hapus, {});

    catatan->isi(no, baris);
    kartu->setProperty("noPettyCash", no);
    return true;
}

void PettyCashListScreen::_bukaDetail(const QString& noPettyCash)
{
    if (Navigator* n = navigasi::dari(this))
        n->push(pettycash::ruteDetail(noPettyCash));
}

namespace {

// The create dialog's fields, shared between the dialog and its save step.
struct FormPot {
    // The dialog owns the two fields, while this struct may live longer through its shared_ptr.
    // The guarded pointers turn null when the fields are destroyed.
    QPointer<KolomRupiah> deposit;
    QPointer<KolomPilihan> pic;
    std::optional<QString> picAwal;
    bool bebasPilih = false;
};

// The outcome names the new pot.
QCoro::Task<HasilAksi> simpanPot(PettyCashController* pc, std::shared_ptr<FormPot> f)
{
    // A blank or vanished deposit field counts as 0 and is refused without a request. The fields
    // are read before the first wait, while the dialog can still be expected to hold them.
    const double deposit = f->deposit ? static_cast<double>(f->deposit->nilai().value_or(0)) : 0;
    if (deposit <= 0)
        co_return HasilAksi::gagal(QStringLiteral("Deposit awal harus lebih dari 0"));
    std::optional<QString> pic = f->picAwal;
    // With a free choice the picker decides, even when nothing is picked; then an empty id is
    // sent. Otherwise the first candidate from picAwal is used.
    if (f->bebasPilih && f->pic)
        pic = f->pic->kode();
    auto tugas8 = pc->buatPot(pic.value_or(QString()), deposit);
    const Json balasan = co_await std::move(tugas8);
    HasilAksi hasil = HasilAksi::dari(balasan, QStringLiteral("Gagal membuat pot"));
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = QStringLiteral("Pot ") + json::teks(balasan, "noPettyCash") + QStringLiteral(" diajukan");
    co_return hasil;
}

} // namespace

// Fetches the candidates first, since the reply decides both the default PIC and whether a picker
// appears at all. A failed fetch shows a message and opens no dialog.
QCoro::Task<> PettyCashListScreen::_buatPot()
{
    QPointer<PettyCashListScreen> diri(this);
    PettyCashController* pc = &pc_;
    const Json reply = co_await pc->daftarUserAktif();
    if (!diri)
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat daftar PIC"))) {
        message_bar::tampilkan(this, *galat, merah());
        co_return;
    }
    auto f = std::make_shared<FormPot>();
    const Json& calon = json::larik(reply, "data");
    // front() needs a non-empty array; with no candidates picAwal stays unset.
    if (!calon.empty())
        f->picAwal = json::teksOpsional(calon.front(), "id");
    f->bebasPilih = json::bendera(reply, "bebasPilih");

    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("formBuatPot"));
    isi->setMinimumWidth(380);
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    f->deposit = new KolomRupiah(QStringLiteral("Deposit Awal"));
    f->deposit->setObjectName(QStringLiteral("kolomDeposit"));
    v->addWidget(f->deposit);
    // Without a free choice no picker is made, f->pic stays null and simpanPot falls back to
    // picAwal.
    if (f->bebasPilih) {
        f->pic = new KolomPilihan(QStringLiteral("PIC"), QString());
        f->pic->setObjectName(QStringLiteral("pilihanPic"));
        f->pic->setOpsi(KolomPilihan::dariBaris(calon, "id", "nama"));
        f->pic->pilih(f->picAwal);
        v->addWidget(f->pic);
    }
    // The save step holds the controller and the shared form but not the screen, so it does not
    // depend on the screen's lifetime.
    auto tugas9 = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Buat Pot Petty Cash"), isi, [pc, f] { return simpanPot(pc, f); }, QString(),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Ajukan"));
    co_await std::move(tugas9);
}

// Takes the row by value because the list may be reloaded while the question is open. The deletion
// starts only after a yes, and only if the screen is still there to run it.
QCoro::Task<> PettyCashListScreen::_hapusPot(Json baris)
{
    QPointer<PettyCashListScreen> diri(this);
    const QString no = json::teks(baris, "noPettyCash");
    const QString judul = QStringLiteral("Hapus Pot?");
    const QString pesan = QStringLiteral("Pot ") + no + QStringLiteral(" (Draft) akan dihapus. Lanjutkan?");
    auto tugas10 = dialog_kit::konfirmasiHapus(this, judul, pesan);
    const bool ya = co_await std::move(tugas10);
    if (!diri || !ya)
        co_return;
    // The key is built from the pot number, so each pot has its own. No reload is needed here, as
    // hapusPot does it after a success.
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(no),
        [this, no] { return aksi_kit::pasti(aksi_kit::dariGalat(pc_.hapusPot(no))); }, QStringLiteral("Pot dihapus"));
    co_await std::move(tugas);
}
