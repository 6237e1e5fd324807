/*
 * Builds the deposit form and runs it inside the shared form dialog. catatSetoran creates the form
 * and gives the kit a callback to simpan, which checks the amount, then the source, and only then
 * calls the sender. The form knows no controller, and the sender's outcome goes back to the kit
 * unchanged.
 */
#include "features/cashflow/setoran_dialog.h"

#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_teks.h"

#include <QVBoxLayout>

namespace setoran_dialog {

IsiSetoran::IsiSetoran(const std::vector<OpsiPilihan>& sumber, Kirim kirim, QWidget* parent)
    : QWidget(parent)
    , sumber_(new KolomPilihan(QStringLiteral("Sumber Dana"), QString()))
    , nominal_(new KolomRupiah(QStringLiteral("Nominal"), nominal::Sen::Boleh))
    , keterangan_(new KolomTeks(QStringLiteral("Keterangan (opsional)")))
    , kirim_(std::move(kirim))
{
    sumber_->setObjectName(QStringLiteral("pilihSumberDana"));
    nominal_->setObjectName(QStringLiteral("kolomNominalSetoran"));
    keterangan_->setObjectName(QStringLiteral("kolomKeteranganSetoran"));
    sumber_->setOpsi(sumber);
    // Front of an empty vector is undefined, hence the check.
    if (!sumber.empty())
        sumber_->pilih(sumber.front().kode);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    l->addWidget(sumber_);
    l->addWidget(nominal_);
    l->addWidget(keterangan_);
    setMinimumWidth(360);
}

QCoro::Task<HasilAksi> IsiSetoran::simpan()
{
    // The amount is compared in sen, so 50 sen passes, while a field without a value becomes 0 and
    // is refused like a typed zero.
    const qint64 nominal = nominal_->nilaiSen().value_or(0);
    if (nominal <= 0)
        co_return HasilAksi::gagal(QStringLiteral("Nominal harus lebih dari 0"));
    const std::optional<QString> kode = sumber_->kode();
    if (!kode || kode->isEmpty())
        co_return HasilAksi::gagal(QStringLiteral("Pilih sumber dana"));
    // Filled in the order of the struct's fields; the first two are both texts, so swapping them
    // would still compile.
    Setoran s{keterangan_->teks().trimmed(), *kode, nominal::keReal(nominal)};
    auto tugas = kirim_(std::move(s));
    co_return co_await std::move(tugas);
}

QCoro::Task<bool> catatSetoran(QWidget* konteks, std::vector<OpsiPilihan> sumber, Kirim kirim)
{
    auto* isi = new IsiSetoran(sumber, std::move(kirim));
    aksi_kit::SimpanHasil simpan = [isi] {
        return isi->simpan();
    };
    auto tugas = aksi_kit::jalankanFormHasil(konteks, QStringLiteral("Catat Setoran"), isi, std::move(simpan),
                                             QStringLiteral("Setoran tercatat"));
    co_return co_await std::move(tugas);
}

} // namespace setoran_dialog
