// Reliability of the queue end to end. A driver program queues 200 writes with a photo each while the
// server refuses connections; it is killed (SIGKILL) at random points and restarted with the write that
// was not confirmed yet. Then the server comes up and one sending pass runs. Every write answered
// "queued" must reach the server under its own idempotency key, oldest first, with its photo's bytes.
//
// Quick form (CI, KASORA_QUICK=1): one round of 200 writes with 3 kills.
// Long form: without KASORA_QUICK, KASORA_ANTREAN_PUTARAN rounds (default 5) of KASORA_ANTREAN_JUMLAH writes
// (default 200), each with KASORA_ANTREAN_BUNUH kills (default 20); for example
//   KASORA_ANTREAN_PUTARAN=20 KASORA_ANTREAN_BUNUH=40 ctest --test-dir build/antrean -R antrean_keandalan
#include "isi_uji.h"
#include "test_server.h"

#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {
int angkaEnv(const char* nama, int bawaan)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nama, &ok);
    return ok && n > 0 ? n : bawaan;
}
} // namespace

class TestKeandalan : public QObject {
    Q_OBJECT
private slots:
    void antreBunuhKirim()
    {
        const bool cepat = qEnvironmentVariableIsSet("KASORA_QUICK");
        const int putaran = cepat ? 1 : angkaEnv("KASORA_ANTREAN_PUTARAN", 5);
        const int jumlah = angkaEnv("KASORA_ANTREAN_JUMLAH", 200);
        const int bunuh = cepat ? 3 : angkaEnv("KASORA_ANTREAN_BUNUH", 20);
        const quint32 benih = QRandomGenerator::system()->generate();
        qInfo("benih acak %u", benih);
        QRandomGenerator acak(benih);
        for (int p = 0; p < putaran; ++p) {
            satuPutaran(jumlah, bunuh, acak);
            if (QTest::currentTestFailed())
                return;
        }
    }

private:
    struct Jalan {
        QStringList baris;
        bool dibunuh = false;
    };

    // Runs the driver; when bunuhSetelah is set, kills it a moment after that many confirmations.
    Jalan jalankan(const QStringList& arg, std::optional<int> bunuhSetelah, QRandomGenerator& acak)
    {
        Jalan j;
        QProcess proc;
        proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QByteArray sisa;
        int antre = 0;
        bool terjadwal = false;
        connect(&proc, &QProcess::readyReadStandardOutput, this, [&] {
            sisa += proc.readAllStandardOutput();
            qsizetype nl;
            while ((nl = sisa.indexOf('\n')) >= 0) {
                const QString b = QString::fromUtf8(sisa.left(nl));
                sisa.remove(0, nl + 1);
                j.baris << b;
                if (b.startsWith(QLatin1String("ANTRE ")))
                    ++antre;
            }
            if (bunuhSetelah && !terjadwal && antre >= *bunuhSetelah) {
                terjadwal = true;
                // A random moment inside the next write (or two).
                QTimer::singleShot(static_cast<int>(acak.bounded(4)), &proc, [&] {
                    if (proc.state() != QProcess::NotRunning) {
                        j.dibunuh = true;
                        proc.kill();
                    }
                });
            }
        });
        QSignalSpy selesai(&proc, &QProcess::finished);
        proc.start(QStringLiteral(ANTREAN_UJI_DRIVER), arg);
        if (!proc.waitForStarted(10000))
            return j;
        if (!selesai.wait(120000))
            proc.kill();
        if (proc.state() != QProcess::NotRunning)
            proc.waitForFinished(5000);
        sisa += proc.readAllStandardOutput();
        for (const QByteArray& b : sisa.split('\n')) {
            if (!b.isEmpty())
                j.baris << QString::fromUtf8(b);
        }
        return j;
    }

    void satuPutaran(int jumlah, int bunuh, QRandomGenerator& acak)
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        TestServer server;
        QVERIFY(server.mulai());
        server.hentikan(); // connections are refused while the writes are queued
        const QString alamat = server.alamatApi();

