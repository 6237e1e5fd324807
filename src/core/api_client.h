// The only road from the program to its server: named actions posted as JSON, answered as reply maps.
#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

class ConnectivityStatus;
class PreferencesStore;
class SessionStore;
class PersistentCookieJar;
class AntreanStore;
class TulisTunggal;
struct AntreanItem;
namespace jaringan {
class BalasanJaringan;
}

using Headers = QMap<QString, QString>;

// The one failure of post that is not a reply: a local attachment file that cannot be read.
class LampiranGagalDibaca : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ApiClient : public QObject {
    Q_OBJECT
public:
    struct Opsi {
        std::chrono::milliseconds batasSambung{20000}; // connect time-out
        std::chrono::milliseconds batasTerima{20000};  // receive time-out: from the request sent to the answer's start
        std::chrono::milliseconds jedaUlang{1000};     // retry n waits n times this
        // The whole exchange, from the request to its last byte; never restarted, so a server that trickles its
        // answer cannot hold a load open.
        std::chrono::milliseconds batasTotal{120000};
        // The most bytes read of any answer (error pages included); a longer one is cut off and fails.
        qint64 batasIsi = json::kUkuranMaks;
    };

    // Builds the client over the shared services; the cookie store lives in "<documents>/.cookies/".
    static QCoro::Task<std::unique_ptr<ApiClient>> create(SessionStore& session, ConnectivityStatus& connectivity,
                                                          PreferencesStore& prefs, Opsi opsi);
    static QCoro::Task<std::unique_ptr<ApiClient>> create(SessionStore& session, ConnectivityStatus& connectivity,
                                                          PreferencesStore& prefs);
    // The same, with the offline queue that the queueable writes use.
    static QCoro::Task<std::unique_ptr<ApiClient>> create(SessionStore& session, ConnectivityStatus& connectivity,
                                                          PreferencesStore& prefs, AntreanStore& antrean, Opsi opsi);
    static QCoro::Task<std::unique_ptr<ApiClient>> create(SessionStore& session, ConnectivityStatus& connectivity,
                                                          PreferencesStore& prefs, AntreanStore& antrean);
    ~ApiClient() override;

    // Never fails for transport problems; fails (throws) only when a local attachment cannot be read.
    QCoro::Task<Json> post(QString action, std::optional<Json> body = std::nullopt, Headers headers = {});
    // The file's bytes for a 2xx answer; nothing for any other status or failure. Only an https link or one on
    // the server's own origin is fetched; redirects are followed within the same origin only.
    QCoro::Task<std::optional<QByteArray>> unduhFile(QString alamat);
    // A picture's bytes, at most jenis_berkas::kBatasGambar, and only from the server's own origin: with the
    // session's cookies and the link moved like unduhFile's (protected pictures), or without the session and
    // fetched as given (the profile photo).
    QCoro::Task<std::optional<QByteArray>> unduhGambar(QString alamat, bool denganSesi);
    // Wipes the reply cache, the cookies and the temporary documents.
    QCoro::Task<> bersihkanDataLokal();

    SessionStore& session() const { return session_; }
    ConnectivityStatus& connectivity() const { return connectivity_; }

    // The cookie store (tests look into it; the queue side shares it).
    PersistentCookieJar& cookieJar() const;

    // ---- offline queue (api_client_antrean.cpp) ----
    // The queue the queueable writes go to; without one, a write that finds no connection is reported as
    // "Tidak bisa terhubung ke server, cek koneksi internet" and nothing is queued.
    void setAntreanStore(AntreanStore* antrean) { antrean_ = antrean; }
    // The time-outs and retry wait of requests started from now on.
    void setOpsi(const Opsi& opsi);
    Opsi opsi() const;
    // Exchanges sent and not yet ended, downloads included: each ends at the latest at the total limit.
    int kirimanBerjalan() const;
    AntreanStore* antreanStore() const { return antrean_; }
    // Sends a write with a fresh idempotency key, or queues it when there is no connection:
    // {"ok": true, "_diantrekan": true, "idAksi": ...}. Fails (throws) only for local failures (an attachment
    // that cannot be read or copied, the queue that cannot be written).
    QCoro::Task<Json> postBisaDiantrekan(QString action, Json body);
    // Queues a follow-up action (the caller names it) that waits for its parent; answers its idAksi.
    QCoro::Task<QString> antreanTambahItemSusulan(QString action, QString idAksiInduk, Json body);
    // Sends a queued item again under its own idempotency key with "dibuatOfflinePada"; transport failures
    // answer _offline or _tidakPasti replies. Throws LampiranGagalDibaca when a copy cannot be read.
    QCoro::Task<Json> kirimUlangAntrean(AntreanItem item);
    // A decision with "idData", "keputusan" and "statusAwal" set; sent with post, never queued.
    QCoro::Task<Json> postKeputusanBisaDiantrekan(QString action, Json body, QString idData, QString keputusan);

private:
    ApiClient(SessionStore& session, ConnectivityStatus& connectivity, PreferencesStore& prefs, Opsi opsi,
              QObject* parent = nullptr);

