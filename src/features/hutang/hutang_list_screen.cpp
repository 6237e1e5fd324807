/*
 * Shows the payables held by the shared controller as one flat list in which a group's head row is
 * followed by its payables while the group is open. The controller's change signal, the search
 * text, the kind chips and a click on a group all end in tampilkan, which groups and filters the
 * rows again and hands them to the list page. That page calls back for a row's key and widget, and
 * _kartu describes a payable's card both for making and for refilling it. Card buttons start
 * coroutines that run a dialog under the payable's key or push a page. The summary figures are
 * loaded separately, once per screen.
 */
#include "features/hutang/hutang_list_screen.h"

#include "core/daftar_muat.h"
#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/hutang/hutang_dialog.h"
#include "features/hutang/hutang_provider.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kartu_ringkasan.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_lipat.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Serves both as the source of the chips and as the list of kinds setFilter accepts, so a kind
// added here gets both. The starting value of filter_ has to be one of these entries.
const QStringList& chipJenis()
{
    static const QStringList c{QStringLiteral("SEMUA"), QStringLiteral("BNSP"), QStringLiteral("KEMNAKER"),
                               QStringLiteral("IVRO"), QStringLiteral("VESTRA_RCA")};
    return c;
}

// The match is exact, including upper and lower case; any other text, an empty status included,
// gets the grey colour.
QColor warnaStatus(const QString& status)
{
    if (status == QLatin1String("Lunas"))
        return theme::c(theme::warna::statusHijau);
    if (status == QLatin1String("Belum Bayar"))
        return theme::c(theme::warna::statusOranye);
    return theme::c(theme::warna::statusAbu);
}

QLabel* abuKecil(const QString& teks)
{
    auto* l = teks_label::teks(teks, 12, 400, teks_label::abu());
    l->setWordWrap(true);
    return l;
}

