// The secure store: a read that cannot reach the store is a failure, never "no entry".
#include "platform/secure_store_memori.h"
#include "tunggu.h"

#include <QtTest>

using Status = SecureStore::Hasil::Status;
Q_DECLARE_METATYPE(Status)

class TestSecureStore : public QObject {
    Q_OBJECT
private slots:
    void memori()
    {
        secure_store::Memori s;
        QCOMPARE(tes::tunggu(s.baca(QStringLiteral("qor_ingat_budi"))).status, Status::TidakAda);
        QCOMPARE(tes::tunggu(s.tulis(QStringLiteral("qor_ingat_budi"), QStringLiteral("rahasia"))), QString());
        const auto ada = tes::tunggu(s.baca(QStringLiteral("qor_ingat_budi")));
        QCOMPARE(ada.status, Status::Ada);
        QCOMPARE(ada.nilai, QStringLiteral("rahasia"));

        // While unreachable: reads fail (not "no entry"), writes and deletes fail and change nothing.
        s.setGagal(true);
        const auto gagal = tes::tunggu(s.baca(QStringLiteral("qor_ingat_budi")));
        QCOMPARE(gagal.status, Status::Gagal);
        QVERIFY(gagal.nilai.isEmpty());
        QVERIFY(!gagal.pesan.isEmpty());
        QVERIFY(!tes::tunggu(s.tulis(QStringLiteral("qor_ingat_budi"), QStringLiteral("lain"))).isEmpty());
        QVERIFY(!tes::tunggu(s.hapus(QStringLiteral("qor_ingat_budi"))).isEmpty());
        s.setGagal(false);
        QCOMPARE(s.nilai(QStringLiteral("qor_ingat_budi")), std::optional<QString>(QStringLiteral("rahasia")));

        QCOMPARE(tes::tunggu(s.hapus(QStringLiteral("qor_ingat_budi"))), QString());
        QCOMPARE(tes::tunggu(s.baca(QStringLiteral("qor_ingat_budi"))).status, Status::TidakAda);
    }

    void keychainTakTerjangkauAdalahGagal()
    {
        // No Secret Service can be reached at this address.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kasora-test-bus");
        auto s = secure_store::buatKeychain();
        const auto hasil = tes::tunggu(s->baca(QStringLiteral("qor_ingat_tidak_ada")), std::chrono::seconds(60));
        QCOMPARE(hasil.status, Status::Gagal);
        QVERIFY(hasil.nilai.isEmpty());
        QVERIFY(!hasil.pesan.isEmpty());
        QVERIFY(!tes::tunggu(s->tulis(QStringLiteral("qor_ingat_tidak_ada"), QStringLiteral("x"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSecureStore)
#include "test_secure_store.moc"
