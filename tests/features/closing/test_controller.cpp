// The closing-check controller against the test server: the load, both decisions with their bodies,
// fallback texts and reloads, a pot without a number, and the newest load winning.
#include "features/closing/closing_provider.h"
#include "fixture_antrean.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Text that does not parse becomes a default Json instead of stopping the test, so a typing slip
// in a literal shows up later as a failed comparison.
Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// The second row carries its number as a JSON number, not a string, and has no saldo. The tests
// expect it back as the text "202", so both forms of "no" have to be readable.
const char* kDaftar = R"({"ok": true, "data": [{"no": "PC-01", "saldo": 5000}, {"no": 202}]})";

// Reduces the rows to their numbers in list order, so one comparison covers count, content and
// order, and a failure prints both lists.
QStringList no(const std::vector<Json>& rows)
{
    QStringList out;
    for (const Json& r : rows)
        out << json::teks(r, "no");
    return out;
}

} // namespace

class TestClosingController : public QObject {
    Q_OBJECT
private slots:
    // Here balasan answers the second load only; the first one gets kDaftar in every case. That is
    // why the failing cases still expect "PC-01" and "202": an error keeps the rows already
    // loaded, while a success without data replaces them with an empty list.
    void muat_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("error");
        QTest::newRow("berhasil") << QByteArray(kDaftar) << QStringList{"PC-01", "202"} << QString();
        QTest::newRow("tanpa data") << QByteArray(R"({"ok": true})") << QStringList{} << QString();
        QTest::newRow("gagal") << QByteArray(R"({"ok": false, "error": "Khusus Finance"})")
                               << QStringList{"PC-01", "202"} << QStringLiteral("Khusus Finance");
        // With no error text in the reply, the controller has to supply its own sentence.
        QTest::newRow("gagal tanpa pesan")
            << QByteArray(R"({"ok": false})") << QStringList{"PC-01", "202"} << QStringLiteral("Gagal memuat closing");
    }
    // Loads twice on one controller, so the case's reply meets a state that already holds two
    // rows. Starting from an empty state could not tell kept rows from rows that were never there.
    void muat()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QStringList, rows);
        QFETCH(QString, error);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = closingControllerProvider(*l.layanan);
        l.env.server.antrekan(QStringLiteral("daftar-closing"), TestServer::Balasan::json(dari(kDaftar)));
        // The parse result is dereferenced unchecked, so each balasan in the table has to be valid
        // JSON.
        l.env.server.antrekan(QStringLiteral("daftar-closing"), TestServer::Balasan::json(*json::parse(balasan)));
        tes::tunggu(c.muat());
        tes::tunggu(c.muat());
        QCOMPARE(no(c.state().rows), rows);
        QCOMPARE(c.state().error.value_or(QString()), error);
        QVERIFY(!c.state().loading);
        // Index 1 is the second load. Its body must be an empty object, as the list is asked for
        // without parameters.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("daftar-closing")).at(1).json(), Json::object());
    }

    // Two loads overlap and the older one is answered last. Its late reply must not overwrite the
    // rows of the newer load.
    void muatTerbaruMenang()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = closingControllerProvider(*l.layanan);
        // The 400 ms delay turns the order round: LAMA belongs to the first request but arrives
        // after BARU.
        l.env.server.antrekan(
            QStringLiteral("daftar-closing"),
            TestServer::Balasan::json(dari(R"({"ok": true, "data": [{"no": "LAMA"}]})")).denganTunda(400ms));
        l.env.server.antrekan(QStringLiteral("daftar-closing"),
                              TestServer::Balasan::json(dari(R"({"ok": true, "data": [{"no": "BARU"}]})")));
        bool lamaSelesai = false;
        c.muat().then([&lamaSelesai] { lamaSelesai = true; });
        // Queued replies are handed out by arrival, so the second load may start only once the
        // server has counted the first request. Otherwise the second load could be the one to take
        // LAMA.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-closing")), 1);
        tes::tunggu(c.muat());
        // Checking before the old load has ended would prove nothing, because LAMA could still be
        // on its way.
        QTRY_VERIFY(lamaSelesai);
        QCOMPARE(no(c.state().rows), QStringList{"BARU"});
    }

    // The column jawaban is the text the decision returns, empty on success. The column muatUlang
    // counts the list requests that follow: one after an accepted decision, none after a refused
    // one or one that was never posted.
    void putuskan_data()
    {
        QTest::addColumn<bool>("verifikasi"); // else kembalikan
        QTest::addColumn<QString>("noPC");
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QByteArray>("dikirim"); // empty: nothing posted
        QTest::addColumn<QString>("jawaban");
        QTest::addColumn<int>("muatUlang");
        QTest::newRow("verifikasi") << true << "PC-01" << QByteArray(R"({"ok": true})") << "verifikasi-closing"
                                    << QByteArray(R"({"noPC": "PC-01"})") << QString() << 1;
        QTest::newRow("kembalikan") << false << "PC-01" << QByteArray(R"({"ok": true})") << "kembalikan-closing"
                                    << QByteArray(R"({"noPC": "PC-01"})") << QString() << 1;
        QTest::newRow("verifikasi ditolak")
            << true << "PC-01" << QByteArray(R"({"ok": false, "error": "Belum lengkap"})") << "verifikasi-closing"
            << QByteArray(R"({"noPC": "PC-01"})") << QStringLiteral("Belum lengkap") << 0;
        QTest::newRow("verifikasi tanpa pesan")
            << true << "PC-01" << QByteArray(R"({"ok": false})") << "verifikasi-closing"
            << QByteArray(R"({"noPC": "PC-01"})") << QStringLiteral("Gagal verifikasi") << 0;
        QTest::newRow("kembalikan tanpa pesan")
            << false << "PC-01" << QByteArray(R"({"ok": false})") << "kembalikan-closing"
            << QByteArray(R"({"noPC": "PC-01"})") << QStringLiteral("Gagal mengembalikan") << 0;
        QTest::newRow("tanpa nomor") << true << "" << QByteArray(R"({"ok": true})") << "verifikasi-closing"
                                     << QByteArray() << QStringLiteral("Pot ini tidak punya nomor, tidak bisa diproses")
                                     << 0;
        // Two spaces count as no number, just like the empty text in the case before.
        QTest::newRow("nomor kosong") << false << "  " << QByteArray(R"({"ok": true})") << "kembalikan-closing"
                                      << QByteArray()
                                      << QStringLiteral("Pot ini tidak punya nomor, tidak bisa diproses") << 0;
    }
    void putuskan()
    {
        QFETCH(bool, verifikasi);
        QFETCH(QString, noPC);
        QFETCH(QByteArray, balasan);
        QFETCH(QString, aksi);
        QFETCH(QByteArray, dikirim);
        QFETCH(QString, jawaban);
        QFETCH(int, muatUlang);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = closingControllerProvider(*l.layanan);
        // The list is not loaded before the decision, so each list request counted at the end was
        // made by the decision itself.
        l.env.server.setel(QStringLiteral("daftar-closing"), TestServer::Balasan::json(dari(kDaftar)));
        l.env.server.setel(aksi, TestServer::Balasan::json(*json::parse(balasan)));
        const auto hasil = tes::tunggu(verifikasi ? c.verifikasi(noPC) : c.kembalikan(noPC));
        // A result without a value means success and is compared as empty text.
        QCOMPARE(hasil.value_or(QString()), jawaban);
        const auto kirim = l.env.server.permintaanAksi(aksi);
        // An empty dikirim stands for no post at all. The body is read only when one is expected,
        // since at(0) needs an entry.
        QCOMPARE(kirim.size(), dikirim.isEmpty() ? 0 : 1);
        if (!dikirim.isEmpty())
            QCOMPARE(kirim.at(0).json(), *json::parse(dikirim));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-closing")), muatUlang);
    }

    // Ending the session has to empty the rows within clear() itself: the check follows directly,
    // with no waiting in between.
    void keluarMengosongkan()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = closingControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("daftar-closing"), TestServer::Balasan::json(dari(kDaftar)));
        tes::tunggu(c.muat());
        l.env.session->clear();
        QVERIFY(c.state().rows.empty());
    }
};

QTEST_MAIN(TestClosingController)
#include "test_controller.moc"
