// The expense-verification controller against the test server: the filtered load with its summary and
// period, the newest load winning over a late one, and the mark with its reload of the current filter.
#include "features/verifikasi/verifikasi_provider.h"
#include "fixture_antrean.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Turns a test literal into Json. Text that does not parse gives a default Json instead of
// stopping the test here, so a typing error shows up later as a failed comparison.
Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// One refId is a number and the other a text, so both kinds pass through the key building.
const char* kDaftar = R"({"ok": true, "periode": "Maret 2025",
  "ringkasan": {"total": 3, "belum": 1, "cocok": 1, "tidakcocok": 1},
  "items": [{"tipe": "PC", "refId": 11, "keterangan": "Bensin"}, {"tipe": "RQ", "refId": "RQ-2"}]})";

// Reduces rows to their keys, so that one comparison covers which rows are there and in what
// order. A row with tipe PC and refId 11 becomes "PC|11".
QStringList kunci(const std::vector<Json>& rows)
{
    QStringList out;
    for (const Json& r : rows)
        out << verifikasi::kunciBaris(r);
    return out;
}

} // namespace

// Each test builds its own service environment, takes the controller from its provider and drives
// it against prepared answers. The checks cover both sides: the state the controller holds
// afterwards and the requests the server recorded.
class TestVerifikasiController : public QObject {
    Q_OBJECT
private slots:
    void muat_data()
    {
        // This answers the second load. The first one always gets kDaftar, so there is something
        // to keep or to replace.
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QStringList>("kunci");
        QTest::addColumn<QString>("periode");
        QTest::addColumn<int>("total"); // -1: no summary
        QTest::addColumn<QString>("error");
        QTest::newRow("berhasil") << QByteArray(kDaftar) << QStringList{"PC|11", "RQ|RQ-2"}
                                  << QStringLiteral("Maret 2025") << 3 << QString();
        // A success replaces everything, even when it brings no fields: no rows, no period and no
        // total, unlike the failures below.
        QTest::newRow("tanpa apa pun") << QByteArray(R"({"ok": true})") << QStringList{} << QString() << -1
                                       << QString();
        // A failure keeps the earlier summary, period and rows under the error.
        QTest::newRow("gagal") << QByteArray(R"({"ok": false, "error": "Khusus Finance"})")
                               << QStringList{"PC|11", "RQ|RQ-2"} << QStringLiteral("Maret 2025") << 3
                               << QStringLiteral("Khusus Finance");
        QTest::newRow("gagal tanpa pesan")
            << QByteArray(R"({"ok": false})") << QStringList{"PC|11", "RQ|RQ-2"} << QStringLiteral("Maret 2025") << 3
            << QStringLiteral("Gagal memuat verifikasi");
    }
    void muat()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QStringList, kunci);
        QFETCH(QString, periode);
        QFETCH(int, total);
        QFETCH(QString, error);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = verifikasiControllerProvider(*l.layanan);
        // The two answers are used in the order queued: kDaftar for the load without a filter,
        // then the row's answer for the "tidakcocok" load.
        l.env.server.antrekan(QStringLiteral("daftar-verifikasi"), TestServer::Balasan::json(dari(kDaftar)));
        l.env.server.antrekan(QStringLiteral("daftar-verifikasi"), TestServer::Balasan::json(*json::parse(balasan)));
        tes::tunggu(c.muat());
        tes::tunggu(c.muat(QStringLiteral("tidakcocok")));
        // The fetched variable kunci hides the function of the same name, so the call needs the
        // leading "::".
        QCOMPARE(::kunci(c.state().items), kunci);
        QCOMPARE(c.state().periode, periode);
        // angka returns the fallback -1 when the summary has no total. The int is converted
        // because QCOMPARE wants the same type on both sides.
        QCOMPARE(json::angka(c.state().ringkasan, "total", -1), double(total));
        QCOMPARE(c.state().error.value_or(QString()), error);
        QVERIFY(!c.state().loading);
        // The filter is the one asked for last, also in the rows where that load fails.
        QCOMPARE(c.filter(), QStringLiteral("tidakcocok"));
        const auto kirim = l.env.server.permintaanAksi(QStringLiteral("daftar-verifikasi"));
        // Without an argument, muat sends an empty status rather than leaving the key out. Both
        // sides are parsed JSON, so spacing in the literal does not matter.
        QCOMPARE(kirim.at(0).json(), dari(R"({"filter": {"status": "", "kelompok": ""}})"));
        QCOMPARE(kirim.at(1).json(), dari(R"({"filter": {"status": "tidakcocok", "kelompok": ""}})"));
    }

    // A chip pressed before the previous chip's list came: the late answer of the earlier filter is dropped.
    void muatTerbaruMenang()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = verifikasiControllerProvider(*l.layanan);
        // The handler writes the requested status into refId, so a row tells which load it came
        // from: the filter "cocok" yields the key "PC|cocok". The answer for "belum" alone is held
        // back, which makes the older load finish last.
        l.env.server.setPenangan([](const TestServer::Permintaan& p) -> std::optional<TestServer::Balasan> {
            const QString status = json::teks(json::objek(p.json(), "filter"), "status");
            Json r = dari(R"({"ok": true, "items": [{"tipe": "PC"}]})");
            r["items"][0]["refId"] = json::s(status);
            auto b = TestServer::Balasan::json(r);
            if (status == QLatin1String("belum"))
                return std::move(b).denganTunda(400ms);
            return b;
        });
        bool lamaSelesai = false;
        c.muat(QStringLiteral("belum")).then([&lamaSelesai] { lamaSelesai = true; });
        // The second load starts once the server has the first request; otherwise the order of the
        // two would not be certain.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-verifikasi")), 1);
        tes::tunggu(c.muat(QStringLiteral("cocok")));
        QCOMPARE(kunci(c.state().items), QStringList{"PC|cocok"});
        // The outdated load still completes its future, though its rows are dropped. The key is
        // compared before and after this point, because a late overwrite would be visible only
        // afterwards.
        QTRY_VERIFY(lamaSelesai);
        QCOMPARE(kunci(c.state().items), QStringList{"PC|cocok"});
        QVERIFY(!c.state().loading);
        QCOMPARE(c.filter(), QStringLiteral("cocok"));
    }

    void tandai_data()
    {
        QTest::addColumn<QString>("tipe");
        QTest::addColumn<QString>("refId");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("catatan");
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QByteArray>("dikirim"); // empty: nothing posted
        QTest::addColumn<QString>("jawaban");
        // The number of list loads expected after the mark: 1 when the server accepts it, 0 when
        // it refuses or nothing was posted.
        QTest::addColumn<int>("muatUlang");
        QTest::newRow("cocok tanpa catatan")
            << "PC"
            << "11"
            << "Cocok"
            << "" << QByteArray(R"({"ok": true})")
            << QByteArray(R"({"tipe": "PC", "refId": "11", "status": "Cocok", "catatan": ""})") << QString() << 1;
        QTest::newRow("tidak cocok")
            << "RQ"
            << "RQ-2"
            << "Tidak Cocok"
            << "Nota beda" << QByteArray(R"({"ok": true})")
            << QByteArray(R"({"tipe": "RQ", "refId": "RQ-2", "status": "Tidak Cocok", "catatan": "Nota beda"})")
            << QString() << 1;
        QTest::newRow("ditolak") << "PC"
                                 << "11"
                                 << "Cocok"
                                 << "" << QByteArray(R"({"ok": false, "error": "Terkunci"})")
                                 << QByteArray(R"({"tipe": "PC", "refId": "11", "status": "Cocok", "catatan": ""})")
                                 << QStringLiteral("Terkunci") << 0;
        QTest::newRow("ditolak tanpa pesan")
            << "PC"
            << "11"
            << "Cocok"
            << "" << QByteArray(R"({"ok": false})")
            << QByteArray(R"({"tipe": "PC", "refId": "11", "status": "Cocok", "catatan": ""})")
            << QStringLiteral("Gagal menandai verifikasi") << 0;
        // In this row and the next the server is set to accept, so the message can come only from
        // the controller's own check. An empty number and a type of one space both count as
        // missing.
        QTest::newRow("tanpa nomor") << "PC"
                                     << ""
                                     << "Cocok"
                                     << "" << QByteArray(R"({"ok": true})") << QByteArray()
                                     << verifikasi::pesanBarisTakLengkap() << 0;
        QTest::newRow("tanpa jenis") << " "
                                     << "11"
                                     << "Cocok"
                                     << "" << QByteArray(R"({"ok": true})") << QByteArray()
                                     << verifikasi::pesanBarisTakLengkap() << 0;
    }
    void tandai()
    {
        QFETCH(QString, tipe);
        QFETCH(QString, refId);
        QFETCH(QString, status);
        QFETCH(QString, catatan);
        QFETCH(QByteArray, balasan);
        QFETCH(QByteArray, dikirim);
        QFETCH(QString, jawaban);
        QFETCH(int, muatUlang);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = verifikasiControllerProvider(*l.layanan);
        // The same answer serves the first load and the reload after an accepted mark.
        l.env.server.setel(QStringLiteral("daftar-verifikasi"), TestServer::Balasan::json(dari(kDaftar)));
        l.env.server.setel(QStringLiteral("tandai-verifikasi"), TestServer::Balasan::json(*json::parse(balasan)));
        tes::tunggu(c.muat(QStringLiteral("belum")));
        const auto hasil = tes::tunggu(c.tandai(tipe, refId, status, catatan));
        // tandai yields an optional error text; no value means the mark was accepted, which the
        // table writes as an empty string.
        QCOMPARE(hasil.value_or(QString()), jawaban);
        const auto kirim = l.env.server.permintaanAksi(QStringLiteral("tandai-verifikasi"));
        if (dikirim.isEmpty()) {
            QCOMPARE(kirim.size(), 0);
        } else {
            QCOMPARE(kirim.size(), 1);
            QCOMPARE(kirim.at(0).json(), *json::parse(dikirim));
        }
        const auto daftar = l.env.server.permintaanAksi(QStringLiteral("daftar-verifikasi"));
        // Counted without another wait, so the reload request must have reached the server by the
        // time the result of tandai is in. An accepted mark gives 1 + 1 = 2, a refused one stays
        // at 1.
        QCOMPARE(daftar.size(), 1 + muatUlang);
        // The reload asks for the filter of the newest load.
        QCOMPARE(json::teks(json::objek(daftar.last().json(), "filter"), "status"), QStringLiteral("belum"));
    }

    // Clearing the session must empty the rows, the summary, the period and the filter, so nothing
    // of one session remains in the controller for the next.
    void keluarMengosongkan()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = verifikasiControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("daftar-verifikasi"), TestServer::Balasan::json(dari(kDaftar)));
        // Fills the state and sets a filter first; on a fresh controller the checks below would
        // pass without any clearing.
        tes::tunggu(c.muat(QStringLiteral("cocok")));
        // The checks follow with no wait, so the controller has to empty itself within this call.
        l.env.session->clear();
        QVERIFY(c.state().items.empty());
        QVERIFY(c.state().ringkasan.empty());
        QVERIFY(c.state().periode.isEmpty());
        QVERIFY(c.filter().isEmpty());
    }
};

QTEST_MAIN(TestVerifikasiController)
#include "test_controller.moc"
