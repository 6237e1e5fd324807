#include "features/kelengkapan/minta_kelengkapan.h"

#include "features/kelengkapan/kelengkapan_provider.h"
#include "shared/theme.h"
#include "shared/widgets/dialog_alasan.h"
#include "shared/widgets/message_bar.h"

#include <QPointer>
#include <QWidget>

namespace kelengkapan_provider {

namespace {

QCoro::Task<std::optional<QString>> kirim(Layanan& layanan, QString refTipe, QString refId, QString catatan)
{
    auto tugas = kelengkapanControllerProvider(layanan).mintaKelengkapan(refTipe, refId, catatan);
    co_return co_await std::move(tugas);
}

} // namespace

QCoro::Task<> bukaMintaKelengkapan(QWidget* konteks, Layanan& layanan, QString refTipe, QString refId)
{
    QPointer<QWidget> k(konteks);
    dialog_alasan::Isian isian;
    isian.label = QStringLiteral("Apa yang kurang? (wajib)");
    isian.baris = 3;
    isian.maks = 0;
    isian.kosong = dialog_alasan::Isian::Kosong::Tolak;
    isian.pesanKosong = QStringLiteral("Catatan wajib diisi");
    dialog_alasan::Kirim aksi = [&layanan, refTipe, refId](QString catatan) {
        return kirim(layanan, refTipe, refId, std::move(catatan));
    };
    // A blank note or a refusal keeps the dialog open with the note as typed and the message.
    auto tugas = dialog_alasan::minta(konteks, QStringLiteral("Minta Kelengkapan"), QStringLiteral("Kirim"),
                                      std::move(aksi), std::move(isian));
    const bool terkirim = co_await std::move(tugas);
    if (terkirim && k)
        message_bar::tampilkan(k, QStringLiteral("Permintaan kelengkapan terkirim"), theme::c(theme::warna::sukses));
}

} // namespace kelengkapan_provider
