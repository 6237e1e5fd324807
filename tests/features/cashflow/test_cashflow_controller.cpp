// The cash-flow controller against the test server: what a load keeps and replaces, overlapping loads, the
// deposit bodies with their real-number amount, the answers of record and delete and when they reload; and the
// negative-cash sentence.
#include "core/layanan.h"
#include "features/cashflow/cashflow_provider.h"
#include "fixture_antrean.h"
#include "tugas_latar.h"
#include "tunggu.h"

#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// Text that does not parse becomes a default Json and raises no error, so a typing mistake in a
// fixture shows up later as a failed comparison.
Json parse(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// Gives the body exactly as it was sent. Comparing this text also checks the key order and the way
// numbers are written, which a comparison of parsed values could miss.
QString isi(const TestServer::Permintaan& p)
{
    return QString::fromUtf8(p.isi);
}

// The figures agree with each other: 100 in and 200 out leave -100, the same balance that kasMinus
// carries.
const char* kData = R"({"ok":true,"periode":"Desember 2026",
    "sumber":[{"kode":"KTR","nama":"Kas Kantor","masuk":100,"keluar":200,"saldo":-100,"punyaSaldo":true}],
    "setoran":[{"id":41,"sumber":"Kas Kantor","nominal":2500000,"tanggal":"2026-12-10","keterangan":"Sisa kas"}],
    "kasMinus":{"saldo":-100,"sejak":"2026-12-08"}})";

} // namespace

