/*
 * Fetches the pots awaiting a closing check and posts the decision on one of them. Both decisions
 * run through putuskan and differ in the endpoint and the fallback error text. The answer is an
 * error text, or nothing once the server has accepted and the reload has ended.
 */
#include "features/closing/closing_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

ClosingController::ClosingController(Layanan& layanan, QObject* parent)
    : DaftarMuat(layanan, parent)
{
}

ClosingController& closingControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<ClosingController>();
}

QCoro::Task<> ClosingController::muat()
{
    return muatDari(QStringLiteral("daftar-closing"), std::nullopt, QStringLiteral("Gagal memuat closing"));
}

QCoro::Task<std::optional<QString>> ClosingController::putuskan(QString aksi, QString noPC, QString cadangan)
{
    if (noPC.trimmed().isEmpty())
        co_return QStringLiteral("Pot ini tidak punya nomor, tidak bisa diproses");
    // The post may outlast the controller, so self is checked before the reload touches it.
    QPointer<ClosingController> self(this);
    Json body = Json::object();
    body["noPC"] = json::dariTeks(noPC);
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (const auto galat = hasil_aksi::galat(reply, cadangan))
        co_return galat;
    if (self)
        co_await muat();
    // A reload that failed still ends here, because the decision itself was accepted.
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ClosingController::verifikasi(QString noPC)
{
    return putuskan(QStringLiteral("verifikasi-closing"), std::move(noPC), QStringLiteral("Gagal verifikasi"));
}

QCoro::Task<std::optional<QString>> ClosingController::kembalikan(QString noPC)
{
    return putuskan(QStringLiteral("kembalikan-closing"), std::move(noPC), QStringLiteral("Gagal mengembalikan"));
}
