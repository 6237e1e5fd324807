// The secure store: a read that cannot reach the store is a failure, never "no entry".
#include "platform/secure_store_memori.h"
#include "pustaka_dimuat.h"
#include "tunggu.h"

#include <QThread>
#include <QtTest>

#include <dlfcn.h>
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

// Whether libgcrypt was started in this process. It may be mapped without that (the D-Bus library's system library
// links it); started it is only by a user of its ciphers, and that start is what costs memory and time.
bool gcryptDimulai()
{
    void* pustaka = ::dlopen("libgcrypt.so.20", RTLD_NOW | RTLD_NOLOAD);
    if (!pustaka)
        return false;
    constexpr int kAdaPenyiapan = 40; // its control code asking whether anything started it
    using Kendali = unsigned (*)(int, ...);
    const auto kendali = reinterpret_cast<Kendali>(::dlsym(pustaka, "gcry_control"));
    const bool dimulai = kendali && kendali(kAdaPenyiapan) != 0;
    ::dlclose(pustaka);
    return dimulai;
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

    // A store closed with reads not yet answered leaves none of them waiting: one still queued behind another is
    // answered with a failure, and the one already running ends with its own answer or that failure (a call that
    // has passed its last step when the store closes keeps what it found).
    void keychainDitutupSaatMembaca()
    {
        if (!qEnvironmentVariableIsSet("KASORA_KEYRING_SENDIRI"))
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kasora-test-bus");
        auto s = secure_store::buatKeychain();
        auto berjalan = s->baca(QStringLiteral("qor_ingat_ditutup"));
        auto menunggu = s->baca(QStringLiteral("qor_ingat_ditutup_antre"));
        s.reset();
        const auto antre = tes::tunggu(std::move(menunggu), std::chrono::seconds(30));
        QCOMPARE(antre.status, Status::Gagal);
        QVERIFY(!antre.pesan.isEmpty());
        const auto jalan = tes::tunggu(std::move(berjalan), std::chrono::seconds(30));
        QVERIFY2(jalan.status == Status::Gagal || jalan.status == Status::TidakAda, qPrintable(jalan.pesan));
    }

    // Against a real Secret Service (platform_test_secure_store_keyring runs this program inside
    // tests/support/dengan_keyring.sh): what is written reads back and is overwritten, reads at once all answer,
    // and the caller resumes on its own thread although the calls run on the keychain's.
    void keychainBolakBalik_data()
    {
        QTest::addColumn<QString>("kunci");
        QTest::addColumn<QString>("nilai");
        QTest::addColumn<QString>("nilaiBaru");
        QTest::newRow("biasa") << QStringLiteral("uji_bolak_balik") << QStringLiteral("rahasia Kasora \u00fc 123")
                               << QStringLiteral("rahasia lain");
        QTest::newRow("kunci dengan tanda aneh") << QStringLiteral("qor/ingat:budi@contoh.co.id \u00e9\u2713 \"'%*?\t")
                                                 << QStringLiteral("a=b&c;d") << QStringLiteral("\U0001F511 kunci");
        QTest::newRow("nilai kosong") << QStringLiteral("uji_kosong") << QString() << QStringLiteral("tidak kosong");
        QString panjang;
        for (int i = 0; i < 3000; ++i)
            panjang += QChar(u'a' + i % 26) + QString(QChar(0x4e00 + i % 500));
        QTest::newRow("nilai panjang") << QStringLiteral("uji_panjang") << panjang << panjang.left(4001);
    }

    void keychainBolakBalik()
    {
        QFETCH(QString, kunci);
        QFETCH(QString, nilai);
        QFETCH(QString, nilaiBaru);
        if (!qEnvironmentVariableIsSet("KASORA_KEYRING_SENDIRI"))
            QSKIP("tanpa Secret Service sendiri: platform_test_secure_store_keyring menjalankannya");
        auto s = secure_store::buatKeychain();
        QCOMPARE(tes::tunggu(s->baca(kunci)).status, Status::TidakAda);
        QCOMPARE(tes::tunggu(s->tulis(kunci, nilai)), QString());

        std::vector<QThread*> utas(4, nullptr);
        std::vector<QCoro::Task<SecureStore::Hasil>> bacaan;
        for (QThread*& u : utas)
            bacaan.push_back(bacaDiUtas(*s, kunci, u));
        for (std::size_t i = 0; i < bacaan.size(); ++i) {
            const auto hasil = tes::tunggu(std::move(bacaan[i]));
            QCOMPARE(hasil.status, Status::Ada);
            QCOMPARE(hasil.nilai, nilai);
            QCOMPARE(utas[i], QThread::currentThread());
        }

        // Overwritten, not added beside: the new value reads back, and one delete leaves nothing.
        QCOMPARE(tes::tunggu(s->tulis(kunci, nilaiBaru)), QString());
        const auto baru = tes::tunggu(s->baca(kunci));
        QCOMPARE(baru.status, Status::Ada);
        QCOMPARE(baru.nilai, nilaiBaru);
        QCOMPARE(tes::tunggu(s->hapus(kunci)), QString());
        QCOMPARE(tes::tunggu(s->baca(kunci)).status, Status::TidakAda);
        QCOMPARE(tes::tunggu(s->hapus(kunci)), QString()); // nothing left to delete

        // A store made after another was closed still gets its answers.
        s.reset();
        auto lagi = secure_store::buatKeychain();
        QCOMPARE(tes::tunggu(lagi->tulis(kunci, nilai), std::chrono::seconds(20)), QString());
        QCOMPARE(tes::tunggu(lagi->baca(kunci), std::chrono::seconds(20)).nilai, nilai);
        QCOMPARE(tes::tunggu(lagi->hapus(kunci), std::chrono::seconds(20)), QString());
    }

    // The store talks to the service itself: after a write and a read neither the Secret Service client library nor
    // the keychain library is in the process, and the client library's cipher library was never started. Loading
    // and starting them on purpose shows the checks see them.
    void keychainTanpaPustakaKlien()
    {
        if (!qEnvironmentVariableIsSet("KASORA_KEYRING_SENDIRI"))
            QSKIP("tanpa Secret Service sendiri: platform_test_secure_store_keyring menjalankannya");
        auto s = secure_store::buatKeychain();
        const QString kunci = QStringLiteral("uji_tanpa_pustaka");
        QCOMPARE(tes::tunggu(s->tulis(kunci, QStringLiteral("rahasia"))), QString());
        QCOMPARE(tes::tunggu(s->baca(kunci)).nilai, QStringLiteral("rahasia"));
        QCOMPARE(tes::tunggu(s->hapus(kunci)), QString());
        for (const char* nama : {"libsecret-1.so", "libqt6keychain.so"})
            QVERIFY2(!tes::pustakaDimuat(nama), nama);
        QVERIFY(!gcryptDimulai());

        void* pustaka = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(pustaka, ::dlerror());
        QVERIFY(tes::pustakaDimuat("libsecret-1.so"));
        void* gcrypt = ::dlopen("libgcrypt.so.20", RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(gcrypt);
        using CekVersi = const char* (*)(const char*);
        const auto cekVersi = reinterpret_cast<CekVersi>(::dlsym(gcrypt, "gcry_check_version"));
        QVERIFY(cekVersi && cekVersi(nullptr));
        QVERIFY(gcryptDimulai());
    }
};

QTEST_GUILESS_MAIN(TestSecureStore)
#include "test_secure_store.moc"
