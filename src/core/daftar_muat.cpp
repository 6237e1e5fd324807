#include "core/daftar_muat.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

DaftarState DaftarState::salin(std::optional<QString> error_, bool loading_) const
{
    DaftarState s = *this;
    s.error = std::move(error_);
    s.loading = loading_;
    return s;
}

DaftarMuat::DaftarMuat(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
    connect(&layanan_.session(), &SessionStore::berubah, this, [this] {
        if (!layanan_.session().sudahMasuk())
            reset();
    });
}

void DaftarMuat::setState(DaftarState s)
{
    state_ = std::move(s);
    emit berubah();
}

void DaftarMuat::reset()
{
    ++muatKe_;
    setState(DaftarState{});
}

QCoro::Task<> DaftarMuat::muatDari(QString aksi, std::optional<Json> body, QString cadangan)
{
    QPointer<DaftarMuat> self(this);
    const quint64 ke = ++muatKe_;
    setState(state_.salin(std::nullopt, true));
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (!self || ke != muatKe_)
        co_return;
    if (!json::benar(reply, "ok")) {
        setState(state_.salin(hasil_aksi::galat(reply, cadangan), false));
        co_return;
    }
    DaftarState s;
    const Json& data = json::larik(reply, "data");
    s.rows.assign(data.begin(), data.end());
    setState(std::move(s));
}