// The start state is part of the key, so a click is remembered only for that start state. A group
// "X" that starts closed is stored as "grup-X-false"; if it later starts open, "grup-X-true" has
// no entry and the group opens again by itself.
QString kunciBuka(const QString& nama, bool terbukaAwal)
{
    return QStringLiteral("grup-") + nama + QLatin1Char('-') +
           (terbukaAwal ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

namespace hutang {
// An empty string stands in when no identifier can be formed from the two fields. A row with jenis
// "BNSP" and noInvoice "12" gives "BNSP:12".
QString kunci(const Json& baris)
{
    return json::pengenal(baris, {"jenis", "noInvoice"}, QLatin1Char(':')).value_or(QString());
}
} // namespace hutang

HutangListScreen::HutangListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(hutangControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("hutang:"), QStringLiteral("Hutang (Sertifikat/LSP)"),
                                 QStringLiteral("Tidak ada data hutang.")))
{
    // Has to exist before the summary load queued at the end of the constructor runs, because
    // _muatRingkasan dereferences it.
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("hutangListScreen"));
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return ctrl_.muat(); });
    // Head rows carry "_grup" and payables do not; this field tells the two apart in all three
    // callbacks. The "grup:" prefix keeps a group's key from being taken for a payable's.
    halaman_->setKunci([](const Json& r) {
        return json::ambil(r, "_grup") ? QStringLiteral("grup:") + json::teks(r, "_grup") : hutang::kunci(r);
    });
    halaman_->setPembuatKartu(
        [this](const Json& r, int) { return json::ambil(r, "_grup") ? _grup(r) : _kartu(r).buat(); });
    // The debts' cards are filled again for other debts; a group's tile is made anew (few rows are groups).
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) {
        // The widget offered may have been made for a group head, so its object name is checked
        // before it is refilled. The name must stay the same as the one _kartu sets.
        return !json::ambil(r, "_grup") && w->objectName() == QLatin1String("kartuHutang") && _kartu(r).isiUlang(w);
    });

    QToolButton* lsp = halaman_->appBar()->tambahAksiIkon(QStringLiteral("apartment"), QStringLiteral("Kelola LSP"));
    lsp->setObjectName(QStringLiteral("tombolKelolaLsp"));
    connect(lsp, &QToolButton::clicked, this, [this] { _bukaLsp(); });

    std::vector<OpsiPilihan> chip;
    for (const QString& j : chipJenis())
        chip.push_back({j, j});
    cari_ = new KolomCari(QStringLiteral("Cari No. Invoice, Kode SIP, kegiatan, LSP"), chip);
    cari_->setObjectName(QStringLiteral("cariHutang"));
    cari_->chip()->pilih({filter_});
    // Every change filters at once (the rows are all here already).
    connect(cari_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& t) {
        teksCari_ = t;
        tampilkan();
    });
    connect(cari_, &KolomCari::chipBerubah, this, [this](const QStringList& terpilih) {
        // Choosing the chosen chip again keeps it chosen.
        if (terpilih.isEmpty())
            cari_->chip()->pilih({filter_});
        else
            setFilter(terpilih.front());
    });
    halaman_->tambahKepala(cari_);

    auto* isiRingkas = new QWidget;
    auto* lr = new QHBoxLayout(isiRingkas);
    lr->setContentsMargins(16, 12, 16, 12);
    belumLunas_ = teks_label::teksPilih(QString(), 14, 700, theme::css(theme::warna::statusOranye));
    belumLunas_->setObjectName(QStringLiteral("jumlahBelumLunas"));
    belumLunas_->setAlignment(Qt::AlignCenter);
    outstanding_ = teks_label::teksPilih(QString(), 14, 700, theme::css(theme::warna::primer));
    outstanding_->setObjectName(QStringLiteral("totalOutstanding"));
    outstanding_->setAlignment(Qt::AlignCenter);
    lr->addWidget(belumLunas_, 1);
    lr->addWidget(outstanding_, 1);
    ringkasan_ = new KartuRingkasan(isiRingkas);
    ringkasan_->setObjectName(QStringLiteral("kartuRingkasan"));
    halaman_->tambahKepala(ringkasan_);

    Izin& izin = layanan_.izin();
    hitung_ = new HitungPilih(halaman_, izin.punya(QStringLiteral("HITUNG_PILIH")));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hitung_);
    // The permission can change while the screen is open, so the counting mode is switched along
    // with it. Passing this as the context ends the connection with the screen.
    connect(&izin, &Izin::berubah, this,
            [this, &izin] { hitung_->setBoleh(izin.punya(QStringLiteral("HITUNG_PILIH"))); });

    fab_ = new TombolMelayang(this, QStringLiteral("Tambah"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolTambahHutang"));
    fab_->beriRuang(halaman_);
    // An empty Json takes the place of the row here, while a card's Edit button sends its row
    // through the same method.
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _bukaForm(Json()); });

    connect(&ctrl_, &HutangController::berubah, this, &HutangListScreen::tampilkan);
    // The controller outlives the screen and may already hold rows from an earlier visit, for
    // which no change signal would come.
    tampilkan();
    // The summary once per opening, as a step of its own after the set-up.
    QTimer::singleShot(0, this, [this] { _muatRingkasan(); });
}

HutangListScreen::~HutangListScreen() = default;

// Works for a chip click and for a call from code. An unknown kind leaves filter and list as they
// were. The chip is set only when it differs, so a click that already moved it does not set it a
// second time.
void HutangListScreen::setFilter(const QString& jenis)
{
    if (!chipJenis().contains(jenis))
        return;
    filter_ = jenis;
    if (cari_->chip()->kode() != jenis)
        cari_->chip()->pilih({jenis});
    tampilkan();
}

// Rebuilds the whole row list from the controller's state on each call. The head rows are made
// here with underscore fields that _grup reads back, so both methods must use the same names.
void HutangListScreen::tampilkan()
{
    const HutangState& s = ctrl_.state();
    std::vector<Json> baris;
    for (hutang::Grup& g : hutang::kelompokkan(s.rows, filter_, teksCari_)) {
        const QString kunci = kunciBuka(g.nama, g.terbukaAwal);
        // A remembered click wins over the group's own start state, which applies until the first
        // click.
        const bool buka = terbuka_.value(kunci, g.terbukaAwal);
        Json kepala = Json::object();
        kepala["_grup"] = json::s(g.nama);
        kepala["_banyak"] = static_cast<std::int64_t>(g.baris.size());
        kepala["_belum"] = g.belumLunas;
        kepala["_kunci"] = json::s(kunci);
        kepala["_terbuka"] = buka;
        baris.push_back(std::move(kepala));
        // A closed group adds just its head row; "_banyak" still tells how many payables it holds.
        if (buka)
            for (Json& b : g.baris)
                baris.push_back(std::move(b));
    }
    halaman_->tampilkan(s.loading, s.error, std::move(baris));
}

