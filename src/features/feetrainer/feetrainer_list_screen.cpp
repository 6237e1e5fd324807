/*
 * Builds the trainer-fee page and turns its presses into calls on the controller. The controller's
 * change signal leads to tampilkan, which hands loading state, error and rows to the shared list
 * page, while the summary card is loaded apart from that state. The row actions share one path:
 * leave if the row's key is already running, read a numeric id, then run the request under that
 * key. The set of running keys outlives the screen, and its signal moves the spinner on the cards.
 * Because the screen can close during a wait, its members may be used after a co_await only once
 * the QPointer taken before it has been checked.
 */
#include "features/feetrainer/feetrainer_list_screen.h"

#include "core/daftar_muat.h"
#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/feetrainer/feetrainer_dialog.h"
#include "features/feetrainer/feetrainer_provider.h"
#include "features/feetrainer/feetrainer_ringkasan.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kartu_ringkasan.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_ikon_memuat.h"
#include "shared/widgets/tombol_melayang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

FeeTrainerListScreen::FeeTrainerListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(feeTrainerControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("feetrainer:"), QStringLiteral("Fee Trainer"),
                                 QStringLiteral("Belum ada data fee trainer.")))
{
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("feeTrainerListScreen"));
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setKunci(feetrainer::kunciFee);
    // The rows' actions run in the whole-run set: a list opened again while one runs shows it running.
    const QString awalan = halaman_->awalan();
    // The set also reports keys that are not rows of this list, so the prefix is checked first and
    // then cut off. With the prefix "feetrainer:", the key "feetrainer:12" refreshes the cards of
    // record "12".
    connect(&halaman_->berjalan(), &AksiBerjalan::berubah, this, [this, awalan](const QString& k) {
        if (k.startsWith(awalan))
            segarkanPutar(k.mid(awalan.size()));
    });
    halaman_->setKartuBaris([this](const Json& r, int) { return _kartu(r); });

    AppBar* bar = halaman_->appBar();
    accSemua_ = bar->tambahAksiIkon(QStringLiteral("checklist"), QStringLiteral("ACC Semua Pengajuan"));
    accSemua_->setObjectName(QStringLiteral("tombolAccSemua"));
    // Stays hidden until tampilkan finds a submitted fee among the rows.
    accSemua_->hide();
    // This key has a hyphen where the row keys have a colon, so the handler above does not take it
    // for a row.
    aksi_kit::pasang(
        accSemua_, this, aksi_kit::berjalan(layanan), QStringLiteral("feetrainer-acc-semua"),
        [this] { return _accSemua(); }, QStringLiteral("Berhasil"));
    auto* rekap = bar->tambahAksiIkon(QStringLiteral("assessment"), QStringLiteral("Rekap PPh 21 Trainer"));
    rekap->setObjectName(QStringLiteral("tombolRekapPph"));
    connect(rekap, &QToolButton::clicked, this, [this] { _buka(QStringLiteral("/feetrainer/rekap")); });
    auto* master = bar->tambahAksiIkon(QStringLiteral("group"), QStringLiteral("Kelola Data Trainer"));
    master->setObjectName(QStringLiteral("tombolKelolaTrainer"));
    connect(master, &QToolButton::clicked, this, [this] { _buka(QStringLiteral("/feetrainer/trainer")); });

    ringkasan_ = new RingkasanFee;
    halaman_->tambahKepala(ringkasan_);

    Izin& izin = layanan_.izin();
    // The list page goes into the layout only through this widget, which is why hitung_ alone is
    // added below.
    hitung_ = new HitungPilih(halaman_, izin.punya(QStringLiteral("HITUNG_PILIH")));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hitung_);
    // The permission can change while the screen is open, so the value read at construction is not
    // enough.
    connect(&izin, &Izin::berubah, this,
            [this, &izin] { hitung_->setBoleh(izin.punya(QStringLiteral("HITUNG_PILIH"))); });

    fab_ = new TombolMelayang(this, QStringLiteral("Tambah"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolTambahFee"));
    fab_->beriRuang(halaman_);
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _bukaForm(nullptr); });

    connect(&ctrl_, &FeeTrainerController::berubah, this, &FeeTrainerListScreen::tampilkan);
    // The controller outlives the screen and may already hold rows from an earlier opening; this
    // shows them without waiting for its next signal.
    tampilkan();
    // The summary once per opening, as a step of its own after the set-up.
    QTimer::singleShot(0, this, [this] { _muatRingkasan(); });
}

FeeTrainerListScreen::~FeeTrainerListScreen() = default;

