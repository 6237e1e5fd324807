// The toll-card controller against the test server (both lists at once, the error that is kept, every write's
// exact body, the reload after card writes only), and the rules the screens share: form bodies, transaction
// texts, the one sign of an amount, the usage total and the report's dates.
#include "features/etoll/etoll_provider.h"
#include "fixture_antrean.h"
#include "tunggu.h"

#include <QtTest>

#include <functional>

using Balasan = TestServer::Balasan;
using Tulis = std::function<QCoro::Task<HasilAksi>(EtollController&)>;
// Lets QTest store a Tulis in a data column and QFETCH take it out again. It has to stand at
// global scope, before the first use of the type as a column.
Q_DECLARE_METATYPE(Tulis)

namespace {

// Takes a copy and sets ok on it, so a test can write only the fields it cares about.
Json ok(Json isi = Json::object())
{
    isi["ok"] = true;
    return isi;
}

// The data holds one real row and one plain string, so a correct load keeps one card out of two
// entries. The kinds are out of alphabetical order and one value is a number, to show that order
// is kept and values become text.
Json kartuBalasan()
{
    return ok(Json::parse(R"({"data": [{"kode": 7, "kendaraan": "Innova"}, "bukan baris"],
        "jenisKartu": {"Z": "Zeta", "A": 1}, "pilihanPemegang": [{"userId": 3, "nama": "Sari"}]})"));
}

} // namespace

