#include "features/kelengkapan/minta_kelengkapan.h"

#include "features/kelengkapan/kelengkapan_provider.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_alasan.h"

#include <QPointer>
#include <QWidget>

namespace {

QCoro::Task<std::optional<QString>> kirim(Layanan& layanan, QString refTipe, QString refId, QString catatan)
{
    auto tugas = kelengkapanControllerProvider(layanan).mintaKelengkapan(refTipe, refId, catatan);
    co_return co_await std::move(tugas);
}

QCoro::Task<std::optional<HasilAksi>> mintaDanKirim(QPointer<QWidget> konteks, Layanan* layanan, QString refTipe,
                                                    QString refId)
{
    dialog_alasan::Isian isian;
    isian.label = QStringLiteral("Apa yang kurang? (wajib)");
    isian.baris = 3;
    isian.maks = 0;
    isian.kosong = dialog_alasan::Isian::Kosong::Tolak;
    isian.pesanKosong = QStringLiteral("Catatan wajib diisi");
    dialog_alasan::KirimHasil aksi = [layanan, refTipe, refId](QString catatan) {
        return aksi_kit::dariGalat(kirim(*layanan, refTipe, refId, std::move(catatan)));
    };
    // A blank note or a refusal keeps the dialog open with the note as typed and the message.
    auto tugas = dialog_alasan::mintaAksi(konteks, QStringLiteral("Minta Kelengkapan"), QStringLiteral("Kirim"),
                                          std::move(aksi), std::move(isian));
    co_return co_await std::move(tugas);
}

} // namespace

namespace kelengkapan_provider {

QCoro::Task<> bukaMintaKelengkapan(QWidget* konteks, Layanan& layanan, QString refTipe, QString refId)
{
    // One request per document at a time, for the whole run: a press while its dialog is open or its post runs
    // (also from a screen opened again) does nothing. The door shows the request sent.
    QPointer<QWidget> k(konteks);
    Layanan* l = &layanan;
    aksi_kit::TugasTanya tugas = [k, l, refTipe, refId] {
        return mintaDanKirim(k, l, refTipe, refId);
    };
    auto jalan = aksi_kit::jalankanTanya(konteks, aksi_kit::berjalan(layanan), kunciMinta(refTipe, refId),
                                         std::move(tugas), QStringLiteral("Permintaan kelengkapan terkirim"));
    co_await std::move(jalan);
}

QString kunciMinta(const QString& refTipe, const QString& refId)
{
    return QStringLiteral("kelengkapan-minta:") + refTipe + QLatin1Char(':') + refId;
}

} // namespace kelengkapan_provider
