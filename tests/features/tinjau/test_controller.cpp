// The category-review controller against the test server: the load, the correction with its body and
// reload, the category master, and the newest load winning.
#include "features/tinjau/tinjau_provider.h"
#include "fixture_antrean.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Text that does not parse becomes a default Json instead of stopping the program, so a typing
// mistake in a literal appears as a failed comparison.
Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// One id is a number and the other a text. id() reads both as text, so the expected lists hold
// "41" and "B-2".
const char* kDaftar = R"({"ok": true, "data": [{"idBaris": 41, "keterangan": "Fotokopi"}, {"idBaris": "B-2"}]})";

QStringList id(const std::vector<Json>& rows)
{
    QStringList out;
    for (const Json& r : rows)
        out << json::teks(r, "idBaris");
    return out;
}

} // namespace

// Each test builds its own service environment and takes the controller from it. Replies are set
// on the test server, the controller is called and awaited, and the outcome is read from state()
// or from the requests the server recorded. No screen is involved.
class TestTinjauController : public QObject {
    Q_OBJECT
private slots:
    // "balasan" answers the second load; the first one gets kDaftar in every row. A failure must
    // therefore leave 41 and B-2 in place beside the error, while a success without data empties
    // the list.
    void muat_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("error");
        QTest::newRow("berhasil") << QByteArray(kDaftar) << QStringList{"41", "B-2"} << QString();
        QTest::newRow("tanpa data") << QByteArray(R"({"ok": true})") << QStringList{} << QString();
        QTest::newRow("gagal") << QByteArray(R"({"ok": false, "error": "Tidak boleh"})") << QStringList{"41", "B-2"}
                               << QStringLiteral("Tidak boleh");
        QTest::newRow("gagal tanpa pesan")
            << QByteArray(R"({"ok": false})") << QStringList{"41", "B-2"} << QStringLiteral("Gagal memuat data");
    }
    void muat()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QStringList, rows);
        QFETCH(QString, error);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = tinjauControllerProvider(*l.layanan);
        // Queued replies are used in order, one for each request, so the first muat() gets kDaftar
        // and the second gets the reply under test.
        l.env.server.antrekan(QStringLiteral("daftar-perlu-tinjau"), TestServer::Balasan::json(dari(kDaftar)));
        l.env.server.antrekan(QStringLiteral("daftar-perlu-tinjau"), TestServer::Balasan::json(*json::parse(balasan)));
        tes::tunggu(c.muat());
        tes::tunggu(c.muat());
        QCOMPARE(id(c.state().rows), rows);
        QCOMPARE(c.state().error.value_or(QString()), error);
        QVERIFY(!c.state().loading);
        // Index 1 is the second request. The body must be an empty object, as the list is asked
        // for without parameters.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("daftar-perlu-tinjau")).at(1).json(), Json::object());
    }

    void muatTerbaruMenang()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = tinjauControllerProvider(*l.layanan);
        // The first reply is held back 400 ms, so it arrives after the second one and would put
        // LAMA over BARU if the controller accepted it.
        l.env.server.antrekan(
            QStringLiteral("daftar-perlu-tinjau"),
            TestServer::Balasan::json(dari(R"({"ok": true, "data": [{"idBaris": "LAMA"}]})")).denganTunda(400ms));
        l.env.server.antrekan(QStringLiteral("daftar-perlu-tinjau"),
                              TestServer::Balasan::json(dari(R"({"ok": true, "data": [{"idBaris": "BARU"}]})")));
        bool lamaSelesai = false;
        // Started without waiting, so that the second load can begin while this one is still open.
        c.muat().then([&lamaSelesai] { lamaSelesai = true; });
        // Waits until the server has the first request. Without this the second load might arrive
        // first and take the delayed reply meant for the old one.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-perlu-tinjau")), 1);
        tes::tunggu(c.muat());
        // The state is read only after the old load has ended too. Read earlier, it would show
        // BARU even if the late reply were about to replace it.
        QTRY_VERIFY(lamaSelesai);
        QCOMPARE(id(c.state().rows), QStringList{"BARU"});
    }

    // "jawaban" is the message perbaiki() gives back, empty on success, and "muatUlang" is the
    // number of list requests it causes. Only a successful correction reloads.
    void perbaiki_data()
    {
        QTest::addColumn<QString>("idBaris");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QByteArray>("dikirim"); // empty: nothing posted
        QTest::addColumn<QString>("jawaban");
        QTest::addColumn<int>("muatUlang");
        QTest::newRow("berhasil") << "41"
                                  << "OP-BBM" << QByteArray(R"({"ok": true})")
                                  << QByteArray(R"({"idBaris": "41", "kodeBaru": "OP-BBM"})") << QString() << 1;
        QTest::newRow("ditolak") << "41"
                                 << "OP-BBM" << QByteArray(R"({"ok": false, "error": "Pot terkunci"})")
                                 << QByteArray(R"({"idBaris": "41", "kodeBaru": "OP-BBM"})")
                                 << QStringLiteral("Pot terkunci") << 0;
        QTest::newRow("ditolak tanpa pesan")
            << "41"
            << "OP-BBM" << QByteArray(R"({"ok": false})") << QByteArray(R"({"idBaris": "41", "kodeBaru": "OP-BBM"})")
            << QStringLiteral("Gagal memperbaiki kategori") << 0;
        // The server would accept this correction, so the expected message can only come from the
        // controller's own check, made before anything is sent. The row without a code works the
        // same way.
        QTest::newRow("tanpa nomor baris")
            << ""
            << "OP-BBM" << QByteArray(R"({"ok": true})") << QByteArray()
            << QStringLiteral("Transaksi ini tidak punya nomor baris, kategorinya tidak bisa diperbaiki") << 0;
        QTest::newRow("tanpa kode") << "41"
                                    << "" << QByteArray(R"({"ok": true})") << QByteArray()
                                    << QStringLiteral("Pilih rincian kategori dulu") << 0;
    }
    void perbaiki()
    {
        QFETCH(QString, idBaris);
        QFETCH(QString, kode);
        QFETCH(QByteArray, balasan);
        QFETCH(QByteArray, dikirim);
        QFETCH(QString, jawaban);
        QFETCH(int, muatUlang);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = tinjauControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("daftar-perlu-tinjau"), TestServer::Balasan::json(dari(kDaftar)));
        l.env.server.setel(QStringLiteral("perbaiki-kategori"), TestServer::Balasan::json(*json::parse(balasan)));
        const auto hasil = tes::tunggu(c.perbaiki(idBaris, kode));
        // No message and an empty message are treated alike here; both mean success.
        QCOMPARE(hasil.value_or(QString()), jawaban);
        const auto kirim = l.env.server.permintaanAksi(QStringLiteral("perbaiki-kategori"));
        QCOMPARE(kirim.size(), dikirim.isEmpty() ? 0 : 1);
        if (!dikirim.isEmpty())
            QCOMPARE(kirim.at(0).json(), *json::parse(dikirim));
        // The test makes no load of its own, so this counts only the reload. It is read without
        // waiting, which requires the reload to have reached the server by the time perbaiki()
        // finishes.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-perlu-tinjau")), muatUlang);
    }

    void daftarKategoriApaAdanya()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = tinjauControllerProvider(*l.layanan);
        const Json balasan = dari(R"({"ok": true, "data": {"Operasional": [{"kode": "OP-BBM", "nama": "Bensin"}]}})");
        l.env.server.setel(QStringLiteral("daftar-kategori"), TestServer::Balasan::json(balasan));
        // The spy is connected before the call. The master goes back to the caller exactly as
        // received and is not part of the state, so no change may be signalled.
        QSignalSpy spy(&c, &TinjauController::berubah);
        QCOMPARE(tes::tunggu(c.daftarKategori()), balasan);
        QCOMPARE(spy.count(), 0);
    }

    void keluarMengosongkan()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = tinjauControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("daftar-perlu-tinjau"), TestServer::Balasan::json(dari(kDaftar)));
        tes::tunggu(c.muat());
        // The rows are checked directly after the session is cleared, with no wait between, so the
        // controller must empty its state within this call.
        l.env.session->clear();
        QVERIFY(c.state().rows.empty());
    }
};

QTEST_MAIN(TestTinjauController)
#include "test_controller.moc"
