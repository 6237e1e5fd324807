// The font configuration read ahead on a thread of its own: it is the one the font database then uses, and a run
// that ends before the read has finished still ends cleanly.
#include "platform/huruf_sistem.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace {
// Given as the only argument, the program starts the read and returns from main at once.
constexpr const char* kKeluarSegera = "--keluar-segera";
} // namespace

class TestHurufSistem : public QObject {
    Q_OBJECT
private slots:
    void dipakaiDatabaseHuruf();
    void keluarSebelumSelesai();
};

void TestHurufSistem::dipakaiDatabaseHuruf()
{
    // Nothing read yet: no thread was started, and there is nothing to wait for.
    QVERIFY(huruf_sistem::bacaan().isFinished());
    huruf_sistem::tungguBaca();
    QCOMPARE(huruf_sistem::konfigurasiTerbaca(), nullptr);

    huruf_sistem::mulaiBaca();
    huruf_sistem::mulaiBaca(); // once per run
    // Start-up waits for the read in its event loop: the future finishes without anyone joining the thread.
    QTRY_VERIFY_WITH_TIMEOUT(huruf_sistem::bacaan().isFinished(), 30000);
    huruf_sistem::tungguBaca();
    const void* dibaca = huruf_sistem::konfigurasiTerbaca();
    QVERIFY(dibaca != nullptr);

    // The font database fills itself from that configuration instead of loading a second one.
    QVERIFY(!QFontDatabase::families().isEmpty());
    QCOMPARE(static_cast<const void*>(FcConfigGetCurrent()), dibaca);
}

void TestHurufSistem::keluarSebelumSelesai()
{
    // A run that only hands over to the running copy returns from main at once, the read possibly still going.
    for (int i = 0; i < 5; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kKeluarSegera)});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], kKeluarSegera) == 0) {
        huruf_sistem::mulaiBaca();
        return 0;
    }
    QGuiApplication app(argc, argv);
    TestHurufSistem t;
    return QTest::qExec(&t, argc, argv);
}

#include "huruf_sistem.moc"
