// The secure store: a read that cannot reach the store is a failure, never "no entry".
#include "platform/secure_store_memori.h"
#include "tunggu.h"

#include <QThread>
#include <QtTest>

#include <vector>

using Status = SecureStore::Hasil::Status;
Q_DECLARE_METATYPE(Status)

namespace {

// A read that notes the thread its caller resumed on.
QCoro::Task<SecureStore::Hasil> bacaDiUtas(SecureStore& s, QString kunci, QThread*& utas)
{
    auto hasil = co_await s.baca(std::move(kunci));
    utas = QThread::currentThread();
    co_return hasil;
}

} // namespace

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

    // A store closed while a read still runs answers that read with a failure rather than leaving it waiting.
    void keychainDitutupSaatMembaca()
    {
        if (!qEnvironmentVariableIsSet("KASORA_KEYRING_SENDIRI"))
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kasora-test-bus");
        auto s = secure_store::buatKeychain();
        auto tugas = s->baca(QStringLiteral("qor_ingat_ditutup"));
        s.reset();
        const auto hasil = tes::tunggu(std::move(tugas), std::chrono::seconds(30));
        QCOMPARE(hasil.status, Status::Gagal);
        QVERIFY(!hasil.pesan.isEmpty());
    }

    // Against a real Secret Service (platform_test_secure_store_keyring runs this program inside
    // tests/support/dengan_keyring.sh): what is written reads back, reads at once all answer, and the caller
    // resumes on its own thread although the jobs run on the keychain's.
    void keychainBolakBalik()
    {
        if (!qEnvironmentVariableIsSet("KASORA_KEYRING_SENDIRI"))
            QSKIP("tanpa Secret Service sendiri: platform_test_secure_store_keyring menjalankannya");
        auto s = secure_store::buatKeychain();
        const QString kunci = QStringLiteral("uji_bolak_balik");
        const QString rahasia = QStringLiteral("rahasia Kasora \u00fc 123");
        QCOMPARE(tes::tunggu(s->baca(kunci)).status, Status::TidakAda);
        QCOMPARE(tes::tunggu(s->tulis(kunci, rahasia)), QString());

        std::vector<QThread*> utas(4, nullptr);
        std::vector<QCoro::Task<SecureStore::Hasil>> bacaan;
        for (QThread*& u : utas)
            bacaan.push_back(bacaDiUtas(*s, kunci, u));
        for (std::size_t i = 0; i < bacaan.size(); ++i) {
            const auto hasil = tes::tunggu(std::move(bacaan[i]));
            QCOMPARE(hasil.status, Status::Ada);
            QCOMPARE(hasil.nilai, rahasia);
            QCOMPARE(utas[i], QThread::currentThread());
        }

        QCOMPARE(tes::tunggu(s->hapus(kunci)), QString());
        QCOMPARE(tes::tunggu(s->baca(kunci)).status, Status::TidakAda);
        QCOMPARE(tes::tunggu(s->hapus(kunci)), QString()); // nothing left to delete

        // A store made after another was closed still gets its answers.
        s.reset();
        auto lagi = secure_store::buatKeychain();
        QCOMPARE(tes::tunggu(lagi->tulis(kunci, rahasia), std::chrono::seconds(20)), QString());
        QCOMPARE(tes::tunggu(lagi->baca(kunci), std::chrono::seconds(20)).nilai, rahasia);
        QCOMPARE(tes::tunggu(lagi->hapus(kunci), std::chrono::seconds(20)), QString());
    }
};

QTEST_GUILESS_MAIN(TestSecureStore)
#include "test_secure_store.moc"
