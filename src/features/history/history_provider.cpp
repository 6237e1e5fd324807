#include "features/history/history_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

HistoryState HistoryState::salin(std::optional<QString> error_, bool loading_) const
{
    HistoryState s = *this;
    s.error = std::move(error_);
    s.loading = loading_;
    return s;
}

HistoryController::HistoryController(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
    connect(&layanan_.session(), &SessionStore::berubah, this, [this] {
        if (!layanan_.session().sudahMasuk())
            reset();
    });
}

HistoryController& historyControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<HistoryController>();
}

void HistoryController::setState(HistoryState s)
{
    state_ = std::move(s);
    emit berubah();
}

void HistoryController::reset()
{
    ++muatKe_;
    setState(HistoryState{});
}

QCoro::Task<> HistoryController::muat()
{
    QPointer<HistoryController> self(this);
    const quint64 ke = ++muatKe_;
    setState(state_.salin(std::nullopt, true));
    Json body = Json::object();
    body["modul"] = "";
    body["status"] = "";
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("riwayat-saya"), std::move(body));
    if (!self || ke != muatKe_)
        co_return;
    if (!json::benar(reply, "ok")) {
        setState(state_.salin(hasil_aksi::galat(reply, QStringLiteral("Gagal memuat riwayat")), false));
        co_return;
    }
    HistoryState s;
    const Json& data = json::larik(reply, "data");
    s.rows.assign(data.begin(), data.end());
    setState(std::move(s));
}

QCoro::Task<std::optional<QString>> HistoryController::tandaiPrioritas(QString modul, QString no)
{
    if (modul.trimmed().isEmpty() || no.trimmed().isEmpty())
        co_return QStringLiteral("Pengajuan ini tidak punya jenis atau nomor, tidak bisa ditandai prioritas");
    QPointer<HistoryController> self(this);
    Json body = Json::object();
    body["modul"] = json::dariTeks(modul);
    body["no"] = json::dariTeks(no);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("tandai-prioritas"), std::move(body));
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal menandai prioritas")))
        co_return galat;
    if (self)
        co_await muat();
    co_return std::nullopt;
}
