/*
 * Plays a scripted HTTP server inside the test process, driven by Qt's event loop. Each accepted
 * socket gets a buffer in penyangga_, where bacaData gathers bytes until one whole request is
 * there. layani then records it, lets pilihBalasan choose the reply, announces it and carries out
 * the reply's behaviour: answer, drop, stay silent, hold or trickle. Replies announce Connection:
 * close, so a connection serves one request.
 */
#include "test_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

constexpr qsizetype kBatasHeader = 64 * 1024;

QElapsedTimer& jam()
{
    // Started once per process and shared by all servers, so waktuMs values of different servers
    // can be compared.
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

QByteArray alasan(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

TestServer::Balasan TestServer::Balasan::json(const Json& isi, int status)
{
    Balasan b;
    b.status = status;
    b.isi = json::dumpBytes(isi);
    return b;
}

TestServer::Balasan TestServer::Balasan::teks(QByteArray isi, QByteArray jenisIsi, int status)
{
    Balasan b;
    b.status = status;
    b.isi = std::move(isi);
    b.jenisIsi = std::move(jenisIsi);
    return b;
}

TestServer::Balasan TestServer::Balasan::putus()
{
    Balasan b;
    b.perilaku = Perilaku::Putus;
    return b;
}

TestServer::Balasan TestServer::Balasan::diam()
{
    Balasan b;
    b.perilaku = Perilaku::Diam;
    return b;
}

TestServer::Balasan TestServer::Balasan::alihkan(const QString& ke, int status)
{
    Balasan b;
    b.status = status;
    b.jenisIsi = "text/html";
    b.isi = "<html>Moved</html>";
    b.headerLain.append({QByteArrayLiteral("Location"), ke.toUtf8()});
    return b;
}

TestServer::Balasan TestServer::Balasan::tetes(QByteArray isi, std::chrono::milliseconds jeda, qsizetype ukuran,
                                               QByteArray jenisIsi)
{
    Balasan b;
    b.perilaku = Perilaku::Tetes;
    b.isi = std::move(isi);
    b.jenisIsi = std::move(jenisIsi);
    b.tetesJeda = jeda;
    // At least one byte per tick, or a size of 0 would never reach the end of the body and the
    // timer would run on.
    b.tetesUkuran = std::max<qsizetype>(1, ukuran);
    return b;
}

// Works on a temporary only, so calls chain without copying the reply, as in
// Balasan::json(x).denganCookie(c).
TestServer::Balasan&& TestServer::Balasan::denganCookie(QByteArray c) &&
{
    setCookie.append(std::move(c));
    return std::move(*this);
}

TestServer::Balasan&& TestServer::Balasan::denganTunda(std::chrono::milliseconds t) &&
{
    tunda = t;
    return std::move(*this);
}

std::optional<QByteArray> TestServer::Permintaan::headerNilai(QByteArrayView nama) const
{
    for (const auto& [k, v] : header) {
        if (k.compare(nama, Qt::CaseInsensitive) == 0)
            return v;
    }
    return std::nullopt;
}

Json TestServer::Permintaan::json() const
{
    return json::parse(isi).value_or(Json(nullptr));
}

TestServer::TestServer(QObject* parent)
    : QObject(parent)
{
    // Lets the request travel as a signal argument through queued connections.
    qRegisterMetaType<TestServer::Permintaan>();
    Json tidakAda = Json::object();
    tidakAda["ok"] = false;
    tidakAda["error"] = "Tidak ada balasan untuk permintaan ini";
    bawaan_ = Balasan::json(tidakAda, 404);
    jam();
}

TestServer::~TestServer()
{
    hentikan();
}

bool TestServer::mulai(quint16 port)
{
    // The server object is made once and kept through hentikan(). That is why mulaiLagi() can call
    // this method for a TLS server too: it finds the QSslServer and only listens again.
    if (!server_) {
        server_ = new QTcpServer(this);
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, &TestServer::sambunganBaru);
    }
    return dengar(port);
}

bool TestServer::mulaiTls(const QSslConfiguration& konfigurasi, quint16 port)
{
    if (!server_) {
        auto* ssl = new QSslServer(this);
        ssl->setSslConfiguration(konfigurasi);
        server_ = ssl;
        tls_ = true;
        // Announced only once the handshake is done.
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, &TestServer::sambunganBaru);
    }
    return dengar(port);
}

bool TestServer::dengar(quint16 port)
{
    if (!server_->listen(QHostAddress::LocalHost, port))
        return false;
    // With port 0 the kernel chooses, so the real number is read back; it outlives hentikan() for
    // mulaiLagi() to reuse.
    port_ = server_->serverPort();
    return true;
}