// Runs on every state change, so the approve-all button follows the rows: one "Diajukan" among
// them shows it, and a reload in which none is left hides it again.
void FeeTrainerListScreen::tampilkan()
{
    const FeeTrainerState& s = ctrl_.state();
    bool adaDiajukan = false;
    for (const Json& r : s.data)
        adaDiajukan = adaDiajukan || json::teks(r, "status") == QLatin1String("Diajukan");
    accSemua_->setVisible(adaDiajukan);
    halaman_->tampilkan(s.loading, s.error, s.data);
}

// The summary reply goes straight to the card and not into the controller's state, so tampilkan
// neither fills nor clears it.
QCoro::Task<> FeeTrainerListScreen::_muatRingkasan()
{
    QPointer<FeeTrainerListScreen> diri(this);
    auto tugas = ringkasan_->muat(*pemuat_, ctrl_.ringkasan());
    const std::optional<Json> balasan = co_await std::move(tugas);
    if (!diri || !balasan)
        co_return; // a newer load decides, the screen is gone, or the card shows the failure
    ringkasan_->isi(*balasan);
}

// Maps a card action to its controller call; the result is empty on success and holds the error
// text otherwise. KirimEmail leaves the switch and ends at the last return. A new Aksi value
// without a case would end there too and send an email, so add its case along with the value.
QCoro::Task<std::optional<QString>> FeeTrainerListScreen::jalankan(qint64 id, Aksi aksi)
{
    switch (aksi) {
    case Aksi::Ajukan:
        return ctrl_.ajukan(id);
    case Aksi::Setujui:
        return ctrl_.setujui(id);
    case Aksi::BuatKwitansi:
        return ctrl_.generateKwitansi(id);
    case Aksi::BuatUlangKwitansi:
        return ctrl_.regenerateKwitansi(id);
    case Aksi::VoidKwitansi:
        return ctrl_.voidKwitansi(id);
    case Aksi::KirimEmail:
        break;
    }
    return ctrl_.kirimEmailKwitansi(id);
}

namespace {
const QString& teksTanpaId()
{
    static const QString t = QStringLiteral("Data fee trainer ini tanpa id yang sah, muat ulang daftar");
    return t;
}
} // namespace

// The row is taken by value because the coroutine outlives the press that started it, and a reload
// may replace the list's rows meanwhile.
QCoro::Task<> FeeTrainerListScreen::_aksi(Json baris, Aksi aksi)
{
    QPointer<FeeTrainerListScreen> diri(this);
    const QString kunci = feetrainer::kunciFee(baris);
    // A second press on the same fee is dropped while its first action runs; other fees have other
    // keys and can run at the same time.
    if (halaman_->sedangBerjalan(kunci))
        co_return;
    // The key is text for the running set, while the server calls need a number. A row whose id
    // cannot be read as one stops here, before any request.
    const std::optional<qint64> id = feetrainer::idDari(baris);
    if (!id) {
        message_bar::galat(this, teksTanpaId());
        co_return;
    }
    const qint64 nomor = *id;
    // The request starts only when the kit calls this function, not when the task is made. The
    // action and number are captured by value.
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(kunci),
        [this, nomor, aksi] { return aksi_kit::pasti(aksi_kit::dariGalat(jalankan(nomor, aksi))); },
        QStringLiteral("Berhasil"));
    co_await std::move(tugas);
}

namespace {

// The file result travels through the shared pointer, since the job itself returns no value. This
// is a plain function and not a coroutine lambda: its parameters live in the coroutine's frame,
// while captures would be lost with the lambda. It takes no screen, so the download can finish
// after the page has closed.
QCoro::Task<> unduhKwitansiKe(FeeTrainerController* ctrl, QString link, qint64 id,
                              std::shared_ptr<dokumen_lokal::Simpanan> simpanan)
{
    auto tugas = ctrl->unduhKwitansi(std::move(link), id);
    *simpanan = co_await std::move(tugas);
}

} // namespace

