// The books' controller against the test server: every action's exact body, the five reads of a load and what a
// failure of each keeps, the reload after a write that went through, and the newest load deciding.
#include "lingkungan_akuntansi.h"
#include "tugas_latar.h"

#include <QtTest>

#include <functional>

using namespace std::chrono_literals;
using tes_akuntansi::gagal;
using tes_akuntansi::ok;

namespace {

using Operasi = std::function<QCoro::Task<>(AkuntansiController&)>;

// The actions return different result types, while Operasi holds only functions returning Task<>.
// This awaits the task and drops its result, so they all fit one table column. The task is taken
// by value so that the coroutine keeps it alive until it has finished.
template <class T> QCoro::Task<> buang(QCoro::Task<T> t)
{
    co_await std::move(t);
}

// Asks the controller for the date instead of formatting one here, so the expected bodies follow
// the same format and the same notion of today.
QString hariIni()
{
    return AkuntansiController::_hariIni();
}

} // namespace

// QTest stores column values by metatype, so std::function has to be declared as one. The macro
// must stand outside any namespace, which is why it comes after the anonymous one.
Q_DECLARE_METATYPE(Operasi)

class TestAkuntansiController : public QObject {
    Q_OBJECT
private slots:
    void body_data()
    {
        QTest::addColumn<Operasi>("operasi");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        // One muat() sends five reads. The first five rows share this operation, and each looks at
        // the body of a different read.
        const Operasi muat = [](AkuntansiController& c) {
            return c.muat();
        };
        const QString h = hariIni();
        QTest::newRow("akun") << muat << "daftar-akun"
                              << "{}";
        QTest::newRow("trial balance") << muat << "trial-balance" << QStringLiteral(R"({"sampai":"%1"})").arg(h);
        QTest::newRow("neraca") << muat << "neraca" << QStringLiteral(R"({"sampai":"%1"})").arg(h);
        // The profit report needs a start as well as an end. The start is fixed at 1970-01-01,
        // while the two reports above send only "sampai".
        QTest::newRow("laba rugi") << muat << "laba-rugi"
                                   << QStringLiteral(R"({"dari":"1970-01-01","sampai":"%1"})").arg(h);
        QTest::newRow("jurnal") << muat << "daftar-jurnal"
                                << R"({"filter":{}})";
        // The Operasi parameter converts the lambdas, which have a different type each, to the
        // type of the column. The texts become QString here for the same reason.
        auto tambah = [](const char* nama, Operasi op, const char* aksi, const char* body) {
            QTest::newRow(nama) << op << QString::fromLatin1(aksi) << QString::fromUtf8(body);
        };
        tambah(
            "detail", [](AkuntansiController& c) { return buang(c.detailJurnal(QStringLiteral("JU-1"))); },
            "detail-jurnal", R"({"noJurnal":"JU-1"})");
        tambah(
            "posting", [](AkuntansiController& c) { return buang(c.postingJurnal(QStringLiteral("JU-1"))); },
            "posting-jurnal", R"({"noJurnal":"JU-1"})");
        tambah(
            "hapus", [](AkuntansiController& c) { return buang(c.hapusJurnal(QStringLiteral("JU-1"))); },
            "hapus-jurnal", R"({"noJurnal":"JU-1"})");
        tambah(
            "pembalik",
            [](AkuntansiController& c) {
                return buang(c.jurnalPembalik(QStringLiteral("JO-7"), QStringLiteral("Salah akun")));
            },
            "jurnal-pembalik", R"({"noJurnal":"JO-7","keterangan":"Salah akun"})");
        // One method serves two actions: the flag picks the action name and is not sent, so the
        // body holds the account code alone. The next row covers false.
        tambah(
            "aktifkan", [](AkuntansiController& c) { return buang(c.setAktifAkun(QStringLiteral("5-9000"), true)); },
            "aktifkan-akun", R"({"kodeAkun":"5-9000"})");
        tambah(
            "nonaktifkan",
            [](AkuntansiController& c) { return buang(c.setAktifAkun(QStringLiteral("1-1000"), false)); },
            "nonaktifkan-akun", R"({"kodeAkun":"1-1000"})");
        // The form travels under its own "form" key. For a change, the code or number of the
        // record stands beside it and not inside it, as the "ubah" rows show.
        tambah(
            "tambah akun",
            [](AkuntansiController& c) {
                return buang(c.tambahAkun(Json{{"kodeAkun", "1-3000"}}));
            },
            "tambah-akun", R"({"form":{"kodeAkun":"1-3000"}})");
        tambah(
            "ubah akun",
            [](AkuntansiController& c) {
                return buang(c.ubahAkun(QStringLiteral("1-1000"), Json{{"namaAkun", "Kas"}}));
            },
            "ubah-akun", R"({"kodeAkun":"1-1000","form":{"namaAkun":"Kas"}})");
        tambah(
            "buku besar",
            [](AkuntansiController& c) {
                return buang(
                    c.bukuBesar(QStringLiteral("1-1000"), QStringLiteral("2025-03-01"), QStringLiteral("2025-03-15")));
            },
            "buku-besar", R"({"kodeAkun":"1-1000","dari":"2025-03-01","sampai":"2025-03-15"})");
        tambah(
            "buat jurnal",
            [](AkuntansiController& c) {
                return buang(c.buatJurnal(Json{{"keterangan", "A"}}));
            },
            "buat-jurnal", R"({"form":{"keterangan":"A"}})");
        tambah(
            "ubah jurnal",
            [](AkuntansiController& c) {
                return buang(c.ubahJurnal(QStringLiteral("JU-1"), Json{{"keterangan", "B"}}));
            },
            "ubah-jurnal", R"({"noJurnal":"JU-1","form":{"keterangan":"B"}})");
    }
    void body()
    {
        QFETCH(Operasi, operasi);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // The fixture presets only the five reads of a load. This default answers the other
        // actions in the table, so the operation does not depend on a reply set per row.
        l.env.server.setelBawaan(Balasan::json(ok(Json::array())));
        // Clears the requests recorded so far, so the count below covers this operation alone.
        l.env.server.lupakan();
        tes::tunggu(operasi(l.ctrl()));
        const auto p = l.env.server.permintaanAksi(aksi);
        // Exactly one request for the action under test. The reload that follows a write sends
        // other actions and does not add to this number. A failure here also leaves the test
        // before p[0] is read.
        QCOMPARE(p.size(), 1);
        // Compares the raw text and not parsed JSON, so a changed key order or an extra key fails
        // too.
        QCOMPARE(QString::fromUtf8(p[0].isi), body);
    }

