/*
 * Shows the toll cards held by the controller and starts what can be done with one: view its
 * history, edit it, or open its transactions. The rows live in the controller's state; each change
 * it reports makes tampilkan() hand them to the list page, which calls kartu() for each row.
 * Adding and editing share _bukaForm(), whose save goes through simpanKartu() to the controller,
 * and the controller's reload brings the new rows back here. The kelola flag decides which lists
 * are loaded and whether the add and edit buttons exist.
 */
#include "features/etoll/etoll_kartu_screen.h"

#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/etoll/etoll_kartu_form.h"
#include "features/etoll/etoll_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/batas_baris.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

EtollKartuScreen::EtollKartuScreen(Layanan& layanan, bool kelola, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(etollControllerProvider(layanan))
    , kelola_(kelola)
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("etoll-kartu:"),
                                 kelola ? QStringLiteral("Kelola Kartu e-Toll") : QStringLiteral("Kartu e-Toll Saya"),
                                 QStringLiteral("Belum ada kartu e-Toll.")))
{
    setObjectName(kelola ? QStringLiteral("etollKelolaScreen") : QStringLiteral("etollKartuScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    // The lambda is no coroutine itself: it hands on the task of muat(), so its captures need not
    // outlive the call.
    halaman_->setMuat([this]() -> QCoro::Task<> { return ctrl_.muat(kelola_); });
    // The same "kode" field is used for the action keys in kartu() and _bukaForm(). All of them
    // must name one field, or a card's buttons would not follow its own save.
    halaman_->setPengenal("kode");
    // A card's sheets run under "etoll-kartu:<kode>" (a new card's under "etoll-kartu:baru") in the whole-run set,
    // so the list opened again while a save runs shows the card's buttons disabled.
    halaman_->setKartuBaris([this](const Json& r, int) { return kartu(r); });
    connect(&ctrl_, &EtollController::berubah, this, &EtollKartuScreen::tampilkan);

    if (kelola_) {
        fab_ = new TombolMelayang(this, QStringLiteral("Tambah"), QStringLiteral("add"));
        fab_->tombol()->setObjectName(QStringLiteral("tombolTambahKartu"));
        fab_->beriRuang(halaman_->daftar());
        // The key must be the one _bukaForm() uses for a new card, built from "baru", so that the
        // add button is tied to the running save of a new card.
        halaman_->berjalan().ikat(fab_->tombol(), halaman_->kunciAksi(QStringLiteral("baru")));
        // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
        // without its Task object.
        connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _bukaForm(); });
    }
    // Draws what the controller already holds, before any change is reported.
    tampilkan();
}

void EtollKartuScreen::tampilkan()
{
    const EtollState& s = ctrl_.state();
    // A failed load shows its error above the cards still held, never the empty sentence alone.
    halaman_->tampilkan(s.loading, s.error, s.daftarKartu);
}

// Builds the display of one row. It reads the state only for the label of the card's kind;
// everything else comes from the row itself.
KartuBaris EtollKartuScreen::kartu(const Json& baris)
{
    const EtollState& s = ctrl_.state();
    KartuBaris k(format::atauStrip(json::teks(baris, "kendaraan")));
    // A kind missing from the state's list falls back to the word "Kartu", so the line starts with
    // "Kartu: " instead of a bare code.
    const QString label = s.labelJenis(json::teks(baris, "jenisKartu")).value_or(QStringLiteral("Kartu"));
    k.baris(label + QStringLiteral(": ") + format::atauStrip(json::teks(baris, "noKartu")) + QStringLiteral(" · ") +
            (json::bendera(baris, "aktif") ? QStringLiteral("Aktif") : QStringLiteral("Nonaktif")));
    const QString pemegang = json::teks(baris, "pemegang");
    if (!pemegang.isEmpty())
        k.baris(QStringLiteral("Pemegang: ") + pemegang);
    k.jumlah(json::angka(baris, "saldo"));

    // The click handlers run long after this call, when a reload may have replaced the rows, so
    // they hold a copy of the row instead of the reference. The guarded pointer turns a late click
    // into nothing once the screen is gone.
    const Json row = baris;
    QPointer<EtollKartuScreen> diri(this);
    k.aksi({.nama = QStringLiteral("tombolRiwayatKartu"),
            .teks = QStringLiteral("Riwayat"),
            .gaya = tombol::Gaya::Text,
            .ikon = QStringLiteral("history"),
            .klik = [diri, row] {
                // One history sheet at a time per card, and none while its save runs.
                if (EtollKartuScreen* s = diri)
                    s->halaman_->bukaAksi(json::teks(row, "kode"), [s, row] { return s->_lihatRincian(row); });
            }});
    if (kelola_)
        k.aksi({.nama = QStringLiteral("tombolUbahKartu"),
                .teks = QStringLiteral("Ubah"),
                .ikon = QStringLiteral("edit"),
                .klik = [diri, row] {
                    if (diri)
                        diri->_bukaForm(row);
                }});
    k.saatDiklik([diri, row] {
        if (diri)
            diri->bukaTransaksi(row);
    });
    return k;
}