    // The outcome of one HTTP exchange, classified once for every caller.
    struct Kiriman {
        enum class Jenis {
            Jawaban,      // the server answered with a status of at most 499
            TanpaKoneksi, // no connection: refused, host not found, unreachable, connect time-out
            BatasTerima,  // connected, but the answer did not come in time
            GagalServer,  // "bad response": status 500 or more, or an answer without a status
            Lainnya,      // any other failure (TLS, dropped connection, cancel, ...)
        };
        Jenis jenis = Jenis::Lainnya;
        int status = 0;      // the HTTP status, when there was one
        QByteArray isi;      // the body
        QByteArray jenisIsi; // the Content-Type header
        QString pesan;       // what went wrong, when not Jawaban
    };

    // A POST of the payload to the action's address with the given headers (in order; later wins).
    QCoro::Task<Kiriman> _kirimPost(QString action, QByteArray payload,
                                    QList<std::pair<QByteArray, QByteArray>> headers);
    // Waits for a request under the time-outs and the size limit (the client's batasIsi when 0) and classifies
    // it; owns the exchange. A redirect answer is a failure that names where it pointed.
    QCoro::Task<Kiriman> _tunggu(std::unique_ptr<jaringan::BalasanJaringan> kiriman, qint64 batasIsi = 0);
    // A GET of a file under the client's limits, redirects followed within its origin only.
    QCoro::Task<std::optional<QByteArray>> _unduh(QUrl url, bool denganSesi, qint64 batasIsi);
    // The headers of an action call: Content-Type, then the caller's, then the session's CSRF token.
    QList<std::pair<QByteArray, QByteArray>> _headerAksi(const Headers& tambahan) const;
    // A server answer that is a JSON object marks the connection online and passes the session-expiry
    // test; anything else is nothing (the caller answers "Respons server tidak dikenal").
    QCoro::Task<std::optional<Json>> _terimaObjek(Kiriman kiriman);
    // The reply map of an exchange the server answered (Jawaban): its JSON object, or the failure
    // "Respons server tidak dikenal". Every road that sends an action reads the answer here.
    QCoro::Task<Json> _balasanDariJawaban(Kiriman kiriman);
    // "Gagal terhubung ke server: " and what went wrong, as a failure reply.
    static Json _balasanGagalTerhubung(const Kiriman& kiriman);
    // A reply that says the session ended clears the session and wipes local data.
    QCoro::Task<> _tanganiSesiHabis(Json reply);
    // Every LampiranFoto at any depth becomes the Base64 text of its file; throws LampiranGagalDibaca.
    static Json _isiLampiran(const Json& nilai);

    // The writes waiting for their answer (an equal one is not sent again).
    TulisTunggal& _tunggal();

    QCoro::Task<Json> _kirimAtauAntrekan(QString action, Json body);
    // Copies every LampiranFoto into the folder (0600) and answers the value with "@lampiran:<n>" in its place;
    // appends each copy's path to salinan. Throws LampiranGagalDibaca when a file cannot be read or copied.
    static Json _keluarkanLampiran(const Json& nilai, const QString& folder, QStringList& salinan);
    // Fills "@lampiran:<n>" with the copy's Base64 text and "@hasil:<id>:<key>" from the parent's reply.
    Json _isiUlangBody(const Json& nilai, const AntreanItem& item) const;

    struct Impl;
    std::unique_ptr<Impl> d_;
    SessionStore& session_;
    ConnectivityStatus& connectivity_;
    AntreanStore* antrean_ = nullptr;
};

namespace api_client {
// The client's own failure replies carry one of these texts.
inline constexpr const char* kTidakDikenal = "Respons server tidak dikenal";
inline constexpr const char* kTanpaKoneksi = "Tidak bisa terhubung ke server, cek koneksi internet";
inline constexpr const char* kGagalTerhubung = "Gagal terhubung ke server: ";
// {"ok": false, "error": error}
Json balasanGagal(const QString& error);
// True when the Content-Type names JSON (application/json, text/json, */*+json) and the body is an object.
std::optional<Json> objekJson(const QByteArray& jenisIsi, const QByteArray& isi);
// "Respons server tidak dikenal", with the reason when the body exceeds the JSON limits.
Json balasanTidakDikenal(const QByteArray& isi);

bool _bisaDicache(const QString& action);
bool _endpointBaca(const QString& action);
// True when the action is one of `nama` exactly, or starts with one of `awalan` followed by "-" (and more).
bool _aksiCocok(QStringView action, std::initializer_list<QLatin1StringView> awalan,
                std::initializer_list<QLatin1StringView> nama);
// "cache_<user or null>_<action>_<body JSON or {}>".
QString _kunciCache(const std::optional<QString>& namaUser, const QString& action, const std::optional<Json>& body);
} // namespace api_client
