// kasora-demo-server: a stand-in for the finance server, answering from sample files.
//
//   kasora-demo-server [PORT] [--fixtures DIR]
//
// Listens on 127.0.0.1 (a free port when none is given) and prints the port as the first line on stdout.
// Every action "<name>" is answered from "<DIR>/<name>.json" (the reply map as it stands); "login" accepts
// the user "demo" with the password "demo12345" and opens a session (cookie and CSRF token), "logout" ends
// it, and every other action needs that session. GET paths are served from "<DIR>/files/".
#include "core/json.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>

namespace {

using Balasan = TestServer::Balasan;
using Permintaan = TestServer::Permintaan;

const QByteArray kNamaCookie = QByteArrayLiteral("kasora_sesi");

QString acak()
{
    QByteArray b(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(b.data()), b.size() / 4);
    return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

Json galat(const char* pesan)
{
    Json j = Json::object();
    j["ok"] = false;
    j["error"] = pesan;
    return j;
}

class DemoServer {
public:
    explicit DemoServer(QString fixtures) : fixtures_(std::move(fixtures)) {}

    std::optional<Balasan> jawab(const Permintaan& p)
    {
        if (p.aksi.isEmpty())
            return fileStatis(p);
        static const QRegularExpression namaSah(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
        if (p.metode != "POST" || !namaSah.match(p.aksi).hasMatch())
            return Balasan::json(galat("Aksi belum tersedia di server demo"), 404);
        if (p.aksi == QLatin1String("login"))
            return login(p);
        const std::optional<Json> isi = bacaFixture(p.aksi);
        if (!isi)
            return Balasan::json(galat("Aksi belum tersedia di server demo"), 404);
        const std::optional<QString> sesi = sesiDari(p);
        if (!sesi)
            return Balasan::json(galat("Sesi tidak valid, silakan login ulang"));
        if (p.aksi == QLatin1String("logout")) {
            sesi_.remove(*sesi);
            return Balasan::json(*isi).denganCookie(kNamaCookie + "=; Path=/; Max-Age=0");
        }
        return Balasan::json(*isi);
    }

private:
    std::optional<Json> bacaFixture(const QString& aksi) const
    {
        QFile f(QDir(fixtures_).filePath(aksi + QStringLiteral(".json")));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        auto v = json::parse(f.readAll());
        if (!v || !v->is_object())
            return std::nullopt;
        return v;
    }

    Balasan login(const Permintaan& p)
    {
        const Json body = p.json();
        const QString id = json::teks(body, "idLogin").trimmed().toLower();
        const QString password = json::teks(body, "password");
        auto isi = bacaFixture(QStringLiteral("login"));
        if (!isi || id != QLatin1String("demo") || password != QLatin1String("demo12345"))
            return Balasan::json(galat("Username atau password salah"));
        const QString sesi = acak();
        const QString token = acak();
        sesi_.insert(sesi, token);
        (*isi)["csrfToken"] = json::dariTeks(token);
        return Balasan::json(*isi).denganCookie(kNamaCookie + '=' + sesi.toLatin1() + "; Path=/; HttpOnly");
    }

    // The session of a request that carries a known session cookie and its CSRF token.
    std::optional<QString> sesiDari(const Permintaan& p) const
    {
        const QByteArray cookie = p.headerNilai("Cookie").value_or(QByteArray());
        const QByteArray token = p.headerNilai("X-CSRF-Token").value_or(QByteArray());
        for (const QByteArray& bagian : cookie.split(';')) {
            const QByteArray b = bagian.trimmed();
            if (!b.startsWith(QByteArray(kNamaCookie + '=')))
                continue;
            const QString sesi = QString::fromLatin1(b.mid(kNamaCookie.size() + 1));
            auto it = sesi_.constFind(sesi);
            if (it != sesi_.constEnd() && it->toLatin1() == token)
                return sesi;
        }
        return std::nullopt;
    }

    std::optional<Balasan> fileStatis(const Permintaan& p) const
    {
        const QString akar = QDir(QDir(fixtures_).filePath(QStringLiteral("files"))).canonicalPath();
        const QString path = QFileInfo(akar + QDir::cleanPath(QLatin1Char('/') + p.path)).canonicalFilePath();
        if (akar.isEmpty() || path.isEmpty() || !path.startsWith(akar + QLatin1Char('/')) || p.metode != "GET")
            return Balasan::teks("Tidak ditemukan", "text/plain", 404);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return Balasan::teks("Tidak ditemukan", "text/plain", 404);
        return Balasan::teks(f.readAll(), QMimeDatabase().mimeTypeForFile(path).name().toLatin1());
    }

    QString fixtures_;
    QHash<QString, QString> sesi_; // session id -> CSRF token
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString fixtures = QStringLiteral(KASORA_FIXTURES_DIR);
    quint16 port = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--fixtures") && i + 1 < args.size()) {
            fixtures = args.at(++i);
        } else {
            bool ok = false;
            const uint p = args.at(i).toUInt(&ok);
            if (!ok || p > 65535) {
                std::fprintf(stderr, "Pemakaian: kasora-demo-server [PORT] [--fixtures FOLDER]\n");
                return 2;
            }
            port = static_cast<quint16>(p);
        }
    }
    if (!QFileInfo(fixtures).isDir()) {
        std::fprintf(stderr, "Folder contoh balasan tidak ditemukan: %s\n", qPrintable(fixtures));
        return 1;
    }

    DemoServer demo(fixtures);
    TestServer server;
    server.setCatat(false);
    server.setPenangan([&demo](const Permintaan& p) { return demo.jawab(p); });
    if (!server.mulai(port)) {
        std::fprintf(stderr, "Port %u tidak bisa dipakai\n", static_cast<unsigned>(port));
        return 1;
    }
    std::printf("%u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);
    return app.exec();
}
