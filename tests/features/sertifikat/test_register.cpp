// The register's state against the test server: the exact bodies of the list and the bulk actions, what a load
// keeps and clears, the newest load deciding, the rows a bulk action takes and its message.
#include "features/sertifikat/sertifikat_register.h"
#include "fixture_antrean.h"
#include "tugas_latar.h"
#include "tunggu.h"

#include <QtTest>

using Balasan = TestServer::Balasan;
using namespace std::chrono_literals;

namespace {

using Atur = std::function<void(SertifikatController&)>;

// The id goes in as a JSON number. Rows that need a missing, null or text id are built by hand in
// idBulk_data instead.
Json baris(qint64 id, const char* jenis, const char* status)
{
    return Json{{"id", id}, {"jenis", jenis}, {"status", status}};
}

// Both ends are included, so urut(1, 100) holds 100 ids; a dari above sampai gives an empty list.
std::vector<qint64> urut(qint64 dari, qint64 sampai)
{
    std::vector<qint64> v;
    for (qint64 i = dari; i <= sampai; ++i)
        v.push_back(i);
    return v;
}

} // namespace

// QTest stores column values by their metatype, so a type that Qt does not know must be declared
// before addColumn and QFETCH use it. The macro specialises a Qt template and therefore has to
// stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Atur)
Q_DECLARE_METATYPE(std::vector<qint64>)