// Opens the transaction page for one card and passes the whole row plus the mode along. The row is
// taken by value because the coroutine outlives the click that started it. Outside a navigator it
// ends without doing anything.
QCoro::Task<> EtollKartuScreen::bukaTransaksi(Json kartu)
{
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    Json extra = Json::object();
    extra["kartu"] = std::move(kartu);
    extra["kelola"] = kelola_;
    auto tugas = n->push(QStringLiteral("/etoll/transaksi"), std::move(extra));
    co_await std::move(tugas);
}

// Fetches the card's history first and opens the sheet only after a good reply; a failed one ends
// in an error message and no sheet.
QCoro::Task<> EtollKartuScreen::_lihatRincian(Json kartu)
{
    QPointer<EtollKartuScreen> self(this);
    auto tugas = ctrl_.rincian(json::teks(kartu, "kode"));
    const Json reply = co_await std::move(tugas);
    // The screen can be closed while the request runs. From the await up to this check no member
    // may be touched.
    if (!self)
        co_return;
    if (!json::benar(reply, "ok")) {
        message_bar::galat(this, hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat rincian")));
        co_return;
    }
    auto* panel = new dialog_kit::Panel(this, QStringLiteral("Riwayat, ") + json::teks(kartu, "kendaraan"),
                                        dialog_kit::Bentuk::Lembar);
    panel->setObjectName(QStringLiteral("rincianEtoll"));
    // reply is a local of the coroutine and lives until its end, so data stays valid while the
    // rows are built from it.
    const Json& data = json::larik(reply, "data");
    if (data.empty())
        panel->isi()->addWidget(teks_label::teks(QStringLiteral("Belum ada riwayat."), 14, 400, teks_label::abu()));
    // A sheet is not a list page: a long history shows its newest rows and says how many more there are.
    batas_baris::tambah(panel->isi(), data, QStringLiteral("riwayat"), [&](const Json& r) {
        auto* baris = new QWidget;
        auto* h = new QHBoxLayout(baris);
        h->setContentsMargins(0, 4, 0, 4);
        auto* kiri = new QVBoxLayout;
        kiri->addWidget(teks_label::teks(format::atauStrip(json::teks(r, "tipe")), 14, 700));
        kiri->addWidget(teks_label::teks(format::atauStrip(json::teks(r, "keterangan")) + QStringLiteral(" · ") +
                                             format::atauStrip(json::teks(r, "tanggal")),
                                         12, 400, teks_label::abu()));
        // The stretch of 1 gives the texts all spare width and pushes the amount to the right
        // edge.
        h->addLayout(kiri, 1);
        h->addWidget(teks_label::teks(format::formatRupiah(json::angka(r, "nominal")), 14, 700));
        panel->isi()->addWidget(baris);
    });
    auto tampil = dialog_kit::tampilkan(panel);
    co_await std::move(tampil);
}

namespace {

// The card sheet's save: the vehicle's name is required. kartu: the changed card; nothing for a new one.
QCoro::Task<HasilAksi> simpanKartu(EtollController* ctrl, QPointer<FormKartu> form, std::optional<Json> kartu)
{
    // The form belongs to the sheet and may be gone by the time the save runs. It is read in full
    // before the first await, so one check is enough.
    if (!form)
        co_return HasilAksi::gagal(QStringLiteral("Form sudah ditutup"));
    const etoll::IsiKartu isi = form->isi();
    // Checked on the trimmed text, as formKartu() sends it: a name of three spaces is refused here
    // and does not go out empty.
    if (isi.kendaraan.trimmed().isEmpty())
        co_return HasilAksi::gagal(QStringLiteral("Nama kendaraan wajib diisi"));
    const Json f = etoll::formKartu(isi, kartu);
    // The presence of the old row alone decides between change and add; formKartu() uses the same
    // test to decide whether to send "kode" and "aktif".
    auto tugas = kartu ? ctrl->ubahKartu(f) : ctrl->tambahKartu(f);
    co_return co_await std::move(tugas);
}

} // namespace

// Runs the add or edit sheet, depending on whether a row is given.
QCoro::Task<> EtollKartuScreen::_bukaForm(std::optional<Json> kartu)
{
    auto* form = new FormKartu(ctrl_.state(), kartu);
    QPointer<FormKartu> f(form);
    // The save callback captures the controller, the guarded form and a copy of the row, but not
    // this screen, so saving touches no member of it.
    EtollController* ctrl = &ctrl_;
    const QString judul = kartu ? QStringLiteral("Ubah Kartu e-Toll") : QStringLiteral("Tambah Kartu e-Toll");
    // A card with kode "K1" gets a key built from "K1", a new card one built from "baru". Two
    // different cards therefore never share a key, while all new-card sheets do.
    const QString kunci = halaman_->kunciAksi(kartu ? json::teks(*kartu, "kode") : QStringLiteral("baru"));
    auto tugas = aksi_kit::jalankanFormHasil(
        this, halaman_->berjalan(), kunci, judul, form, [ctrl, f, kartu] { return simpanKartu(ctrl, f, kartu); },
        QStringLiteral("Tersimpan"), dialog_kit::Bentuk::Lembar);
    co_await std::move(tugas);
}
