// One Kasora per user: a second start asks the running one to show its window and ends; when the running one
// cannot answer but holds the offline queue, the second start says so in one Indonesian sentence.
#include "app/mulai.h"
#include "app/satu_jalan.h"
#include "boxstore/lock_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <future>
#include <optional>

using namespace Qt::StringLiterals;

class TestSatuJalan : public QObject {
    Q_OBJECT
private slots:
    void kedua_data()
    {
        QTest::addColumn<bool>("adaYangBerjalan");
        QTest::addColumn<QString>("tempat");        // "nama": a bare name; "path": the socket file's full path
        QTest::addColumn<bool>("berkasTertinggal"); // a file left at the path by a run that ended without closing
        QTest::newRow("ada yang berjalan: jendelanya tampil") << true << "nama" << false;
        QTest::newRow("tidak ada: mulai sendiri") << false << "nama" << false;
        QTest::newRow("path: ada yang berjalan") << true << "path" << false;
        QTest::newRow("path: tidak ada berkasnya") << false << "path" << false;
        QTest::newRow("path: berkas tertinggal, tidak ada yang menjawab") << false << "path" << true;
    }
    // The second start runs on its own thread, as the second process would, while the running one answers.
    void kedua()
    {
        QFETCH(bool, adaYangBerjalan);
        QFETCH(QString, tempat);
        QFETCH(bool, berkasTertinggal);
        const QString acak = u"kasora-uji-"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString nama = tempat == u"path"_s ? dir.filePath(acak) : acak;
        if (berkasTertinggal) {
            QFile sisa(nama);
            QVERIFY(sisa.open(QIODevice::WriteOnly));
        }
        int tampil = 0;
        QObject pemilik;
        if (adaYangBerjalan)
            QVERIFY(satu_jalan::dengarkan(
                nama, [&tampil] { ++tampil; }, &pemilik));
        auto tanya = [&nama] {
            auto kedua = std::async(std::launch::async, [nama] { return satu_jalan::mintaYangBerjalan(nama, 3000); });
            [&] {
                QTRY_VERIFY(kedua.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
            }();
            return kedua.get();
        };
        QCOMPARE(tanya(), adaYangBerjalan);
        QCOMPARE(tampil, adaYangBerjalan ? 1 : 0);
        if (berkasTertinggal) {
            // The program that starts now takes the channel over, and a later start finds it.
            QVERIFY(satu_jalan::dengarkan(
                nama, [&tampil] { ++tampil; }, &pemilik));
            QVERIFY(tanya());
            QCOMPARE(tampil, 1);
        }
    }

#if defined(Q_OS_UNIX)
    // The channel's own name is the socket file's full path, so a start sees at once that nobody listens.
    void namaBawaanPathLengkap()
    {
        const QString nama = satu_jalan::namaBawaan();
        QVERIFY2(QDir::isAbsolutePath(nama), qPrintable(nama));
        QCOMPARE(QFileInfo(nama).path(), QDir::cleanPath(QDir::tempPath()));
        QVERIFY(QFileInfo(nama).fileName().startsWith(u"kasora-"_s));
    }
#endif

    // The queue box held by a running copy: the message is the one sentence, with no system text or path.
    void antreanDipakaiProgramLain()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::filesystem::path path = QString(dir.path() + u"/antrean_offline.lock"_s).toStdString();
        kopa::LockFile pertama(path);
        std::optional<QString> ditampilkan;
        try {
            kopa::LockFile kedua(path);
            QFAIL("the second lock was taken");
        } catch (const std::exception& e) {
            QCOMPARE(mulai::gagal(satu_jalan::galatMulai(e),
                                  [&](const QString&, const QString& teks) { ditampilkan = teks; }),
                     1);
        }
        QCOMPARE(ditampilkan, satu_jalan::pesanSudahBerjalan());
        QVERIFY(!ditampilkan->contains(dir.path()));
        // Any other failure keeps its own text.
        QCOMPARE(satu_jalan::galatMulai(std::runtime_error("Kunci antrean offline tidak bisa dibaca")),
                 u"Kunci antrean offline tidak bisa dibaca"_s);
    }
};

QTEST_MAIN(TestSatuJalan)
#include "test_satu_jalan.moc"
