// Amounts typed by people: read exactly as Indonesians write them, or refused; never read as another number.
#include "core/json.h"
#include "core/nominal.h"

#include <QtTest>

using nominal::Sen;

// Checks how typed amounts are read and written. Each _data slot fills a table, and the slot of
// the same name runs once per row and fetches the columns by name. Rupiah amounts are carried as
// whole cents in a qint64 and are followed from text to cents, to the real number of a JSON body
// and back to text. Free decimals and whole numbers have readers of their own. Expected columns
// mix real results with markers for refused and empty input, so the test bodies sort those out
// first. Sen is declared as a metatype because a table column stores its values in a QVariant.
Q_DECLARE_METATYPE(nominal::Sen)

class TestNominal : public QObject {
    Q_OBJECT
private slots:
    void rupiah_data()
    {
        // The values streamed into a row are matched to these columns by position and type, so a
        // new column needs a value at the same place in every row below.
        QTest::addColumn<QString>("teks");
        QTest::addColumn<Sen>("sen");
        QTest::addColumn<bool>("negatif");
        // The markers take up two values: an expected amount of -1 or -2 cents cannot be written
        // in this table.
        QTest::addColumn<qint64>("hasil"); // in cents; -1: refused, -2: empty
        // Boleh accepts a cents part; Tanpa accepts whole rupiah only.
        const Sen b = Sen::Boleh;
        const Sen t = Sen::Tanpa;
        // 1.500.000 rupiah times 100 gives 150000000 cents.
        QTest::newRow("titik ribuan") << "1.500.000" << b << false << qint64(150000000);
        QTest::newRow("digit saja") << "1500000" << b << false << qint64(150000000);
        QTest::newRow("dengan Rp") << "Rp 1.500.000" << b << false << qint64(150000000);
        QTest::newRow("Rp titik rapat") << "Rp.1.500.000" << t << false << qint64(150000000);
        QTest::newRow("IDR") << "IDR 2.000" << t << false << qint64(200000);
        QTest::newRow("sen koma") << "1.500.000,50" << b << false << qint64(150000050);
        // A single digit after the comma counts tens of cents: 100 * 100 + 50 = 10050, not 10005.
        QTest::newRow("sen satu digit") << "100,5" << b << false << qint64(10050);
        QTest::newRow("tanda hubung tanpa sen") << "Rp 1.500.000,-" << t << false << qint64(150000000);
        // Tanpa looks at the value of the cents, not at their presence: ",00" passes, while ",50"
        // in the next row is refused.
        QTest::newRow("nol sen di nominal bulat") << "1.250.000,00" << t << false << qint64(125000000);
        QTest::newRow("sen di nominal bulat") << "1.500.000,50" << t << false << qint64(-1);
        // A dot only groups thousands in a rupiah amount. Dropping it here would read 1500005, ten
        // times too much, so the text is refused.
        QTest::newRow("titik desimal") << "150000.5" << b << false << qint64(-1);
        QTest::newRow("koma ribuan") << "1,500,000" << b << false << qint64(-1);
        QTest::newRow("koma ribuan dan titik") << "1,500,000.75" << b << false << qint64(-1);
        QTest::newRow("kelompok salah") << "1.50.000" << b << false << qint64(-1);
        // The grouping is well formed, but a leading group of 0 is refused; skipping the dot would
        // turn a possible one half into 500.
        QTest::newRow("kelompok nol di depan") << "0.500" << b << false << qint64(-1);
        QTest::newRow("huruf") << "12a" << b << false << qint64(-1);
        // Three digits after the comma are too many for cents and could be meant as thousands, so
        // neither reading is taken.
        QTest::newRow("tiga digit sen") << "1,500" << b << false << qint64(-1);
        QTest::newRow("spasi di tengah") << "250 000" << b << false << qint64(-1);
        QTest::newRow("koma saja di depan") << ",5" << b << false << qint64(-1);
        // Leading zeros are harmless without grouping: 007 is 7 rupiah, or 700 cents.
        QTest::newRow("nol di depan") << "007" << t << false << qint64(700);
        // Blanks alone, or a currency prefix alone as in the next row, count as an empty field and
        // not as an error.
        QTest::newRow("kosong") << "  " << b << false << qint64(-2);
        QTest::newRow("Rp saja kosong") << "Rp " << b << false << qint64(-2);
        QTest::newRow("minus ditolak") << "-1.500" << b << false << qint64(-1);
        // The same text as in the row before; only the negatif flag turns the refusal into an
        // amount. The sign may stand before or after the Rp.
        QTest::newRow("minus boleh") << "-1.500" << b << true << qint64(-150000);
        QTest::newRow("Rp minus boleh") << "Rp -1.500" << b << true << qint64(-150000);
        QTest::newRow("minus Rp boleh") << "-Rp1.500,25" << b << true << qint64(-150025);
        // Fifteen digits of rupiah are the most accepted. In cents that is 99999999999999900,
        // still far below the qint64 limit of about 9.2e18.
        QTest::newRow("15 digit") << "999.999.999.999.999" << t << false << qint64(99999999999999900);
        QTest::newRow("16 digit") << "1000000000000000" << t << false << qint64(-1);
        // Cents the body's real number still carries, and those it would turn into another amount.
        QTest::newRow("sen terbesar yang tepat") << "9.999.999.999.999,99" << b << false << qint64(999999999999999);
        // This is 9007199254740993 cents, or 2^53 + 1. Near 90 trillion neighbouring doubles lie
        // 1/64 apart, wider than one cent, so two amounts could end up as the same real number.
        QTest::newRow("sen di atas 90 triliun") << "90.071.992.547.409,93" << b << false << qint64(-1);
        // Here doubles lie 1/16 apart, so the single cent would vanish and the body would carry
        // 500000000000000.
        QTest::newRow("sen di 500 triliun") << "500.000.000.000.000,01" << b << false << qint64(-1);
        // Whole rupiah of the same size are still exact in a double, so only the cents are limited
        // at this height.
        QTest::newRow("bulat di atas 90 triliun") << "500.000.000.000.001" << b << false << qint64(50000000000000100);
    }
    void rupiah()
    {
        QFETCH(QString, teks);
        QFETCH(Sen, sen);
        QFETCH(bool, negatif);
        QFETCH(qint64, hasil);
        const nominal::Bacaan b = nominal::bacaRupiah(teks, sen, negatif);
        // Empty input is an outcome of its own: no amount, but no error text either, which tells a
        // blank field from a wrong one.
        if (hasil == -2) {
            QVERIFY(b.kosong);
            QVERIFY(!b.terbaca());
            QVERIFY(b.galat.isEmpty());
            return;
        }
        QVERIFY(!b.kosong);
        if (hasil == -1) {
            QVERIFY(!b.terbaca());
            QVERIFY(!b.galat.isEmpty());
            return;
        }
        QVERIFY(b.galat.isEmpty());
        // The fallback of -1 cannot match, since rows expecting -1 have already returned. Passing
        // this line therefore proves that b.sen holds a value, which the lines below dereference.
        QCOMPARE(b.sen.value_or(-1), hasil);
        // The real number the body carries is written as exactly the amount read.
        const Json badan = nominal::keReal(*b.sen);
        // The sign is dropped before splitting because / and % keep it: -150025 would give -1500
        // and -25. It is put back in front of the whole text in the comparison.
        const qint64 utuh = std::abs(*b.sen) / 100, sisa = std::abs(*b.sen) % 100;
        // Builds the shortest decimal writing: 25 cents give ".25", 50 give ".5" once the last
        // zero is removed, 5 are padded to ".05", and none give ".0".
        QString harap =
            QString::number(utuh) + QLatin1Char('.') +
            (sisa == 0 ? QStringLiteral("0")
                       : QString::number(sisa).rightJustified(2, QLatin1Char('0')).remove(QRegularExpression("0$")));
        QCOMPARE(QString::fromStdString(badan.dump()), *b.sen < 0 ? QLatin1Char('-') + harap : harap);
        // What the field shows after editing reads back as the same amount.
        QCOMPARE(nominal::bacaRupiah(nominal::tulisRupiah(*b.sen), sen, negatif).sen.value_or(-1), hasil);
    }

