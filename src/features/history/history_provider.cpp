/*
 * Loads the submission history from the server and marks single submissions as a priority. A mark
 * that succeeds runs the load again before it answers, so the caller gets its result after the
 * list has been asked for anew.
 */
#include "features/history/history_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

HistoryController::HistoryController(Layanan& layanan, QObject* parent)
    : DaftarMuat(layanan, parent)
{
}

HistoryController& historyControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<HistoryController>();
}

QCoro::Task<> HistoryController::muat()
{
    Json body = Json::object();
    body["modul"] = "";
    body["status"] = "";
    return muatDari(QStringLiteral("riwayat-saya"), std::move(body), QStringLiteral("Gagal memuat riwayat"));
}

QCoro::Task<std::optional<QString>> HistoryController::tandaiPrioritas(QString modul, QString no)
{
    if (modul.trimmed().isEmpty() || no.trimmed().isEmpty())
        co_return QStringLiteral("Pengajuan ini tidak punya jenis atau nomor, tidak bisa ditandai prioritas");
    // The controller may be destroyed while the post is waiting, so the reload below runs only if
    // this guarded pointer still holds.
    QPointer<HistoryController> self(this);
    Json body = Json::object();
    body["modul"] = json::dariTeks(modul);
    body["no"] = json::dariTeks(no);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("tandai-prioritas"), std::move(body));
    // An error text ends the call without a reload; no value means success.
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal menandai prioritas")))
        co_return galat;
    if (self)
        co_await muat();
    co_return std::nullopt;
}