// Slots with a _data partner run once for each row it adds. Each test that needs the server builds
// its own environment, so replies, request counts and controller state start fresh; the controller
// is reached through that environment's service and must not be used after it. The later tests
// call the etoll functions directly and need no server.
class TestEtollController : public QObject {
    Q_OBJECT
private slots:
    void muatKelola()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        l.env.server.setel("daftar-etoll", Balasan::json(kartuBalasan()));
        l.env.server.setel("daftar-perlu-dipilah-etoll",
                           Balasan::json(ok({{"data", Json::array({Json{{"idBaris", "PCB-1"}}})}})));
        auto& c = etollControllerProvider(*l.layanan);
        // The load is a coroutine; waiting for it here means the state checked below is the
        // finished one.
        tes::tunggu(c.muat(true));
        const EtollState& s = c.state();
        QVERIFY(!s.loading);
        QVERIFY(!s.error);
        QCOMPARE(s.perluDipilah.size(), 1u);
        QCOMPARE(s.daftarKartu.size(), 1u);
        // Kinds as texts, in the server's order.
        QCOMPARE(s.jenisKartu.size(), 2u);
        QCOMPARE(s.jenisKartu[0], std::make_pair(QStringLiteral("Z"), QStringLiteral("Zeta")));
        QCOMPARE(s.jenisKartu[1], std::make_pair(QStringLiteral("A"), QStringLiteral("1")));
        QCOMPARE(s.pilihanPemegang.size(), 1u);
        // The card list is asked for with an empty object, not with a null body or a filter.
        QCOMPARE(l.env.server.permintaanAksi("daftar-etoll").back().json(), Json::object());
    }

    // Own cards never ask for the sorting list, and the sorting list is then empty.
    void muatKartuSaja()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        l.env.server.setel("daftar-etoll", Balasan::json(kartuBalasan()));
        l.env.server.setel("daftar-perlu-dipilah-etoll",
                           Balasan::json(ok({{"data", Json::array({Json{{"idBaris", "PCB-1"}}})}})));
        auto& c = etollControllerProvider(*l.layanan);
        // Loads with sorting first, so the list holds one row. Without this step the empty list
        // checked below could simply never have been filled.
        tes::tunggu(c.muat(true));
        QCOMPARE(c.state().perluDipilah.size(), 1u);
        tes::tunggu(c.muat(false));
        // Still the one request of the first load: the second, with false, posted none.
        QCOMPARE(l.env.server.jumlah("daftar-perlu-dipilah-etoll"), 1);
        QVERIFY(c.state().perluDipilah.empty());
        QCOMPARE(c.state().daftarKartu.size(), 1u);
    }

    void muatGagal_data()
    {
        QTest::addColumn<Json>("pilah");
        QTest::addColumn<Json>("kartu");
        QTest::addColumn<QString>("error");
        const Json baik = kartuBalasan();
        // When both replies carry an error, the sorting list's text wins over the cards'.
        QTest::newRow("keduanya gagal: galat pemilahan")
            << Json{{"ok", false}, {"error", "Pilah rusak"}} << Json{{"ok", false}, {"error", "Kartu rusak"}}
            << "Pilah rusak";
        QTest::newRow("hanya kartu gagal")
            << ok({{"data", Json::array()}}) << Json{{"ok", false}, {"error", "Kartu rusak"}} << "Kartu rusak";
        // A refusal without a text does not hide the other one: the cards' text is used.
        QTest::newRow("pemilahan gagal tanpa galat, kartu dengan galat")
            << Json{{"ok", false}} << Json{{"ok", false}, {"error", "Kartu rusak"}} << "Kartu rusak";
        // One refusal is enough to fail the whole load even though the cards came through, and
        // with no text from either reply the fixed one is shown.
        QTest::newRow("tanpa galat") << Json{{"ok", false}} << baik << "Gagal memuat e-Toll";
        // The text "true" is not the boolean true, so this reply counts as a refusal.
        QTest::newRow("ok bukan true") << ok({{"data", Json::array()}}) << Json{{"ok", "true"}}
                                       << "Gagal memuat e-Toll";
    }
    // A failed load keeps every list it had and stores one error text.
    void muatGagal()
    {
        QFETCH(Json, pilah);
        QFETCH(Json, kartu);
        QFETCH(QString, error);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        l.env.server.setel("daftar-etoll", Balasan::json(kartuBalasan()));
        l.env.server.setel("daftar-perlu-dipilah-etoll",
                           Balasan::json(ok({{"data", Json::array({Json{{"idBaris", "PCB-1"}}})}})));
        auto& c = etollControllerProvider(*l.layanan);
        // The good load comes first, giving one card, one row to sort and two kinds; the same
        // sizes after the failing load show that nothing was cleared.
        tes::tunggu(c.muat(true));
        l.env.server.setel("daftar-etoll", Balasan::json(kartu));
        l.env.server.setel("daftar-perlu-dipilah-etoll", Balasan::json(pilah));
        tes::tunggu(c.muat(true));
        // No row expects an empty text, so a missing error fails here as well.
        QCOMPARE(c.state().error.value_or(QString()), error);
        QVERIFY(!c.state().loading);
        QCOMPARE(c.state().daftarKartu.size(), 1u);
        QCOMPARE(c.state().perluDipilah.size(), 1u);
        QCOMPARE(c.state().jenisKartu.size(), 2u);
    }

    void tulis_data()
    {
        // Each write is stored as a function because the test runs it four times, against a
        // different reply each time. The form is captured by value, so it outlives this function.
        QTest::addColumn<Tulis>("tulis");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("gagal");
        // True for the two card writes and the sort, false for writes to transactions and
        // receipts.
        QTest::addColumn<bool>("muatUlang");
        const Json form = {{"kendaraan", "Innova"}};
        QTest::newRow("tambah kartu") << Tulis([form](EtollController& c) { return c.tambahKartu(form); })
                                      << "tambah-etoll" << Json{{"form", form}} << "Gagal menambah kartu" << true;
        QTest::newRow("ubah kartu") << Tulis([form](EtollController& c) { return c.ubahKartu(form); }) << "ubah-etoll"
                                    << Json{{"form", form}} << "Gagal mengubah kartu" << true;
        // Both identifiers go out as texts, unlike the numeric ids of the transaction and receipt
        // writes below.
        QTest::newRow("pilah") << Tulis([](EtollController& c) { return c.pilah("12", "7"); }) << "pilah-etoll"
                               << Json{{"idBaris", "12"}, {"kodeEtoll", "7"}} << "Gagal memilah transaksi" << true;
        QTest::newRow("catat") << Tulis([form](EtollController& c) { return c.catat("7", form); })
                               << "catat-transaksi-etoll" << Json{{"kode", "7"}, {"form", form}}
                               << "Gagal mencatat transaksi" << false;
        QTest::newRow("ubah transaksi") << Tulis([form](EtollController& c) { return c.ubah(901, form); })
                                        << "ubah-transaksi-etoll" << Json{{"id", 901}, {"form", form}}
                                        << "Gagal mengubah transaksi" << false;
        QTest::newRow("hapus transaksi") << Tulis([](EtollController& c) { return c.hapus(902); })
                                         << "hapus-transaksi-etoll" << Json{{"id", 902}} << "Gagal menghapus transaksi"
                                         << false;
        QTest::newRow("unggah struk") << Tulis([](EtollController& c) { return c.unggahStruk(903, "QUJD"); })
                                      << "unggah-struk-etoll" << Json{{"id", 903}, {"dataBase64", "QUJD"}}
                                      << "Gagal mengunggah struk" << false;
        QTest::newRow("hapus struk") << Tulis([](EtollController& c) { return c.hapusStruk(71); })
                                     << "hapus-struk-etoll" << Json{{"strukId", 71}} << "Gagal menghapus struk"
                                     << false;
    }
    // The exact body; a refusal answers the server's text or the operation's own; only card writes and the sort
    // reload both lists, and only when they went through.
    void tulis()
    {
        QFETCH(Tulis, tulis);
        QFETCH(QString, aksi);
        QFETCH(Json, body);
        QFETCH(QString, gagal);
        QFETCH(bool, muatUlang);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        l.env.server.setel("daftar-etoll", Balasan::json(kartuBalasan()));
        l.env.server.setel("daftar-perlu-dipilah-etoll", Balasan::json(ok({{"data", Json::array()}})));
        // No load is made here, so both list counts start at 0 and any request counted below comes
        // from the write itself.
        auto& c = etollControllerProvider(*l.layanan);

        l.env.server.setel(aksi, Balasan::json(ok()));
        QCOMPARE(tes::tunggu(tulis(c)).jenis, HasilAksi::Jenis::Ok);
        // Compares the whole body, so an extra field fails the test just as a missing one does.
        QCOMPARE(l.env.server.permintaanAksi(aksi).back().json(), body);
        // For a card write the count goes from 0 to 1 on success; for a transaction write it stays
        // at 0.
        QCOMPARE(l.env.server.jumlah("daftar-etoll"), muatUlang ? 1 : 0);
        QCOMPARE(l.env.server.jumlah("daftar-perlu-dipilah-etoll"), muatUlang ? 1 : 0);

        // The server's own text is passed on unchanged, and the operation's text is used only in
        // the next case, where the reply has none.
        l.env.server.setel(aksi, Balasan::json({{"ok", false}, {"error", "Ditolak server"}}));
        QCOMPARE(tes::tunggu(tulis(c)).galat(), std::optional<QString>(QStringLiteral("Ditolak server")));
        l.env.server.setel(aksi, Balasan::json({{"ok", false}}));
        QCOMPARE(tes::tunggu(tulis(c)).galat(), std::optional<QString>(gagal));
        // The count has not moved since the first write: two refusals followed it and neither
        // caused a reload.
        QCOMPARE(l.env.server.jumlah("daftar-etoll"), muatUlang ? 1 : 0);

        // A write the server keeps for later is told apart from one done, so the screen shows it in amber.
        l.env.server.setel(aksi, Balasan::json(ok({{"_diantrekan", true}})));
        // The reply has ok true as well, so the mark has to be looked at before the write is taken
        // as done.
        QCOMPARE(tes::tunggu(tulis(c)).jenis, HasilAksi::Jenis::Diantrekan);
    }

    // A transaction or receipt without its number (0 or below, as a row without one reads) is refused without
    // anything posted.
    void tanpaNomorTidakDikirim_data()
    {
        QTest::addColumn<Tulis>("tulis");
        QTest::addColumn<QString>("aksi");
        // Both 0 and a negative number are tried across the rows, since the rule covers everything
        // below 1.
        QTest::newRow("ubah transaksi") << Tulis([](EtollController& c) { return c.ubah(0, Json::object()); })
                                        << "ubah-transaksi-etoll";
        QTest::newRow("hapus transaksi") << Tulis([](EtollController& c) { return c.hapus(-1); })
                                         << "hapus-transaksi-etoll";
        QTest::newRow("unggah struk") << Tulis([](EtollController& c) { return c.unggahStruk(0, "QUJD"); })
                                      << "unggah-struk-etoll";
        QTest::newRow("hapus struk") << Tulis([](EtollController& c) { return c.hapusStruk(0); })
                                     << "hapus-struk-etoll";
    }
    void tanpaNomorTidakDikirim()
    {
        QFETCH(Tulis, tulis);
        QFETCH(QString, aksi);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        // The server would accept the write, so the error below can only come from the
        // controller's own check.
        l.env.server.setel(aksi, Balasan::json(ok()));
        auto& c = etollControllerProvider(*l.layanan);
        // All four operations give the same shared text here, not their own "Gagal ..." ones.
        QCOMPARE(tes::tunggu(tulis(c)).galat(), std::optional<QString>(hasil_aksi::tanpaPengenal()));
        QCOMPARE(l.env.server.jumlah(aksi), 0);
    }

    // The reads hand the server's reply back as it came, so the caller checks ok and takes out the
    // fields itself. Each call is compared by its exact body.
    void bacaan()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        l.env.server.setel("rincian-etoll", Balasan::json(ok({{"data", Json::array()}})));
        l.env.server.setel("daftar-transaksi-etoll", Balasan::json(ok()));
        l.env.server.setel("laporan-etoll-pdf", Balasan::json(ok({{"pdf", "JVBE"}})));
        auto& c = etollControllerProvider(*l.layanan);
        QVERIFY(json::benar(tes::tunggu(c.rincian("7")), "ok"));
        QCOMPARE(l.env.server.permintaanAksi("rincian-etoll").back().json(), (Json{{"kode", "7"}}));
        tes::tunggu(c.daftarTransaksi("7", "2026-12-01", "2026-12-15"));
        QCOMPARE(l.env.server.permintaanAksi("daftar-transaksi-etoll").back().json(),
                 (Json{{"kode", "7"}, {"dari", "2026-12-01"}, {"sampai", "2026-12-15"}}));
        // Picked in descending order, the 13th before the 2nd; the body below must hold the 2nd
        // first.
        etoll::Tanggal t{"2026-12-13", "2026-12-02"};
        // The activity loses its outer spaces on the way: "  Pelatihan K3 " is sent as "Pelatihan
        // K3".
        const Json reply = tes::tunggu(c.laporan("7", etoll::formLaporan("  Pelatihan K3 ", t)));
        QCOMPARE(json::teks(reply, "pdf"), QStringLiteral("JVBE"));
        // The dates go in ascending order whatever order they were picked in.
        QCOMPARE(
            l.env.server.permintaanAksi("laporan-etoll-pdf").back().json(),
            (Json{{"kode", "7"},
                  {"form", {{"kegiatan", "Pelatihan K3"}, {"tanggal", Json::array({"2026-12-02", "2026-12-13"})}}}}));
    }

    void formKartu_data()
    {
        QTest::addColumn<bool>("ubah");
        QTest::addColumn<Json>("harap");
        // The input says aktif false, yet a new card's body must not mention it; only an edit
        // sends that field.
        QTest::newRow("kartu baru: tanpa kode dan aktif")
            << false
            << Json{{"kendaraan", "Innova"}, {"noKartu", "6032"}, {"jenisKartu", "X"}, {"pemegangUserId", "U-9"}};
        // The code is copied from the card as the number 7 and not turned into text.
        QTest::newRow("ubah: kode apa adanya, aktif")
            << true << Json{{"kode", 7},      {"kendaraan", "Innova"}, {"noKartu", "6032"},
                            {"aktif", false}, {"jenisKartu", "X"},     {"pemegangUserId", "U-9"}};
    }
    void formKartu()
    {
        QFETCH(bool, ubah);
        QFETCH(Json, harap);
        // Vehicle and card number carry outer spaces, which must be gone in the body: " 6032 "
        // becomes "6032".
        etoll::IsiKartu isi{QStringLiteral("  Innova "), QStringLiteral(" 6032 "), QStringLiteral("X"),
                            QStringLiteral("U-9"), false};
        // The optional card alone decides between the two bodies: with one it is an edit, without
        // one a new card.
        const auto kartu = ubah ? std::optional<Json>(Json{{"kode", 7}}) : std::nullopt;
        QCOMPARE(etoll::formKartu(isi, kartu), harap);
    }

    void judul_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QString>("judul");
        QTest::newRow("semua") << Json{{"gerbang", "Cikupa"}, {"operatorNama", "Astra"}, {"keterangan", "Pulang"}}
                               << "Cikupa · Astra · Pulang";
        // An empty text is treated like a missing field, so no separator is left at the start.
        QTest::newRow("yang kosong dilewati") << Json{{"gerbang", ""}, {"keterangan", "Pulang"}} << "Pulang";
        // The terminal gets a word in front, since the bare number would say little as a title.
        QTest::newRow("terminal") << Json{{"terminal", "T-02"}} << "Terminal T-02";
        // With nothing to show, the title falls back to a fixed word and is never empty.
        QTest::newRow("tanpa apa pun") << Json::object() << "Tol";
    }
    void judul()
    {
        QFETCH(Json, baris);
        QFETCH(QString, judul);
        QCOMPARE(etoll::judulTransaksi(baris), judul);
    }

    void keterangan_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QString>("teks");
        // The time is cut to its first 16 characters, which drops the seconds: "2025-03-05
        // 07:05:33" becomes "2025-03-05 07:05".
        QTest::newRow("kartu, dipotong 16, pot")
            << Json{{"waktu", "2025-03-05 07:05:33"}, {"sumber", "KARTU"}, {"noPettyCash", "PC-1"}}
            << "2025-03-05 07:05 · Baca kartu · PC-1";
        // A time shorter than 16 characters stays whole. With a link but no receipt, the text
        // names the operator whose app has it.
        QTest::newRow("manual, waktu pendek utuh, link struk")
            << Json{{"waktu", "2025-03-05"}, {"sumber", "MANUAL"}, {"linkStruk", "https://x"}, {"operatorNama", "JM"}}
            << "2025-03-05 · Manual · struk: ambil di app JM";
        // Receipts that are present win over the link, and their states are joined by commas. A
        // row without a source reads as manual.
        QTest::newRow("struk ada") << Json{{"waktu", "2025-03-05 07:05"},
                                           {"struk", Json::array({Json{{"statusLabel", "Terverifikasi"}},
                                                                  Json{{"statusLabel", "Menunggu"}}})},
                                           {"linkStruk", "https://x"}}
                                   << "2025-03-05 07:05 · Manual · struk Terverifikasi, Menunggu";
    }
    void keterangan()
    {
        QFETCH(Json, baris);
        QFETCH(QString, teks);
        QCOMPARE(etoll::keteranganTransaksi(baris), teks);
    }

    void nominal_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QString>("teks");
        // The type gives the sign when the amount is positive: a top-up adds and a usage takes
        // away.
        QTest::newRow("top up") << Json{{"tipe", "TOPUP"}, {"nominal", 300000}} << "+Rp300.000";
        QTest::newRow("pemakaian") << Json{{"tipe", "PEMAKAIAN"}, {"nominal", 47000}} << "-Rp47.000";
        // A negative amount turns the type's sign round and is shown without its own minus: usage
        // of -5000 gives +Rp5.000, marked as a correction, so two signs never meet.
        QTest::newRow("pemakaian negatif: uang kembali")
            << Json{{"tipe", "PEMAKAIAN"}, {"nominal", -5000}} << "+Rp5.000 (koreksi)";
        QTest::newRow("top up negatif: koreksi turun")
            << Json{{"tipe", "TOPUP"}, {"nominal", -5000}} << "-Rp5.000 (koreksi)";
        // A missing amount counts as 0 and is no correction, so the usage keeps its plain minus.
        QTest::newRow("tanpa nominal") << Json{{"tipe", "PEMAKAIAN"}} << "-Rp0";
    }
    void nominal()
    {
        QFETCH(Json, baris);
        QFETCH(QString, teks);
        QCOMPARE(etoll::nominalTransaksi(baris), teks);
    }

    void totalPemakaian()
    {
        // Only the usage rows count: 47000 plus 21500 is 68500. The top-up and the unknown type
        // are left out, and the amount given as text is read as a number.
        const std::vector<Json> rows{
            Json{{"tipe", "PEMAKAIAN"}, {"nominal", 47000}}, Json{{"tipe", "TOPUP"}, {"nominal", 300000}},
            Json{{"tipe", "LAIN"}, {"nominal", 5}}, Json{{"tipe", "PEMAKAIAN"}, {"nominal", "21500"}}};
        QCOMPARE(etoll::totalPemakaian(rows), 68500.0);
    }

    void laporan()
    {
        // Both inputs are missing here, and the activity is reported first. Spaces alone count as
        // empty.
        QCOMPARE(etoll::periksaLaporan(QStringLiteral("  "), {}),
                 std::optional<QString>(QStringLiteral("Isi kegiatan dulu")));
        QCOMPARE(etoll::periksaLaporan(QStringLiteral("K3"), {}),
                 std::optional<QString>(QStringLiteral("Pilih minimal 1 tanggal")));
        // No value means the report may be asked for; one date is enough.
        QCOMPARE(etoll::periksaLaporan(QStringLiteral("K3"), {QStringLiteral("2026-12-01")}), std::nullopt);
        // Month and day are padded to two digits, which also makes these texts sort in date order.
        QCOMPARE(etoll::iso(QDate(2025, 3, 5)), QStringLiteral("2025-03-05"));
    }
};

// Supplies main with the Qt application and runs the slots. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestEtollController)
#include "test_etoll_controller.moc"
