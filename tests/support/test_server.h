// A small HTTP/1.1 server on 127.0.0.1 for tests and the demo server: scripted replies per action
// (the path after "/api/") or per path, delays, dropped connections, answers that never come,
// and a record of every request.
#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QSslConfiguration;
class QTcpServer;
class QTcpSocket;

class TestServer : public QObject {
    Q_OBJECT
public:
    struct Balasan {
        enum class Perilaku {
            Jawab, // answer after the delay
            Putus, // close the connection after reading the request, without answering
            Diam,  // never answer, keep the connection open
            Tahan, // answer when lepasTertahan() is called, however long that takes
            Tetes, // the head at once, then the body a few bytes at a time (tetesUkuran every tetesJeda)
        };
        int status = 200;
        QByteArray jenisIsi = QByteArrayLiteral("application/json");
        QByteArray isi;
        std::chrono::milliseconds tunda{0};
        Perilaku perilaku = Perilaku::Jawab;
        QList<QByteArray> setCookie; // each a Set-Cookie value
        QList<std::pair<QByteArray, QByteArray>> headerLain;
        bool tanpaPanjang = false;    // no Content-Length: the body ends when the connection closes
        qint64 panjangDiumumkan = -1; // >= 0: the Content-Length sent instead of the body's (which is cut short)
        std::chrono::milliseconds tetesJeda{50};
        qsizetype tetesUkuran = 1;

        static Balasan json(const Json& isi, int status = 200);
        static Balasan teks(QByteArray isi, QByteArray jenisIsi = QByteArrayLiteral("text/plain"), int status = 200);
        static Balasan putus();
        static Balasan diam();
        // A redirect (301, 302, 303, 307 or 308) to the address ke.
        static Balasan alihkan(const QString& ke, int status = 307);
        // The body isi sent ukuran bytes every jeda after the head (a server that trickles its answer).
        static Balasan tetes(QByteArray isi, std::chrono::milliseconds jeda, qsizetype ukuran = 1,
                             QByteArray jenisIsi = QByteArrayLiteral("application/json"));
        Balasan&& denganCookie(QByteArray setCookie) &&;
        Balasan&& denganTunda(std::chrono::milliseconds t) &&;
    };

    struct Permintaan {
        QByteArray metode;
        QString path;                                    // without the query
        QString query;                                   // without the "?"
        QString aksi;                                    // the path after "/api/", or empty
        QList<std::pair<QByteArray, QByteArray>> header; // as received
        QByteArray isi;
        qint64 waktuMs = 0; // when it was received, on the server's monotonic clock

        // The first header of that name (case-insensitive), or nothing.
        std::optional<QByteArray> headerNilai(QByteArrayView nama) const;
        bool adaHeader(QByteArrayView nama) const { return headerNilai(nama).has_value(); }
        // The body as JSON, or null when it is not JSON.
        Json json() const;
    };

    // Answers a request when it has something to say; asked before the scripted replies.
    using Penangan = std::function<std::optional<Balasan>(const Permintaan&)>;

    explicit TestServer(QObject* parent = nullptr);
    ~TestServer() override;

    // Listens on 127.0.0.1 at the port (0: a free one). False when it cannot.
    bool mulai(quint16 port = 0);
    // The same over TLS with the given server certificate and key (addresses become https).
    bool mulaiTls(const QSslConfiguration& konfigurasi, quint16 port = 0);
    // The self-signed certificate of 127.0.0.1 kept with the test support, with its key.
    static QSslConfiguration konfigurasiTlsTes();
    // Closes the listener and every open connection: connecting is then refused.
    void hentikan();
    // Listens again on the same port.
    bool mulaiLagi();
    bool berjalan() const;

    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/api/"
    QString alamatApi() const;
    // "http://127.0.0.1:<port>" + path
    QString alamat(const QString& path) const;

    // The reply for every request of the action (after any queued ones).
    void setel(const QString& aksi, Balasan b);
    // Queued replies of the action, each used once, before the standing one.
    void antrekan(const QString& aksi, Balasan b);
    // The reply for a path outside "/api/" (any method).
    void setelPath(const QString& path, Balasan b);
    void setPenangan(Penangan p) { penangan_ = std::move(p); }
    // The reply for anything unscripted (404 with a JSON error by default).
    void setelBawaan(Balasan b) { bawaan_ = std::move(b); }

    const QList<Permintaan>& permintaan() const { return permintaan_; }
    QList<Permintaan> permintaanAksi(const QString& aksi) const;
    int jumlah(const QString& aksi) const { return static_cast<int>(permintaanAksi(aksi).size()); }
    void lupakan() { permintaan_.clear(); }
    // Sends the answers held back (Perilaku::Tahan) on the connections still open; returns how many there were.
    int lepasTertahan();
    int jumlahTertahan() const { return static_cast<int>(tertahan_.size()); }
    // Whether requests are recorded (on by default; a long-running server turns it off).
    void setCatat(bool catat) { catat_ = catat; }

signals:
    void diterima(const TestServer::Permintaan& p);

private:
    struct Koneksi;
    void sambunganBaru();
    void bacaData(QTcpSocket* s);
    void layani(QTcpSocket* s, Permintaan p);
    Balasan pilihBalasan(const Permintaan& p);
    static void tulisBalasan(QTcpSocket* s, const Balasan& b);
    static QByteArray kepala(const Balasan& b);

    bool dengar(quint16 port);

    QTcpServer* server_ = nullptr;
    bool tls_ = false;
    quint16 port_ = 0;
    qint64 mulaiMs_ = 0;
    QHash<QTcpSocket*, QByteArray> penyangga_;
    QMap<QString, Balasan> tetap_;
    QMap<QString, std::deque<Balasan>> antrean_;
    QMap<QString, Balasan> path_;
    Balasan bawaan_;
    Penangan penangan_;
    QList<Permintaan> permintaan_;
    std::vector<std::pair<QPointer<QTcpSocket>, Balasan>> tertahan_;
    bool catat_ = true;
};

Q_DECLARE_METATYPE(TestServer::Permintaan)
