// The only road from the program to its server: named actions posted as JSON, answered as reply maps.
#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class ConnectivityStatus;
class PreferencesStore;
class SessionStore;
class PersistentCookieJar;

using Headers = QMap<QString, QString>;

class ApiClient : public QObject {
    Q_OBJECT
public:
    struct Opsi {
        std::chrono::milliseconds batasSambung{20000}; // connect time-out
        std::chrono::milliseconds batasTerima{20000};  // receive time-out
        std::chrono::milliseconds jedaUlang{1000};      // retry n waits n times this
    };

    // Builds the client over the shared services; the cookie store lives in "<documents>/.cookies/".
    static QCoro::Task<std::unique_ptr<ApiClient>> create(SessionStore& session, ConnectivityStatus& connectivity,
                                                          PreferencesStore& prefs, Opsi opsi);
    static QCoro::Task<std::unique_ptr<ApiClient>> create(SessionStore& session, ConnectivityStatus& connectivity,
                                                          PreferencesStore& prefs);
    ~ApiClient() override;

    // Never fails for transport problems; fails (throws) only when a local attachment cannot be read.
    QCoro::Task<Json> post(QString action, std::optional<Json> body = std::nullopt, Headers headers = {});
    // The file's bytes for a 2xx answer; nothing for any other status or failure.
    QCoro::Task<std::optional<QByteArray>> unduhFile(QString alamat);
    // Wipes the reply cache, the cookies and the temporary documents.
    QCoro::Task<> bersihkanDataLokal();

    SessionStore& session() const { return session_; }
    ConnectivityStatus& connectivity() const { return connectivity_; }

private:
    ApiClient(SessionStore& session, ConnectivityStatus& connectivity, PreferencesStore& prefs, Opsi opsi,
              QObject* parent = nullptr);
    // (private helpers are the implementation's)
    struct Impl;
    std::unique_ptr<Impl> d_;
    SessionStore& session_;
    ConnectivityStatus& connectivity_;
};

namespace api_client {
bool _bisaDicache(const QString& action);
bool _endpointBaca(const QString& action);
// "cache_<user or null>_<action>_<body JSON or {}>".
QString _kunciCache(const std::optional<QString>& namaUser, const QString& action, const std::optional<Json>& body);
} // namespace api_client
