#include "features/tinjau/tinjau_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

TinjauState TinjauState::salin(std::optional<QString> error_, bool loading_) const
{
    TinjauState s = *this;
    s.error = std::move(error_);
    s.loading = loading_;
    return s;
}

TinjauController::TinjauController(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
    connect(&layanan_.session(), &SessionStore::berubah, this, [this] {
        if (!layanan_.session().sudahMasuk())
            reset();
    });
}

TinjauController& tinjauControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<TinjauController>();
}

void TinjauController::setState(TinjauState s)
{
    state_ = std::move(s);
    emit berubah();
}

void TinjauController::reset()
{
    ++muatKe_;
    setState(TinjauState{});
}

QCoro::Task<> TinjauController::muat()
{
    QPointer<TinjauController> self(this);
    const quint64 ke = ++muatKe_;
    setState(state_.salin(std::nullopt, true));
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-perlu-tinjau"));
    if (!self || ke != muatKe_)
        co_return;
    if (!json::benar(reply, "ok")) {
        setState(state_.salin(hasil_aksi::galat(reply, QStringLiteral("Gagal memuat data")), false));
        co_return;
    }
    TinjauState s;
    const Json& data = json::larik(reply, "data");
    s.rows.assign(data.begin(), data.end());
    setState(std::move(s));
}

QCoro::Task<std::optional<QString>> TinjauController::perbaiki(QString idBaris, QString kodeBaru)
{
    if (idBaris.trimmed().isEmpty())
        co_return QStringLiteral("Transaksi ini tidak punya nomor baris, kategorinya tidak bisa diperbaiki");
    if (kodeBaru.isEmpty())
        co_return QStringLiteral("Pilih rincian kategori dulu");
    QPointer<TinjauController> self(this);
    Json body = Json::object();
    body["idBaris"] = json::dariTeks(idBaris);
    body["kodeBaru"] = json::dariTeks(kodeBaru);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("perbaiki-kategori"), std::move(body));
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memperbaiki kategori")))
        co_return galat;
    if (self)
        co_await muat();
    co_return std::nullopt;
}

QCoro::Task<Json> TinjauController::daftarKategori()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-kategori"));
}
