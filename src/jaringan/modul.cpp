// The network module: requests over QNetworkAccessManager and the local channel of one-program-per-user, behind
// the plain interface of antarmuka.h.
#include "jaringan/antarmuka.h"
#include "jaringan/persistent_cookie_jar.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace jaringan {
namespace {

// Both ends read whole lines, so each text needs its newline: canReadLine waits for it, and
// readLine keeps it, which makes it part of the comparison.
constexpr char kMinta[] = "tampilkan\n";
constexpr char kJawab[] = "ok\n";

// The named cases must come before the numeric rule, since their codes are below 200 too. A
// connection closed by the server (2) becomes Jaringan, a missing page (203) becomes Lain.
Galat golongkan(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::NoError:
        return Galat::Tidak;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return Galat::TanpaKoneksi;
    case QNetworkReply::UnknownNetworkError: // for example "network unreachable"
    case QNetworkReply::TimeoutError:
        return Galat::TanpaKoneksiMungkin;
    default:
        // Qt numbers the failures of the network and of proxies below 200.
        return e < 200 ? Galat::Jaringan : Galat::Lain;
    }
}

// Wraps a reply that belongs to the network manager. The manager can delete it first, so every
// access checks reply_, and the getters then answer as for a finished, failed exchange.
class BalasanQt final : public Balasan {
public:
    BalasanQt(QNetworkReply* reply, Pengamat pengamat)
        : reply_(reply)
        , p_(std::move(pengamat))
    {
        auto panggil = [](const std::function<void()>& f) {
            if (f)
                f();
        };
        QObject::connect(reply, &QNetworkReply::encrypted, &konteks_, [this, panggil] { panggil(p_.tersambung); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, &konteks_, [this](qint64 terkirim, qint64) {
            if (p_.unggah)
                p_.unggah(terkirim);
        });
        QObject::connect(reply, &QNetworkReply::requestSent, &konteks_, [this, panggil] { panggil(p_.terkirim); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &konteks_, [this] {
            // An answer without Content-Length reports length 0 here, whereas downloadProgress
            // reports an unknown length as -1.
            if (p_.datang && reply_)
                p_.datang(0, reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &konteks_, [this](qint64 diterima, qint64 panjang) {
            if (p_.datang)
                p_.datang(diterima, panjang);
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &konteks_, [this, panggil] { panggil(p_.adaIsi); });
        QObject::connect(reply, &QNetworkReply::finished, &konteks_, [this, panggil] { panggil(p_.selesai); });
        // Qt clears QPointers before it emits destroyed, so when hilang runs, reply_ is already
        // null and sudahSelesai is true.
        QObject::connect(reply, &QObject::destroyed, &konteks_, [this, panggil] {
            hilang_ = true;
            panggil(p_.hilang);
        });
    }

    ~BalasanQt() override
    {
        if (!reply_)
            return;
        // Comes before abort, which emits finished at once: the owner is letting go of this object
        // and must not be called back from its destructor.
        QObject::disconnect(reply_, nullptr, &konteks_, nullptr);
        if (!reply_->isFinished())
            reply_->abort();
        // Possibly inside one of the reply's own signals: deleted once that returns.
        reply_->deleteLater();
    }

    // A deleted reply counts as finished, so nobody goes on waiting for it.
    bool sudahSelesai() const override { return !reply_ || reply_->isFinished(); }
    bool hilang() const override { return hilang_; }
    void batalkan() override
    {
        if (reply_)
            reply_->abort();
    }
    Galat galat() const override { return reply_ ? golongkan(reply_->error()) : Galat::Jaringan; }
    QString teksGalat() const override
    {
        return reply_ ? reply_->errorString() : QStringLiteral("permintaan dibatalkan");
    }
    std::optional<int> status() const override
    {
        if (!reply_)
            return std::nullopt;
        const QVariant s = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The attribute is unset when the exchange failed before an HTTP answer came, which would
        // otherwise read as status 0.
        return s.isValid() ? std::optional<int>(s.toInt()) : std::nullopt;
    }
    QByteArray header(const QByteArray& nama) const override { return reply_ ? reply_->rawHeader(nama) : QByteArray(); }
    // Takes the bytes out of the reply: a second call returns only what arrived since.
    QByteArray bacaSemua() override { return reply_ ? reply_->readAll() : QByteArray(); }

private:
    QPointer<QNetworkReply> reply_;
    Pengamat p_;
    bool hilang_ = false;
    // Declared last so that it is destroyed first, which cuts the connections before the callbacks
    // in p_ go.
    QObject konteks_; // the connections' receiver: they end with this object
};

class PengangkutQt final : public Pengangkut {
public:
    explicit PengangkutQt(std::optional<QString> folderCookie)
    {
        if (folderCookie) {
            jar_ = new PersistentCookieJar(*folderCookie);
            nam_.setCookieJar(jar_); // takes ownership
        } else {
            // Without this the manager would create an in-memory cookie jar of its own on first
            // use.
            nam_.setCookieJar(nullptr);
        }
        // TLS errors are never ignored: no handler for sslErrors, so Qt aborts such requests.
    }

    std::unique_ptr<Balasan> kirim(const Permintaan& p, Balasan::Pengamat pengamat) override
    {
        QNetworkRequest req(p.alamat);
        // Under the manual policy a 3xx answer is handed to the caller as it stands, with its
        // Location header.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, p.ikutiAlihAsalSama
                                                                       ? QNetworkRequest::SameOriginRedirectPolicy
                                                                       : QNetworkRequest::ManualRedirectPolicy);
        if (p.ikutiAlihAsalSama)
            req.setMaximumRedirectsAllowed(5);
        // Loading and saving are separate switches; both are needed, or the exchange would still
        // send cookies or still store new ones.
        if (!p.denganCookie) {
            req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
            req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        }
        if (p.batasDiam.count() > 0)
            req.setTransferTimeout(static_cast<int>(p.batasDiam.count()));
        // setRawHeader replaces an earlier value of the same name, which is how the later entry
        // wins.
        for (const auto& [nama, nilai] : p.header)
            req.setRawHeader(nama, nilai);
        QNetworkReply* reply = p.post ? nam_.post(req, p.isi) : nam_.get(req);
        return std::make_unique<BalasanQt>(reply, std::move(pengamat));
    }

    PersistentCookieJar* jarCookie() override { return jar_; }
    // Without a jar there is nothing to forget, which counts as success.
    bool hapusCookie() override { return !jar_ || jar_->hapusSemua(); }

private:
    QNetworkAccessManager nam_;
    PersistentCookieJar* jar_ = nullptr; // owned by nam_
};

class ModulQt final : public Modul {
public:
    std::unique_ptr<Pengangkut> buatPengangkut(std::optional<QString> folderCookie) override
    {
        return std::make_unique<PengangkutQt>(std::move(folderCookie));
    }

    // Blocks the calling thread. batasMs limits each wait, not the whole call: with 500,
    // connecting, writing and one wait for the answer can take up to 1500 ms together.
    bool mintaYangBerjalan(const QString& nama, int batasMs) override
    {
        QLocalSocket s;
        s.connectToServer(nama);
        if (!s.waitForConnected(batasMs))
            return false;
        s.write(kMinta);
        if (!s.waitForBytesWritten(batasMs))
            return false;
        // The answer may arrive in pieces, so waiting goes on until a full line is there or one
        // wait fails.
        while (!s.canReadLine())
            if (!s.waitForReadyRead(batasMs))
                return false;
        return s.readLine() == kJawab;
    }

    // Call it only after mintaYangBerjalan got no answer, because removeServer would take the name
    // from a listener that is still running.
    bool dengarkan(const QString& nama, std::function<void()> tampilkan, QObject* pemilik) override
    {
        auto* server = new QLocalServer(pemilik);
        // Has to be set before listen, which creates the channel with these access rights.
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(nama)) {
            // Left behind by a run that ended without closing it: nobody answered on it (mintaYangBerjalan).
            QLocalServer::removeServer(nama);
            if (!server->listen(nama)) {
                // Deleted now, as it would otherwise stay with pemilik, unused, for as long as
                // that lives.
                delete server;
                return false;
            }
        }
        QObject::connect(server, &QLocalServer::newConnection, server, [server, tampilkan] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied each time.
            while (QLocalSocket* s = server->nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QLocalSocket::readyRead, s, [s, tampilkan] {
                    // Half a line is left in the buffer; the next readyRead looks again.
                    if (!s->canReadLine())
                        return;
                    if (s->readLine() == kMinta) {
                        // The answer is flushed before tampilkan runs, so the asking program does
                        // not wait while the window is brought up.
                        s->write(kJawab);
                        s->flush();
                        tampilkan();
                    }
                    // One line per connection: another text is closed without an answer, so the
                    // asker gets false. Closing also leads to the deleteLater above.
                    s->disconnectFromServer();
                });
            }
        });
        return true;
    }
};

} // namespace
} // namespace jaringan

// The name must equal kNamaPintuModulJaringan, and C linkage keeps it unmangled so that the lookup
// finds it. The object is made on the first call, and later calls return the same one.
extern "C" Q_DECL_EXPORT jaringan::Modul* kasora_modul_jaringan()
{
    static jaringan::ModulQt modul;
    return &modul;
}
