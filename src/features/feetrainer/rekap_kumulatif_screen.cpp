#include "features/feetrainer/rekap_kumulatif_screen.h"

#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/feetrainer/feetrainer_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QString kJudul = QStringLiteral("Rekap PPh 21 Trainer");
}

RekapKumulatifScreen::RekapKumulatifScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(feeTrainerControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("rekap-kumulatif:"), kJudul,
                                 QStringLiteral("Belum ada transaksi kena pajak tahun ini.")))
    , catatan_(teks_label::teks(
          QStringLiteral("Ambang batas: \u26A0\uFE0F mendekati di atas Rp50jt, \U0001F6A8 lewat di atas Rp60jt PPh 21 "
                         "per tahun."),
          12, 400, teks_label::abu()))
{
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat rekap"), this);
    connect(muat_, &MuatLayar::berubah, this, &RekapKumulatifScreen::tampilkan);
    setObjectName(QStringLiteral("rekapKumulatifScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    catatan_->setObjectName(QStringLiteral("catatanAmbang"));
    catatan_->setContentsMargins(0, 4, 0, 4);
    halaman_->tambahKepala(catatan_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return _muat(); });
    halaman_->setKartuBaris([](const Json& r, int) { return _kartu(r); });
    tampilkan();
}

RekapKumulatifScreen::~RekapKumulatifScreen() = default;

std::optional<qint64> RekapKumulatifScreen::tahun() const
{
    // The year of the last good reply, when it names one as a number.
    const Json* tahun = json::ambil(muat_->data(), "tahun");
    if (tahun && tahun->is_number())
        return json::bulat(*tahun);
    return std::nullopt;
}

void RekapKumulatifScreen::tampilkan()
{
    const std::optional<qint64> th = tahun();
    halaman_->appBar()->setJudul(th ? kJudul + QLatin1Char(' ') + QString::number(*th) : kJudul);
    halaman_->tampilkan(muat_->loading(), muat_->error(), muat_->barisObjek());
}

QCoro::Task<> RekapKumulatifScreen::_muat()
{
    auto muat = muat_->muat(ctrl_.rekapKumulatif());
    co_await std::move(muat);
}

KartuBaris RekapKumulatifScreen::_kartu(const Json& baris)
{
    const auto nama = json::teksOpsional(baris, "namaTrainer");
    const auto jumlah = json::teksOpsional(baris, "jumlahTransaksi");
    const auto status = json::teksOpsional(baris, "status");
    const Json* pph = json::ambil(baris, "totalPph");
    KartuBaris k(nama.value_or(QStringLiteral("-")));
    k.baris(jumlah.value_or(QStringLiteral("0")) + QStringLiteral(" transaksi · ") +
            status.value_or(QStringLiteral("-")));
    k.jumlah(json::angka(pph ? *pph : Json(0)));
    k.nama(QStringLiteral("kartuRekap"));
    return k;
}