    void pesanRupiah()
    {
        // Only the text is passed, so the defaults apply: cents are allowed, which is why the hint
        // shows both forms, and a minus is refused, as the last check shows.
        QCOMPARE(nominal::bacaRupiah(QStringLiteral("150000.5")).galat,
                 QStringLiteral("Tulis nominal seperti 1.500.000 atau 1.500.000,50"));
        // The text is well formed and fails only for its cents, so the message says that instead
        // of giving the general hint.
        QCOMPARE(nominal::bacaRupiah(QStringLiteral("100,50"), Sen::Tanpa).galat,
                 QStringLiteral("Nominal ini tanpa sen: tulis seperti 1.500.000"));
        QCOMPARE(nominal::bacaRupiah(QStringLiteral("-5")).galat, QStringLiteral("Nominal tidak boleh minus"));
    }

    void tulisRupiah_data()
    {
        // This sen is a number of cents; the column of the same name in rupiah_data holds the Sen
        // enum.
        QTest::addColumn<qint64>("sen");
        QTest::addColumn<QString>("teks");
        QTest::newRow("bulat") << qint64(150000000) << "1.500.000";
        QTest::newRow("sen") << qint64(150000050) << "1.500.000,50";
        // The cents are padded to two digits. Written as "0,5" the amount would read back as 50
        // cents.
        QTest::newRow("sen kecil") << qint64(5) << "0,05";
        QTest::newRow("nol") << qint64(0) << "0";
        QTest::newRow("minus") << qint64(-150025) << "-1.500,25";
    }
    void tulisRupiah()
    {
        QFETCH(qint64, sen);
        QFETCH(QString, teks);
        QCOMPARE(nominal::tulisRupiah(sen), teks);
    }

