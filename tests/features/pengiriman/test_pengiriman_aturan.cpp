// The quote rules of the parcel shipments: reading typed prices and days, counting the quotes, and the suggested
// quote under every deadline.
#include "features/pengiriman/pengiriman_aturan.h"

#include <QtTest>

using pengiriman::BarisKetik;

namespace {

// A fixed clock, passed to the rule as an argument, keeps the deadline rows independent of the day
// the tests run. It is set in the afternoon so that a deadline on the same date or with a time of
// day shows whether days are counted by date.
const QDateTime kSekarang(QDate(2026, 12, 15), QTime(15, 30));

Json q(qint64 ongkir, qint64 hari)
{
    return Json{{"kurir", "K"}, {"layanan", "L"}, {"ongkir", ongkir}, {"hari", hari}};
}

QString hariLagi(int n)
{
    return kSekarang.date().addDays(n).toString(Qt::ISODate);
}

} // namespace

// Table-driven checks of plain functions, with no window or server: each data function fills the
// rows and the function of the same name runs once per row. Suggestions and positions are
// zero-based indexes into the list passed in.
class TestPengirimanAturan : public QObject {
    Q_OBJECT
private slots:
    void saran_data()
    {
        QTest::addColumn<Json>("quotes");
        QTest::addColumn<QString>("tenggat"); // "-" for none
        QTest::addColumn<int>("saran");       // -1 for none
        // With 4 days left, the quotes of 3 and 2 days arrive and the cheaper one, index 2, wins.
        // With 1 day left none arrives, so all three count; the two at 15000 tie and the 2 days of
        // index 2 beat the 5 of index 1.
        const Json tiga = Json::array({q(20000, 3), q(15000, 5), q(15000, 2)});
        QTest::newRow("tanpa penawaran") << Json::array() << "-" << -1;
        QTest::newRow("tenggat 4 hari: yang sampai saja") << tiga << hariLagi(4) << 2;
        // Index 1 is cheaper but takes 5 days, so the deadline outranks the price; 3 days for a
        // deadline 3 days away still counts as in time.
        QTest::newRow("tenggat 3 hari: hanya yang pas") << Json::array({q(20000, 3), q(15000, 5)}) << hariLagi(3) << 0;
        QTest::newRow("tenggat 1 hari: tak ada yang sampai, semua") << tiga << hariLagi(1) << 2;
        QTest::newRow("tenggat lewat: termurah dari semua")
            << Json::array({q(30000, 1), q(10000, 9)}) << hariLagi(-2) << 1;
        QTest::newRow("tenggat hari ini: 0 hari") << Json::array({q(30000, 1), q(10000, 9)}) << hariLagi(0) << 1;
        QTest::newRow("tenggat tak terbaca") << Json::array({q(30000, 1), q(10000, 9)}) << "besok" << 1;
        QTest::newRow("tanpa tenggat") << tiga << "-" << 2;
        // Zero days means unknown, not immediate: taken as 99 it loses the tie against 7 days.
        QTest::newRow("harga sama: hari 0 dihitung 99") << Json::array({q(15000, 0), q(15000, 7)}) << "-" << 1;
        QTest::newRow("harga sama: hari negatif dihitung 99") << Json::array({q(15000, -1), q(15000, 7)}) << "-" << 1;
        QTest::newRow("harga dan hari sama: yang lebih dulu") << Json::array({q(15000, 2), q(15000, 2)}) << "-" << 0;
        // Under a deadline that some quote meets, unknown days keep even the cheapest quote out,
        // so 15000 wins over 5000.
        QTest::newRow("hari 0 tidak pernah masuk calon") << Json::array({q(5000, 0), q(15000, 2)}) << hariLagi(3) << 1;
        // From 15:30 to 23:00 two days later is 2 days and 7.5 hours. Rounding that up to 3 would
        // let the 9000 quote in and give 0; counting by date gives 2 days and index 1.
        QTest::newRow("tenggat dengan jam")
            << Json::array({q(9000, 3), q(15000, 2)}) << hariLagi(2) + QStringLiteral("T23:00:00") << 1;
    }
    void saran()
    {
        QFETCH(Json, quotes);
        QFETCH(QString, tenggat);
        QFETCH(int, saran);
        std::vector<Json> daftar(quotes.begin(), quotes.end());
        const auto t = tenggat == QLatin1String("-") ? std::nullopt : std::optional<QString>(tenggat);
        const auto hasil = pengiriman::saranPengiriman(daftar, t, kSekarang);
        // An empty result becomes -1, which no index can equal.
        QCOMPARE(hasil ? *hasil : -1, saran);
    }

