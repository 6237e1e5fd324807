// The server client's last guard: a write equal to one still waiting for its answer is not sent again and answers
// "masih dikirim"; reads, other bodies, other actions and messages that may repeat go through, and once the answer
// is in the same write may go again.
#include "core/api_client.h"
#include "core/tulis_tunggal.h"
#include "lingkungan_api.h"
#include "tugas_latar.h"
#include "tunggu.h"

#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

// Sends pairs of posts through a real client to the local test server, whose replies are delayed
// or withheld so that the first is still open when it matters. The result is judged from three
// sides: how many requests the server counted, what each caller got back, and which actions the
// TulisTunggal observer reported as held. A second test covers a write that ends in failure
// instead of an answer.
class TestTulisTunggal : public QObject {
    Q_OBJECT

private slots:
    // Runs after every data row, also after a failed one. The observer is static and its lambda
    // refers to a local list of the test, so leaving it set would let a later held write touch a
    // list that is gone.
    void cleanup() { TulisTunggal::setPengamat({}); }

    void keduaSaatMenunggu_data()
    {
        QTest::addColumn<QString>("aksiPertama");
        QTest::addColumn<QByteArray>("bodyPertama");
        QTest::addColumn<QString>("aksiKedua");
        QTest::addColumn<QByteArray>("bodyKedua");
        QTest::addColumn<bool>("antre");   // sent with postBisaDiantrekan
        QTest::addColumn<bool>("dikirim"); // the second one reaches the server
        QTest::newRow("tulis sama ditahan")
            << "pilah-dana-pot" << QByteArray(R"({"noPC":"PC-1","items":[1]})") << "pilah-dana-pot"
            << QByteArray(R"({"noPC":"PC-1","items":[1]})") << false << false;
        // The same rule has to hold on the queueable path, which goes through postBisaDiantrekan
        // instead of post.
        QTest::newRow("tulis bisa diantrekan sama ditahan")
            << "buat-request" << QByteArray(R"({"form":{"total":5}})") << "buat-request"
            << QByteArray(R"({"form":{"total":5}})") << true << false;
        // The amounts differ by one, 2500000.0 against 2500001.0, which is enough to make it
        // another write.
        QTest::newRow("isi lain dikirim")
            << "catat-pembayaran-invoice" << QByteArray(R"({"noInvoice":"INV-9","nominal":2500000.0})")
            << "catat-pembayaran-invoice" << QByteArray(R"({"noInvoice":"INV-9","nominal":2500001.0})") << false
            << true;
        // The bodies are equal here and only the action differs, so the action is part of the
        // comparison.
        QTest::newRow("aksi lain dikirim")
            << "hapus-pot" << QByteArray(R"({"no":"X"})") << "hapus-po" << QByteArray(R"({"no":"X"})") << false << true;
        QTest::newRow("baca dikirim") << "daftar-pot" << QByteArray(R"({"filter":{}})") << "daftar-pot"
                                      << QByteArray(R"({"filter":{}})") << false << true;
        QTest::newRow("pesan boleh berulang")
            << "kirim-pesan" << QByteArray(R"({"ruang":1,"isi":"ok"})") << "kirim-pesan"
            << QByteArray(R"({"ruang":1,"isi":"ok"})") << false << true;
        QTest::newRow("pratinjau boleh berulang") << "pratinjau-po" << QByteArray(R"({"form":{}})") << "pratinjau-po"
                                                  << QByteArray(R"({"form":{}})") << false << true;
    }
    void keduaSaatMenunggu()
    {
        QFETCH(QString, aksiPertama);
        QFETCH(QByteArray, bodyPertama);
        QFETCH(QString, aksiKedua);
        QFETCH(QByteArray, bodyKedua);
        QFETCH(bool, antre);
        QFETCH(bool, dikirim);
        LingkunganApi e;
        QVERIFY(e.siap());
        e.masuk();
        QStringList ditahan;
        TulisTunggal::setPengamat([&](const QString& aksi) { ditahan << aksi; });
        // The delay of 800 ms keeps the first write open long enough for the second to be issued
        // meanwhile.
        for (const QString& a : {aksiPertama, aksiKedua})
            e.server.setel(a, Balasan::json(Json{{"ok", true}}).denganTunda(800ms));
        auto kirim = [&](const QString& aksi, const QByteArray& body) {
            // Each call parses its own copy, so equal writes are recognised by content and not by
            // being the same object.
            Json isi = json::parse(body).value();
            return tes::mulai(antre ? e.api->postBisaDiantrekan(aksi, std::move(isi))
                                    : e.api->post(aksi, std::move(isi)));
        };
        auto pertama = kirim(aksiPertama, bodyPertama);
        // Waits until the first request has reached the server; only then is the second one sure
        // to meet a write in progress.
        QTRY_COMPARE(e.server.jumlah(aksiPertama), 1);
        auto kedua = kirim(aksiKedua, bodyKedua);
        QTRY_VERIFY(pertama->selesai && kedua->selesai);
        QVERIFY(json::benar(*pertama->hasil, "ok"));
        // For equal actions one counter already holds both requests, so it must not be added
        // twice. Two different actions give 1 + 1 = 2.
        const int semua = e.server.jumlah(aksiPertama) + (aksiKedua == aksiPertama ? 0 : e.server.jumlah(aksiKedua));
        QCOMPARE(semua, dikirim ? 2 : 1);
        if (dikirim) {
            QVERIFY(json::benar(*kedua->hasil, "ok"));
            QVERIFY(ditahan.isEmpty());
        } else {
            QVERIFY(!json::benar(*kedua->hasil, "ok"));
            QCOMPARE(json::teks(*kedua->hasil, "error"), QString::fromUtf8(api_client::kMasihDikirim));
            // The observer hears of the held write once, by its action name.
            QCOMPARE(ditahan, QStringList{aksiKedua});
        }

        // Once the answer is in, the same write may go again (a payment made twice on purpose, later).
        auto lagi = kirim(aksiPertama, bodyPertama);
        QTRY_VERIFY(lagi->selesai);
        QVERIFY(json::benar(*lagi->hasil, "ok"));
    }

    // A write whose answer never comes frees its place when the client gives up on it.
    void lepasSaatGagal()
    {
        LingkunganApi e;
        QVERIFY(e.siap());
        e.masuk();
        // The server takes the request and stays silent, so only the client's own time limit can
        // end it.
        e.server.setel(QStringLiteral("hapus-pot"), Balasan::diam());
        const Json body{{"no", "PC-1"}};
        auto pertama = tes::mulai(e.api->post(QStringLiteral("hapus-pot"), body));
        // The usual five seconds of QTRY_VERIFY could run out before the client gives up, hence
        // the longer wait.
        QTRY_VERIFY_WITH_TIMEOUT(pertama->selesai, 15000);
        QVERIFY(!json::benar(*pertama->hasil, "ok"));
        e.server.setel(QStringLiteral("hapus-pot"), Balasan::json(Json{{"ok", true}}));
        const Json kedua = tes::tunggu(e.api->post(QStringLiteral("hapus-pot"), body));
        QVERIFY(json::benar(kedua, "ok"));
        // The unanswered request counts as well: one that got no reply and one that succeeded.
        QCOMPARE(e.server.jumlah(QStringLiteral("hapus-pot")), 2);
    }
};

QTEST_GUILESS_MAIN(TestTulisTunggal)
#include "test_tulis_tunggal.moc"
