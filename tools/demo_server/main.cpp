// kasora-demo-server: a stand-in for the finance server, answering from sample files.
//
//   kasora-demo-server [PORT] [--fixtures DIR]
//
// Listens on 127.0.0.1 (a free port when none is given) and prints the port as the first line on stdout.
// Every action "<name>" is answered from "<DIR>/<name>.json" (the reply map as it stands); "login" accepts
// the user "demo" with the password "demo12345" and opens a session (cookie and CSRF token), "logout" ends
// it, and every other action needs that session. GET "/files/<name>" is served from "<DIR>/files/<name>".
#include "demo_server.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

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
    server.setPenangan([&demo](const TestServer::Permintaan& p) { return demo.jawab(p); });
    if (!server.mulai(port)) {
        std::fprintf(stderr, "Port %u tidak bisa dipakai\n", static_cast<unsigned>(port));
        return 1;
    }
    std::printf("%u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);
    return app.exec();
}
