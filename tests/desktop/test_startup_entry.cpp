// The start-with-system entry: the command keeps a path with spaces as one argument; create and remove read back.
#include "platform/startup_entry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Exercises the start-with-system entry in two ways: a data-driven round trip builds an Exec value
// and splits it back into arguments, and a file test creates and deletes an entry in a temporary
// folder. The file test is one ordered sequence, since its checks rely on the state left by
// earlier calls.
class TestStartupEntry : public QObject {
    Q_OBJECT

private slots:
    void execMenjagaJalur_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("spasi") << QStringLiteral("/opt/Program Files/Kasora/kasora");
        QTest::newRow("kutip dan dolar") << QStringLiteral("/home/a\"b/$HOME/`x`/kasora");
        // In a desktop Exec line a backslash escapes and a percent sign starts a field code, yet
        // both must come back unchanged.
        QTest::newRow("garis miring balik dan persen") << QStringLiteral("/tmp/a\\b/100%/kasora");
    }
    void execMenjagaJalur()
    {
        QFETCH(QString, program);
        const QStringList arg = startup_entry::pecahExec(startup_entry::execDesktop(program));
        QCOMPARE(arg, (QStringList{program, "--tray"}));
        const QString perintah = startup_entry::perintah(program);
        QVERIFY(perintah.startsWith(QLatin1Char('"')));
        QVERIFY(perintah.endsWith(QStringLiteral("\" --tray")));
    }

    void buatDanHapusDibacaUlang()
    {
        QTemporaryDir dir;
        // filePath() only builds the path, so buat() must cope with a folder that does not exist
        // yet.
        const QString folder = dir.filePath(QStringLiteral("autostart"));
        auto e = startup_entry::buatXdg(QStringLiteral("/opt/Kasora App/kasora"), folder);
        QVERIFY(!e->ada());
        QVERIFY(e->buat());
        QVERIFY(e->ada());
        QFile f(folder + QStringLiteral("/kasora.desktop"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString isi = QString::fromUtf8(f.readAll());
        // The closing newline proves nothing follows --tray on that line.
        QVERIFY(isi.contains(QStringLiteral("Exec=\"/opt/Kasora App/kasora\" --tray\n")));
        // A second object over the same folder reads the same state.
        auto lagi = startup_entry::buatXdg(QStringLiteral("/opt/Kasora App/kasora"), folder);
        QVERIFY(lagi->ada());
        QVERIFY(lagi->hapus());
        // Removal went through the other object, so ada() must not answer from remembered state.
        QVERIFY(!e->ada());
        // Removing an entry that is already gone counts as success.
        QVERIFY(e->hapus());
    }
};

QTEST_MAIN(TestStartupEntry)
#include "test_startup_entry.moc"