    // A failed read of the accounts or a report keeps everything held and names the first failure; a failed
    // journal read alone replaces the rest and keeps the journals under its own error.
    void muatGagal_data()
    {
        QTest::addColumn<QStringList>("gagalAksi");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("errorJurnal");
        // Tells which accounts must be held after the second load: true for the new list, false
        // for the one from the first load.
        QTest::addColumn<bool>("akunBaru");
        const Json sibuk = gagal("Server sibuk");
        QTest::newRow("trial balance saja")
            << QStringList{"trial-balance"} << sibuk << "Server sibuk" << QString() << false;
        // A failure without a text gets the general fallback. The journals have a fallback of
        // their own, in the last row.
        QTest::newRow("tanpa error") << QStringList{"neraca"} << gagal(nullptr) << "Gagal memuat data akuntansi"
                                     << QString() << false;
        // Here the failure lands in errorJurnal and error stays empty, so the accounts of the same
        // load are still taken over.
        QTest::newRow("jurnal saja") << QStringList{"daftar-jurnal"} << sibuk << QString() << "Server sibuk" << true;
        QTest::newRow("jurnal tanpa error")
            << QStringList{"daftar-jurnal"} << gagal(nullptr) << QString() << "Gagal memuat jurnal" << true;
    }
    void muatGagal()
    {
        QFETCH(QStringList, gagalAksi);
        QFETCH(Json, balasan);
        QFETCH(QString, error);
        QFETCH(QString, errorJurnal);
        QFETCH(bool, akunBaru);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        Json tb = Json::object();
        tb["baris"] = Json::array({Json{{"kodeAkun", "1-1000"}, {"debit", 5}}});
        l.setel(QStringLiteral("trial-balance"), ok(tb));
        l.setel(QStringLiteral("daftar-jurnal"), ok(Json::array({tes_akuntansi::jurnal("JU-1", "Draft")})));
        // The first load succeeds and fills the state with the fixture's four accounts, one
        // journal and one trial balance row. Without it the second load would have nothing to
        // keep.
        l.muatCtrl();
        QCOMPARE(l.ctrl().state().jurnal.size(), std::size_t(1));

        // The second load offers a different account list, so the first code tells which load is
        // held: 9-9999 if it was accepted, 1-1000 if it was rejected.
        l.setel(QStringLiteral("daftar-akun"), ok(Json::array({tes_akuntansi::akun("9-9999", "Baru")})));
        for (const QString& a : gagalAksi)
            l.setel(a, balasan);
        l.muatCtrl();
        const AkuntansiState& s = l.ctrl().state();
        QVERIFY(!s.loading);
        // An absent error becomes an empty text here, which matches the empty QString() in the
        // table.
        QCOMPARE(s.error.value_or(QString()), error);
        QCOMPARE(s.errorJurnal.value_or(QString()), errorJurnal);
        QCOMPARE(json::teks(s.akun.at(0), "kodeAkun"), akunBaru ? QStringLiteral("9-9999") : QStringLiteral("1-1000"));
        // The journals and the report held before stay on screen either way.
        QCOMPARE(s.jurnal.size(), std::size_t(1));
        // Where only the journals fail, the trial balance is read again with the same single row,
        // so the count is 1 in both kinds of failure.
        QCOMPARE(json::larik(s.trialBalance, "baris").size(), std::size_t(1));
    }