QWidget* HutangListScreen::_grup(const Json& kepala)
{
    const QString nama = json::teks(kepala, "_grup");
    QString sub = json::teks(kepala, "_banyak") + QStringLiteral(" hutang");
    const qint64 belum = json::bulat(kepala, "_belum");
    if (belum > 0)
        sub += QStringLiteral(" · %1 belum lunas").arg(belum);
    // The tile's body is an empty widget, since the payables of an open group are list rows of
    // their own below it. The open state comes from the head row and not from the tile's earlier
    // life.
    auto* tile = new TileLipat(nama, sub, new QWidget, json::benar(kepala, "_terbuka"));
    tile->setObjectName(QStringLiteral("grupHutang"));
    const QString kunci = json::teks(kepala, "_kunci");
    // The key is captured by value because the head row is gone by the time of the click.
    connect(tile, &TileLipat::dibuka, this, [this, kunci](bool buka) {
        terbuka_.insert(kunci, buka);
        // Drawn again after the click has finished with the tile.
        QTimer::singleShot(0, this, &HutangListScreen::tampilkan);
    });
    return new NeuCard(tile, QMargins(16, 6, 16, 4));
}

// Builds a description of the card and no widget, so the same result can make a new card or refill
// an old one. Whatever depends on the row must therefore sit in the values or in the filling
// functions, not in the functions that make a part.
KartuBaris HutangListScreen::_kartu(const Json& r)
{
    const QString jenis = json::teks(r, "jenis");
    const bool bnsp = jenis == QLatin1String("BNSP");
    // Takes the first field unless it is empty, then the second. A BNSP payable without "namaLSP"
    // is titled by its "kodeLSP".
    auto pertama = [&r](const char* a, const char* b) {
        const QString t = json::teks(r, a);
        return format::atauStrip(t.isEmpty() ? json::teks(r, b) : t);
    };
    const QString judul = bnsp ? pertama("namaLSP", "kodeLSP") : pertama("kegiatan", "kodeSIP");
    const QString status = json::teks(r, "statusPembayaran");

    KartuBaris kartu(judul);
    kartu.status(format::atauStrip(status), warnaStatus(status));
    kartu.bagian(
        QStringLiteral("pilJenis"), [] { return new PilStatus(QString(), theme::c(theme::warna::statusBiru)); },
        [teks = format::atauStrip(jenis)](QWidget* w) {
            // The cast relies on the function above it having made a PilStatus; change the two
            // together.
            static_cast<PilStatus*>(w)->setStatus(teks, theme::c(theme::warna::statusBiru));
        });
    kartu.baris(QStringLiteral("No. Invoice: ") + format::atauStrip(json::teks(r, "noInvoice")) +
                QStringLiteral(" · Kode SIP: ") + format::atauStrip(json::teks(r, "kodeSIP")));
    // "tanggalExpired" is used when "jatuhTempo" is absent; with neither, the card has no due-date
    // line.
    std::optional<QString> tempo = json::teksOpsional(r, "jatuhTempo");
    if (!tempo)
        tempo = json::teksOpsional(r, "tanggalExpired");
    if (tempo)
        kartu.baris(QStringLiteral("Jatuh Tempo: ") + *tempo);
    if (bnsp)
        kartu.baris(QStringLiteral("Training: ") + format::atauStrip(json::teks(r, "kegiatan")));

    const QStringList nama = json::daftarTeks(r, "namaPeserta");
    // The row's own count goes before the number of names. With "peserta" 5 and no names the line
    // reads "Peserta (5): -"; without "peserta" and with names A and B, not entered by hand, it
    // reads "Peserta (2): A, B (otomatis)".
    const std::optional<QString> jumlahPeserta = json::teksOpsional(r, "peserta");
    QString peserta = QStringLiteral("Peserta (") + jumlahPeserta.value_or(QString::number(nama.size())) +
                      QStringLiteral("): ") + (nama.isEmpty() ? QStringLiteral("-") : nama.join(QStringLiteral(", ")));
    if (!nama.isEmpty() && !json::bendera(r, "pesertaManual"))
        peserta += QStringLiteral(" (otomatis)");
    kartu.bagian(
        QStringLiteral("barisPeserta"),
        [] {
            QLabel* l = abuKecil(QString());
            // Limits the names to about three lines so a long list cannot stretch the card: a line
            // spacing of 16 gives 16 * 3 + 2 = 50 pixels.
            l->setMaximumHeight(l->fontMetrics().lineSpacing() * 3 + 2);
            return l;
        },
        [peserta](QWidget* w) { teks_label::setel(static_cast<QLabel*>(w), peserta); });
    QString asesmen = QStringLiteral("Tgl Asesmen: ") +
                      hutang::tgl(json::ambil(r, "tanggalAsesmen") ? *json::ambil(r, "tanggalAsesmen") : Json());
    // The mark needs a date to refer to, so a row without one stays unmarked even when
    // "asesmenManual" is not set.
    if (json::teksOpsional(r, "tanggalAsesmen") && !json::bendera(r, "asesmenManual"))
        asesmen += QStringLiteral(" (otomatis)");
    kartu.baris(asesmen);
    kartu.bagian(
        QStringLiteral("barisJumlah"),
        [] { return teks_label::teksPilih(QString(), 14, 700, theme::css(theme::warna::primer)); },
        [teks = hutang::teksJumlah(r)](QWidget* w) { teks_label::setel(static_cast<QLabel*>(w), teks); });

    // The row is copied into the click handler, which runs long after the reference r has ended.
    // The task it gets back is dropped; the coroutine carries on by itself.
    const auto tombolAksi = [this, r](const QString& teks, const char* ikon, const char* nama,
                                      QCoro::Task<> (HutangListScreen::*buka)(Json)) {
        return KartuBaris::Tombol{.nama = QString::fromLatin1(nama),
                                  .teks = teks,
                                  .ikon = QString::fromLatin1(ikon),
                                  .klik = [this, r, buka] {
                                      (this->*buka)(r);
                                  }};
    };
    if (hutang::bolehBayar(r))
        kartu.aksi(tombolAksi(QStringLiteral("Bayar"), "payments", "tombolBayar", &HutangListScreen::_bukaBayar));
    kartu.aksi(tombolAksi(QStringLiteral("Edit"), "edit", "tombolEdit", &HutangListScreen::_bukaForm));
    kartu.aksi(
        tombolAksi(QStringLiteral("Asesmen/Peserta"), "event_note", "tombolAsesmen", &HutangListScreen::_bukaAsesmen));
    const QString sert = json::teks(r, "statusSertifikat");
    // A missing certificate status reads as "Belum", which is also one of the dialog's choices.
    kartu.aksi(tombolAksi(QStringLiteral("Sertifikat: ") + (sert.isEmpty() ? QStringLiteral("Belum") : sert),
                          "workspace_premium", "tombolSertifikat", &HutangListScreen::_bukaSertifikat));
    if (hutang::bolehSetorPph23(r))
        kartu.aksi(tombolAksi(QStringLiteral("Setor PPh23"), "receipt", "tombolSetorPph23",
                              &HutangListScreen::_bukaSetorPph23));

    HutangController* ctrl = &ctrl_; // lives for the whole run
    // Captures the controller and not the screen, so a reload after a note has changed still works
    // once the screen is closed.
    KeteranganDok::Berubah muatUlang = [ctrl] {
        return ctrl->muat();
    };
    keterangan_dok::catatanKartu(kartu, layanan_, QStringLiteral("HUTANG"), hutang::kunci(r), r, std::move(muatUlang));
    kartu.nama(QStringLiteral("kartuHutang"));
    return kartu;
}

