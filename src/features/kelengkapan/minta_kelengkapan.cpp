#include "features/kelengkapan/minta_kelengkapan.h"

#include "features/kelengkapan/kelengkapan_provider.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/message_bar.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

namespace {

QCoro::Task<> mintaDanKirim(QWidget* konteks, Layanan& layanan, QString refTipe, QString refId)
{
    QPointer<QWidget> k(konteks);
    // "Kirim" closes the dialog whatever the field holds; a blank note is answered below.
    const auto catatan = co_await dialog_kit::mintaTeks(konteks, QStringLiteral("Minta Kelengkapan"),
                                                        QStringLiteral("Apa yang kurang? (wajib)"), {}, 0, 3, false,
                                                        QStringLiteral("Kirim"));
    if (!catatan)
        co_return;
    const QString teks = catatan->trimmed();
    if (teks.isEmpty()) {
        if (k)
            message_bar::tampilkan(k, QStringLiteral("Catatan wajib diisi"), theme::c(theme::warna::galat),
                                   std::chrono::seconds(4));
        co_return;
    }
    auto tugas = kelengkapanControllerProvider(layanan).mintaKelengkapan(refTipe, refId, teks);
    const std::optional<QString> galat = co_await std::move(tugas);
    if (!k)
        co_return;
    if (!galat)
        message_bar::tampilkan(k, QStringLiteral("Permintaan kelengkapan terkirim"), theme::c(theme::warna::sukses));
    else
        message_bar::tampilkan(k, *galat, theme::c(theme::warna::galat));
}

} // namespace

namespace kelengkapan_provider {

QCoro::Task<> bukaMintaKelengkapan(QWidget* konteks, Layanan& layanan, QString refTipe, QString refId)
{
    // One request per document at a time, for the whole run: a press while its dialog is open or its post runs
    // (also from a screen opened again) does nothing.
    const QString kunci = QStringLiteral("kelengkapan-minta:") + refTipe + QLatin1Char(':') + refId;
    auto tugas = aksi_kit::buka(aksi_kit::berjalan(layanan), kunci, [konteks, &layanan, refTipe, refId] {
        return mintaDanKirim(konteks, layanan, refTipe, refId);
    });
    co_await std::move(tugas);
}

} // namespace kelengkapan_provider
