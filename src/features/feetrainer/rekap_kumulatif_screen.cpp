/*
 * Shows one card per trainer with the tax total, under a title that carries the year of the last
 * good reply. The page is given _muat as its loader; _muat awaits the controller's reply, copies
 * it into the screen's state and calls tampilkan, which hands that state to the page. Apart from
 * the loading mark set at the start, a load changes the state only if it is still the newest when
 * its reply arrives.
 */
#include "features/feetrainer/rekap_kumulatif_screen.h"

#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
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
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("rekapKumulatifScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    catatan_->setObjectName(QStringLiteral("catatanAmbang"));
    catatan_->setContentsMargins(0, 4, 0, 4);
    // The note is fixed text: its limits are not applied here, and a row's status is shown as the
    // server words it.
    halaman_->tambahKepala(catatan_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return _muat(); });
    halaman_->setKartuBaris([](const Json& r, int) { return _kartu(r); });
    tampilkan();
}

RekapKumulatifScreen::~RekapKumulatifScreen() = default;

void RekapKumulatifScreen::tampilkan()
{
    // With 2025 in the reply the title reads "Rekap PPh 21 Trainer 2025"; without a year the bare
    // title comes back.
    halaman_->appBar()->setJudul(tahun_ ? kJudul + QLatin1Char(' ') + QString::number(*tahun_) : kJudul);
    halaman_->tampilkan(loading_, error_, rows_);
}

QCoro::Task<> RekapKumulatifScreen::_muat()
{
    QPointer<RekapKumulatifScreen> diri(this);
    const quint64 ke = pemuat_->mulai();
    loading_ = true;
    tampilkan();
    auto tugas = ctrl_.rekapKumulatif();
    const Json reply = co_await std::move(tugas);
    // The screen may be destroyed during the wait, so diri is tested before any member is read. An
    // overtaken reply leaves loading_ alone, because the newer load is still using it.
    if (!diri || !pemuat_->masihTerbaru(ke))
        co_return;
    loading_ = false;
    if (json::benar(reply, "ok")) {
        error_.reset();
        const Json* tahun = json::ambil(reply, "tahun");
        if (tahun && tahun->is_number())
            tahun_ = json::bulat(*tahun);
        else
            tahun_.reset();
        rows_.clear();
        for (const Json& r : json::larik(reply, "data"))
            if (r.is_object())
                rows_.push_back(r);
    } else {
        // Rows and year are left as they were, so a failed reload does not empty the list.
        error_ = hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat rekap"));
    }
    tampilkan();
}

KartuBaris RekapKumulatifScreen::_kartu(const Json& baris)
{
    // A row with none of these fields still makes a card: "-" as the name, "0 transaksi · -" and
    // an amount of 0.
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
