/*
 * Signs a user in and out through the server and publishes the progress as a LoginState. A login
 * reads the remember token kept for that id, posts the credentials, then either opens the session
 * and resets the state or stores the refusal text. State changes go through setState, so listeners
 * of berubah first see loading and then the outcome.
 */
#include "features/auth/auth_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json.h"
#include "core/json_nilai.h"
#include "core/keluar.h"
#include "core/layanan.h"
#include "core/session.h"
#include "platform/secure_store.h"

namespace {
const QString kGagalLogin = QStringLiteral("Gagal login");
const QString kTanpaToken = QStringLiteral("Login berhasil tapi server tidak mengirim token sesi. Hubungi Admin.");
} // namespace

LoginState LoginState::salin(std::optional<QString> errorBaru, bool loadingBaru, std::optional<bool> perlu2faBaru,
                             std::optional<bool> bisaIngatBaru) const
{
    LoginState s = *this;
    s.error = std::move(errorBaru);
    s.loading = loadingBaru;
    if (perlu2faBaru)
        s.perlu2fa = *perlu2faBaru;
    if (bisaIngatBaru)
        s.bisaIngat = *bisaIngatBaru;
    return s;
}

AuthController::AuthController(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
}

void AuthController::setState(LoginState s)
{
    state_ = std::move(s);
    emit berubah();
}

QCoro::Task<bool> AuthController::login(QString idLogin, QString password, bool ingat, QString kode)
{
    // The two flags are not given here, so perlu2fa keeps its value and a visible code box stays
    // while the request runs.
    setState(state_.salin(std::nullopt, true));
    const QString kunciIngat = auth_provider::_kunciIngat(idLogin);

    // A store that cannot be read counts as no token: signing in goes on without it.
    const SecureStore::Hasil token = co_await layanan_.secureStore().baca(kunciIngat);

    Json body = Json::object();
    body["idLogin"] = json::dariTeks(idLogin);
    body["password"] = json::dariTeks(password);
    // Without a code neither field is sent, so ingat has no effect on a sign-in by password alone.
    if (!kode.isEmpty()) {
        body["kode2fa"] = json::dariTeks(kode);
        body["ingatPerangkat"] = ingat;
    }
    Headers headers;
    if (token.status == SecureStore::Hasil::Status::Ada && !token.nilai.isEmpty())
        headers.insert(QStringLiteral("X-QOR-Ingat"), token.nilai);

    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("login"), std::move(body), headers);

    if (json::benar(reply, "ok")) {
        const Json* tokenIngat = json::ambil(reply, "tokenIngat");
        if (tokenIngat && tokenIngat->is_string() && !tokenIngat->get_ref<const std::string&>().empty()) {
            // A token that cannot be stored is lost; signing in goes on.
            co_await layanan_.secureStore().tulis(kunciIngat, json::teks(*tokenIngat));
        }
        // An accepted login counts only with a csrf token: without one the session stays closed
        // and the result is false although the server said ok.
        const QString csrf = json::teks(reply, "csrfToken");
        if (!csrf.isEmpty()) {
            layanan_.session().setLoggedIn(csrf, idLogin);
            setState(LoginState{});
            co_return true;
        }
        setState(state_.salin(kTanpaToken, false));
        co_return false;
    }

    // Once a code was asked for, a refused code keeps the request for one standing even if this
    // reply leaves the flag out. With an empty kode the reply alone decides, so a plain wrong
    // password can take the request back.
    const bool perlu2fa = json::bendera(reply, "perlu2fa") || (!kode.isEmpty() && state_.perlu2fa);
    setState(state_.salin(hasil_aksi::pesan(reply, kGagalLogin), false, perlu2fa, json::bendera(reply, "bisaIngat")));
    co_return false;
}

QCoro::Task<> AuthController::logout()
{
    co_await keluar::keluar(layanan_);
}

namespace auth_provider {
QString _kunciIngat(const QString& idLogin)
{
    return QStringLiteral("qor_ingat_") + idLogin.trimmed().toLower();
}
} // namespace auth_provider