QSslConfiguration TestServer::konfigurasiTlsTes()
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    QFile crt(QStringLiteral(KASORA_TES_TLS_DIR "/server.crt"));
    QFile key(QStringLiteral(KASORA_TES_TLS_DIR "/server.key"));
    if (crt.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
        c.setLocalCertificate(QSslCertificate(crt.readAll(), QSsl::Pem));
        c.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem));
    }
    c.setPeerVerifyMode(QSslSocket::VerifyNone); // the server asks no client certificate
    return c;
}

void TestServer::hentikan()
{
    if (server_)
        server_->close();
    // The keys are copied first because the map is emptied before the sockets are closed.
    // Disconnecting this object before abort() keeps the disconnected handler from running during
    // the loop.
    const auto sockets = penyangga_.keys();
    penyangga_.clear();
    for (QTcpSocket* s : sockets) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

bool TestServer::mulaiLagi()
{
    return mulai(port_);
}

bool TestServer::berjalan() const
{
    return server_ && server_->isListening();
}

QString TestServer::alamatApi() const
{
    return alamat(QStringLiteral("/api/"));
}

QString TestServer::alamat(const QString& path) const
{
    return (tls_ ? QStringLiteral("https://127.0.0.1:%1") : QStringLiteral("http://127.0.0.1:%1")).arg(port_) + path;
}

void TestServer::setel(const QString& aksi, Balasan b)
{
    tetap_.insert(aksi, std::move(b));
}

void TestServer::antrekan(const QString& aksi, Balasan b)
{
    antrean_[aksi].push_back(std::move(b));
}

void TestServer::setelPath(const QString& path, Balasan b)
{
    path_.insert(path, std::move(b));
}

QList<TestServer::Permintaan> TestServer::permintaanAksi(const QString& aksi) const
{
    QList<Permintaan> out;
    for (const Permintaan& p : permintaan_) {
        if (p.aksi == aksi)
            out.append(p);
    }
    return out;
}

void TestServer::sambunganBaru()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        s->setParent(this);
        penyangga_.insert(s, {});
        connect(s, &QTcpSocket::readyRead, this, [this, s] { bacaData(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            penyangga_.remove(s);
            s->deleteLater();
        });
    }
}

void TestServer::bacaData(QTcpSocket* s)
{
    // A socket without a buffer has already been dropped, so late data is ignored.
    auto it = penyangga_.find(s);
    if (it == penyangga_.end())
        return;
    QByteArray& buf = it.value();
    buf += s->readAll();

    // Not HTTP (for example a TLS hello): hang up.
    if (!buf.isEmpty() && !(buf.at(0) >= 'A' && buf.at(0) <= 'Z')) {
        // This ends the life of buf, which refers into the map; nothing may read it afterwards.
        penyangga_.erase(it);
        s->abort();
        s->deleteLater();
        return;
    }
    const qsizetype akhirHeader = buf.indexOf("\r\n\r\n");
    if (akhirHeader < 0) {
        // The limit holds only while the end of the headers has not arrived; body size is not
        // capped here.
        if (buf.size() > kBatasHeader) {
            penyangga_.erase(it);
            s->abort();
            s->deleteLater();
        }
        return;
    }

    Permintaan p;
    const QList<QByteArray> baris = buf.left(akhirHeader).split('\n');
    // For "POST /api/masuk?x=1 HTTP/1.1" this gives the method POST, path /api/masuk, query x=1
    // and later the action masuk. value() yields an empty item when a part is absent, so a short
    // line does not go out of range.
    const QList<QByteArray> awal = baris.value(0).trimmed().split(' ');
    p.metode = awal.value(0);
    const QUrl url(QString::fromUtf8(awal.value(1)));
    p.path = url.path();
    p.query = url.query();
    qsizetype panjang = 0;
    for (qsizetype i = 1; i < baris.size(); ++i) {
        const QByteArray b = baris.at(i).trimmed();
        const qsizetype titikDua = b.indexOf(':');
        if (titikDua <= 0)
            continue;
        const QByteArray nama = b.left(titikDua).trimmed();
        const QByteArray nilai = b.mid(titikDua + 1).trimmed();
        p.header.append({nama, nilai});
        if (nama.compare("Content-Length", Qt::CaseInsensitive) == 0)
            panjang = nilai.toLongLong();
    }
    // Skips the four bytes of the blank line. With akhirHeader 100 and Content-Length 20 the body
    // starts at 104, and nothing happens until 124 bytes are there; each new arrival parses the
    // headers again. Without a Content-Length the body counts as empty.
    const qsizetype mulaiIsi = akhirHeader + 4;
    if (buf.size() - mulaiIsi < panjang)
        return; // the rest of the body is still coming
    p.isi = buf.mid(mulaiIsi, panjang);
    // Done before layani, which may remove this buffer from the map; any bytes after the body are
    // discarded.
    buf.clear();
    static const QString awalanApi = QStringLiteral("/api/");
    if (p.path.startsWith(awalanApi))
        p.aksi = p.path.mid(awalanApi.size());
    p.waktuMs = jam().elapsed();
    layani(s, std::move(p));
}