class TestSertifikatRegister : public QObject {
    Q_OBJECT
private slots:
    // Expected bodies are compared as text, so key order and the lack of blanks count too: a body
    // with its keys sorted by name would put kelompok before status and fail.
    void bodyDaftar_data()
    {
        QTest::addColumn<Atur>("atur");
        QTest::addColumn<QString>("body");
        // The lambda is wrapped in Atur because the type streamed in must be the type of the
        // column; a bare lambda has a type of its own. With no setter called, kelompok is already
        // "proses", and the three empty filters are still sent as keys.
        QTest::newRow("awal") << Atur([](SertifikatController&) {})
                              << R"({"filter":{"cari":"","jenis":"","status":"","kelompok":"proses"}})";
        QTest::newRow("cari dipangkas") << Atur([](SertifikatController& c) { c.setCari(QStringLiteral("  andi ")); })
                                        << R"({"filter":{"cari":"andi","jenis":"","status":"","kelompok":"proses"}})";
        // A null QString for kelompok must replace the default "proses" and go out as "", neither
        // as null nor as a dropped key.
        QTest::newRow("semua filter") << Atur([](SertifikatController& c) {
            c.setJenis(QStringLiteral("LSP"));
            c.setStatus(QStringLiteral("Menunggu Persetujuan"));
            c.setKelompok(QString());
        }) << R"({"filter":{"cari":"","jenis":"LSP","status":"Menunggu Persetujuan","kelompok":""}})";
        QTest::newRow("kelompok batal") << Atur([](SertifikatController& c) { c.setKelompok(QStringLiteral("batal")); })
                                        << R"({"filter":{"cari":"","jenis":"","status":"","kelompok":"batal"}})";
    }
    // Each data row builds its own environment, so the request count starts from zero and
    // p.front() is the load of this row.
    void bodyDaftar()
    {
        QFETCH(Atur, atur);
        QFETCH(QString, body);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("daftar-sertifikat"), Balasan::json({{"ok", true}, {"data", Json::array()}}));
        auto& c = l.layanan->kontroler<SertifikatController>();
        atur(c);
        tes::tunggu(c.muat());
        const auto p = l.env.server.permintaanAksi(QStringLiteral("daftar-sertifikat"));
        // The setters in atur run before muat, so a count of one also shows that setting a filter
        // sends no load by itself.
        QCOMPARE(p.size(), 1);
        QCOMPARE(QString::fromUtf8(p.front().isi), body);
    }

    // A good load takes rows, total, bodies, schemes and the approver flag; a failed one empties the rows and
    // clears the flag but keeps the bodies and schemes; a reply without total counts its rows.
    void muat()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = l.layanan->kontroler<SertifikatController>();
        // Loading is true before the first muat, so a reader of the fresh state sees a pending
        // load and not an empty result.
        QVERIFY(c.state().loading);
        // The total of 500 is far from the two rows sent, so it can only come from the reply and
        // not from counting.
        l.env.server.setel(QStringLiteral("daftar-sertifikat"),
                           Balasan::json({{"ok", true},
                                          {"data", Json::array({baris(1, "QOR", "Terbit"), baris(2, "LSP", "Terbit")})},
                                          {"total", 500},
                                          {"lsp", Json::array({{{"kode", "L1"}, {"nama", "LSP Satu"}}})},
                                          {"skema", Json::array({{{"kodeLsp", "L1"}, {"nama", "Las"}}})},
                                          {"bolehSetujui", true}}));
        tes::tunggu(c.muat());
        QVERIFY(!c.state().loading);
        QCOMPARE(c.state().data.size(), size_t(2));
        QCOMPARE(c.state().total, 500);
        QVERIFY(c.state().bolehSetujui);
        QCOMPARE(c.namaLsp(QStringLiteral("L1")), QStringLiteral("LSP Satu"));
        // A code that is not among the loaded bodies comes back unchanged, so a caller still has a
        // text to show.
        QCOMPARE(c.namaLsp(QStringLiteral("L9")), QStringLiteral("L9"));

        // Two rows and the approver flag are left from the load before, so their absence below
        // shows that the failure cleared them.
        l.env.server.setel(QStringLiteral("daftar-sertifikat"),
                           Balasan::json({{"ok", false}, {"error", "Server sibuk"}}));
        tes::tunggu(c.muat());
        QCOMPARE(c.state().error, std::optional<QString>(QStringLiteral("Server sibuk")));
        QVERIFY(c.state().data.empty());
        QVERIFY(!c.state().bolehSetujui);
        QCOMPARE(c.state().lsp.size(), size_t(1));
        QCOMPARE(c.state().skema.size(), size_t(1));

        // Neither the status 400 nor the body brings an error text here, so the state falls back
        // to its own sentence and does not keep "Server sibuk".
        l.env.server.setel(QStringLiteral("daftar-sertifikat"), Balasan::json({{"ok", false}}, 400));
        tes::tunggu(c.muat());
        QCOMPARE(c.state().error, std::optional<QString>(QStringLiteral("Gagal memuat")));

        // Coming after two failures, this load must also clear the old error. With one row and no
        // total the result is 1, not the 500 of the first load.
        l.env.server.setel(QStringLiteral("daftar-sertifikat"),
                           Balasan::json({{"ok", true}, {"data", Json::array({baris(3, "QOR", "Terbit")})}}));
        tes::tunggu(c.muat());
        QCOMPARE(c.state().error, std::nullopt);
        QCOMPARE(c.state().total, 1);
    }

    // A slow load for a filter no longer chosen does not overwrite the rows of the newer one.
    void muatTerbaruMenang()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = l.layanan->kontroler<SertifikatController>();
        // Queued replies are handed out in the order of the requests: the first load gets row 1
        // after 400 ms, the second gets row 2 at once and so finishes first.
        l.env.server.antrekan(
            QStringLiteral("daftar-sertifikat"),
            Balasan::json({{"ok", true}, {"data", Json::array({baris(1, "QOR", "Terbit")})}}).denganTunda(400ms));
        l.env.server.antrekan(QStringLiteral("daftar-sertifikat"),
                              Balasan::json({{"ok", true}, {"data", Json::array({baris(2, "LSP", "Terbit")})}}));
        const auto lama = tes::mulaiVoid(c.muat());
        // The first request must have reached the server before the second is sent; otherwise the
        // second could take the delayed reply and the two cases would swap.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-sertifikat")), 1);
        c.setJenis(QStringLiteral("LSP"));
        tes::tunggu(c.muat());
        QCOMPARE(json::bulat(c.state().data.front(), "id"), 2);
        // Only when the older load has ended could its row 1 have replaced row 2. The checks are
        // therefore repeated after this wait; the ones above run while the old reply may still be
        // on its way.
        QTRY_VERIFY(*lama);
        QCOMPARE(c.state().data.size(), size_t(1));
        QCOMPARE(json::bulat(c.state().data.front(), "id"), 2);
    }

    void idBulk_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<bool>("boleh");
        QTest::addColumn<std::vector<qint64>>("cetak");
        QTest::addColumn<std::vector<qint64>>("setujui");
        QTest::addColumn<std::vector<qint64>>("ajukan");
        // One list covers the rules: printing takes QOR rows that are Terbit (5, not 6), approving
        // takes waiting rows of both kinds (3 and 4), submitting takes planned QOR rows (1, not
        // 2). Row 7, Dicabut, belongs to none.
        Json campur = Json::array({baris(1, "QOR", "Direncanakan"), baris(2, "LSP", "Direncanakan"),
                                   baris(3, "QOR", "Menunggu Persetujuan"), baris(4, "LSP", "Menunggu Persetujuan"),
                                   baris(5, "QOR", "Terbit"), baris(6, "LSP", "Terbit"), baris(7, "QOR", "Dicabut")});
        QTest::newRow("penyetuju") << campur << true << std::vector<qint64>{5} << std::vector<qint64>{3, 4}
                                   << std::vector<qint64>{1};
        // Without the right only the approval list becomes empty; printing and submitting keep the
        // same ids.
        QTest::newRow("bukan penyetuju") << campur << false << std::vector<qint64>{5} << std::vector<qint64>{}
                                         << std::vector<qint64>{1};
        // More rows qualify than one action takes: ids 1 to 100 are kept in list order and 101 to
        // 150 are left out.
        Json banyak = Json::array();
        for (qint64 i = 1; i <= 150; ++i)
            banyak.push_back(baris(i, "QOR", "Direncanakan"));
        QTest::newRow("150 direncanakan")
            << banyak << true << std::vector<qint64>{} << std::vector<qint64>{} << urut(1, 100);
        // Rows without a usable id are left out, never sent as 0; an id written as text counts.
        Json tanpaId =
            Json::array({Json{{"jenis", "QOR"}, {"status", "Terbit"}},
                         Json{{"id", nullptr}, {"jenis", "QOR"}, {"status", "Menunggu Persetujuan"}},
                         Json{{"id", "abc"}, {"jenis", "QOR"}, {"status", "Direncanakan"}},
                         Json{{"id", 0}, {"jenis", "QOR"}, {"status", "Direncanakan"}},
                         Json{{"id", "9"}, {"jenis", "QOR"}, {"status", "Direncanakan"}}, baris(8, "QOR", "Terbit")});
        // The missing, null, "abc" and 0 ids drop out, while "9" is read as 9 and may be
        // submitted. The only waiting row is the one with the null id, so the approval list is
        // empty although the right is given.
        QTest::newRow("tanpa id") << tanpaId << true << std::vector<qint64>{8} << std::vector<qint64>{}
                                  << std::vector<qint64>{9};
    }
    void idBulk()
    {
        QFETCH(Json, data);
        QFETCH(bool, boleh);
        QFETCH(std::vector<qint64>, cetak);
        QFETCH(std::vector<qint64>, setujui);
        QFETCH(std::vector<qint64>, ajukan);
        const std::vector<Json> rows(data.begin(), data.end());
        // idBulk needs just the rows and the flag, so this table runs without a server or a
        // controller.
        const auto ids = sertifikat::idBulk(rows, boleh);
        QCOMPARE(ids.cetak, cetak);
        QCOMPARE(ids.setujui, setujui);
        QCOMPARE(ids.ajukan, ajukan);
    }

    void pesanBulk_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<bool>("setujui");
        QTest::addColumn<QString>("pesan");
        // The count comes from jumlah and the range from the first and last number, so A/2 does
        // not appear.
        QTest::newRow("tiga nomor") << Json{{"ok", true}, {"jumlah", 3}, {"nomor", {"A/1", "A/2", "A/3"}}} << true
                                    << "3 terbit: A/1 s/d A/3";
        // With a single number the first and the last are the same, and the text must not become
        // "A/1 s/d A/1".
        QTest::newRow("satu nomor") << Json{{"ok", true}, {"jumlah", 1}, {"nomor", {"A/1"}}} << true << "1 terbit: A/1";
        // An empty list has no first or last number to read. The message then ends after the colon
        // and its blank, and the row below wants the same text when the key is missing.
        QTest::newRow("nomor kosong") << Json{{"ok", true}, {"jumlah", 2}, {"nomor", Json::array()}} << true
                                      << "2 terbit: ";
        QTest::newRow("tanpa nomor") << Json{{"ok", true}, {"jumlah", 2}} << true << "2 terbit: ";
        QTest::newRow("ajukan") << Json{{"ok", true}, {"jumlah", 4}} << false << "4 sertifikat diajukan";
    }
    void pesanBulk()
    {
        QFETCH(Json, reply);
        QFETCH(bool, setujui);
        QFETCH(QString, pesan);
        QCOMPARE(sertifikat::pesanBulk(reply, setujui), pesan);
    }

    void bodyBulk_data()
    {
        QTest::addColumn<bool>("setujui");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        // The test hands over the same date in both cases, but a submission must not send it:
        // tanggalTerbit belongs to the approval body alone.
        QTest::newRow("ajukan") << false << "ajukan-sertifikat"
                                << R"({"ids":[4,9]})";
        QTest::newRow("setujui") << true << "setujui-sertifikat"
                                 << R"({"ids":[4,9],"tanggalTerbit":"2026-03-05"})";
    }
    void bodyBulk()
    {
        QFETCH(bool, setujui);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        l.env.server.setel(aksi, Balasan::json({{"ok", true}, {"jumlah", 2}}));
        auto& c = l.layanan->kontroler<SertifikatController>();
        // The flag chooses the action name as well as the body. Requests are looked up by the
        // expected action, so a call under the other name would leave p empty and fail on its
        // size.
        const Json r = tes::tunggu(c.ajukanAtauSetujui({4, 9}, setujui, QDate(2026, 3, 5)));
        QVERIFY(json::benar(r, "ok"));
        const auto p = l.env.server.permintaanAksi(aksi);
        QCOMPARE(p.size(), 1);
        QCOMPARE(QString::fromUtf8(p.front().isi), body);
    }

    // The short PnL list is asked once per register screen; a failure leaves an empty list.
    void pnlSekali()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = l.layanan->kontroler<SertifikatController>();
        l.env.server.setel(QStringLiteral("daftar-pnl-ringkas"), Balasan::json({{"ok", false}, {"error", "x"}}));
        tes::tunggu(c.pastikanPnl());
        // The second call must send nothing although the first one failed: a failure counts as
        // answered and is not tried again until mulai.
        tes::tunggu(c.pastikanPnl());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-pnl-ringkas")), 1);
        // An unset pnl means not asked yet, a set but empty one means asked without result. Mixing
        // the two would make each call ask the server again.
        QVERIFY(c.state().pnl && c.state().pnl->empty());
        // Starting the register afresh unsets the list, which lets the next pastikanPnl send a
        // second request, this time with a good reply.
        c.mulai();
        QVERIFY(!c.state().pnl);
        l.env.server.setel(QStringLiteral("daftar-pnl-ringkas"),
                           Balasan::json({{"ok", true}, {"data", Json::array({{{"noPnl", "PNL-1"}}})}}));
        tes::tunggu(c.pastikanPnl());
        QCOMPARE(c.state().pnl->size(), size_t(1));
        QCOMPARE(QString::fromUtf8(l.env.server.permintaanAksi(QStringLiteral("daftar-pnl-ringkas")).back().isi),
                 QStringLiteral("{}"));
    }

    // The first column chooses what interrupts the running requests, the second says whether the
    // outline save and the register reload still follow.
    void balasanSetelahMulaiLagi_data()
    {
        QTest::addColumn<bool>("sesiBerakhir");
        QTest::addColumn<bool>("outlineTerkirim");
        QTest::newRow("layar register dibuka lagi") << false << true;
        QTest::newRow("sesi berakhir") << true << false;
    }

    // A form save and a PnL list are on their way when a register screen opens afresh or the session ends. The
    // PnL list asked before is dropped either way; the save goes on to its outline (and, with no page left, the
    // register's reload) only while the session lasts.
    void balasanSetelahMulaiLagi()
    {
        QFETCH(bool, sesiBerakhir);
        QFETCH(bool, outlineTerkirim);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = l.layanan->kontroler<SertifikatController>();
        TestServer& server = l.env.server;
        // The certificate save and the PnL list answer after 300 ms, which leaves time to
        // interrupt while both are under way. The two follow-up actions answer at once.
        server.setel(QStringLiteral("simpan-sertifikat"), Balasan::json({{"ok", true}}).denganTunda(300ms));
        server.setel(QStringLiteral("simpan-outline-sertifikat"), Balasan::json({{"ok", true}}));
        server.setel(QStringLiteral("daftar-sertifikat"), Balasan::json({{"ok", true}, {"data", Json::array()}}));
        server.setel(
            QStringLiteral("daftar-pnl-ringkas"),
            Balasan::json({{"ok", true}, {"data", Json::array({{{"noPnl", "PNL-LAMA"}}})}}).denganTunda(300ms));
        // With Aksi::Simpan the form save has a second step: once the certificate is stored, the
        // outline goes out in a request of its own.
        sertifikat_form::KeputusanOutline outline;
        outline.aksi = sertifikat_form::KeputusanOutline::Aksi::Simpan;
        outline.judul = QStringLiteral("K3 Umum");
        outline.materi = QStringLiteral("Materi");
        const auto simpan = tes::mulai(c.simpanForm(Json::object(), false, outline, nullptr));
        const auto pnl = tes::mulaiVoid(c.pastikanPnl());
        // Both requests must be at the server before the interruption; if it came earlier, no late
        // reply would be left to test.
        QTRY_COMPARE(server.jumlah(QStringLiteral("simpan-sertifikat")), 1);
        QTRY_COMPARE(server.jumlah(QStringLiteral("daftar-pnl-ringkas")), 1);
        if (sesiBerakhir)
            l.layanan->session().clear();
        else
            c.mulai();
        QTRY_VERIFY(simpan->selesai);
        QTRY_VERIFY(*pnl);
        // PNL-LAMA has arrived by now. Had it been stored, the next pastikanPnl would take the old
        // list as its answer and not ask again.
        QVERIFY(!c.state().pnl);
        // The caller gets the reply of the certificate save in both cases, even when the session
        // ended before it came.
        QVERIFY(json::benar(simpan->hasil->reply, "ok"));
        const int harap = outlineTerkirim ? 1 : 0;
        // For an expected 1 the retries give the outline save, and then the reload, time to
        // arrive. An expected 0 matches on the first look, so it has to come after the wait for
        // simpan->selesai.
        QTRY_COMPARE(server.jumlah(QStringLiteral("simpan-outline-sertifikat")), harap);
        QTRY_COMPARE(server.jumlah(QStringLiteral("daftar-sertifikat")), harap);
    }

    void iso()
    {
        // Month and day are padded to two digits, so 5 January is "01-05" and not "1-5"; the
        // second date has nothing to pad.
        QCOMPARE(sertifikat::iso(QDate(2026, 1, 5)), QStringLiteral("2026-01-05"));
        QCOMPARE(sertifikat::iso(QDate(2026, 12, 31)), QStringLiteral("2026-12-31"));
    }
};

// A Q_OBJECT class inside a .cpp file needs the moc output included at its end. QTest runs the
// private slots in the order they are declared and feeds a slot from the one with the same name
// plus _data.
QTEST_MAIN(TestSertifikatRegister)
#include "test_register.moc"
