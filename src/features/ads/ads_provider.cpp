#include "features/ads/ads_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

AdsState AdsState::salin(bool loading, std::optional<QString> error) const
{
    AdsState s = *this;
    s.loading = loading;
    s.error = std::move(error);
    return s;
}

AdsController::AdsController(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
    connect(&layanan_.session(), &SessionStore::berubah, this, [this] {
        if (!layanan_.session().sudahMasuk())
            reset();
    });
}

void AdsController::setState(AdsState s)
{
    state_ = std::move(s);
    emit berubah();
}

void AdsController::reset()
{
    // Also drops a load still waiting for the server.
    ++generasi_;
    setState(AdsState{});
}

QCoro::Task<> AdsController::muat()
{
    const quint64 gen = ++generasi_;
    setState(state_.salin(true, std::nullopt));
    const QString aksi = QStringLiteral("laporan-ads");
    const Json reply = co_await layanan_.apiClient().post(aksi);
    if (gen != generasi_)
        co_return;
    if (json::benar(reply, "ok")) {
        AdsState s;
        s.loading = false;
        for (const Json& b : json::larik(reply, "data"))
            if (b.is_object())
                s.data.push_back(b);
        setState(std::move(s));
    } else {
        const QString e = hasil_aksi::pesan(reply, QString());
        AdsState s;
        s.loading = false;
        s.error = e.isEmpty() ? QStringLiteral("Gagal memuat laporan Ads") : e;
        setState(std::move(s));
    }
}