    void ongkir_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<qint64>("nilai");
        QTest::newRow("titik ribuan") << "25.000" << qint64(25000);
        QTest::newRow("dengan Rp") << "Rp 25.000" << qint64(25000);
        // A price the field refuses counts for nothing (the sheet refuses to save it): never another number.
        QTest::newRow("sen ditolak") << "25.000,50" << qint64(0);
        // Simply dropping the dots would turn this into 250005, ten times the price.
        QTest::newRow("titik desimal ditolak") << "25000.5" << qint64(0);
        // Taking the comma as a decimal sign would give 25, so the text is refused instead.
        QTest::newRow("koma ribuan ditolak") << "25,000" << qint64(0);
        QTest::newRow("nol") << "0" << qint64(0);
        QTest::newRow("kosong") << "" << qint64(0);
        QTest::newRow("huruf saja") << "gratis" << qint64(0);
    }
    void ongkir()
    {
        QFETCH(QString, teks);
        QFETCH(qint64, nilai);
        QCOMPARE(pengiriman::bacaOngkir(teks), nilai);
    }

    // Rows without a price drop out, later rows move up, and positions follow.
    void hitung()
    {
        // The first row has courier, service and days, yet its price of 0 alone drops it. The
        // others cover trimming, the "Rp" prefix and missing days, which become 0.
        const std::vector<BarisKetik> rows{{" TIKI ", "REG", "0", Json(3)},
                                           {"JNE", " YES ", "Rp 38.000", Json(1)},
                                           {"SiCepat", "BEST", "22.000", Json()}};
        const auto quotes = pengiriman::hitungPenawaran(rows);
        // QCOMPARE leaves the function on a mismatch, so checking the size first protects the
        // indexing below.
        QCOMPARE(quotes.size(), 2u);
        QCOMPARE(quotes[0], (Json{{"kurir", "JNE"}, {"layanan", "YES"}, {"ongkir", 38000}, {"hari", 1}}));
        QCOMPARE(quotes[1], (Json{{"kurir", "SiCepat"}, {"layanan", "BEST"}, {"ongkir", 22000}, {"hari", 0}}));
        // posisiTerhitung turns a form row into its place among the counted quotes: rows 1 and 2
        // become 0 and 1. A dropped row and a row past the end (3) both have no place.
        QCOMPARE(pengiriman::posisiTerhitung(rows, 0), std::nullopt);
        QCOMPARE(pengiriman::posisiTerhitung(rows, 1), std::optional<int>(0));
        QCOMPARE(pengiriman::posisiTerhitung(rows, 2), std::optional<int>(1));
        QCOMPARE(pengiriman::posisiTerhitung(rows, 3), std::nullopt);
    }

    void label()
    {
        QCOMPARE(pengiriman::labelStatus("DRAFT"), QStringLiteral("Belum pilih kurir"));
        QCOMPARE(pengiriman::labelStatus("SIAP_KIRIM"), QStringLiteral("Siap kirim"));
        QCOMPARE(pengiriman::labelStatus("TERKIRIM"), QStringLiteral("Terkirim"));
        QCOMPARE(pengiriman::labelStatus("BATAL"), QStringLiteral("Batal"));
        // A status without a label of its own is shown as it is, so a new server status stays
        // visible.
        QCOMPARE(pengiriman::labelStatus("DITAHAN"), QStringLiteral("DITAHAN"));
        QCOMPARE(pengiriman::teksBerat(Json{{"beratKg", 1.5}}), QStringLiteral("1,5"));
        // A parcel without a weight reads as 1.
        QCOMPARE(pengiriman::teksBerat(Json::object()), QStringLiteral("1"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestPengirimanAturan)
#include "test_pengiriman_aturan.moc"
