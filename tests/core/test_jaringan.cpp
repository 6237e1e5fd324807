// The network module loaded after start: what waits for it runs on its own thread once it is there, never for an
// object that went meanwhile; a module that is not there is reported, not guessed at.
#include "core/jaringan.h"
#include "core/modul_dinamis.h"

#include <QThread>
#include <QtTest>

class TestJaringan : public QObject {
    Q_OBJECT
private slots:
    // Runs first, while the module is not loaded yet in this program.
    void setelahDimuatDariLatar()
    {
        int dijalankan = 0;
        QThread* diThread = nullptr;
        QObject konteks;
        auto* hilang = new QObject;
        bool yangHilangJalan = false;
        jaringan::setelahDimuat(&konteks, [&](jaringan::Modul&) {
            ++dijalankan;
            diThread = QThread::currentThread();
        });
        jaringan::setelahDimuat(hilang, [&](jaringan::Modul&) { yangHilangJalan = true; });
        delete hilang;
        jaringan::muatDiLatar();
        jaringan::muatDiLatar(); // asked twice, loaded once
        QTRY_COMPARE(dijalankan, 1);
        QCOMPARE(diThread, QThread::currentThread());
        QCoreApplication::processEvents();
        QVERIFY(!yangHilangJalan);

        // Once loaded, at once.
        bool segera = false;
        jaringan::setelahDimuat(&konteks, [&](jaringan::Modul& m) { segera = &m == &jaringan::modul(); });
        QVERIFY(segera);
    }

    void modulYangTidakAda()
    {
        QString galat;
        QVERIFY(!modul_dinamis::muat(QStringLiteral("kasora_tidak_ada"), "pintu", &galat));
        QVERIFY(galat.contains(QStringLiteral("kasora_tidak_ada")));
        // One that is there but lacks the entry point.
        galat.clear();
        QVERIFY(!modul_dinamis::muat(QStringLiteral("kasora_jaringan"), "pintu_yang_tidak_ada", &galat));
        QVERIFY(!galat.isEmpty());
        QVERIFY(modul_dinamis::muat(QStringLiteral("kasora_jaringan"), kNamaPintuModulJaringan, &galat));
    }
};

QTEST_GUILESS_MAIN(TestJaringan)
#include "test_jaringan.moc"
