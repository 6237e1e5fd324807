// The network module as the program finds it: this test program does not link it, so it is loaded from the
// build's own folder the way kasora loads it, and a request goes through it to a server on 127.0.0.1.
#include "core/jaringan.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <qcorosignal.h>
#include <qcorotask.h>

class UjiModulJaringan : public QObject {
    Q_OBJECT
private slots:
    void dimuatDariBerkas()
    {
        // Not in the process before the first use.
        QFile peta(QStringLiteral("/proc/self/maps"));
        QVERIFY(peta.open(QIODevice::ReadOnly));
        QVERIFY(!peta.readAll().contains("libkasora_jaringan"));

        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            QTcpSocket* s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [s] {
                if (!s->readAll().contains("\r\n\r\n"))
                    return;
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\nConnection: "
                         "close\r\n\r\nhalo");
                s->disconnectFromHost();
            });
        });

        const auto angkut = jaringan::modul().buatPengangkut(std::nullopt);
        jaringan::Permintaan p;
        p.alamat = QUrl(QStringLiteral("http://127.0.0.1:%1/coba").arg(server.serverPort()));
        jaringan::BalasanJaringan balasan(*angkut, p);
        QSignalSpy selesai(&balasan, &jaringan::BalasanJaringan::selesai);
        QVERIFY(selesai.wait(10000));
        QCOMPARE(balasan.balasan().galat(), jaringan::Galat::Tidak);
        QCOMPARE(balasan.balasan().status(), std::optional<int>(200));
        QCOMPARE(balasan.balasan().bacaSemua(), QByteArrayLiteral("halo"));

        QVERIFY(peta.seek(0));
        QVERIFY(peta.readAll().contains("libkasora_jaringan"));
    }
};

QTEST_GUILESS_MAIN(UjiModulJaringan)
#include "uji_modul_jaringan.moc"
