/*
 * Lists the trainers and opens the sheet that adds or changes one. A load runs through MuatLayar,
 * whose berubah signal calls tampilkan, and that hands the page the loading mark, the error and
 * the rows. The add button and the cards' edit buttons both lead to _bukaForm, which runs
 * simpanTrainer as the sheet's save step and loads the list again once a save went through.
 */
#include "features/feetrainer/trainer_master_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/feetrainer/feetrainer_dialog.h"
#include "features/feetrainer/feetrainer_provider.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QPushButton>
#include <QVBoxLayout>

TrainerMasterScreen::TrainerMasterScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(feeTrainerControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("trainer:"), QStringLiteral("Kelola Data Trainer"),
                                 QString())) // no sentence for no trainers
{
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat trainer"), this);
    connect(muat_, &MuatLayar::berubah, this, &TrainerMasterScreen::tampilkan);
    setObjectName(QStringLiteral("trainerMasterScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return _muat(); });
    halaman_->setKartuBaris([this](const Json& r, int) { return _kartu(r); });
    // A trainer's save runs under "trainer:<id>" (a new one under "trainer:baru") in the whole-run set, so the
    // list opened again while it runs shows its buttons disabled.
    halaman_->setPengenal("id");

    fab_ = new TombolMelayang(this, QStringLiteral("Tambah"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolTambahTrainer"));
    fab_->beriRuang(halaman_);
    // Uses the same "baru" key as _bukaForm does for a new trainer; if the two differed, the
    // button would not follow that save.
    halaman_->berjalan().ikat(fab_->tombol(), halaman_->kunciAksi(QStringLiteral("baru")));
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _bukaForm(); });
    tampilkan();
}

TrainerMasterScreen::~TrainerMasterScreen() = default;

bool TrainerMasterScreen::memuat() const
{
    return muat_->loading();
}

std::optional<QString> TrainerMasterScreen::error() const
{
    return muat_->error();
}

std::vector<Json> TrainerMasterScreen::rows() const
{
    return muat_->barisObjek();
}

void TrainerMasterScreen::tampilkan()
{
    halaman_->tampilkan(muat_->loading(), muat_->error(), rows());
}

QCoro::Task<> TrainerMasterScreen::_muat()
{
    // No tampilkan is needed after the wait, since muat_ announces its changes through berubah.
    auto muat = muat_->muat(ctrl_.daftarTrainer());
    co_await std::move(muat);
}

KartuBaris TrainerMasterScreen::_kartu(const Json& baris)
{
    const auto nama = json::teksOpsional(baris, "nama");
    const auto rekening = json::teksOpsional(baris, "rekening");
    // An empty npwp is shown as "-", while rekening gets "-" only when teksOpsional gives nothing.
    // Account "123" with an empty npwp reads "123 · NPWP: -".
    const QString npwp = json::teks(baris, "npwp");
    KartuBaris k(nama.value_or(QStringLiteral("-")));
    k.baris(rekening.value_or(QStringLiteral("-")) + QStringLiteral(" · NPWP: ") +
            (npwp.isEmpty() ? QStringLiteral("-") : npwp));
    // The action holds a guarded pointer, so a click handled after the screen is gone does
    // nothing, and its own copy of the row, because baris is only a reference.
    QPointer<TrainerMasterScreen> diri(this);
    k.aksi({.nama = QStringLiteral("tombolUbahTrainer"),
            .gaya = tombol::Gaya::Text,
            .ikon = QStringLiteral("edit"),
            .klik =
                [diri, row = baris] {
                    if (diri)
                        diri->_bukaForm(row);
                },
            .tip = QStringLiteral("Ubah Trainer")});
    k.nama(QStringLiteral("kartuTrainer"));
    return k;
}

namespace {

// The sheet's save: nothing when done, else the text to show. trainer: the changed row; nothing for a new one.
QCoro::Task<std::optional<QString>> simpanTrainer(FeeTrainerController* ctrl, QPointer<FormTrainer> f,
                                                  std::optional<Json> trainer)
{
    // f turns null when the sheet is destroyed. The form is read before the first co_await, so one
    // check at the start is enough.
    if (!f)
        co_return QStringLiteral("Form sudah ditutup");
    if (f->nama().isEmpty())
        co_return QStringLiteral("Nama wajib diisi");
    if (!trainer) {
        auto tugas = ctrl->tambahTrainer(f->form());
        co_return co_await std::move(tugas);
    }
    // A change needs an id that is an integer or a text of digits. A row without one is refused
    // here, before any request is sent.
    const std::optional<qint64> id = feetrainer::idDari(*trainer);
    if (!id)
        co_return QStringLiteral("Data trainer ini tanpa id yang sah, muat ulang daftar");
    auto tugas = ctrl->ubahTrainer(*id, f->form());
    co_return co_await std::move(tugas);
}

} // namespace

QCoro::Task<> TrainerMasterScreen::_bukaForm(std::optional<Json> trainer)
{
    QPointer<TrainerMasterScreen> diri(this);
    auto* form = new FormTrainer(trainer.value_or(Json()));
    QPointer<FormTrainer> pf(form);
    // The save step captures the controller, which lives for the whole run, and not the screen.
    // simpanTrainer takes its arguments by value, so its coroutine keeps its own copies after the
    // lambda has returned.
    FeeTrainerController* ctrl = &ctrl_;
    aksi_kit::SimpanHasil langkah = [ctrl, pf, trainer] {
        return aksi_kit::dariGalat(simpanTrainer(ctrl, pf, trainer));
    };
    const QString judul = trainer ? QStringLiteral("Ubah Trainer") : QStringLiteral("Tambah Trainer");
    const QString kunci = halaman_->kunciAksi(trainer ? json::teks(*trainer, "id") : QStringLiteral("baru"));
    auto tugas = aksi_kit::jalankanFormHasil(this, halaman_->berjalan(), kunci, judul, form, std::move(langkah),
                                             QStringLiteral("Tersimpan"), dialog_kit::Bentuk::Lembar);
    const bool tersimpan = co_await std::move(tugas);
    // The screen may have gone while the sheet was open, so diri is tested before _muat is called.
    // Without a save there is nothing new to fetch.
    if (!diri || !tersimpan)
        co_return;
    co_await _muat();
}