QCoro::Task<> FeeTrainerListScreen::_lihatKwitansi(Json baris)
{
    QPointer<FeeTrainerListScreen> diri(this);
    const QString kunci = feetrainer::kunciFee(baris);
    if (halaman_->sedangBerjalan(kunci))
        co_return;
    const std::optional<qint64> id = feetrainer::idDari(baris);
    if (!id) {
        message_bar::galat(this, teksTanpaId());
        co_return;
    }
    // The row stays busy in the whole-run set (which outlives the page) until the file is in.
    auto simpanan = std::make_shared<dokumen_lokal::Simpanan>();
    FeeTrainerController* ctrl = &ctrl_;
    const QString link = json::teks(baris, "linkPdf");
    const qint64 nomor = *id;
    auto unduh = aksi_kit::buka(halaman_->berjalan(), halaman_->kunciAksi(kunci),
                                [ctrl, link, nomor, simpanan] { return unduhKwitansiKe(ctrl, link, nomor, simpanan); });
    // The download is awaited before the screen is checked, because the screen can close during
    // that wait. In either case nothing more is shown from here.
    if (!co_await std::move(unduh) || !diri)
        co_return;
    // The reference stays valid through the last wait because the local shared pointer keeps the
    // result alive.
    const dokumen_lokal::Simpanan& simpan = *simpanan;
    if (!simpan.path) {
        message_bar::galat(this, simpan.pesan(QStringLiteral("file PDF")));
        co_return;
    }
    co_await dokumen_lokal::bukaDokumenLokal(this, *simpan.path);
}

// If the form is already gone, the cast gives null and the reason counts as empty, so nothing is
// sent. An error text from the controller becomes a failed result, which the dialog shows.
QCoro::Task<HasilAksi> FeeTrainerListScreen::kirimTolak(QPointer<QWidget> form, qint64 id)
{
    auto* f = qobject_cast<FormTolakFee*>(form.data());
    const QString alasan = f ? f->alasan() : QString();
    // An empty reason closes the dialog without sending anything (and says nothing).
    if (alasan.isEmpty())
        co_return HasilAksi::sukses();
    auto tugas = ctrl_.tolak(id, alasan);
    const std::optional<QString> galat = co_await std::move(tugas);
    co_return galat ? HasilAksi::gagal(*galat) : HasilAksi::sukses(QStringLiteral("Berhasil"));
}

QCoro::Task<> FeeTrainerListScreen::_tolak(Json baris)
{
    QPointer<FeeTrainerListScreen> diri(this);
    const QString kunci = feetrainer::kunciFee(baris);
    if (halaman_->sedangBerjalan(kunci))
        co_return;
    const std::optional<qint64> id = feetrainer::idDari(baris);
    if (!id) {
        message_bar::galat(this, teksTanpaId());
        co_return;
    }
    auto* form = new FormTolakFee;
    // The form is handed to the dialog, so the save job holds only this weak pointer, which turns
    // null when the form is destroyed.
    QPointer<QWidget> pf(form);
    const qint64 nomor = *id;
    aksi_kit::SimpanHasil simpan = [this, pf, nomor] {
        return kirimTolak(pf, nomor);
    };
    // A refusal of the server keeps the dialog open with the reason typed and its message.
    auto tugas = aksi_kit::jalankanFormHasil(this, halaman_->berjalan(), halaman_->kunciAksi(kunci),
                                             QStringLiteral("Tolak pengajuan"), form, std::move(simpan), QString(),
                                             dialog_kit::Bentuk::Dialog, QStringLiteral("Tolak"));
    co_await std::move(tugas);
}

// An empty result means that no approval was sent, either because the question was declined or
// because the screen closed while it was open.
QCoro::Task<std::optional<HasilAksi>> FeeTrainerListScreen::_accSemua()
{
    QPointer<FeeTrainerListScreen> diri(this);
    auto tanya = dialog_kit::konfirmasi(
        this, QStringLiteral("ACC semua pengajuan?"),
        QStringLiteral("Semua transaksi berstatus Diajukan disetujui dan kwitansi dibuat per trainer."),
        QStringLiteral("ACC Semua"));
    const bool ya = co_await std::move(tanya);
    if (!diri || !ya)
        co_return std::nullopt;
    // Sends no row ids: the approval covers every submitted fee on the server, not just the rows
    // loaded here.
    auto tugas = aksi_kit::dariGalat(ctrl_.setujuiSemua());
    co_return co_await std::move(tugas);
}

QCoro::Task<> FeeTrainerListScreen::_bukaForm(Json baris)
{
    QPointer<FeeTrainerListScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    auto tugas = n->push(QStringLiteral("/feetrainer/form"), std::move(baris));
    const Json hasil = co_await std::move(tugas);
    // Leaving the form without saving gives no true result, so the list is not asked for again.
    // The screen is checked first because ctrl_ is reached through it.
    if (diri && json::benar(hasil))
        co_await ctrl_.muat();
}

QCoro::Task<> FeeTrainerListScreen::_buka(QString path)
{
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    auto tugas = n->push(path);
    co_await std::move(tugas);
}
