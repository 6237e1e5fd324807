#include "features/profil/profil_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/izin.h"
#include "core/json.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

ProfilState ProfilState::salin(std::optional<bool> loading, std::optional<QString> error,
                               std::optional<QString> fotoUrl) const
{
    ProfilState s = *this;
    if (loading)
        s.loading = *loading;
    s.error = std::move(error);
    if (fotoUrl)
        s.fotoUrl = *fotoUrl;
    return s;
}

ProfilController::ProfilController(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
    connect(&layanan_.session(), &SessionStore::berubah, this, [this] {
        if (!layanan_.session().sudahMasuk())
            reset();
    });
}

void ProfilController::setState(ProfilState s)
{
    state_ = std::move(s);
    // The permission keys screens test live in core; they follow every state, the empty one after a reset too.
    layanan_.izin().setKunci(state_.izin);
    emit berubah();
}

void ProfilController::reset()
{
    ++generasi_;
    setState(ProfilState{});
}

QCoro::Task<> ProfilController::muat()
{
    QPointer<ProfilController> self(this);
    const quint64 generasi = generasi_;
    setState(state_.salin(true, std::nullopt));
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("profil-saya"));
    if (!self || generasi != generasi_)
        co_return;

    if (const auto pesan = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat profil"))) {
        setState(state_.salin(false, pesan));
        co_return;
    }

    ProfilState s;
    s.nama = json::teks(reply, "nama");
    s.email = json::teks(reply, "email");
    s.username = json::teks(reply, "username");
    s.role = json::teks(reply, "role");
    s.fotoUrl = json::teks(reply, "fotoUrl");
    s.halaman = json::daftarTeks(reply, "halaman");
    s.izin = json::daftarTeks(reply, "izin");
    setState(std::move(s));

    // The session watchers run synchronously and may reset this controller; copy first.
    const QStringList halaman = state_.halaman;
    const QString role = state_.role;
    const Json* nilaiHalaman = json::ambil(reply, "halaman");
    if (nilaiHalaman && !nilaiHalaman->is_null())
        layanan_.session().setHalaman(halaman);
    if (!role.isEmpty())
        layanan_.session().setRole(role);
}

QCoro::Task<std::optional<QString>> ProfilController::gantiFoto(QString base64)
{
    QPointer<ProfilController> self(this);
    const quint64 generasi = generasi_;
    Json body = {{"file", {{"mimeType", "image/jpeg"}, {"dataBase64", json::s(base64)}}}};
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("ubah-foto-profil"), std::move(body));
    if (auto pesan = hasil_aksi::galat(reply, QStringLiteral("Gagal mengganti foto")))
        co_return pesan;
    if (self && generasi == generasi_)
        setState(state_.salin(std::nullopt, std::nullopt, json::teks(reply, "fotoUrl")));
    co_return std::nullopt;
}
