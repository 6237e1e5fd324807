// The submission-history controller against the test server: the load with its fixed body, the priority
// mark with its body and reload, a row without its kind or number, and the newest load winning.
#include "features/history/history_provider.h"
#include "fixture_antrean.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Text that does not parse gives a default Json, so a mistyped literal shows up as a failed
// comparison.
Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// The second number is a JSON number, not a string, so the tests also cover its conversion to the
// text "9".
const char* kDaftar = R"({"ok": true, "data": [{"modul": "RQ", "no": "RQ-1"}, {"modul": "PD", "no": 9}]})";

// Reduces the rows to their numbers as text, in order, so that one comparison covers both content
// and sequence.
QStringList no(const std::vector<Json>& rows)
{
    QStringList out;
    for (const Json& r : rows)
        out << json::teks(r, "no");
    return out;
}

} // namespace

class TestHistoryController : public QObject {
    Q_OBJECT
private slots:
    // Each row describes the state after a second load. The first load always brings RQ-1 and 9,
    // so a failed reply is expected to keep those two rows and add an error.
    void muat_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("error");
        QTest::newRow("berhasil") << QByteArray(kDaftar) << QStringList{"RQ-1", "9"} << QString();
        // A good reply without data replaces the old rows with an empty list and is not an error.
        QTest::newRow("tanpa data") << QByteArray(R"({"ok": true})") << QStringList{} << QString();
        QTest::newRow("gagal") << QByteArray(R"({"ok": false, "error": "Server sibuk"})") << QStringList{"RQ-1", "9"}
                               << QStringLiteral("Server sibuk");
        QTest::newRow("gagal tanpa pesan")
            << QByteArray(R"({"ok": false})") << QStringList{"RQ-1", "9"} << QStringLiteral("Gagal memuat riwayat");
    }
    void muat()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QStringList, rows);
        QFETCH(QString, error);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = historyControllerProvider(*l.layanan);
        // Queued replies are used in order: the full list for the first load, the row's own reply
        // for the second.
        l.env.server.antrekan(QStringLiteral("riwayat-saya"), TestServer::Balasan::json(dari(kDaftar)));
        l.env.server.antrekan(QStringLiteral("riwayat-saya"), TestServer::Balasan::json(*json::parse(balasan)));
        // Each load is awaited before the next starts, so the two calls cannot swap replies.
        tes::tunggu(c.muat());
        tes::tunggu(c.muat());
        QCOMPARE(no(c.state().rows), rows);
        QCOMPARE(c.state().error.value_or(QString()), error);
        QVERIFY(!c.state().loading);
        // Index 1 is the second load. Both filters are sent as empty strings, not left out.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("riwayat-saya")).at(1).json(),
                 dari(R"({"modul": "", "status": ""})"));
    }

    void muatTerbaruMenang()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = historyControllerProvider(*l.layanan);
        // The first load gets the slow reply, so it ends after the second one although it began
        // earlier.
        l.env.server.antrekan(
            QStringLiteral("riwayat-saya"),
            TestServer::Balasan::json(dari(R"({"ok": true, "data": [{"no": "LAMA"}]})")).denganTunda(400ms));
        l.env.server.antrekan(QStringLiteral("riwayat-saya"),
                              TestServer::Balasan::json(dari(R"({"ok": true, "data": [{"no": "BARU"}]})")));
        bool lamaSelesai = false;
        c.muat().then([&lamaSelesai] { lamaSelesai = true; });
        // The second load may start only when the server has the first request. Otherwise it could
        // take the delayed reply itself.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("riwayat-saya")), 1);
        tes::tunggu(c.muat());
        // Without this wait the comparison could run before the late reply arrives, and an
        // overwrite by "LAMA" would go unnoticed.
        QTRY_VERIFY(lamaSelesai);
        QCOMPARE(no(c.state().rows), QStringList{"BARU"});
    }

    void tandai_data()
    {
        // An empty jawaban stands for success. muatUlang is the number of list loads expected
        // after the mark, 1 when it is accepted and 0 otherwise.
        QTest::addColumn<QString>("modul");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QByteArray>("dikirim"); // empty: nothing posted
        QTest::addColumn<QString>("jawaban");
        QTest::addColumn<int>("muatUlang");
        const QString takLengkap =
            QStringLiteral("Pengajuan ini tidak punya jenis atau nomor, tidak bisa ditandai prioritas");
        QTest::newRow("berhasil") << "RQ"
                                  << "RQ-1" << QByteArray(R"({"ok": true})")
                                  << QByteArray(R"({"modul": "RQ", "no": "RQ-1"})") << QString() << 1;
        QTest::newRow("ditolak") << "RQ"
                                 << "RQ-1" << QByteArray(R"({"ok": false, "error": "Sudah diputuskan"})")
                                 << QByteArray(R"({"modul": "RQ", "no": "RQ-1"})") << QStringLiteral("Sudah diputuskan")
                                 << 0;
        QTest::newRow("ditolak tanpa pesan")
            << "RQ"
            << "RQ-1" << QByteArray(R"({"ok": false})") << QByteArray(R"({"modul": "RQ", "no": "RQ-1"})")
            << QStringLiteral("Gagal menandai prioritas") << 0;
        // The server would accept this mark, so the expected message can only come from the
        // controller's own check.
        QTest::newRow("tanpa nomor") << "RQ"
                                     << "" << QByteArray(R"({"ok": true})") << QByteArray() << takLengkap << 0;
        QTest::newRow("tanpa modul") << ""
                                     << "RQ-1" << QByteArray(R"({"ok": true})") << QByteArray() << takLengkap << 0;
    }
    void tandai()
    {
        QFETCH(QString, modul);
        QFETCH(QString, no);
        QFETCH(QByteArray, balasan);
        QFETCH(QByteArray, dikirim);
        QFETCH(QString, jawaban);
        QFETCH(int, muatUlang);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = historyControllerProvider(*l.layanan);
        // No load is made before the mark, so each request for the list counted at the end is a
        // reload caused by it.
        l.env.server.setel(QStringLiteral("riwayat-saya"), TestServer::Balasan::json(dari(kDaftar)));
        l.env.server.setel(QStringLiteral("tandai-prioritas"), TestServer::Balasan::json(*json::parse(balasan)));
        const auto hasil = tes::tunggu(c.tandaiPrioritas(modul, no));
        // A missing result and an empty text are treated alike here, and both mean that the mark
        // was accepted.
        QCOMPARE(hasil.value_or(QString()), jawaban);
        const auto kirim = l.env.server.permintaanAksi(QStringLiteral("tandai-prioritas"));
        QCOMPARE(kirim.size(), dikirim.isEmpty() ? 0 : 1);
        // Index 0 exists only when a request was expected, so the body is read only in that case.
        if (!dikirim.isEmpty())
            QCOMPARE(kirim.at(0).json(), *json::parse(dikirim));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("riwayat-saya")), muatUlang);
    }

    void keluarMengosongkan()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = historyControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("riwayat-saya"), TestServer::Balasan::json(dari(kDaftar)));
        tes::tunggu(c.muat());
        // There is no wait after this call, so the controller has to drop its rows while the
        // session is being cleared. A delayed clean-up would fail the next check.
        l.env.session->clear();
        QVERIFY(c.state().rows.empty());
    }
};

QTEST_MAIN(TestHistoryController)
#include "test_controller.moc"