QCoro::Task<> HutangListScreen::_muatRingkasan()
{
    // The screen can be deleted while the reply is awaited; the pointer then turns null, and no
    // member may be touched before it has been checked.
    QPointer<HutangListScreen> diri(this);
    auto tugas = ringkasan_->muat(*pemuat_, ctrl_.ringkasan());
    const std::optional<Json> balasan = co_await std::move(tugas);
    if (!diri || !balasan)
        co_return; // a newer load decides, the screen is gone, or the card shows the failure
    const Json& reply = *balasan;
    const std::optional<QString> belum = json::teksOpsional(reply, "belumLunas");
    belumLunas_->setText(teks_label::potong(QStringLiteral("Belum Lunas: ") + belum.value_or(QStringLiteral("0"))));
    outstanding_->setText(teks_label::potong(QStringLiteral("Outstanding: ") +
                                             format::formatRupiah(json::angka(reply, "totalOutstanding"))));
    // Comes last so that both labels hold their figures when the card shows them.
    ringkasan_->tampilkanAngka();
}

namespace {

// Turns a dialog's Task<bool> into the Task<> that bukaAksi is given. The task is a parameter by
// value, so it lives in this coroutine until the dialog has finished.
QCoro::Task<> abaikanHasil(QCoro::Task<bool> tugas)
{
    co_await std::move(tugas);
}

} // namespace

