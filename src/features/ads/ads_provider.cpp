/*
 * Fetches the advertising report and publishes rows or an error in one state change.
 */
#include "features/ads/ads_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"

#include <QPointer>

AdsController::AdsController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<AdsState>(layanan, parent)
{
}

QCoro::Task<> AdsController::muat()
{
    QPointer<AdsController> self(this);
    const quint64 ke = mulai();
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("laporan-ads"));
    // The controller may be gone, or a newer load begun, once the wait ends; then this reply is
    // dropped.
    if (!self || !masihTerbaru(ke))
        co_return;
    AdsState s;
    s.loading = false;
    s.error = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat laporan Ads"));
    if (!s.error)
        s.data = json::objekLarik(reply, "data");
    setState(std::move(s));
}