    void muatBerhasilMenghapusError()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // Two failures at once, because the journals and the other reads keep separate errors and
        // the next good load must clear both.
        l.setel(QStringLiteral("daftar-jurnal"), gagal("Server sibuk"));
        l.setel(QStringLiteral("neraca"), gagal("Server sibuk"));
        l.muatCtrl();
        QVERIFY(l.ctrl().state().error);
        l.setel(QStringLiteral("daftar-jurnal"), ok(Json::array()));
        l.setel(QStringLiteral("neraca"), ok(Json{{"balance", true}}));
        l.muatCtrl();
        const AkuntansiState& s = l.ctrl().state();
        QVERIFY(!s.error);
        QVERIFY(!s.errorJurnal);
        // Proves that the successful load also stored its report and did not merely clear the
        // messages.
        QVERIFY(json::benar(s.neraca, "balance"));
    }

    // A write that went through reloads the hub before it answers; a refused one does not and answers its text.
    void tulisMemuatUlang_data()
    {
        QTest::addColumn<Operasi>("operasi");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("cadangan");
        // The lambda is wrapped by hand because the stream operator stores a value under its own
        // type, and a bare lambda is not the Operasi that the column declares.
        QTest::newRow("posting") << Operasi([](AkuntansiController& c) {
            return buang(c.postingJurnal(QStringLiteral("JU-1")));
        }) << "posting-jurnal"
                                 << "Gagal posting jurnal";
        QTest::newRow("hapus") << Operasi([](AkuntansiController& c) {
            return buang(c.hapusJurnal(QStringLiteral("JU-1")));
        }) << "hapus-jurnal"
                               << "Gagal menghapus jurnal";
        QTest::newRow("aktif") << Operasi([](AkuntansiController& c) {
            return buang(c.setAktifAkun(QStringLiteral("1"), true));
        }) << "aktifkan-akun"
                               << "Gagal mengubah status akun";
        QTest::newRow("tambah") << Operasi([](AkuntansiController& c) { return buang(c.tambahAkun(Json::object())); })
                                << "tambah-akun"
                                << "Gagal menambah akun";
        QTest::newRow("ubah") << Operasi([](AkuntansiController& c) {
            return buang(c.ubahAkun(QStringLiteral("1"), Json::object()));
        }) << "ubah-akun"
                              << "Gagal mengubah akun";
        QTest::newRow("pembalik") << Operasi([](AkuntansiController& c) {
            return buang(c.jurnalPembalik(QStringLiteral("1"), QString()));
        }) << "jurnal-pembalik" << QString();
        QTest::newRow("buat jurnal") << Operasi([](AkuntansiController& c) {
            return buang(c.buatJurnal(Json::object()));
        }) << "buat-jurnal" << QString();
        QTest::newRow("ubah jurnal") << Operasi([](AkuntansiController& c) {
            return buang(c.ubahJurnal(QStringLiteral("1"), Json::object()));
        }) << "ubah-jurnal" << QString();
    }
    void tulisMemuatUlang()
    {
        QFETCH(Operasi, operasi);
        QFETCH(QString, aksi);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // An answer with only "ok" is enough for a write to count as successful; "data" is not
        // needed.
        l.setel(aksi, Json{{"ok", true}});
        tes::tunggu(operasi(l.ctrl()));
        // Nothing in this test loads the accounts directly, so the one request comes from the
        // reload after the write.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-akun")), 1);
        // Read right after the operation returns and without polling: the four accounts are there
        // only if the write waited for its reload to finish.
        QCOMPARE(l.ctrl().state().akun.size(), std::size_t(4));

        l.setel(aksi, gagal("Ditolak"));
        tes::tunggu(operasi(l.ctrl()));
        // The count stays at 1 from the successful write before, so the refused one has sent no
        // further read.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-akun")), 1);
    }

    void galatTulis_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("dengan error") << gagal("Periode sudah ditutup") << "Periode sudah ditutup";
        QTest::newRow("tanpa error") << gagal(nullptr) << "Gagal posting jurnal";
    }
    void galatTulis()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("posting-jurnal"), balasan);
        // The result is the error text, and an empty optional means success. The last check of
        // this test covers the success side.
        const std::optional<QString> galat = tes::tunggu(l.ctrl().postingJurnal(QStringLiteral("JU-1")));
        QCOMPARE(galat.value_or(QString()), pesan);
        l.setel(QStringLiteral("posting-jurnal"), Json{{"ok", true}});
        QVERIFY(!tes::tunggu(l.ctrl().postingJurnal(QStringLiteral("JU-1"))));
    }

    // Two loads overlap: the answer of the one started last stands, even when the older one answers later.
    void muatTerbaruMenang()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        TestServer& s = l.env.server;
        // The answers are queued in the order of the loads: LAMA, held back by 400 ms, goes to the
        // first request and BARU to the second. Only the accounts are queued; the other four reads
        // keep the fixture's answers.
        s.antrekan(QStringLiteral("daftar-akun"),
                   Balasan::json(ok(Json::array({tes_akuntansi::akun("LAMA", "Lama")}))).denganTunda(400ms));
        s.antrekan(QStringLiteral("daftar-akun"),
                   Balasan::json(ok(Json::array({tes_akuntansi::akun("BARU", "Baru")}))));
        const auto pertama = tes::mulaiVoid(l.ctrl().muat());
        // Waits until the first load has its request at the server. Starting the second one
        // earlier could give it the LAMA answer.
        QTRY_COMPARE(s.jumlah(QStringLiteral("daftar-akun")), 1);
        tes::tunggu(l.ctrl().muat());
        // The newer load is done at this point, and its accounts stand.
        QCOMPARE(json::teks(l.ctrl().state().akun.at(0), "kodeAkun"), QStringLiteral("BARU"));
        // Lets the older load run to its end, so the same check below is made after the LAMA
        // answer has been handled. The loading flag must not be left set by it either.
        QTRY_VERIFY(*pertama);
        QCOMPARE(json::teks(l.ctrl().state().akun.at(0), "kodeAkun"), QStringLiteral("BARU"));
        QVERIFY(!l.ctrl().state().loading);
    }
};

QTEST_MAIN(TestAkuntansiController)
#include "test_akuntansi_controller.moc"