TestServer::Balasan TestServer::pilihBalasan(const Permintaan& p)
{
    // The handler goes first, and an empty result passes the request on. Then come the action's
    // queue, its standing reply, the path's reply and the default. With two queued replies and a
    // standing one, the third request gets the standing one.
    if (penangan_) {
        if (auto b = penangan_(p))
            return *b;
    }
    if (!p.aksi.isEmpty()) {
        auto q = antrean_.find(p.aksi);
        if (q != antrean_.end() && !q->empty()) {
            Balasan b = std::move(q->front());
            q->pop_front();
            return b;
        }
        auto t = tetap_.constFind(p.aksi);
        if (t != tetap_.constEnd())
            return *t;
    }
    auto j = path_.constFind(p.path);
    if (j != path_.constEnd())
        return *j;
    return bawaan_;
}

void TestServer::layani(QTcpSocket* s, Permintaan p)
{
    // Recorded before the reply is chosen, so a handler that looks at permintaan() finds the
    // current request there.
    if (catat_)
        permintaan_.append(p);
    // Chosen before diterima is emitted, so a slot that scripts new replies affects later
    // requests, not this one.
    const Balasan b = pilihBalasan(p);
    emit diterima(p);

    switch (b.perilaku) {
    case Balasan::Perilaku::Putus:
        penyangga_.remove(s);
        s->abort();
        s->deleteLater();
        return;
    case Balasan::Perilaku::Diam:
        // The socket stays open until the client hangs up or hentikan() closes it.
        return;
    case Balasan::Perilaku::Tahan:
        tertahan_.emplace_back(s, b);
        return;
    case Balasan::Perilaku::Tetes: {
        // The timer is the socket's child: it stops when the client hangs up.
        s->write(kepala(b));
        auto* jam = new QTimer(s);
        auto terkirim = std::make_shared<qsizetype>(0);
        connect(jam, &QTimer::timeout, s, [s, jam, b, terkirim] {
            if (s->state() != QAbstractSocket::ConnectedState) {
                jam->stop();
                return;
            }
            // A body of 5 bytes with tetesUkuran 2 goes out as 2, 2 and 1: mid() stops at the end,
            // and the counter reaches 6, which ends the timer and closes the connection.
            s->write(b.isi.mid(*terkirim, b.tetesUkuran));
            *terkirim += b.tetesUkuran;
            if (*terkirim >= b.isi.size()) {
                jam->stop();
                s->disconnectFromHost();
            }
        });
        jam->start(b.tetesJeda);
        return;
    }
    case Balasan::Perilaku::Jawab:
        break;
    }
    // Only Jawab gets this far, so tunda has no effect on the other behaviours.
    if (b.tunda.count() <= 0) {
        tulisBalasan(s, b);
        return;
    }
    // The client may hang up during the delay and the socket be deleted; the QPointer then turns
    // null and nothing is written.
    QPointer<QTcpSocket> ps(s);
    QTimer::singleShot(b.tunda, this, [ps, b] {
        if (ps && ps->state() == QAbstractSocket::ConnectedState)
            tulisBalasan(ps, b);
    });
}

int TestServer::lepasTertahan()
{
    // The list is emptied before writing, so an answer held from now on waits for the next call.
    const auto tertahan = std::exchange(tertahan_, {});
    for (const auto& [s, b] : tertahan)
        if (s && s->state() == QAbstractSocket::ConnectedState)
            tulisBalasan(s, b);
    // Counts closed connections as well: with three held and one client gone, two answers are sent
    // and 3 is returned.
    return static_cast<int>(tertahan.size());
}

QByteArray TestServer::kepala(const Balasan& b)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(b.status) + ' ' + alasan(b.status) + "\r\n";
    if (!b.jenisIsi.isEmpty())
        out += "Content-Type: " + b.jenisIsi + "\r\n";
    // tanpaPanjang wins over panjangDiumumkan. Announcing 100 for a body of 40 makes the client
    // see the connection end 60 bytes early.
    if (!b.tanpaPanjang)
        out += "Content-Length: " + QByteArray::number(b.panjangDiumumkan >= 0 ? b.panjangDiumumkan : b.isi.size()) +
               "\r\n";
    out += "Connection: close\r\n";
    for (const QByteArray& c : b.setCookie)
        out += "Set-Cookie: " + c + "\r\n";
    for (const auto& [k, v] : b.headerLain)
        out += k + ": " + v + "\r\n";
    out += "\r\n";
    return out;
}

void TestServer::tulisBalasan(QTcpSocket* s, const Balasan& b)
{
    s->write(kepala(b) + b.isi);
    // Qt closes the socket only after the pending bytes are written, so the whole reply still goes
    // out.
    s->disconnectFromHost();
}
