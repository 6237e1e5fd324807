// One server client over a test server in a temporary home: the usual fixture of client tests.
#pragma once

#include "core/api_client.h"
#include "core/connectivity_status.h"
#include "core/session.h"
#include "platform/preferences_store.h"
#include "rumah_sementara.h"
#include "test_server.h"

#include <memory>

class Layanan;

class LingkunganApi {
public:
    // Short time-outs so that tests of them do not wait long; the retry spacing stays as shipped.
    static ApiClient::Opsi opsiTes();
    // For tests that send bodies of several megabytes (the largest photo allowed): the in-process server reads
    // and parses them on the test's own thread, which under the sanitizers on a busy machine takes longer than
    // the short time-outs. Such tests do not test the time-outs themselves.
    static ApiClient::Opsi opsiKirimanBesar();

    explicit LingkunganApi(ApiClient::Opsi opsi = opsiTes());
    ~LingkunganApi();

    bool siap() const { return rumah.siap() && server.berjalan() && api != nullptr; }
    // A new client over the same session, preferences and home (as after a restart).
    void buatUlangClient();
    // Signed in as namaUser with a CSRF token.
    // Fills the preferences, session, connectivity and client slots of layanan as main does.
    void isiLayanan(Layanan& layanan);
    void masuk(const QString& namaUser = QStringLiteral("staf.keu01"),
               const QString& token = QStringLiteral("token-csrf"));

    RumahSementara rumah;
    TestServer server;
    std::unique_ptr<PreferencesStore> prefs;
    std::unique_ptr<SessionStore> session;
    ConnectivityStatus connectivity;
    std::unique_ptr<ApiClient> api;

private:
    ApiClient::Opsi opsi_;
};
