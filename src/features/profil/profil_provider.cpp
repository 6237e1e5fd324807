#include "features/profil/profil_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/izin.h"
#include "core/json.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

#include <utility>

ProfilController::ProfilController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<ProfilState>(layanan, parent)
{
    // The permission keys screens test live in core; they follow every state, the empty one after a reset too.
    // Connected first, so that every other watcher of berubah() reads the keys of the state it is told about.
    connect(this, &ProfilController::berubah, this, [this] { layanan_.izin().setKunci(state().izin); });
}

QCoro::Task<> ProfilController::muat()
{
    QPointer<ProfilController> self(this);
    const quint64 ke = mulai();
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("profil-saya"));
    if (!self || !masihTerbaru(ke))
        co_return;
    const std::optional<QString> fotoBaru = std::exchange(fotoBaru_, std::nullopt);

    if (const auto pesan = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat profil"))) {
        gagal(*pesan);
        co_return;
    }

    ProfilState s;
    s.nama = json::teks(reply, "nama");
    s.email = json::teks(reply, "email");
    s.username = json::teks(reply, "username");
    s.role = json::teks(reply, "role");
    s.fotoUrl = fotoBaru.value_or(json::teks(reply, "fotoUrl"));
    s.halaman = json::daftarTeks(reply, "halaman");
    s.izin = json::daftarTeks(reply, "izin");
    setState(std::move(s));

    // The session watchers run synchronously and may reset this controller; copy first.
    const QStringList halaman = state().halaman;
    const QString role = state().role;
    const Json* nilaiHalaman = json::ambil(reply, "halaman");
    if (nilaiHalaman && !nilaiHalaman->is_null())
        layanan_.session().setHalaman(halaman);
    if (!role.isEmpty())
        layanan_.session().setRole(role);
}

void ProfilController::reset()
{
    fotoBaru_.reset();
    MuatTerbaru<ProfilState>::reset();
}

QCoro::Task<std::optional<QString>> ProfilController::gantiFoto(QString base64)
{
    QPointer<ProfilController> self(this);
    const quint64 g = generasi();
    Json body = {{"file", {{"mimeType", "image/jpeg"}, {"dataBase64", json::s(base64)}}}};
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("ubah-foto-profil"), std::move(body));
    if (auto pesan = hasil_aksi::galat(reply, QStringLiteral("Gagal mengganti foto")))
        co_return pesan;
    if (self && masihGenerasi(g)) {
        ProfilState s = salinState(state(), std::nullopt, state().loading);
        s.fotoUrl = json::teks(reply, "fotoUrl");
        if (s.loading)
            fotoBaru_ = s.fotoUrl; // the load under way started before the change
        setState(std::move(s));
    }
    co_return std::nullopt;
}
