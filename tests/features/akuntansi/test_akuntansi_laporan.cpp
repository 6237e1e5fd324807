// The three report tabs from sample replies: nested groups, totals, the balance verdicts, the one-sided rows of
// the trial balance and the profit or loss, with missing lists and numbers; shown on the hub's tabs.
#include "features/akuntansi/akuntansi_laporan.h"
#include "lingkungan_akuntansi.h"
#include "shared/format.h"
#include "shared/widgets/daftar_kartu.h"

#include <QtTest>

using tes_akuntansi::ok;

namespace {

// A text that does not parse becomes a null Json instead of stopping the test, so a typing error
// in a sample shows up as missing rows in the comparison.
Json parse(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// Each row as one line: its kind and what it shows, for comparing whole reports at once.
QStringList ringkas(const std::vector<Json>& rows)
{
    // The branches read only the keys that belong to each kind. A kind without a branch is still
    // listed under its bare name, so an unexpected row breaks the comparison instead of passing
    // unseen.
    QStringList out;
    for (const Json& r : rows) {
        const QString jenis = json::teks(r, "jenis");
        QString baris = jenis;
        if (jenis == QLatin1String("akunTb"))
            baris += QLatin1Char(' ') + json::teks(r, "nama") + QLatin1Char(' ') + json::teks(r, "sisi");
        else if (jenis == QLatin1String("totalTb"))
            baris += QLatin1Char(' ') + format::formatRupiah(json::angka(r, "debit")) + QLatin1Char(' ') +
                     format::formatRupiah(json::angka(r, "kredit")) + (json::benar(r, "balance") ? " ok" : " tidak");
        else if (jenis == QLatin1String("judulGrup"))
            baris += QLatin1Char(' ') + json::teks(r, "judul");
        else if (jenis == QLatin1String("akunGrup"))
            baris += QLatin1Char(' ') + json::teks(r, "nama") + QLatin1Char(' ') +
                     format::formatRupiah(json::angka(r, "saldo"));
        else if (jenis == QLatin1String("totalGrup") || jenis == QLatin1String("totalBaris"))
            baris += QLatin1Char(' ') + json::teks(r, "label") + QLatin1Char(' ') +
                     format::formatRupiah(json::angka(r, "jumlah"));
        else if (jenis == QLatin1String("penutupNeraca"))
            baris += QLatin1Char(' ') + format::formatRupiah(json::angka(r, "jumlah")) +
                     (json::benar(r, "balance") ? " ok" : " tidak");
        else if (jenis == QLatin1String("hasilLabaRugi"))
            baris += QLatin1Char(' ') + json::teks(r, "nilai");
        else if (jenis == QLatin1String("jarak"))
            continue;
        // Rows of kind jarak never get here, so the expected lists leave them out and say nothing
        // about how many there are.
        out << baris;
    }
    return out;
}

} // namespace

// The data-driven tests feed a parsed reply to one of the row builders in akuntansi_laporan. Trial
// balance and neraca compare the whole list through ringkas, while labaRugi and tampilan build the
// widget of a row and read its labels. tabHub takes the longer way, from the fake server through
// the hub to the cards.
class TestAkuntansiLaporan : public QObject {
    Q_OBJECT
private slots:
    void trialBalance_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QStringList>("rows");
        // Each account shows one side. Kas has 250000 in debit and 90 in kredit but shows only D;
        // a debit of 0 or no numbers at all falls to K, so Modal reads K Rp0. The 90 is still part
        // of the total, 500000 + 90 = 500090.
        QTest::newRow("dua sisi") << parse(R"({"baris":[
                {"kodeAkun":"1-1000","namaAkun":"Kas","debit":250000,"kredit":90},
                {"kodeAkun":"2-1000","namaAkun":"Hutang","debit":0,"kredit":500000},
                {"kodeAkun":"3-1000","namaAkun":"Modal"}],
              "totalDebit":250000,"totalKredit":500090,"balance":false})")
                                  << QStringList{"akunTb 1-1000, Kas D Rp250.000", "akunTb 2-1000, Hutang K Rp500.000",
                                                 "akunTb 3-1000, Modal K Rp0", "totalTb Rp250.000 Rp500.090 tidak"};
        // A debit sent as text counts as a number. The totals are not summed from the accounts:
        // without them in the reply the row says Rp0 twice, even with 1500 listed above, and the
        // verdict still follows the reply.
        QTest::newRow("balance tanpa total") << parse(R"({"baris":[{"kodeAkun":"1","namaAkun":"A","debit":"1500"}],
                                                         "balance":true})")
                                             << QStringList{"akunTb 1, A D Rp1.500", "totalTb Rp0 Rp0 ok"};
        // Equal totals do not make a balance. The verdict comes from the reply's own flag, and a
        // missing flag reads as not balanced.
        QTest::newRow("balance hilang") << parse(R"({"baris":[{"kodeAkun":"1","namaAkun":"A","kredit":5}],
                                                    "totalDebit":5,"totalKredit":5})")
                                        << QStringList{"akunTb 1, A K Rp5", "totalTb Rp5 Rp5 tidak"};
        // Without accounts there is no total row either, whatever totals the reply carries.
        QTest::newRow("tanpa baris walau ada total")
            << parse(R"({"totalDebit":5,"totalKredit":5,"balance":true})") << QStringList{};
        // A value of the wrong type counts as a missing list.
        QTest::newRow("baris bukan daftar") << parse(R"({"baris":"x"})") << QStringList{};
    }
    void trialBalance()
    {
        QFETCH(Json, data);
        QFETCH(QStringList, rows);
        QCOMPARE(ringkas(akuntansi_laporan::barisTrialBalance(data)), rows);
    }

    void neraca_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QStringList>("rows");
        // An empty group leaves out its title and its total, so nothing of asetTetap appears
        // although the reply has a total for it. The closing row shows totalKewajibanModal, here
        // 200000 + 400000 + 100000 = 700000.
        QTest::newRow("lengkap tanpa aset tetap")
            << parse(R"({"asetLancar":[{"kodeAkun":"1-1000","namaAkun":"Kas","saldo":700000}],
                          "totalAsetLancar":700000,"asetTetap":[],"totalAsetTetap":0,"totalAset":700000,
                          "kewajibanPendek":[{"kodeAkun":"2-1","namaAkun":"Hutang LSP","saldo":200000}],
                          "totalKewajibanPendek":200000,
                          "modal":[{"kodeAkun":"3-1","namaAkun":"Modal","saldo":400000}],"totalModal":400000,
                          "labaRugiBerjalan":100000,"totalKewajibanModal":700000,"balance":true})")
            << QStringList{"judulGrup Aset Lancar",
                           "akunGrup 1-1000, Kas Rp700.000",
                           "totalGrup Total Aset Lancar Rp700.000",
                           "totalBaris TOTAL ASET Rp700.000",
                           "judulGrup Kewajiban Jangka Pendek",
                           "akunGrup 2-1, Hutang LSP Rp200.000",
                           "totalGrup Total Kewajiban Jangka Pendek Rp200.000",
                           "judulGrup Modal",
                           "akunGrup 3-1, Modal Rp400.000",
                           "totalGrup Total Modal Rp400.000",
                           "totalBaris Laba/Rugi Berjalan Rp100.000",
                           "penutupNeraca Rp700.000 ok"};
        // One key is enough for a report: the three total rows stay, with 0 for the missing
        // numbers, and the groups vanish.
        QTest::newRow("hanya balance") << parse(R"({"balance":true})")
                                       << QStringList{"totalBaris TOTAL ASET Rp0", "totalBaris Laba/Rugi Berjalan Rp0",
                                                      "penutupNeraca Rp0 ok"};
        QTest::newRow("tidak balance") << parse(R"({"totalAset":5,"totalKewajibanModal":4})")
                                       << QStringList{"totalBaris TOTAL ASET Rp5", "totalBaris Laba/Rugi Berjalan Rp0",
                                                      "penutupNeraca Rp4 tidak"};
        // An object without keys gives no rows at all, unlike the reply above that holds only the
        // flag.
        QTest::newRow("kosong") << Json::object() << QStringList{};
    }
    void neraca()
    {
        QFETCH(Json, data);
        QFETCH(QStringList, rows);
        QCOMPARE(ringkas(akuntansi_laporan::barisNeraca(data)), rows);
    }

    void labaRugi_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("jumlah");
        // The sign goes into the label: -2500000 reads "Rugi Bersih" with the amount shown without
        // a minus.
        QTest::newRow("rugi") << parse(R"({"beban":[{"kodeAkun":"5-1","namaAkun":"Honor","saldo":2500000}],
                                           "totalBeban":2500000,"labaRugiBersih":-2500000})")
                              << "Rugi Bersih"
                              << "Rp2.500.000";
        // Zero counts as profit, so the loss label needs a net below zero.
        QTest::newRow("nol") << parse(R"({"labaRugiBersih":0})") << "Laba Bersih"
                             << "Rp0";
        // The result row needs no net in the reply; a missing one is shown as 0.
        QTest::newRow("hilang") << parse(R"({"pendapatan":[]})") << "Laba Bersih"
                                << "Rp0";
        // Amounts are shown in whole rupiah, so the .4 disappears.
        QTest::newRow("laba") << parse(R"({"labaRugiBersih":750000.4})") << "Laba Bersih"
                              << "Rp750.000";
    }
    void labaRugi()
    {
        QFETCH(Json, data);
        QFETCH(QString, label);
        QFETCH(QString, jumlah);
        const std::vector<Json> rows = akuntansi_laporan::barisLabaRugi(data);
        // Calling back() on an empty vector is undefined, so this check has to come first. The
        // result must be the last row of the report.
        QVERIFY(!rows.empty());
        std::unique_ptr<QWidget> w(akuntansi_laporan::buat(rows.back()));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("labelHasil"))->text(), label);
        auto* angka = w->findChild<QLabel*>(QStringLiteral("jumlahHasil"));
        QCOMPARE(angka->text(), jumlah);
        // The colour follows the label, which makes a result of zero green as well.
        const QString warna =
            theme::css(label == QLatin1String("Laba Bersih") ? theme::warna::statusHijau : theme::warna::statusMerah);
        QVERIFY2(angka->styleSheet().contains(warna), qPrintable(angka->styleSheet()));
    }

    // What the rows show: the balance verdict in words, totals on two lines.
    void tampilan()
    {
        // Both totals are 5 but the reply has no verdict, so the row has to warn.
        const std::vector<Json> tb = akuntansi_laporan::barisTrialBalance(
            parse(R"({"baris":[{"kodeAkun":"1","namaAkun":"Kas","debit":5}],"totalDebit":5,"totalKredit":5})"));
        std::unique_ptr<QWidget> akun(akuntansi_laporan::buat(tb.front()));
        QCOMPARE(akun->findChild<QLabel*>(QStringLiteral("sisiAkun"))->text(), QStringLiteral("D Rp5"));
        std::unique_ptr<QWidget> total(akuntansi_laporan::buat(tb.back()));
        QCOMPARE(total->findChild<QLabel*>(QStringLiteral("tandaBalance"))->text(), QStringLiteral("TIDAK balance ⚠"));
        QCOMPARE(total->findChild<QLabel*>(QStringLiteral("totalTrialBalance"))->text(),
                 QStringLiteral("D Rp5\nK Rp5"));
        // The closing row must be the last one, since back() picks it.
        const std::vector<Json> n = akuntansi_laporan::barisNeraca(parse(R"({"balance":true})"));
        std::unique_ptr<QWidget> penutup(akuntansi_laporan::buat(n.back()));
        QCOMPARE(penutup->findChild<QLabel*>(QStringLiteral("judulTotal"))->text(),
                 QStringLiteral("TOTAL KEWAJIBAN + MODAL"));
        QCOMPARE(penutup->findChild<QLabel*>(QStringLiteral("tandaBalance"))->text(), QStringLiteral("Balance ✓"));
    }

    // The hub's report tabs show the server's maps from the sample replies, or their empty sentences.
    void tabHub()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("neraca"), ok(parse(R"({"asetLancar":[{"kodeAkun":"1","namaAkun":"Kas","saldo":9}],
                                                     "totalAsetLancar":9,"totalAset":9,"balance":true})")));
        l.buka(QStringLiteral("/akuntansi"));
        // The request count is part of the wait because loading can also be false before the load
        // has begun.
        QTRY_VERIFY(!l.ctrl().state().loading && l.env.server.jumlah(QStringLiteral("neraca")) == 1);
        l.hub->tab()->setCurrentIndex(AkuntansiScreen::kNeraca);
        HalamanDaftar* n = l.hub->halaman(AkuntansiScreen::kNeraca);
        // ringkas would list six rows for this reply; the list also counts the jarak rows that it
        // skips.
        QTRY_COMPARE(n->daftar()->jumlah(), 8);
        QTRY_VERIFY(n->daftar()->widgetBaris(0));
        QCOMPARE(qobject_cast<QLabel*>(n->daftar()->widgetBaris(0))->text(), QStringLiteral("Aset Lancar"));
        l.hub->tab()->setCurrentIndex(AkuntansiScreen::kTrialBalance);
        auto* kosong =
            l.hub->halaman(AkuntansiScreen::kTrialBalance)->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        // A label is visible only while its tab is the current one, so the tab is switched before
        // this wait.
        QTRY_VERIFY(kosong->isVisible());
        QCOMPARE(kosong->text(), QStringLiteral("Belum ada data trial balance."));
    }
};

// The class is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestAkuntansiLaporan)
#include "test_akuntansi_laporan.moc"