    void real_data()
    {
        QTest::addColumn<double>("real");
        QTest::addColumn<qint64>("sen");
        QTest::newRow("setengah") << 1500000.5 << qint64(150000050);
        QTest::newRow("sepersepuluh") << 0.1 << qint64(10);
        // 0.29 * 100 is 28.999999999999996 in binary, so cutting off the fraction would give 28;
        // the conversion has to round.
        QTest::newRow("pembulatan biner") << 0.29 << qint64(29);
        QTest::newRow("minus") << -250.5 << qint64(-25050);
    }
    void real()
    {
        QFETCH(double, real);
        QFETCH(qint64, sen);
        QCOMPARE(nominal::dariReal(real).value_or(-1), sen);
        // QCOMPARE on two doubles allows a small relative difference, so this is not a bit-for-bit
        // check.
        QCOMPARE(nominal::keReal(sen), real);
    }

    void realDiLuarJangkauan()
    {
        // NaN has no amount, and 1e18 rupiah would be 1e20 cents, beyond a qint64; both give no
        // value.
        QVERIFY(!nominal::dariReal(qQNaN()));
        QVERIFY(!nominal::dariReal(1e18));
    }

    // Cents add up where doubles do not: 0.1 + 0.2 typed as amounts balance against 0.3.
    void jumlahSen()
    {
        const qint64 a = *nominal::bacaRupiah(QStringLiteral("0,10")).sen;
        const qint64 b = *nominal::bacaRupiah(QStringLiteral("0,20")).sen;
        const qint64 c = *nominal::bacaRupiah(QStringLiteral("0,30")).sen;
        QCOMPARE(a + b, c);
        // A plain != compares exactly. QCOMPARE would take 0.30000000000000004 and 0.3 as equal.
        QVERIFY(nominal::keReal(a) + nominal::keReal(b) != nominal::keReal(c));
    }