QCoro::Task<> HutangListScreen::jalankanDialog(Dialog jenis, Json baris)
{
    // The card's buttons stay off from the click until the dialog is closed and its write answered: one click,
    // one write, also on a list opened again meanwhile.
    auto tugas = halaman_->bukaAksi(hutang::kunci(baris), [this, jenis, baris] {
        HutangController& c = ctrl_;
        // Asesmen is the final else, so a new Dialog value needs its own branch or it would open
        // the assessment dialog. The lambda is no coroutine itself: the row is passed on by value
        // before anything suspends, so its captures need not outlive the call.
        return abaikanHasil(jenis == Dialog::Bayar        ? hutang_dialog::bukaBayar(this, c, baris)
                            : jenis == Dialog::Pph23      ? hutang_dialog::bukaSetorPph23(this, c, baris)
                            : jenis == Dialog::Sertifikat ? hutang_dialog::bukaSertifikat(this, c, baris)
                                                          : hutang_dialog::bukaAsesmen(this, c, baris));
    });
    // Nothing of the screen is used after this wait, so no QPointer is needed here.
    co_await std::move(tugas);
}

// This and the three methods below share one signature because tombolAksi takes them as member
// pointers. They return the task of jalankanDialog without being coroutines.
QCoro::Task<> HutangListScreen::_bukaBayar(Json baris)
{
    return jalankanDialog(Dialog::Bayar, std::move(baris));
}

QCoro::Task<> HutangListScreen::_bukaSetorPph23(Json baris)
{
    return jalankanDialog(Dialog::Pph23, std::move(baris));
}

QCoro::Task<> HutangListScreen::_bukaSertifikat(Json baris)
{
    return jalankanDialog(Dialog::Sertifikat, std::move(baris));
}

QCoro::Task<> HutangListScreen::_bukaAsesmen(Json baris)
{
    return jalankanDialog(Dialog::Asesmen, std::move(baris));
}

// Opens the form page and reloads the payables only when the page answers true; closing it with
// another answer leaves the list alone. Without a Navigator around the screen nothing happens.
QCoro::Task<> HutangListScreen::_bukaForm(Json baris)
{
    QPointer<HutangListScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    auto tugas = n->push(QStringLiteral("/hutang/form"), std::move(baris));
    const Json hasil = co_await std::move(tugas);
    // The screen is checked first, since ctrl_ below is read through it.
    if (!diri || !json::benar(hasil))
        co_return;
    co_await ctrl_.muat();
}

// The answer of this page is ignored and the payables are not reloaded, so nothing of the screen
// is used after the wait.
QCoro::Task<> HutangListScreen::_bukaLsp()
{
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    auto tugas = n->push(QStringLiteral("/hutang/lsp"));
    co_await std::move(tugas);
}