// The tests share no state: init() builds a new environment for each test and each data row, so
// request counts start at zero and the controller starts without figures.
class TestCashflowController : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        l = std::make_unique<LingkunganLayanan>();
        // When this fails, Qt Test skips the test function, so no test runs with ctrl still null.
        QVERIFY(l->siap());
        // The provider hands out a reference tied to these services. Only its address is kept, so
        // ctrl must not be used after l is reset.
        ctrl = &cashflowControllerProvider(*l->layanan);
    }
    void cleanup()
    {
        // The pointer is dropped before the environment it belongs to, so it does not dangle
        // between tests.
        ctrl = nullptr;
        l.reset();
    }

    // A good load replaces everything; a failed one keeps the figures under its error; a reply without the lists
    // empties them, and a kasMinus that is not a map is none.
    void muat()
    {
        TestServer& server = l->env.server;
        server.setel(QStringLiteral("data-cashflow"), Balasan::json(parse(kData)));
        tes::tunggu(ctrl->muat());
        const auto& p = server.permintaanAksi(QStringLiteral("data-cashflow"));
        // A controller on which no filter was set still sends the key, with an empty object.
        QCOMPARE(isi(p.front()), QStringLiteral(R"({"filter":{}})"));
        QCOMPARE(ctrl->state().periode, QStringLiteral("Desember 2026"));
        QCOMPARE(ctrl->state().sumber.size(), std::size_t(1));
        QCOMPARE(ctrl->state().setoran.size(), std::size_t(1));
        QVERIFY(ctrl->state().kasMinus);
        QCOMPARE(json::teks(*ctrl->state().kasMinus, "sejak"), QStringLiteral("2026-12-08"));
        QVERIFY(!ctrl->state().loading);

        // The second load starts from filled figures, so the checks below can tell keeping them
        // from never having had any.
        server.setel(QStringLiteral("data-cashflow"), Balasan::json(parse(R"({"ok":false,"error":"Server sibuk"})")));
        tes::tunggu(ctrl->muat());
        QCOMPARE(ctrl->state().error.value_or(QString()), QStringLiteral("Server sibuk"));
        QCOMPARE(ctrl->state().sumber.size(), std::size_t(1));
        QCOMPARE(ctrl->state().periode, QStringLiteral("Desember 2026"));
        QVERIFY(ctrl->state().kasMinus);
        // "ok" is the text "true" here, not the boolean. That counts as a failure, and since there
        // is no error text the fixed sentence is used.
        server.setel(QStringLiteral("data-cashflow"), Balasan::json(parse(R"({"ok":"true"})")));
        tes::tunggu(ctrl->muat());
        QCOMPARE(ctrl->state().error.value_or(QString()), QStringLiteral("Gagal memuat cashflow"));

        // This reply succeeds but has the wrong types: a number as period, an array as kasMinus,
        // text as sumber, and no setoran. The number becomes the text "202612"; the others end up
        // empty, although the state held values before.
        server.setel(QStringLiteral("data-cashflow"),
                     Balasan::json(parse(R"({"ok":true,"periode":202612,"kasMinus":[1],"sumber":"x"})")));
        tes::tunggu(ctrl->muat());
        // A good load also clears the error left by the failed one.
        QVERIFY(!ctrl->state().error);
        QCOMPARE(ctrl->state().periode, QStringLiteral("202612"));
        QVERIFY(ctrl->state().sumber.empty());
        QVERIFY(ctrl->state().setoran.empty());
        QVERIFY(!ctrl->state().kasMinus);
    }

    // When loads overlap, the reply of the newest started one stays, whatever order they answer in.
    void muatTerbaruMenang()
    {
        TestServer& server = l->env.server;
        // Queued replies are handed out in order of arrival: the first request gets the slow
        // "lama", the second the immediate "baru".
        server.antrekan(QStringLiteral("data-cashflow"),
                        Balasan::json(parse(R"({"ok":true,"periode":"lama"})")).denganTunda(400ms));
        server.antrekan(QStringLiteral("data-cashflow"), Balasan::json(parse(R"({"ok":true,"periode":"baru"})")));
        // Starts the load without waiting for it and keeps a flag that turns true when it ends.
        const auto lama = tes::mulaiVoid(ctrl->muat());
        // The first request must have reached the server before the second load starts; otherwise
        // the second could take the slow reply and the test would prove nothing.
        QTRY_COMPARE(server.jumlah(QStringLiteral("data-cashflow")), 1);
        tes::tunggu(ctrl->muat());
        QCOMPARE(ctrl->state().periode, QStringLiteral("baru"));
        // Only after the slow load has ended too does the next check mean something: its late
        // answer "lama" must not overwrite "baru".
        QTRY_VERIFY(*lama);
        QCOMPARE(ctrl->state().periode, QStringLiteral("baru"));
        QVERIFY(!ctrl->state().loading);
    }

    void catatSetoran_data()
    {
        QTest::addColumn<double>("nominal");
        QTest::addColumn<QString>("body");
        // The ".0" is part of the expected text: a whole amount has to leave as 150000.0, not as
        // 150000.
        QTest::newRow("whole amount travels as a real number")
            << 150000.0 << R"({"form":{"sumberDana":"KTR","nominal":150000.0,"keterangan":"Sisa kas"}})";
        QTest::newRow("millions") << 1500000.0
                                  << R"({"form":{"sumberDana":"KTR","nominal":1500000.0,"keterangan":"Sisa kas"}})";
    }
    void catatSetoran()
    {
        QFETCH(double, nominal);
        QFETCH(QString, body);
        TestServer& server = l->env.server;
        server.setel(QStringLiteral("data-cashflow"), Balasan::json(parse(kData)));
        server.setel(QStringLiteral("catat-setoran"), Balasan::json(parse(R"({"ok":true})")));
        const HasilAksi hasil =
            tes::tunggu(ctrl->catatSetoran(QStringLiteral("Sisa kas"), QStringLiteral("KTR"), nominal));
        QCOMPARE(hasil.jenis, HasilAksi::Jenis::Ok);
        QCOMPARE(isi(server.permintaanAksi(QStringLiteral("catat-setoran")).front()), body);
        // A recorded deposit reloads the figures once.
        QCOMPARE(server.jumlah(QStringLiteral("data-cashflow")), 1);
        QCOMPARE(ctrl->state().setoran.size(), std::size_t(1));
    }

    // Refused or failed writes answer the server's text or the fixed one and reload nothing.
    void galatTulis_data()
    {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("record refused") << "catat-setoran"
                                        << R"({"ok":false,"error":"Periode sudah ditutup"})"
                                        << "Periode sudah ditutup";
        QTest::newRow("record without error") << "catat-setoran"
                                              << R"({"ok":false})"
                                              << "Gagal mencatat setoran";
        QTest::newRow("delete refused") << "hapus-setoran"
                                        << R"({"ok":false,"error":"Tidak boleh"})"
                                        << "Tidak boleh";
        // An error of null is treated like a missing one, so the fixed sentence appears.
        QTest::newRow("delete, error null") << "hapus-setoran"
                                            << R"({"ok":false,"error":null})"
                                            << "Gagal menghapus setoran";
        // Only the boolean true is success; the number 1 is refused even though it would pass a
        // loose truth test.
        QTest::newRow("delete, ok not exactly true") << "hapus-setoran"
                                                     << R"({"ok":1})"
                                                     << "Gagal menghapus setoran";
    }
    void galatTulis()
    {
        QFETCH(QString, aksi);
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        TestServer& server = l->env.server;
        server.setel(aksi, Balasan::json(json::parse(balasan.toStdString()).value_or(Json())));
        // The two writes answer differently: catatSetoran gives a HasilAksi whose galat() holds
        // the error, hapusSetoran gives the optional error directly. Both are brought to one type
        // here, where an empty value would mean success.
        const std::optional<QString> hasil =
            aksi == QLatin1String("catat-setoran")
                ? tes::tunggu(ctrl->catatSetoran(QString(), QStringLiteral("KTR"), 5000)).galat()
                : tes::tunggu(ctrl->hapusSetoran(QStringLiteral("41")));
        QCOMPARE(hasil.value_or(QString()), pesan);
        // No load was made in this test, so zero means the failed write did not start one.
        QCOMPARE(server.jumlah(QStringLiteral("data-cashflow")), 0);
    }

    void hapusSetoran()
    {
        TestServer& server = l->env.server;
        server.setel(QStringLiteral("data-cashflow"), Balasan::json(parse(R"({"ok":true})")));
        server.setel(QStringLiteral("hapus-setoran"), Balasan::json(parse(R"({"ok":true})")));
        // An empty optional is the success answer of a delete.
        QVERIFY(!tes::tunggu(ctrl->hapusSetoran(QStringLiteral("41"))));
        // The id travels as JSON text, in quotes, and not as a number.
        QCOMPARE(isi(server.permintaanAksi(QStringLiteral("hapus-setoran")).front()), QStringLiteral(R"({"id":"41"})"));
        QCOMPARE(server.jumlah(QStringLiteral("data-cashflow")), 1);
    }

    void teksMinus_data()
    {
        QTest::addColumn<QString>("kasMinus");
        QTest::addColumn<QString>("awal");
        // Begins with a full stop because it is joined straight onto the end of the first
        // sentence, with or without a date.
        const QString saran = QStringLiteral(". Biasanya uang pribadi dipakai dulu atau bukti transfer belum "
                                             "dilaporkan. Kalau uangnya sudah diterima, catat lewat tombol Setoran.");
        // The amount loses its sign because the word "minus" already says it, and 2025-03-07 is
        // turned into day/month/year.
        QTest::newRow("with the date") << R"({"saldo":-1500000,"sejak":"2025-03-07"})"
                                       << "Saldo Kantor minus Rp1.500.000 sejak 07/03/2025" + saran;
        QTest::newRow("date with time") << R"({"saldo":-1500000,"sejak":"2025-03-07T08:00:00"})"
                                        << "Saldo Kantor minus Rp1.500.000 sejak 07/03/2025" + saran;
        // "2025-03" is too short to hold a day, so the whole "sejak" part is left out and no
        // partial date is shown.
        QTest::newRow("seven characters: no date") << R"({"saldo":-1500000,"sejak":"2025-03"})"
                                                   << "Saldo Kantor minus Rp1.500.000" + saran;
        QTest::newRow("no saldo, no date") << R"({})"
                                           << "Saldo Kantor minus Rp0" + saran;
        // The balance may come as text and need not be negative: "250000" is read as a number and
        // still follows the word "minus".
        QTest::newRow("positive saldo as sent") << R"({"saldo":"250000"})"
                                                << "Saldo Kantor minus Rp250.000" + saran;
    }
    void teksMinus()
    {
        QFETCH(QString, kasMinus);
        QFETCH(QString, awal);
        QCOMPARE(cashflow::teksMinus(json::parse(kasMinus.toStdString()).value_or(Json())), awal);
    }

private:
    // Rebuilt by init() and released by cleanup(); ctrl only points into what these services
    // provide and owns nothing.
    std::unique_ptr<LingkunganLayanan> l;
    CashflowController* ctrl = nullptr;
};

// The moc output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCashflowController)
#include "test_cashflow_controller.moc"
