#include "features/closing/closing_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

ClosingState ClosingState::salin(std::optional<QString> error_, bool loading_) const
{
    ClosingState s = *this;
    s.error = std::move(error_);
    s.loading = loading_;
    return s;
}

ClosingController::ClosingController(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
    connect(&layanan_.session(), &SessionStore::berubah, this, [this] {
        if (!layanan_.session().sudahMasuk())
            reset();
    });
}

ClosingController& closingControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<ClosingController>();
}

void ClosingController::setState(ClosingState s)
{
    state_ = std::move(s);
    emit berubah();
}

void ClosingController::reset()
{
    ++muatKe_;
    setState(ClosingState{});
}

QCoro::Task<> ClosingController::muat()
{
    QPointer<ClosingController> self(this);
    const quint64 ke = ++muatKe_;
    setState(state_.salin(std::nullopt, true));
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-closing"));
    if (!self || ke != muatKe_)
        co_return;
    if (!json::benar(reply, "ok")) {
        setState(state_.salin(hasil_aksi::galat(reply, QStringLiteral("Gagal memuat closing")), false));
        co_return;
    }
    ClosingState s;
    const Json& data = json::larik(reply, "data");
    s.rows.assign(data.begin(), data.end());
    setState(std::move(s));
}

QCoro::Task<std::optional<QString>> ClosingController::putuskan(QString aksi, QString noPC, QString cadangan)
{
    if (noPC.trimmed().isEmpty())
        co_return QStringLiteral("Pot ini tidak punya nomor, tidak bisa diproses");
    QPointer<ClosingController> self(this);
    Json body = Json::object();
    body["noPC"] = json::dariTeks(noPC);
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (const auto galat = hasil_aksi::galat(reply, cadangan))
        co_return galat;
    if (self)
        co_await muat();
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
