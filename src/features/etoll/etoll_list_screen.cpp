/*
 * Shows the toll entries that still need a card and lets the user assign one, and decides which of
 * two screens the toll page displays. In the sorting screen a row's button opens a dialog with the
 * active cards, and the choice goes through pilah() to the controller, whose reload then redraws
 * the list. EtollScreen holds one child at a time and swaps it in pasang() when the user's sorting
 * permission changes.
 */
#include "features/etoll/etoll_list_screen.h"

#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/etoll/etoll_kartu_screen.h"
#include "features/etoll/etoll_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/tombol.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

EtollListScreen::EtollListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(etollControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("etoll-pilah:"), QStringLiteral("Pemilahan e-Toll"),
                                 QStringLiteral("Tidak ada transaksi e-Toll yang perlu dipilah.")))
{
    setObjectName(QStringLiteral("etollListScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    // Manage mode is needed here: it is the only one that loads perluDipilah. The cards loaded
    // with it fill the picker in _bukaPilih().
    halaman_->setMuat([this]() -> QCoro::Task<> { return ctrl_.muat(true); });
    // The rows are entries, not cards, so their id is "idBaris", the same field that _bukaPilih()
    // turns into the action key.
    halaman_->setPengenal("idBaris");
    halaman_->setKartuBaris([this](const Json& r, int) { return _kartu(r); });
    auto* kelola =
        halaman_->appBar()->tambahAksiIkon(QStringLiteral("credit_card"), QStringLiteral("Kelola Kartu e-Toll"));
    kelola->setObjectName(QStringLiteral("tombolKelolaKartu"));
    connect(kelola, &QToolButton::clicked, this, [this] { bukaKelola(); });
    connect(&ctrl_, &EtollController::berubah, this, &EtollListScreen::tampilkan);
    tampilkan();
}

void EtollListScreen::tampilkan()
{
    const EtollState& s = ctrl_.state();
    halaman_->tampilkan(s.loading, s.error, s.perluDipilah);
}

KartuBaris EtollListScreen::_kartu(const Json& baris)
{
    // An entry's "jenis" spells this "TOP_UP", while the "tipe" of a transaction in
    // nominalTransaksi() is "TOPUP"; the two are not interchangeable. Any other value is shown as
    // a usage.
    const bool topUp = json::teks(baris, "jenis") == QLatin1String("TOP_UP");
    KartuBaris k(format::atauStrip(json::teks(baris, "keterangan")));
    k.status(topUp ? QStringLiteral("TOP UP") : QStringLiteral("PEMAKAIAN"),
             theme::c(topUp ? theme::warna::statusHijau : theme::warna::statusOranye));
    k.baris(QStringLiteral("No. PC: ") + format::atauStrip(json::teks(baris, "noPC")) + QStringLiteral(" · Tanggal: ") +
            format::atauStrip(json::teks(baris, "tanggal")) + QStringLiteral(" · Oleh: ") +
            format::atauStrip(json::teks(baris, "oleh")));
    k.jumlah(json::angka(baris, "nominal"));
    QPointer<EtollListScreen> diri(this);
    // The handler keeps its own copy of the row, since the list may be reloaded before the click.
    k.aksi({.nama = QStringLiteral("tombolPilah"),
            .teks = QStringLiteral("Pilah"),
            .gaya = tombol::Gaya::Filled,
            .klik = [diri, row = baris] {
                if (diri)
                    diri->_bukaPilih(row);
            }});
    return k;
}

QCoro::Task<> EtollListScreen::bukaKelola()
{
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    auto tugas = n->push(QStringLiteral("/etoll/kelola"), nullptr);
    co_await std::move(tugas);
}

// Asks for the card an entry belongs to. The options come from the state as it is at this moment;
// a later reload does not alter an open dialog.
QCoro::Task<> EtollListScreen::_bukaPilih(Json baris)
{
    QPointer<EtollListScreen> self(this);
    std::vector<OpsiPilihan> aktif;
    // Only active cards are offered. The code is what gets sent, the text is for the user: vehicle
    // "Avanza" with number "123" reads "Avanza (123)".
    for (const Json& k : ctrl_.state().daftarKartu)
        if (json::bendera(k, "aktif"))
            aktif.push_back({json::teks(k, "kode"), json::teks(k, "kendaraan") + QStringLiteral(" (") +
                                                        json::teks(k, "noKartu") + QStringLiteral(")")});
    // Stops before any widget is built, and guarantees that front() below has an element.
    if (aktif.empty()) {
        message_bar::galat(this, QStringLiteral("Belum ada kartu e-Toll aktif, tambahkan lewat web dulu"));
        co_return;
    }
    auto* form = new QWidget;
    form->setMinimumWidth(380);
    auto* l = new QVBoxLayout(form);
    l->setContentsMargins(0, 0, 0, 0);
    auto* pilihan = new KolomPilihan(QStringLiteral("Kartu e-Toll"), QString());
    pilihan->setObjectName(QStringLiteral("pilihKartuEtoll"));
    pilihan->setOpsi(aktif);
    // The first active card is chosen in advance, so confirming without touching the picker sorts
    // the entry onto that card.
    pilihan->pilih(aktif.front().kode);
    l->addWidget(pilihan);
    const QString id = json::teks(baris, "idBaris");
    auto tugas = aksi_kit::jalankanFormHasil(
        this, halaman_->berjalan(), halaman_->kunciAksi(id),
        QStringLiteral("Pilah ke kartu, ") + json::teks(baris, "jenis"), form,
        [this, id, pilihan] { return pilah(id, pilihan); }, QStringLiteral("Berhasil dipilah"),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Pilah"));
    co_await std::move(tugas);
}

// Sends the chosen card for one entry. Without a choice it fails with a message and posts nothing;
// on success the controller reloads both lists before the result comes back.
QCoro::Task<HasilAksi> EtollListScreen::pilah(QString idBaris, KolomPilihan* pilihan)
{
    const auto kode = pilihan->kode();
    if (!kode)
        co_return HasilAksi::gagal(QStringLiteral("Pilih kartu e-Toll dulu"));
    auto tugas = ctrl_.pilah(idBaris, *kode);
    co_return co_await std::move(tugas);
}

EtollScreen::EtollScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
{
    setObjectName(QStringLiteral("etollScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Permissions can change while the page is open, so the choice made by the first pasang()
    // below is repeated on each change.
    connect(&layanan_.izin(), &Izin::berubah, this, &EtollScreen::pasang);
    pasang();
}

// Puts the screen that fits the current permission into the layout. It may be called any number of
// times.
void EtollScreen::pasang()
{
    const bool pemilah = layanan_.izin().punya(QStringLiteral("ETOLL_ACCESS"));
    // Keeps the current screen, with its scroll position and open work, when some other permission
    // changed. pemilah_ starts empty and an empty optional equals neither true nor false, so the
    // first call always goes on. Later, true followed by true returns here, and true followed by
    // false swaps the screen.
    if (pemilah_ == pemilah && isi_)
        return;
    pemilah_ = pemilah;
    if (isi_) {
        isi_->hide();
        isi_->setParent(nullptr); // out of the layout at once
        // Deletion waits for the event loop, so code of the old screen that is still on the call
        // stack can finish first.
        isi_->deleteLater();
    }
    if (pemilah)
        isi_ = new EtollListScreen(layanan_);
    else
        isi_ = new EtollKartuScreen(layanan_, false);
    // The new screen was created without a parent; adding it to the layout makes this widget its
    // parent and owner.
    layout()->addWidget(isi_);
    isi_->show();
}
