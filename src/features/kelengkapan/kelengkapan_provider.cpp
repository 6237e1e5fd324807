#include "features/kelengkapan/kelengkapan_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "shared/theme.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/message_bar.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

namespace kelengkapan_provider {

namespace {
Json bodyMinta(const QString& refTipe, const QString& refId, const QString& catatan) {
    Json b = Json::object();
    b["refTipe"] = json::dariTeks(refTipe);
    b["refId"] = json::dariTeks(refId);
    b["catatan"] = json::dariTeks(catatan);
    return b;
}
} // namespace

QCoro::Task<> bukaMintaKelengkapan(QWidget* konteks, Layanan& layanan, QString refTipe, QString refId) {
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
    const Json reply =
        co_await layanan.apiClient().post(QStringLiteral("minta-kelengkapan"), bodyMinta(refTipe, refId, teks));
    if (!k)
        co_return;
    if (json::benar(reply, "ok"))
        message_bar::tampilkan(k, QStringLiteral("Permintaan kelengkapan terkirim"), theme::c(theme::warna::sukses));
    else
        message_bar::tampilkan(k, hasil_aksi::pesan(reply, QStringLiteral("Gagal meminta kelengkapan")),
                               theme::c(theme::warna::galat));
}

} // namespace kelengkapan_provider
