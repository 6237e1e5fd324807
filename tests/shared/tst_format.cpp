// Money and date texts: the rounding, grouping and cutting rules, including extreme values.
#include "shared/format.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Checks format::formatRupiah and format::tanggalId from tables of inputs and expected texts. Each
// _data method fills a table, and Qt Test calls the method of the same name without that suffix
// once per row. Columns are looked up by name at run time, so a renamed or retyped column must
// change in both methods. JSON inputs are kept as raw bytes and parsed inside the test, so the
// number type the parser picks is part of what is checked.
class TstFormat : public QObject {
    Q_OBJECT
private slots:
    void rupiahReal_data();
    void rupiahReal();
    void rupiahBulat_data();
    void rupiahBulat();
    void rupiahJson_data();
    void rupiahJson();
    void tanggal_data();
    void tanggal();
};

void TstFormat::rupiahReal_data()
{
    QTest::addColumn<double>("jumlah");
    QTest::addColumn<QString>("harap");
    QTest::newRow("nol") << 0.0 << "Rp0";
    QTest::newRow("999") << 999.0 << "Rp999";
    QTest::newRow("1000") << 1000.0 << "Rp1.000";
    QTest::newRow("1234567.5 ke atas") << 1234567.5 << "Rp1.234.568";
    QTest::newRow("-1500") << -1500.0 << "-Rp1.500";
    QTest::newRow("-0.4 jadi nol tanpa tanda") << -0.4 << "Rp0";
    // Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. So -0.5 becomes -1
    // and keeps its sign, while -0.4 becomes zero and must lose it.
    QTest::newRow("2.5 menjauhi nol") << 2.5 << "Rp3";
    QTest::newRow("-2.5 menjauhi nol") << -2.5 << "-Rp3";
    QTest::newRow("-0.5") << -0.5 << "-Rp1";
    QTest::newRow("0.49999") << 0.49999 << "Rp0";
    QTest::newRow("100000") << 100000.0 << "Rp100.000";
    // The largest qint64 is about 9.22e18, so this amount and the next cannot pass through a
    // 64-bit signed integer.
    QTest::newRow("1e20 tanpa luapan") << 1e20 << "Rp100.000.000.000.000.000.000";
    QTest::newRow("-1e19 tanpa luapan") << -1e19 << "-Rp10.000.000.000.000.000.000";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "Rp0";
    QTest::newRow("tak hingga") << std::numeric_limits<double>::infinity() << "Rp0";
}

void TstFormat::rupiahReal()
{
    QFETCH(double, jumlah);
    QFETCH(QString, harap);
    QCOMPARE(format::formatRupiah(jumlah), harap);
}

void TstFormat::rupiahBulat_data()
{
    QTest::addColumn<qint64>("jumlah");
    QTest::addColumn<QString>("harap");
    QTest::newRow("nol") << qint64(0) << "Rp0";
    QTest::newRow("7") << qint64(7) << "Rp7";
    QTest::newRow("1234567") << qint64(1234567) << "Rp1.234.567";
    QTest::newRow("-1500") << qint64(-1500) << "-Rp1.500";
    QTest::newRow("terbesar") << std::numeric_limits<qint64>::max() << "Rp9.223.372.036.854.775.807";
    // The smallest qint64 has no positive counterpart: negating it overflows, so its last digit is
    // 8 where the largest value ends in 7.
    QTest::newRow("terkecil") << std::numeric_limits<qint64>::min() << "-Rp9.223.372.036.854.775.808";
}

void TstFormat::rupiahBulat()
{
    QFETCH(qint64, jumlah);
    QFETCH(QString, harap);
    QCOMPARE(format::formatRupiah(static_cast<std::int64_t>(jumlah)), harap);
    if (jumlah >= std::numeric_limits<int>::min() && jumlah <= std::numeric_limits<int>::max())
        QCOMPARE(format::formatRupiah(static_cast<int>(jumlah)), harap); // the int overload is not ambiguous
}

void TstFormat::rupiahJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("harap");
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through double would
    // end in 992.
    QTest::newRow("bulat besar utuh") << QByteArray("9007199254740993") << "Rp9.007.199.254.740.993";
    // Above the qint64 range, so it fits only an unsigned 64-bit integer.
    QTest::newRow("unsigned terbesar") << QByteArray("18446744073709551615") << "Rp18.446.744.073.709.551.615";
    QTest::newRow("real") << QByteArray("1500.5") << "Rp1.501";
    QTest::newRow("teks angka") << QByteArray("\"2500\"") << "Rp2.500";
    QTest::newRow("null") << QByteArray("null") << "Rp0";
    QTest::newRow("teks bukan angka") << QByteArray("\"abc\"") << "Rp0";
}

void TstFormat::rupiahJson()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, harap);
    const auto v = json::parse(json);
    QVERIFY(v.has_value());
    QCOMPARE(format::formatRupiah(*v), harap);
}

void TstFormat::tanggal_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("harap");
    QTest::newRow("null") << QByteArray("null") << "";
    QTest::newRow("8 karakter utuh") << QByteArray("\"2025-1-7\"") << "2025-1-7";
    QTest::newRow("tanggal") << QByteArray("\"2025-03-07\"") << "07/03/2025";
    QTest::newRow("dengan jam") << QByteArray("\"2025-03-07 08:00:00\"") << "07/03/2025";
    QTest::newRow("ISO zulu") << QByteArray("\"2025-03-07T10:15:00Z\"") << "07/03/2025";
    QTest::newRow("angka pendek") << QByteArray("2025") << "2025";
    QTest::newRow("bukan tanggal tetap") << QByteArray("\"abcdefghij\"") << "abcdefghij";
    QTest::newRow("tulisan lain tetap") << QByteArray("\"31/01/2024\"") << "31/01/2024";
    QTest::newRow("tulisan lain dengan jam") << QByteArray("\"31/01/2024 08:00\"") << "31/01/2024 08:00";
    // The shape is right but February has no 30th day, so the text must come back unchanged rather
    // than rearranged.
    QTest::newRow("tanggal mustahil tetap") << QByteArray("\"2024-02-30\"") << "2024-02-30";
    QTest::newRow("kosong") << QByteArray("\"\"") << "";
    QTest::newRow("null") << QByteArray("null") << "";
}

void TstFormat::tanggal()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, harap);
    const auto v = json::parse(json);
    QVERIFY(v.has_value());
    QCOMPARE(format::tanggalId(*v), harap);
    // Strings have a second way in, the text overload, which must agree with the JSON one; null
    // and numbers skip it.
    if (v->is_string())
        QCOMPARE(format::tanggalId(json::teks(*v)), harap);
}

QTEST_GUILESS_MAIN(TstFormat)
#include "tst_format.moc"