    void desimal_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<bool>("negatif");
        QTest::addColumn<QString>("hasil"); // the canonical writing; "!": refused; "": empty
        QTest::newRow("titik desimal") << "2.5" << false << "2.5";
        QTest::newRow("koma desimal") << "2,5" << false << "2.5";
        QTest::newRow("bulat") << "1500" << false << "1500";
        // When both marks occur, the last one is the decimal mark and the other groups thousands,
        // so this row and the next give the same number.
        QTest::newRow("ribuan titik desimal koma") << "1.500,25" << false << "1500.25";
        QTest::newRow("ribuan koma desimal titik") << "1,500.25" << false << "1500.25";
        // A mark that occurs more than once can only be grouping, which settles the reading
        // without a second mark.
        QTest::newRow("ribuan titik berulang") << "1.500.000" << false << "1500000";
        QTest::newRow("ribuan koma berulang") << "1,500,000" << false << "1500000";
        // One mark with three digits after it is ambiguous only if a thousands group could stand
        // before it. Neither a lone 0 nor the four digits of the next row can, so both are
        // decimals.
        QTest::newRow("nol koma tiga digit") << "0.125" << false << "0.125";
        QTest::newRow("empat digit utuh") << "1500.125" << false << "1500.125";
        // Four digits after the mark make it a decimal. The writing keeps four, because "1.125"
        // would be refused as ambiguous when read again.
        QTest::newRow("tiga digit dicatat dengan nol") << "1,1250" << false << "1.1250";
        QTest::newRow("ribuan atau desimal") << "1.500" << false << "!";
        QTest::newRow("ribuan atau desimal koma") << "2,125" << false << "!";
        QTest::newRow("kelompok salah") << "1.50.000" << false << "!";
        QTest::newRow("dua tanda desimal") << "1.500,25,5" << false << "!";
        QTest::newRow("tanda terakhir berulang") << "1,500.000.5" << false << "!";
        QTest::newRow("huruf") << "12a" << false << "!";
        QTest::newRow("titik di akhir") << "5." << false << "!";
        // Seven decimals, one more than the limit of 6 that desimal() passes.
        QTest::newRow("terlalu banyak desimal") << "0.1234567" << false << "!";
        QTest::newRow("minus ditolak") << "-2" << false << "!";
        QTest::newRow("minus boleh") << "-2,5" << true << "-2.5";
        QTest::newRow("kosong") << " " << false << "";
    }
    void desimal()
    {
        QFETCH(QString, teks);
        QFETCH(bool, negatif);
        QFETCH(QString, hasil);
        const nominal::BacaanDesimal b = nominal::bacaDesimal(teks, 6, negatif);
        if (hasil.isEmpty()) {
            QVERIFY(b.kosong);
            return;
        }
        if (hasil == QLatin1String("!")) {
            QVERIFY(!b.terbaca());
            QVERIFY(!b.galat.isEmpty());
            return;
        }
        QVERIFY2(b.terbaca(), qPrintable(b.galat));
        QCOMPARE(nominal::tulisDesimal(*b.nilai), hasil);
        // The canonical writing reads back as the same number.
        const auto lagi = nominal::bacaDesimal(hasil, 6, negatif);
        QVERIFY(lagi.terbaca());
        QCOMPARE(lagi.nilai->real(), b.nilai->real());
    }

    void desimalMendua()
    {
        QCOMPARE(nominal::bacaDesimal(QStringLiteral("1.500")).galat,
                 QStringLiteral("1.500 bisa berarti ribuan atau desimal: tulis 1500, atau 1,5 bila desimal"));
    }

    void bulat_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<bool>("negatif");
        QTest::addColumn<QString>("hasil"); // the number read, "tolak" or "kosong"
        QTest::newRow("digit") << "25" << false << "25";
        // Whole numbers have no decimal reading to confuse this with, so the "1.200" form that
        // bacaDesimal refuses is taken as thousands here.
        QTest::newRow("ribuan bertitik") << "1.200" << false << "1200";
        QTest::newRow("ribuan tanpa titik") << "1200" << false << "1200";
        QTest::newRow("nol") << "0" << false << "0";
        QTest::newRow("spasi di tepi") << " 7 " << false << "7";
        QTest::newRow("koma desimal") << "2,5" << false << "tolak";
        QTest::newRow("titik desimal") << "1.5" << false << "tolak";
        QTest::newRow("koma ribuan") << "1,200" << false << "tolak";
        QTest::newRow("dengan kata") << "25 orang" << false << "tolak";
        QTest::newRow("huruf di belakang") << "15a" << false << "tolak";
        QTest::newRow("huruf saja") << "abc" << false << "tolak";
        QTest::newRow("kelompok salah") << "1.20.000" << false << "tolak";
        QTest::newRow("minus ditolak") << "-3" << false << "tolak";
        QTest::newRow("minus boleh") << "-3" << true << "-3";
        // This number would still fit in a qint64, so the reader's own limit is tighter than the
        // type's.
        QTest::newRow("terlalu besar") << "1234567890123456789" << false << "tolak";
        QTest::newRow("kosong") << " " << false << "kosong";
    }
    void bulat()
    {
        QFETCH(QString, teks);
        QFETCH(bool, negatif);
        QFETCH(QString, hasil);
        const nominal::BacaanBulat b = nominal::bacaBulat(teks, negatif);
        // The three checks make the outcomes exclude each other: a row is empty, refused with an
        // error text, or has a value, and a value left beside an error would fail the last check.
        QCOMPARE(b.kosong, hasil == QLatin1String("kosong"));
        QCOMPARE(!b.galat.isEmpty(), hasil == QLatin1String("tolak"));
        QCOMPARE(b.nilai ? QString::number(*b.nilai) : QString(), b.galat.isEmpty() && !b.kosong ? hasil : QString());
    }

    void desimalDariReal_data()
    {
        QTest::addColumn<double>("real");
        QTest::addColumn<QString>("teks");
        // The values of this table are exact in binary, so no rounding blurs the expected text.
        QTest::newRow("satu koma lima") << 1.5 << "1.5";
        QTest::newRow("bulat") << 150000.0 << "150000";
        // Padded with a zero for the same reason as typed decimals: "2.125" could be read as 2125.
        QTest::newRow("tiga desimal") << 2.125 << "2.1250";
        QTest::newRow("minus") << -0.25 << "-0.25";
    }
    void desimalDariReal()
    {
        QFETCH(double, real);
        QFETCH(QString, teks);
        const auto d = nominal::desimalDari(real);
        QVERIFY(d);
        QCOMPARE(nominal::tulisDesimal(*d), teks);
        QCOMPARE(d->real(), real);
    }
};

// Creates a QCoreApplication, without a GUI. The moc file is included below because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestNominal)
#include "test_nominal.moc"
