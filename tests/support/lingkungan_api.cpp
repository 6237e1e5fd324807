#include "lingkungan_api.h"

#include "core/konfigurasi.h"
#include "core/layanan.h"

#include "tunggu.h"

using namespace std::chrono_literals;

ApiClient::Opsi LingkunganApi::opsiTes()
{
    ApiClient::Opsi o;
    // The test server accepts on the test's own thread: a screen test busy building its page for a while (many
    // tests run side by side under the sanitizers) must not count as a server that cannot be reached. Tests
    // only reach 127.0.0.1, where a closed port is refused at once.
    o.batasSambung = 10s;
    o.batasTerima = 1500ms;
    return o;
}

ApiClient::Opsi LingkunganApi::opsiKirimanBesar()
{
    ApiClient::Opsi o = opsiTes();
    o.batasSambung = 20s;
    o.batasTerima = 20s;
    return o;
}

LingkunganApi::LingkunganApi(ApiClient::Opsi opsi)
    : prefs(preferences_store::buatMemori())
    , opsi_(opsi)
{
    if (!server.mulai())
        return;
    konfigurasi::setelUntukTes(server.alamatApi(), QStringLiteral("https://keuangan.qor.co.id/"));
    session = tes::tunggu(SessionStore::create(*prefs));
    buatUlangClient();
}

LingkunganApi::~LingkunganApi()
{
    api.reset();
    konfigurasi::setelUntukTes(QString(), QString());
}

void LingkunganApi::buatUlangClient()
{
    api.reset();
    api = tes::tunggu(ApiClient::create(*session, connectivity, *prefs, opsi_));
}

void LingkunganApi::masuk(const QString& namaUser, const QString& token)
{
    session->setLoggedIn(token, namaUser);
}

void LingkunganApi::isiLayanan(Layanan& layanan)
{
    layanan.setPreferences(prefs.get());
    layanan.setSession(session.get());
    layanan.setConnectivity(&connectivity);
    layanan.setApiClient(api.get());
}
