// The completeness-request controller against the test server: its loads, the done mark, the request and the
// full list, with their bodies and fallback texts.
#include "features/kelengkapan/kelengkapan_provider.h"
#include "fixture_antrean.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Drives the completeness controller against scripted replies and checks its state, its change
// signals and the bodies it sends. Each test builds its own environment and takes the controller
// from the provider for that environment's services. Replies are either queued, one for each
// coming request, or set once for an action. Loads change the shared state and signal it, while
// the request and the full list only return their answer. This helper turns literal text into Json
// and gives a null value when the text does not parse.
Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// Serves both as the earlier load whose rows a failure must keep and as the list fetched again
// after a done mark.
const char* kDua = R"({"ok": true, "data": [{"id": 7, "label": "Request", "refId": "RQ-7"},
                                            {"id": 8, "label": "Invoice", "refId": "INV-8"}]})";

// Reduces rows to their refId in order, enough to tell which reply the state holds.
QStringList refId(const std::vector<Json>& rows)
{
    QStringList out;
    for (const Json& r : rows)
        out << json::teks(r, "refId");
    return out;
}

} // namespace

class TestKelengkapanController : public QObject {
    Q_OBJECT
private slots:
    // balasan answers the second load only; the first is answered with kDua in every case.
    void muat_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("error");
        QTest::newRow("berhasil") << QByteArray(kDua) << QStringList{"RQ-7", "INV-8"} << QString();
        // Success without data empties the list, unlike the two failures below, which leave the
        // two rows in place.
        QTest::newRow("tanpa data") << QByteArray(R"({"ok": true})") << QStringList{} << QString();
        // A failure keeps the rows of the earlier load under the error.
        QTest::newRow("gagal dengan pesan") << QByteArray(R"({"ok": false, "error": "Akses ditolak"})")
                                            << QStringList{"RQ-7", "INV-8"} << QStringLiteral("Akses ditolak");
        // Without an error text from the server the controller supplies its own.
        QTest::newRow("gagal tanpa pesan") << QByteArray(R"({"ok": false})") << QStringList{"RQ-7", "INV-8"}
                                           << QStringLiteral("Gagal memuat kelengkapan dokumen");
    }
    // Loads twice, so that the second reply meets a state that already has rows. Only then can a
    // kept list be told from an emptied one.
    void muat()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QStringList, rows);
        QFETCH(QString, error);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = kelengkapanControllerProvider(*l.layanan);
        QCOMPARE(&c, &kelengkapanControllerProvider(*l.layanan)); // one for the whole run
        l.env.server.antrekan(QStringLiteral("daftar-perlu-dilengkapi-saya"), TestServer::Balasan::json(dari(kDua)));
        l.env.server.antrekan(QStringLiteral("daftar-perlu-dilengkapi-saya"),
                              TestServer::Balasan::json(*json::parse(balasan)));
        tes::tunggu(c.muat());
        // Created after the first load, so the count below covers the second load alone.
        QSignalSpy spy(&c, &KelengkapanController::berubah);
        tes::tunggu(c.muat());
        QCOMPARE(spy.count(), 2); // loading, then the answer
        QCOMPARE(refId(c.state().rows), rows);
        QCOMPARE(c.state().error.value_or(QString()), error);
        QVERIFY(!c.state().loading);
        // Index 1 is the second request; a load sends an empty object, not an empty body.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("daftar-perlu-dilengkapi-saya")).at(1).json(),
                 Json::object());
    }

    // Two loads overlap and the older one is answered last. Its rows must not replace those of the
    // newer load.
    void muatTerbaruMenang()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = kelengkapanControllerProvider(*l.layanan);
        // The delay lets the second load be answered while the first is still waiting.
        l.env.server.antrekan(QStringLiteral("daftar-perlu-dilengkapi-saya"),
                              TestServer::Balasan::json(dari(R"({"ok": true, "data": [{"id": 1, "refId": "LAMA"}]})"))
                                  .denganTunda(400ms));
        l.env.server.antrekan(QStringLiteral("daftar-perlu-dilengkapi-saya"),
                              TestServer::Balasan::json(dari(R"({"ok": true, "data": [{"id": 2, "refId": "BARU"}]})")));
        bool lamaSelesai = false;
        c.muat().then([&lamaSelesai] { lamaSelesai = true; });
        // The second load starts only once the first has reached the server. Queued replies are
        // handed out by arrival, so otherwise the delayed one could go to the wrong load.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-perlu-dilengkapi-saya")), 1);
        tes::tunggu(c.muat());
        QCOMPARE(refId(c.state().rows), QStringList{"BARU"});
        // The late answer has to come in before the rows are checked again; the check above could
        // pass simply because it had not arrived yet.
        QTRY_VERIFY(lamaSelesai);
        QCOMPARE(refId(c.state().rows), QStringList{"BARU"});
        QVERIFY(!c.state().loading);
    }

    // muatUlang is the number of list requests expected after the mark: one on success, none on a
    // refusal.
    void tandai_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("jawaban"); // empty: success
        QTest::addColumn<int>("muatUlang");
        QTest::newRow("berhasil") << QByteArray(R"({"ok": true})") << QString() << 1;
        QTest::newRow("ditolak") << QByteArray(R"({"ok": false, "error": "Bukan milik Anda"})")
                                 << QStringLiteral("Bukan milik Anda") << 0;
        QTest::newRow("ditolak tanpa pesan")
            << QByteArray(R"({"ok": false})") << QStringLiteral("Gagal menandai selesai") << 0;
    }
    // The list reply is scripted for the refusals too, so a count of zero there shows that the
    // controller did not ask.
    void tandai()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QString, jawaban);
        QFETCH(int, muatUlang);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = kelengkapanControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("daftar-perlu-dilengkapi-saya"), TestServer::Balasan::json(dari(kDua)));
        l.env.server.setel(QStringLiteral("tandai-dilengkapi"), TestServer::Balasan::json(*json::parse(balasan)));
        const auto hasil = tes::tunggu(c.tandaiDilengkapi(7));
        // The result holds a message only on failure; value_or turns success into the empty text
        // used in the table.
        QCOMPARE(hasil.value_or(QString()), jawaban);
        // The id travels as a number, not as text.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("tandai-dilengkapi")).at(0).json(), dari(R"({"id": 7})"));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-perlu-dilengkapi-saya")), muatUlang);
        if (muatUlang)
            QCOMPARE(c.state().rows.size(), std::size_t(2)); // reloaded before the answer
    }

    void minta_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("jawaban");
        QTest::newRow("berhasil") << QByteArray(R"({"ok": true})") << QString();
        QTest::newRow("ditolak") << QByteArray(R"({"ok": false, "error": "Dokumen tidak ada"})")
                                 << QStringLiteral("Dokumen tidak ada");
        QTest::newRow("ditolak tanpa pesan")
            << QByteArray(R"({"ok": false})") << QStringLiteral("Gagal meminta kelengkapan");
    }
    // Sends a request for one document and expects either no message or the reason for the
    // refusal. The state belongs to the loaded list, so neither outcome may signal a change.
    void minta()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QString, jawaban);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = kelengkapanControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("minta-kelengkapan"), TestServer::Balasan::json(*json::parse(balasan)));
        QSignalSpy spy(&c, &KelengkapanController::berubah);
        const auto hasil = tes::tunggu(
            c.mintaKelengkapan(QStringLiteral("INVOICE"), QStringLiteral("INV-3"), QStringLiteral("Faktur pajak")));
        QCOMPARE(hasil.value_or(QString()), jawaban);
        // The whole body is compared, so an extra field would fail as well as a missing one.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("minta-kelengkapan")).at(0).json(),
                 dari(R"({"refTipe": "INVOICE", "refId": "INV-3", "catatan": "Faktur pajak"})"));
        QCOMPARE(spy.count(), 0); // the state is not touched
    }

    // The full list is handed to the caller as the server sent it. The unknown field "lain" is
    // there to show that nothing is picked out or dropped.
    void daftarSemuaApaAdanya()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = kelengkapanControllerProvider(*l.layanan);
        const Json balasan = dari(R"({"ok": true, "data": [{"id": 3, "targetNama": "Sari"}], "lain": 1})");
        l.env.server.setel(QStringLiteral("daftar-semua-kelengkapan"), TestServer::Balasan::json(balasan));
        QSignalSpy spy(&c, &KelengkapanController::berubah);
        QCOMPARE(tes::tunggu(c.daftarSemuaAktif()), balasan);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("daftar-semua-kelengkapan")).at(0).json(), Json::object());
        QCOMPARE(spy.count(), 0);
    }

    // Clearing the session must empty the rows, or one user's list would remain for the next
    // login.
    void keluarMengosongkan()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = kelengkapanControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("daftar-perlu-dilengkapi-saya"), TestServer::Balasan::json(dari(kDua)));
        tes::tunggu(c.muat());
        // Makes sure there is something to clear; without rows the last check would prove nothing.
        QCOMPARE(c.state().rows.size(), std::size_t(2));
        l.env.session->clear();
        // Checked without waiting, so the rows have to be gone by the time clear() returns.
        QVERIFY(c.state().rows.empty());
    }

    // Only a JSON number with a whole value is an id.
    void idBaris_data()
    {
        QTest::addColumn<QByteArray>("baris");
        QTest::addColumn<qint64>("id"); // -1: none
        QTest::newRow("bulat") << QByteArray(R"({"id": 7})") << qint64(7);
        // Written as a fraction but whole in value, so 12.0 gives 12.
        QTest::newRow("pecahan utuh") << QByteArray(R"({"id": 12.0})") << qint64(12);
        // Not rounded: 7.5 gives no id rather than 7 or 8.
        QTest::newRow("pecahan") << QByteArray(R"({"id": 7.5})") << qint64(-1);
        // Text is not converted, even when it holds digits only.
        QTest::newRow("teks") << QByteArray(R"({"id": "7"})") << qint64(-1);
        QTest::newRow("null") << QByteArray(R"({"id": null})") << qint64(-1);
        QTest::newRow("tidak ada") << QByteArray(R"({"refId": "RQ-1"})") << qint64(-1);
    }
    void idBaris()
    {
        QFETCH(QByteArray, baris);
        QFETCH(qint64, id);
        // The missing id is folded into -1 so that one column can express both outcomes; -1 can
        // therefore not be used as a real id in this table.
        QCOMPARE(kelengkapan_provider::idBaris(*json::parse(baris)).value_or(-1), id);
    }
};

QTEST_MAIN(TestKelengkapanController)
#include "test_controller.moc"
