// One Kasora per user: a second start asks the running one to show its window and ends; when the running one
// cannot answer but holds the offline queue, the second start says so in one Indonesian sentence.
#include "app/mulai.h"
#include "app/satu_jalan.h"
#include "boxstore/lock_file.h"

#include <QCoreApplication>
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
        QTest::newRow("ada yang berjalan: jendelanya tampil") << true;
        QTest::newRow("tidak ada: mulai sendiri") << false;
    }
    // The second start runs on its own thread, as the second process would, while the running one answers.
    void kedua()
    {
        QFETCH(bool, adaYangBerjalan);
        const QString nama = u"kasora-uji-"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
        int tampil = 0;
        QObject pemilik;
        if (adaYangBerjalan)
            QVERIFY(satu_jalan::dengarkan(
                nama, [&tampil] { ++tampil; }, &pemilik));
        auto kedua = std::async(std::launch::async, [nama] { return satu_jalan::mintaYangBerjalan(nama, 3000); });
        QTRY_VERIFY(kedua.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        QCOMPARE(kedua.get(), adaYangBerjalan);
        QCOMPARE(tampil, adaYangBerjalan ? 1 : 0);
    }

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
