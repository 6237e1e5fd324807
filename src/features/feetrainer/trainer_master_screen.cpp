#include "features/feetrainer/trainer_master_screen.h"

#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/feetrainer/feetrainer_dialog.h"
#include "features/feetrainer/feetrainer_provider.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QPushButton>
#include <QVBoxLayout>

TrainerMasterScreen::TrainerMasterScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(feeTrainerControllerProvider(layanan))
    , halaman_(new HalamanDaftar(QStringLiteral("Kelola Data Trainer"), QString())) // no sentence for no trainers
{
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("trainerMasterScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return _muat(); });
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });

    fab_ = new TombolMelayang(this, QStringLiteral("Tambah"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolTambahTrainer"));
    fab_->beriRuang(halaman_);
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _bukaForm(); });
    tampilkan();
}

TrainerMasterScreen::~TrainerMasterScreen() = default;

void TrainerMasterScreen::tampilkan()
{
    halaman_->tampilkan(loading_, error_, rows_);
}

QCoro::Task<> TrainerMasterScreen::_muat()
{
    QPointer<TrainerMasterScreen> diri(this);
    const quint64 ke = pemuat_->mulai();
    loading_ = true;
    tampilkan();
    auto tugas = ctrl_.daftarTrainer();
    const Json reply = co_await std::move(tugas);
    if (!diri || !pemuat_->masihTerbaru(ke))
        co_return;
    loading_ = false;
    if (json::benar(reply, "ok")) {
        error_.reset();
        rows_.clear();
        for (const Json& r : json::larik(reply, "data"))
            if (r.is_object())
                rows_.push_back(r);
    } else {
        error_ = hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat trainer"));
    }
    tampilkan();
}

QWidget* TrainerMasterScreen::_kartu(const Json& baris)
{
    const auto nama = json::teksOpsional(baris, "nama");
    const auto rekening = json::teksOpsional(baris, "rekening");
    const QString npwp = json::teks(baris, "npwp");
    KartuBaris k(nama.value_or(QStringLiteral("-")));
    k.baris(rekening.value_or(QStringLiteral("-")) + QStringLiteral(" · NPWP: ") +
            (npwp.isEmpty() ? QStringLiteral("-") : npwp));
    QPushButton* ubah = tombol::buat(QString(), tombol::Gaya::Text, QStringLiteral("edit"));
    ubah->setObjectName(QStringLiteral("tombolUbahTrainer"));
    ubah->setToolTip(QStringLiteral("Ubah Trainer"));
    const Json row = baris;
    connect(ubah, &QPushButton::clicked, this, [this, row] { _bukaForm(row); });
    k.aksi(ubah);
    NeuCard* kartu = k.buat();
    kartu->setObjectName(QStringLiteral("kartuTrainer"));
    return kartu;
}

QCoro::Task<std::optional<QString>> TrainerMasterScreen::simpan(QPointer<QWidget> form, std::optional<Json> trainer)
{
    auto* f = qobject_cast<FormTrainer*>(form.data());
    if (!f)
        co_return std::nullopt;
    if (f->nama().isEmpty())
        co_return QStringLiteral("Nama wajib diisi");
    if (!trainer) {
        auto tugas = ctrl_.tambahTrainer(f->form());
        co_return co_await std::move(tugas);
    }
    const std::optional<qint64> id = feetrainer::idDari(*trainer);
    if (!id)
        co_return QStringLiteral("Data trainer ini tanpa id yang sah, muat ulang daftar");
    auto tugas = ctrl_.ubahTrainer(*id, f->form());
    co_return co_await std::move(tugas);
}

QCoro::Task<> TrainerMasterScreen::_bukaForm(std::optional<Json> trainer)
{
    QPointer<TrainerMasterScreen> diri(this);
    auto* form = new FormTrainer(trainer.value_or(Json()));
    QPointer<QWidget> pf(form);
    dialog_kit::Simpan langkah = [this, pf, trainer] {
        return simpan(pf, trainer);
    };
    const QString judul = trainer ? QStringLiteral("Ubah Trainer") : QStringLiteral("Tambah Trainer");
    auto tugas = dialog_kit::jalankanForm(this, judul, form, std::move(langkah), dialog_kit::Bentuk::Lembar);
    const bool tersimpan = co_await std::move(tugas);
    if (!diri || !tersimpan)
        co_return;
    message_bar::sukses(this, QStringLiteral("Tersimpan"));
    co_await _muat();
}
