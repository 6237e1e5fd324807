#include "app/satu_jalan.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <filesystem>
#include <string_view>

namespace satu_jalan {
namespace {
constexpr char kMinta[] = "tampilkan\n";
constexpr char kJawab[] = "ok\n";
} // namespace

QString pesanSudahBerjalan()
{
    return QStringLiteral("Kasora sudah berjalan: bukalah lewat ikon Kasora di pojok kanan bawah layar.");
}

QString namaBawaan()
{
    // Per user and per data folder, short enough for every platform's channel names.
    const QString tempat = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QDir::homePath();
    const QByteArray sidik = QCryptographicHash::hash(tempat.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("kasora-") + QString::fromLatin1(sidik);
}

bool mintaYangBerjalan(const QString& nama, int batasMs)
{
    QLocalSocket s;
    s.connectToServer(nama);
    if (!s.waitForConnected(batasMs))
        return false;
    s.write(kMinta);
    if (!s.waitForBytesWritten(batasMs))
        return false;
    while (!s.canReadLine())
        if (!s.waitForReadyRead(batasMs))
            return false;
    return s.readLine() == kJawab;
}

bool dengarkan(const QString& nama, std::function<void()> tampilkan, QObject* pemilik)
{
    auto* server = new QLocalServer(pemilik);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(nama)) {
        // Left behind by a run that ended without closing it: nobody answered on it (mintaYangBerjalan).
        QLocalServer::removeServer(nama);
        if (!server->listen(nama)) {
            delete server;
            return false;
        }
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server, tampilkan] {
        while (QLocalSocket* s = server->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [s, tampilkan] {
                if (!s->canReadLine())
                    return;
                if (s->readLine() == kMinta) {
                    s->write(kJawab);
                    s->flush();
                    tampilkan();
                }
                s->disconnectFromServer();
            });
        }
    });
    return true;
}

QString galatMulai(const std::exception& e)
{
    const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&e);
    if (fs && std::string_view(fs->what()).find("Cannot lock box") != std::string_view::npos)
        return pesanSudahBerjalan();
    return QString::fromLocal8Bit(e.what());
}

} // namespace satu_jalan