        QMap<int, QString> dikonfirmasi; // write number → idAksi answered "queued"
        int berikut = 0;
        int sisaBunuh = bunuh;
        int mulaiUlang = 0;
        int terbunuh = 0;
        while (berikut < jumlah) {
            QVERIFY2(++mulaiUlang < bunuh + 50, "driver tidak maju");
            std::optional<int> bunuhSetelah;
            if (sisaBunuh > 0) {
                bunuhSetelah = static_cast<int>(acak.bounded(jumlah - berikut)) / std::max(1, sisaBunuh);
                --sisaBunuh;
            }
            const Jalan j = jalankan(
                {QStringLiteral("antre"), home.path(), alamat, QString::number(berikut), QString::number(jumlah)},
                bunuhSetelah, acak);
            for (const QString& b : j.baris) {
                const QStringList bagian = b.split(QLatin1Char(' '));
                QVERIFY2(!b.startsWith(QLatin1String("GAGAL")), qPrintable(b));
                if (bagian.value(0) == QLatin1String("ANTRE")) {
                    const int n = bagian.value(1).toInt();
                    QVERIFY(!dikonfirmasi.contains(n));
                    dikonfirmasi.insert(n, bagian.value(2));
                    berikut = n + 1;
                }
            }
            terbunuh += j.dibunuh ? 1 : 0;
            if (!j.dibunuh)
                QVERIFY2(j.baris.contains(QStringLiteral("SELESAI")), qPrintable(j.baris.join(QLatin1Char('\n'))));
        }
        QCOMPARE(dikonfirmasi.size(), jumlah);
        QCOMPARE(server.permintaan().size(), 0);

        QVERIFY(server.mulaiLagi());
        server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        const Jalan kirim = jalankan({QStringLiteral("kirim"), home.path(), alamat}, std::nullopt, acak);
        QVERIFY2(kirim.baris.contains(QStringLiteral("MENUNGGU 0")), qPrintable(kirim.baris.join(QLatin1Char('\n'))));

        QMap<QString, int> kunciKeNomor;
        QList<int> urutanPertama;
        for (const auto& p : server.permintaanAksi(QStringLiteral("buat-request"))) {
            const QString kunci = QString::fromUtf8(p.headerNilai("X-Idempotency-Key").value_or(QByteArray()));
            const Json b = p.json();
            const int n = static_cast<int>(json::bulat(b["form"], "no", -1));
            QVERIFY2(n >= 0 && n < jumlah, qPrintable(QString::fromUtf8(p.isi.left(200))));
            QVERIFY(b.contains("dibuatOfflinePada"));
            QCOMPARE(QByteArray::fromBase64(json::teks(b["form"], "foto").toLatin1()), isi_uji::foto(n));
            // One key, one write.
            if (kunciKeNomor.contains(kunci)) {
                QCOMPARE(kunciKeNomor.value(kunci), n);
            } else {
                kunciKeNomor.insert(kunci, n);
                urutanPertama << n;
            }
        }
        for (auto it = dikonfirmasi.cbegin(); it != dikonfirmasi.cend(); ++it)
            QVERIFY2(kunciKeNomor.value(it.value(), -1) == it.key(),
                     qPrintable(QStringLiteral("hilang: %1").arg(it.key())));
        // Oldest first; a write the driver saved but could not confirm before it died may come once more
        // under its own key, right before its confirmed repetition.
        for (int i = 1; i < urutanPertama.size(); ++i)
            QVERIFY2(urutanPertama[i - 1] <= urutanPertama[i], qPrintable(QStringLiteral("urutan di %1").arg(i)));
        QVERIFY(kunciKeNomor.size() <= jumlah + bunuh);
        qInfo("%d tulisan, %d kali dibunuh, %lld kunci sampai di server (%lld tulisan yang belum sempat dikonfirmasi)",
              jumlah, terbunuh, static_cast<long long>(kunciKeNomor.size()),
              static_cast<long long>(kunciKeNomor.size() - jumlah));
    }
};

QTEST_GUILESS_MAIN(TestKeandalan)
#include "test_keandalan.moc"
