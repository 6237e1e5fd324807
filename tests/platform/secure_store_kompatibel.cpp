// The secure store and the keychain library the program used before share their items, against a real Secret
// Service (platform_secure_store_kompatibel_keyring runs this program inside tests/support/dengan_keyring.sh):
// what the library wrote the store reads, overwrites and deletes, and what the store writes the library reads.
#include "platform/secure_store.h"
#include "tunggu.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QtTest>

using Status = SecureStore::Hasil::Status;

namespace {

const QString kNamaLayanan = QStringLiteral("Kasora");

// Runs a job of the library to its end.
template <class J> void jalankanJob(J& job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    loop.exec();
}

QKeychain::Error tulisLama(const QString& kunci, const QString& nilai)
{
    QKeychain::WritePasswordJob job(kNamaLayanan);
    job.setKey(kunci);
    job.setTextData(nilai);
    jalankanJob(job);
    return job.error();
}

// The library's reading: its error, and the text when there is one.
std::pair<QKeychain::Error, QString> bacaLama(const QString& kunci)
{
    QKeychain::ReadPasswordJob job(kNamaLayanan);
    job.setKey(kunci);
    jalankanJob(job);
    return {job.error(), job.textData()};
}

QKeychain::Error hapusLama(const QString& kunci)
{
    QKeychain::DeletePasswordJob job(kNamaLayanan);
    job.setKey(kunci);
    jalankanJob(job);
    return job.error();
}

} // namespace

class TestSecureStoreKompatibel : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!qEnvironmentVariableIsSet("KASORA_KEYRING_SENDIRI"))
            QSKIP("tanpa Secret Service sendiri: platform_secure_store_kompatibel_keyring menjalankannya");
    }

    // Written by the library: found, read, overwritten (the library then reads the new value) and deleted.
    void dariPustakaLama_data() { baris(); }
    void dariPustakaLama()
    {
        QFETCH(QString, kunci);
        QFETCH(QString, nilai);
        QFETCH(QString, nilaiBaru);
        QCOMPARE(tulisLama(kunci, nilai), QKeychain::NoError);
        auto s = secure_store::buatKeychain();
        const auto dibaca = tes::tunggu(s->baca(kunci));
        QCOMPARE(dibaca.status, Status::Ada);
        QCOMPARE(dibaca.nilai, nilai);

        QCOMPARE(tes::tunggu(s->tulis(kunci, nilaiBaru)), QString());
        const auto [galat, teks] = bacaLama(kunci);
        QCOMPARE(galat, QKeychain::NoError);
        QCOMPARE(teks, nilaiBaru);
        QCOMPARE(tes::tunggu(s->baca(kunci)).nilai, nilaiBaru);

        QCOMPARE(tes::tunggu(s->hapus(kunci)), QString());
        QCOMPARE(bacaLama(kunci).first, QKeychain::EntryNotFound);
        QCOMPARE(tes::tunggu(s->baca(kunci)).status, Status::TidakAda);
    }

    // Written by the store: the library reads it and deletes it, and the store then finds nothing.
    void kePustakaLama_data() { baris(); }
    void kePustakaLama()
    {
        QFETCH(QString, kunci);
        QFETCH(QString, nilai);
        auto s = secure_store::buatKeychain();
        QCOMPARE(tes::tunggu(s->tulis(kunci, nilai)), QString());
        const auto [galat, teks] = bacaLama(kunci);
        QCOMPARE(galat, QKeychain::NoError);
        QCOMPARE(teks, nilai);
        QCOMPARE(hapusLama(kunci), QKeychain::NoError);
        QCOMPARE(tes::tunggu(s->baca(kunci)).status, Status::TidakAda);
    }

private:
    static void baris()
    {
        QTest::addColumn<QString>("kunci");
        QTest::addColumn<QString>("nilai");
        QTest::addColumn<QString>("nilaiBaru");
        QTest::newRow("kunci antrean") << QStringLiteral("kasora_kunci_antrean") << QStringLiteral("12,250,7,0,33,91")
                                       << QStringLiteral("8,1,200,45");
        QTest::newRow("tanda aneh dan bukan ASCII")
            << QStringLiteral("qor/ingat:budi@contoh.co.id \u00e9") << QStringLiteral("sandi \u00fc\u2713 \"x\"")
            << QStringLiteral("\U0001F511");
        QTest::newRow("nilai kosong") << QStringLiteral("kasora_kosong") << QString() << QStringLiteral("isi");
    }
};

QTEST_GUILESS_MAIN(TestSecureStoreKompatibel)
#include "secure_store_kompatibel.moc"
