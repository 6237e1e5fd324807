// Reading bank statements: the separator, splitting with quotes, incoming amounts in the formats banks export,
// the header and columns, entries of equal lines, whole files (oversized, unreadable, not a table, bad UTF-8,
// the sample statement) and the invoice suggestions.
#include "features/mutasibank/mutasi_bank_baca.h"

#include "core/nominal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace mutasi_bank;

// Lets Kolom travel through QVariant, which addColumn and QFETCH in the tebakKolom test need. The
// macro must stand at global scope, hence the full name in spite of the using directive.
Q_DECLARE_METATYPE(mutasi_bank::Kolom)

namespace {

// Text that does not parse becomes a default Json instead of an error, so a slip in a literal
// shows up as a failed comparison further on.
Json parse(const QString& s)
{
    return json::parse(s.toStdString()).value_or(Json());
}

// A table as JSON text, to compare in one line.
QString teksTabel(const Tabel& t)
{
    // Starts as an array so that a table without rows prints as "[]", which the "empty text" row
    // expects.
    Json j = Json::array();
    for (const QStringList& baris : t) {
        Json b = Json::array();
        for (const QString& sel : baris)
            b.push_back(json::dariTeks(sel));
        j.push_back(std::move(b));
    }
    return QString::fromStdString(json::dump(j));
}

// Returns an empty path when the file cannot be opened or takes fewer bytes than given; callers
// check for that. The QFile closes on return, so the content is flushed before anyone reads the
// path.
QString tulis(const QTemporaryDir& dir, const QString& nama, const QByteArray& isi)
{
    const QString path = dir.filePath(nama);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(isi) != isi.size())
        return {};
    return path;
}

// Turns a JSON array into the vector that cocokkan() takes. The indices in its suggestions refer
// to this vector, so tests must look numbers up in the same one.
std::vector<Json> invoice(const QString& daftar)
{
    const Json j = parse(daftar);
    return std::vector<Json>(j.begin(), j.end());
}

} // namespace

// Tests the reading steps one by one, then chained. Text goes through pecahCsv() to a table,
// dariTabel() finds the header and the columns, and baca() sorts the rows into incoming, unread
// and outgoing, while entri() gives the incoming ones alone. bacaFile() covers the way from disk
// to the Mutasi that those two take. A function ending in _data() supplies the rows for the test
// of the same name.
class TestMutasiBankBaca : public QObject {
    Q_OBJECT

private slots:
    // The most frequent of semicolon, comma and tab wins; a tie goes to the earlier one in that
    // order, and a text with none of them gives the semicolon.
    void pemisah_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QChar>("hasil");
        QTest::newRow("semicolons win") << "a;b;c\n1,2" << QChar(';');
        QTest::newRow("equal ; and , gives ;") << "a;b,c\n" << QChar(';');
        QTest::newRow("equal , and tab gives ,") << "a,b\tc" << QChar(',');
        QTest::newRow("tabs win") << "a\tb\tc,d" << QChar('\t');
        QTest::newRow("none gives ;") << "satu\ndua" << QChar(';');
        // Two semicolons inside the quotes tie with two commas outside, and the tie gives the
        // semicolon. Were quoted text skipped, the comma would win 2 to 0.
        QTest::newRow("quotes not minded") << "\"a;b;c\",d,e" << QChar(';');
        QString sepuluh;
        // Ten lines with one comma each make 10 commas. The eleventh line holds 19 semicolons and
        // would win if it were counted.
        for (int i = 0; i < 10; ++i)
            sepuluh += QStringLiteral("a,b\r\n");
        QTest::newRow("only the first 10 lines")
            << sepuluh + QStringLiteral("x;y;z;w;v;u;t;s;r;q;p;o;n;m;l;k;j;i;h;g") << QChar(',');
    }
    void pemisah()
    {
        QFETCH(QString, teks);
        QFETCH(QChar, hasil);
        QCOMPARE(mutasi_bank::pemisah(teks), hasil);
    }

    void pecahCsv_data()
    {
        // Expected tables are written as JSON text, which keeps empty cells and line feeds inside
        // cells visible.
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QString>("tabel");
        // The line end after the last row closes that row and does not open another.
        QTest::newRow("CRLF, no empty last row") << "a;b\r\nc;d\r\n"
                                                 << R"([["a","b"],["c","d"]])";
        // Commas inside quotes belong to the cell. The blank before the second opening quote
        // neither stops the quote from working nor stays in the cell.
        QTest::newRow("quoted amount in a comma file")
            << "Tgl,Ket,Jumlah\n01/03,\"Bayar, INV-1\", \"1.500,00\"\n"
            << R"([["Tgl","Ket","Jumlah"],["01/03","Bayar, INV-1","1.500,00"]])";
        // Inside quotes, two quote marks stand for one. At the end of the cell the first two of
        // three give a mark and the third closes the cell.
        QTest::newRow("doubled quote") << "a;\"kata \"\"ya\"\"\";c"
                                       << "[[\"a\",\"kata \\\"ya\\\"\",\"c\"]]";
        QTest::newRow("line feed inside quotes") << "a;\"x\ny\";c"
                                                 << R"([["a","x\ny","c"]])";
        // A carriage return ends a line outside quotes, as in the "CR only" row, but here it is
        // content and must not be normalised away beforehand.
        QTest::newRow("carriage return inside quotes kept") << "\"a\r\nb\";c"
                                                            << R"([["a\r\nb","c"]])";
        // A quote that is never closed is no error: the separator and the line feed after it
        // become part of the last cell.
        QTest::newRow("unclosed quote runs to the end") << "a;\"b;c\nd"
                                                        << R"([["a","b;c\nd"]])";
        // A quote also opens in the middle of a cell. It shields the semicolon up to the closing
        // mark, and both marks are dropped, giving "abc;de".
        QTest::newRow("quote inside a cell") << "ab\"c;d\"e;f"
                                             << R"([["abc;de","f"]])";
        // The byte-order mark goes, or the first header cell would not read "Tanggal". Trimming
        // covers the no-break space too and also applies to quoted content, so " x " becomes "x".
        QTest::newRow("byte-order mark and white space")
            << QStringLiteral("\uFEFFTanggal ;\u00A0Ket\t;\" x \"") << R"([["Tanggal","Ket","x"]])";
        // A row whose cells are all blank, such as " ; ", is dropped just like an empty line.
        QTest::newRow("blank rows dropped") << "a;b\n\n ; \n c;d"
                                            << R"([["a","b"],["c","d"]])";
        // A separator at the very end still opens a cell, so the row has three cells and keeps its
        // width.
        QTest::newRow("empty last cell kept") << "a;b;"
                                              << R"([["a","b",""]])";
        QTest::newRow("no separator: one cell a line") << "satu\ndua\n"
                                                       << R"([["satu"],["dua"]])";
        QTest::newRow("empty text") << ""
                                    << "[]";
        QTest::newRow("CR only line ends") << "a;b\rc;d\r"
                                           << R"([["a","b"],["c","d"]])";
        // CR followed by LF counts as one line end, while either of them alone ends a line as
        // well.
        QTest::newRow("LF, CR and CRLF mixed") << "a;b\nc;d\re;f\r\ng;h"
                                               << R"([["a","b"],["c","d"],["e","f"],["g","h"]])";
    }
    void pecahCsv()
    {
        QFETCH(QString, teks);
        QFETCH(QString, tabel);
        QCOMPARE(teksTabel(mutasi_bank::pecahCsv(teks)), tabel);
    }

    void angkaMasuk_data()
    {
        QTest::addColumn<QString>("sel");
        QTest::addColumn<double>("hasil"); // -1: no incoming amount
        // When both separators occur, the later one marks the decimals: the comma here, the dot in
        // the next row.
        QTest::newRow("1.500,00") << "1.500,00" << 1500.0;
        QTest::newRow("1,500.50") << "1,500.50" << 1500.5;
        // A lone separator with exactly three digits after it groups thousands, so "2.500" is
        // 2500. With one or two digits after it, it marks decimals, as in "12,5" and "1.23".
        QTest::newRow("2.500 is thousands") << "2.500" << 2500.0;
        QTest::newRow("12,5") << "12,5" << 12.5;
        QTest::newRow("1.234") << "1.234" << 1234.0;
        QTest::newRow("1.23") << "1.23" << 1.23;
        QTest::newRow("credit mark") << "7.500 CR" << 7500.0;
        QTest::newRow("Rp prefix") << "Rp 16.650.000,00" << 16650000.0;
        // A separator that occurs more than once can only be grouping, so no decimals are needed
        // to settle it.
        QTest::newRow("millions without decimals") << "1.000.000" << 1000000.0;
        QTest::newRow("plus sign") << " +2.000 " << 2000.0;
        QTest::newRow("credit mark with a dot") << "1.500.000,00 Cr." << 1500000.0;
        QTest::newRow("credit mark glued") << "25.000,00CR" << 25000.0;
        QTest::newRow("K mark") << "1.500.000 K" << 1500000.0;
        // The mark is found without a space before it. Dropping the letter as noise would offer
        // money going out as 1500 coming in.
        QTest::newRow("D glued to digits is a debit") << "1500D" << -1.0;
        QTest::newRow("DR") << "1.500.000 DR" << -1.0;
        // Parentheses are the bookkeeping way to write a negative amount, so this is money going
        // out.
        QTest::newRow("parentheses") << "(1.500)" << -1.0;
        QTest::newRow("Rp minus") << "Rp -1.500" << -1.0;
        QTest::newRow("trailing minus") << "1.500-" << -1.0;
        // The digits are readable, but letters that are no known mark make the whole cell
        // unusable, so no amount is guessed from it.
        QTest::newRow("unknown letters are not read") << "DBS 100" << -1.0;
        // A minus outweighs a credit mark: contradictory signs never give an incoming amount.
        QTest::newRow("credit mark and minus") << "-1.500 CR" << -1.0;
        // The groups after the first must have three digits. "50" has two, so the cell is refused
        // instead of being read as 150000.
        QTest::newRow("wrong groups") << "1.50.000" << -1.0;
        // The comma comes last and so marks decimals, but three of them are too many for an amount
        // in cents.
        QTest::newRow("three decimals") << "1.500,125" << -1.0;
        QTest::newRow("DB") << "7.500 DB" << -1.0;
        QTest::newRow("D as a word") << "Rp 1.500 D" << -1.0;
        QTest::newRow("debet lower case") << "100 debet" << -1.0;
        // The mark may stand before the number as well as after it.
        QTest::newRow("DEBIT") << "DEBIT 100" << -1.0;
        QTest::newRow("leading minus") << "-7.500" << -1.0;
        // Zero is not money coming in, so it gives no value at all instead of 0.
        QTest::newRow("zero") << "0,00" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("blank") << "  \t" << -1.0;
        QTest::newRow("no digits") << "CR" << -1.0;
        QTest::newRow("separators only") << ".,." << -1.0;
        // ",-" closes an amount without cents; it is no minus.
        QTest::newRow("Rp with ,-") << "Rp1.500.000,-" << 1500000.0;
        QTest::newRow("cents and ,-") << "1.500.000,00,-" << 1500000.0;
        QTest::newRow("English with ,-") << "1,500,000.00,-" << 1500000.0;
        // Without the comma before it the trailing minus is a sign, so this is money going out,
        // unlike the ",-" rows above.
        QTest::newRow("a minus of its own is still one") << "1.500.000,00-" << -1.0;
        QTest::newRow("direction word in the cell") << "1.500.000 Masuk" << 1500000.0;
        QTest::newRow("outgoing word in the cell") << "1.500.000 Keluar" << -1.0;
    }

    // The check is on the shape of the cell. It has to accept what banks put in a date column and
    // refuse the labels of total rows, because contohEkspor expects a row with "Total Kredit"
    // there to be left unread.
    void miripTanggal_data()
    {
        QTest::addColumn<QString>("sel");
        QTest::addColumn<bool>("tanggal");
        QTest::newRow("dd/MM/yyyy") << "02/05/2025" << true;
        QTest::newRow("ISO") << "2025-05-02" << true;
        // A year is not required; many tables in these tests write dates as "01/03".
        QTest::newRow("day and month") << "02/05" << true;
        QTest::newRow("with a time") << "02/05/2025 14:30:05" << true;
        QTest::newRow("dots") << "02.05.25" << true;
        // Letters are accepted when they name a month, in full or abbreviated. "Total 2025" below
        // also has letters and digits, but its word is no month.
        QTest::newRow("month name") << "2 Mei 2025" << true;
        QTest::newRow("month abbreviation") << "02-JAN-25" << true;
        QTest::newRow("total") << "Total Kredit" << false;
        QTest::newRow("closing balance") << "Saldo Akhir" << false;
        // Digits without date separators are not enough, or an account number or plain amount
        // would pass as a date.
        QTest::newRow("a number only") << "12345" << false;
        QTest::newRow("words and digits") << "Total 2025" << false;
    }
    void miripTanggal()
    {
        QFETCH(QString, sel);
        QFETCH(bool, tanggal);
        QCOMPARE(mutasi_bank::miripTanggal(sel), tanggal);
    }
    void angkaMasuk()
    {
        QFETCH(QString, sel);
        QFETCH(double, hasil);
        const std::optional<double> v = mutasi_bank::angkaMasuk(sel);
        // Expected amounts are above zero, so a negative number is free to mean that no value may
        // come back. The message then shows what was read by mistake.
        if (hasil < 0) {
            QVERIFY2(!v, qPrintable(QString::number(v.value_or(0))));
        } else {
            QVERIFY(v);
            QCOMPARE(*v, hasil);
        }
    }

    void tebakKolom_data()
    {
        // The fields of Kolom are, in order, date, description, amount, debit and mark; -1 says
        // that the table has no such column.
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<Kolom>("kolom");
        // With separate columns the credit column, index 3, becomes the amount and the debit
        // column, index 2, is kept beside it. The balance is not taken for anything.
        QTest::newRow("Indonesian bank") << QStringList{"Tgl Transaksi", "Uraian", "Debet", "Kredit", "Saldo"}
                                         << Kolom{0, 1, 3, 2, -1};
        QTest::newRow("English, any case")
            << QStringList{"No", "DATE", "Description", "Amount", "Balance"} << Kolom{1, 2, 3, -1, -1};
        // When no header word is known, the first column serves as date, the second as description
        // and the last as amount.
        QTest::newRow("no words: fallbacks") << QStringList{"a", "b", "c", "d"} << Kolom{0, 1, 3, -1, -1};
        // "Mutasi" and "Jumlah" can both name the amount; the one further left, index 2, wins.
        QTest::newRow("first cell from the left")
            << QStringList{"Keterangan", "Tanggal", "Mutasi", "Jumlah"} << Kolom{1, 0, 2, -1, -1};
        // "Debit Amount" contains the word for an amount but belongs to the debit field. Taking it
        // at index 2 as the amount would offer outgoing money as incoming.
        QTest::newRow("debit amount is not the amount")
            << QStringList{"Posting Date", "Remark", "Debit Amount", "Credit Amount", "Balance"}
            << Kolom{0, 1, 3, 2, -1};
        // Underscores in a header do not hide the words, and the debit word again outweighs
        // "MUTASI", so index 3 is the amount.
        QTest::newRow("mutasi debet before mutasi kredit")
            << QStringList{"TGL_TRAN", "KETERANGAN", "MUTASI_DEBET", "MUTASI_KREDIT", "SALDO"} << Kolom{0, 1, 3, 2, -1};
        QTest::newRow("mark column") << QStringList{"Tanggal", "Keterangan", "Nominal", "D/K", "Saldo"}
                                     << Kolom{0, 1, 2, -1, 3};
        // A header that names both directions holds marks, not money. Index 2 therefore goes to
        // the mark field, and neither the debit nor the amount field takes it.
        QTest::newRow("debet/kredit mark column")
            << QStringList{"Tanggal", "Keterangan", "Debet/Kredit", "Jumlah"} << Kolom{0, 1, 3, -1, 2};
        // The last column, index 3, is the balance, so the amount is the column before it.
        QTest::newRow("balance is not the last column taken")
            << QStringList{"Tanggal", "Keterangan", "Rp", "Saldo"} << Kolom{0, 1, 2, -1, -1};
    }
    void tebakKolom()
    {
        QFETCH(QStringList, header);
        QFETCH(Kolom, kolom);
        const Kolom k = mutasi_bank::tebakKolom(header);
        // Compared as lists of numbers so that a failure names the index of the field that
        // differs.
        QCOMPARE(QList<int>({k.tanggal, k.keterangan, k.nominal, k.debit, k.tanda}),
                 QList<int>({kolom.tanggal, kolom.keterangan, kolom.nominal, kolom.debit, kolom.tanda}));
    }

    // A column's writing is decided from all its values: "1.500" is thousands in a column that writes
    // "2.000.000,50", and a value that cannot say its writing in a mixed column is not read.
    void tulisanKolom_data()
    {
        QTest::addColumn<QStringList>("nilai");
        QTest::addColumn<int>("tulisan");
        QTest::addColumn<QString>("sel");
        QTest::addColumn<qint64>("sen"); // -1: not read
        // "1.500" alone could be either writing; "2.000.000,50" settles the column. The cell is
        // then 1500.00, or 150000 cents.
        QTest::newRow("Indonesian") << QStringList{"1.500", "2.000.000,50"} << int(Tulisan::Indonesia) << "1.500"
                                    << qint64(150000);
        // A single decimal digit stands for tenths: "1,500.5" is 1500.50, or 150050 cents.
        QTest::newRow("English") << QStringList{"1,500", "2,000,000.50"} << int(Tulisan::Inggris) << "1,500.5"
                                 << qint64(150050);
        // "12.50" has two digits after the dot, so the dot marks decimals here and a comma can
        // only group thousands.
        QTest::newRow("English column reads a comma as thousands")
            << QStringList{"12.50", "3"} << int(Tulisan::Inggris) << "1,500" << qint64(150000);
        // No value shows decimals, so the column stays undecided. The three digits after the dot
        // still make "2.000" two thousand.
        QTest::newRow("whole amounts") << QStringList{"1.500", "2.000"} << int(Tulisan::TakTentu) << "2.000"
                                       << qint64(200000);
        // The column holds both writings, so each cell must speak for itself. In "1,500.00" the
        // dot comes last, which is enough.
        QTest::newRow("mixed: a value that says its writing")
            << QStringList{"1.500,00", "1,500.00"} << int(Tulisan::Campur) << "1,500.00" << qint64(150000);
        // "1.500" would be thousands in one writing and a decimal number in the other. With both
        // in the column it is left unread, not guessed.
        QTest::newRow("mixed: a value that does not")
            << QStringList{"1.500,00", "1,500.00", "1.500"} << int(Tulisan::Campur) << "1.500" << qint64(-1);
    }
    void tulisanKolom()
    {
        QFETCH(QStringList, nilai);
        QFETCH(int, tulisan);
        QFETCH(QString, sel);
        QFETCH(qint64, sen);
        const Tulisan t = mutasi_bank::tulisanKolom(nilai);
        // The enum is carried as int, which needs no metatype declaration and prints as a number
        // on failure.
        QCOMPARE(int(t), tulisan);
        const Sel s = mutasi_bank::bacaSel(sel, t);
        if (sen < 0) {
            QCOMPARE(s.arah, Sel::Arah::TakTerbaca);
            // A refused cell must say why, since the lists of unread rows are made of such
            // reasons.
            QVERIFY(!s.alasan.isEmpty());
        } else {
            QCOMPARE(s.arah, Sel::Arah::Masuk);
            QCOMPARE(s.sen, sen);
        }
    }

    // Lines above the table with fewer than 3 filled cells are skipped; closing rows shorter than the header less
    // one are not data rows; a text without a table is refused.
    void headerDanBarisData()
    {
        // The first line has one filled cell and the second has two, so the third, with four,
        // becomes the header. Rows then need at least 4 - 1 = 3 cells: "02/03;Tarik;0001" stays
        // although its amount is missing, and "Saldo;5.000" goes.
        const Tabel t = mutasi_bank::pecahCsv(QStringLiteral("Mutasi Rekening;;\nNo rek;123\n"
                                                             "Tanggal;Keterangan;Cabang;Jumlah\n"
                                                             "01/03;Transfer;0001;1.000\n"
                                                             "02/03;Tarik;0001\n"
                                                             "Saldo;5.000\n"));
        const auto m = mutasi_bank::dariTabel(t);
        QVERIFY(m);
        QCOMPARE(m->header, (QStringList{"Tanggal", "Keterangan", "Cabang", "Jumlah"}));
        QCOMPARE(teksTabel(m->data),
                 QStringLiteral(R"([["01/03","Transfer","0001","1.000"],["02/03","Tarik","0001"]])"));
        QCOMPARE(m->kolom, (Kolom{0, 1, 3, -1, -1}));
        // The second row has five cells but just two with text. Filled cells are what counts, so
        // there is no header and no table.
        QVERIFY(!mutasi_bank::dariTabel(mutasi_bank::pecahCsv(QStringLiteral("a;b\n;;;c;d\n"))));
    }

    // Two equal lines are two entries told apart by their occurrence; a row too short for the amount column is not
    // one; an incoming amount without a date (a total) is listed as unread, never as an entry.
    void entriBarisSama()
    {
        Mutasi m;
        m.header = {"Tanggal", "Keterangan", "Jumlah"};
        // Of the four rows two become entries: "100 DB" is money going out, and the last row has a
        // date but no cell at the amount index 2.
        m.data = {
            {"01/03", "SETOR", "2.500 CR"}, {"01/03", "SETOR", "2.500 CR"}, {"02/03", "TARIK", "100 DB"}, {"03/03"}};
        m.kolom = Kolom{0, 1, 2};
        auto e = mutasi_bank::entri(m);
        QCOMPARE(e.size(), std::size_t(2));
        QCOMPARE(e[0].tgl, QStringLiteral("01/03"));
        QCOMPARE(e[0].ket, QStringLiteral("SETOR"));
        QCOMPARE(e[0].nominal, 2500.0);
        // The id joins date, description, amount in cents and occurrence: 2.500 is 2500.00, hence
        // 250000, and the first of two equal lines ends in 1.
        QCOMPARE(e[0].id, QStringLiteral("01/03|SETOR|250000|1"));
        QCOMPARE(e[1].id, QStringLiteral("01/03|SETOR|250000|2"));

        // The amount is now in the first cell and the date index 3 lies beyond the two cells of
        // the row, so the row has money coming in but no date.
        m.kolom = Kolom{3, 1, 0};
        m.data = {{"7.500", "X"}};
        const Bacaan b = mutasi_bank::baca(m);
        QVERIFY(b.masuk.empty());
        QCOMPARE(b.takTerbaca.size(), std::size_t(1));
        QCOMPARE(b.takTerbaca[0].alasan, QStringLiteral("Nominal masuk tanpa tanggal (baris jumlah?)"));
    }

    // A line keeps its identity across exports: in a longer export where the same lines sit lower (a line above
    // them, one more repeat below), the first and second repeats keep their ids, so a recorded line stays marked.
    void identitasAntarEkspor()
    {
        const QString pendek = QStringLiteral("Tanggal;Keterangan;Jumlah\n"
                                              "05/03/2025;SETORAN TUNAI;2.500.000,00 CR\n"
                                              "05/03/2025;SETORAN TUNAI;2.500.000,00 CR\n");
        const QString panjang = QStringLiteral("Tanggal;Keterangan;Jumlah\n"
                                               "04/03/2025;TRSF MASUK;1.000.000,00 CR\n"
                                               "04/03/2025;BIAYA ADM;15.000,00 DB\n"
                                               "05/03/2025;SETORAN TUNAI;2.500.000,00 CR\n"
                                               "05/03/2025;SETORAN TUNAI;2.500.000,00 CR\n"
                                               "05/03/2025;SETORAN TUNAI;2.500.000,00 CR\n");
        const auto a = mutasi_bank::entri(*mutasi_bank::dariTabel(mutasi_bank::pecahCsv(pendek)));
        const auto b = mutasi_bank::entri(*mutasi_bank::dariTabel(mutasi_bank::pecahCsv(panjang)));
        QCOMPARE(a.size(), std::size_t(2));
        QCOMPARE(b.size(), std::size_t(4));
        // b[0] is the transfer and the DB line gives no entry, so the deposits start at b[1]. They
        // sit two rows lower than in the short export, which an id built on the row position would
        // not survive.
        QCOMPARE(b[1].id, a[0].id);
        QCOMPARE(b[2].id, a[1].id);
        // The third deposit has occurrence 3, which the short export does not contain, so it
        // counts as new.
        QVERIFY(b[3].id != a[1].id);
    }

    // Rows the reader cannot be sure of are listed with their reason and never offered; money going out is only
    // counted.
    void bacaBaris_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QStringList>("masuk");      // "date|amount in cents"
        QTest::addColumn<QStringList>("takTerbaca"); // reasons
        QTest::addColumn<int>("keluar");
        // A row with both cells filled has no clear direction. It is listed as unread and not
        // counted as outgoing, so the last figure stays 0.
        QTest::newRow("debit and credit on one row")
            << "Tanggal;Keterangan;Debet;Kredit\n01/03;A;1.000;2.000\n02/03;B;;3.000\n"
            << QStringList{"02/03|300000"} << QStringList{"Debet dan kredit sama-sama terisi"} << 0;
        // Once some cells of a column carry CR or DB, a bare "2.000" could be either, so it is
        // refused. In a column without any marks it would count as incoming.
        QTest::newRow("unmarked value in a marked column")
            << "Tanggal;Keterangan;Jumlah\n01/03;A;1.000 CR\n02/03;B;2.000\n03/03;C;500 DB\n"
            << QStringList{"01/03|100000"} << QStringList{"Nominal tanpa tanda CR/DR, padahal kolomnya memakai tanda"}
            << 1;
        // An unknown mark and an empty one get reasons of their own, and neither row falls back to
        // being incoming.
        QTest::newRow("unknown mark in the mark column")
            << "Tanggal;Keterangan;Jumlah;D/K\n01/03;A;1.000;K\n02/03;B;2.000;Z\n03/03;C;3.000;\n"
            << QStringList{"01/03|100000"} << QStringList{"Tanda D/K \"Z\" tidak dikenal", "Tanda D/K kosong"} << 0;
        // "Tipe" does not name a mark column, so the D and K values below it have to give it away.
        // Without that, the first row would be offered as 1.000 coming in.
        QTest::newRow("a mark column the header does not name")
            << "Tanggal;Keterangan;Nominal;Tipe\n01/03;A;1.000;D\n02/03;B;2.000;K\n"
            << QStringList{"02/03|200000"} << QStringList{} << 1;
        // The unquoted 1,500,000.00 splits into three cells, giving five where the header has
        // three. Reading on would take "1" as the amount, so the extra cells make the row unread.
        // The quoted amount stays whole.
        QTest::newRow("unquoted amount in a comma file")
            << "Tanggal,Keterangan,Kredit\n01/03,A,1,500,000.00\n02/03,B,\"2,000.00\"\n"
            << QStringList{"02/03|200000"}
            << QStringList{"Baris punya kolom lebih banyak dari kepala tabel (angka berkoma tanpa tanda kutip?)"} << 0;
        // A credit column gives the direction, but the cell must still be clean: an unknown letter
        // refuses "12a" instead of yielding 12.
        QTest::newRow("letters in a credit cell")
            << "Tanggal;Keterangan;Debet;Kredit\n01/03;A;;12a\n"
            << QStringList{} << QStringList{"Nominal: tulisan \"a\" bukan tanda debet/kredit"} << 0;
    }
    void bacaBaris()
    {
        QFETCH(QString, teks);
        QFETCH(QStringList, masuk);
        QFETCH(QStringList, takTerbaca);
        QFETCH(int, keluar);
        const auto m = mutasi_bank::dariTabel(mutasi_bank::pecahCsv(teks));
        // Must hold before m is dereferenced on the next line.
        QVERIFY(m);
        const Bacaan b = mutasi_bank::baca(*m);
        QStringList dapat;
        for (const Entri& e : b.masuk)
            dapat << e.tgl + QLatin1Char('|') + QString::number(e.sen);
        // Amounts are compared as whole cents, so no rounding of doubles can hide a difference.
        QCOMPARE(dapat, masuk);
        QStringList alasan;
        for (const TakTerbaca& t : b.takTerbaca)
            alasan << t.alasan;
        QCOMPARE(alasan, takTerbaca);
        QCOMPARE(b.keluar, keluar);
    }

    // Sample exports in the shapes banks write them: each file read whole, only money coming in offered, every line
    // that cannot be read listed with its reason.
    void contohEkspor_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("masuk");      // "date|amount in cents|occurrence"
        QTest::addColumn<QStringList>("takTerbaca"); // "data row (from 1): reason"
        QTest::addColumn<int>("keluar");
        // 275000050 cents are 2,750,000.50, which shows that the decimals survive. The fifth data
        // row has more cells than the header and is left out with its reason.
        QTest::newRow("debit and credit columns, English writing, comma file")
            << "debet-kredit-koma.csv"
            << QStringList{"02/04/2025|150000000|1", "07/04/2025|275000050|1", "14/04/2025|50000000|1"}
            << QStringList{"5: Baris punya kolom lebih banyak dari kepala tabel (angka berkoma tanpa tanda kutip?)"}
            << 2;
        // The two equal lines of 05/05/2025 both stay and differ only in their occurrence, 1 and
        // 2.
        QTest::newRow("D/K column, tab separated, CR line ends")
            << "mutasi-dk-tab.txt"
            << QStringList{"01/05/2025|304750000|1", "05/05/2025|150000000|1", "05/05/2025|150000000|2"}
            << QStringList{"6: Tanda D/K \"X\" tidak dikenal"} << 2;
        // "1.50.000,00" has a group of two digits and is refused. The eighth row has an amount but
        // no date, which is how a line of totals shows itself here.
        QTest::newRow("signed amounts") << "mutasi-bertanda.csv"
                                        << QStringList{"02/06/2025|150000000|1", "07/06/2025|75000000|1"}
                                        << QStringList{"7: Nominal: angka \"1.50.000,00\" tidak terbaca",
                                                       "8: Nominal masuk tanpa tanggal (baris jumlah?)"}
                                        << 4;
        QTest::newRow("CR and DR marks") << "mutasi-cr-dr.csv"
                                         << QStringList{"10/07/2025|150000000|1", "12/07/2025|2500000|1"}
                                         << QStringList{"4: Nominal tanpa tanda CR/DR, padahal kolomnya memakai tanda"}
                                         << 1;
        // Here the cell in the date column is filled, but with a label. The reason therefore
        // quotes the label instead of saying that the date is missing.
        QTest::newRow("direction in words, \",-\" amounts, totals in the date column")
            << "mutasi-arah-kata.csv"
            << QStringList{"02/05/2025|150000000|1", "06/05/2025|275000050|1", "08/05/2025|150000000|1"}
            << QStringList{"5: Kolom tanggal berisi \"Total Kredit\", bukan tanggal (baris jumlah?)"} << 2;
        // The expected dates and amounts can only match if the file is decoded as UTF-16, as read
        // byte by byte it would hold a null beside each plain letter.
        QTest::newRow("UTF-16 with a byte-order mark, Kredit/Debet/CR/DR in a column")
            << "mutasi-utf16.csv" << QStringList{"10/06/2025|300000000|1", "12/06/2025|75000000|1"} << QStringList{}
            << 2;
        // This file lies one folder above the others, and contohEkspor() puts "/mutasi/" in front
        // of the name, hence the "../".
        QTest::newRow("the sample statement")
            << "../mutasi-rekening-contoh.csv"
            << QStringList{"05/03/2025|1665000000|1", "10/03/2025|304750000|1", "12/03/2025|250000000|1",
                           "12/03/2025|250000000|2", "20/03/2025|500000000|1"}
            << QStringList{} << 2;
    }
    void contohEkspor()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, masuk);
        QFETCH(QStringList, takTerbaca);
        QFETCH(int, keluar);
        // KASORA_FIXTURES_DIR has to be a string literal, as it is joined with the text next to it
        // at compile time.
        const auto hasil = mutasi_bank::bacaFile(QStringLiteral(KASORA_FIXTURES_DIR "/mutasi/") + file);
        // bacaFile() gives either a table or a reason for failing. Asking first matters because
        // std::get throws when the other one is held.
        QVERIFY(std::holds_alternative<Mutasi>(hasil));
        const Bacaan b = mutasi_bank::baca(std::get<Mutasi>(hasil));
        QStringList dapat;
        for (const Entri& e : b.masuk) {
            // The occurrence is the last part of the id. Counting from the end still finds it when
            // the description itself contains a "|".
            dapat << e.tgl + QLatin1Char('|') + QString::number(e.sen) + QLatin1Char('|') + e.id.section('|', -1);
            // An entry holds its amount twice, in cents and as a real number, and the two must
            // agree.
            QCOMPARE(e.nominal, nominal::keReal(e.sen));
        }
        QCOMPARE(dapat, masuk);
        QStringList alasan;
        // baris counts data rows from 0, while the expected texts count from 1.
        for (const TakTerbaca& t : b.takTerbaca)
            alasan << QString::number(t.baris + 1) + QStringLiteral(": ") + t.alasan;
        QCOMPARE(alasan, takTerbaca);
        QCOMPARE(b.keluar, keluar);
    }

    void bacaFile_data()
    {
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<int>("gagal"); // -1: read
        const QByteArray tabel("Tgl;Ket;Jumlah\n01/03;Setor;1.000\n");
        // Padded with line feeds up to exactly kBatasUkuran bytes: the limit itself is still
        // allowed. The padding makes blank rows, which are dropped, so one entry remains.
        QTest::newRow("exactly 5 MB is read") << tabel + QByteArray(kBatasUkuran - tabel.size(), '\n') << -1;
        QTest::newRow("one byte more is refused")
            << tabel + QByteArray(kBatasUkuran - tabel.size() + 1, '\n') << int(GagalBaca::TerlaluBesar);
        QTest::newRow("not a table") << QByteArray("baris satu\nbaris dua\n") << int(GagalBaca::BukanTabel);
        // An empty file opens well, so it is reported as no table and not as unreadable.
        QTest::newRow("empty file") << QByteArray() << int(GagalBaca::BukanTabel);
        // The two bytes are not valid UTF-8 at any place. They damage one description but must not
        // cost the user the whole file.
        QTest::newRow("bad UTF-8 is replaced") << QByteArray("Tgl;Ket;Jumlah\n01/03;A\xff\xfe;1.000\n") << -1;
    }
    void bacaFile()
    {
        QFETCH(QByteArray, isi);
        QFETCH(int, gagal);
        QTemporaryDir dir;
        const QString path = tulis(dir, QStringLiteral("mutasi.csv"), isi);
        QVERIFY(!path.isEmpty());
        const auto hasil = mutasi_bank::bacaFile(path);
        // Rows that expect a refusal end here; the checks below need a table.
        if (gagal >= 0) {
            QVERIFY(std::holds_alternative<GagalBaca>(hasil));
            QCOMPARE(int(std::get<GagalBaca>(hasil)), gagal);
            return;
        }
        QVERIFY(std::holds_alternative<Mutasi>(hasil));
        const auto e = mutasi_bank::entri(std::get<Mutasi>(hasil));
        QCOMPARE(e.size(), std::size_t(1));
        QCOMPARE(e[0].nominal, 1000.0);
        // Of the rows that are read, one contains this byte, and its description must show the
        // replacement character instead of silently losing text.
        if (isi.contains('\xff'))
            QVERIFY(e[0].ket.contains(QChar(QChar::ReplacementCharacter)));
    }

    // A missing file and a folder cannot be read, and say so.
    void fileTidakTerbaca()
    {
        QTemporaryDir dir;
        // The folder exists but has no content to read, so a check for existence alone would not
        // catch it.
        for (const QString& path : {dir.filePath(QStringLiteral("tidak-ada.csv")), dir.path()}) {
            const auto hasil = mutasi_bank::bacaFile(path);
            QVERIFY2(std::holds_alternative<GagalBaca>(hasil), qPrintable(path));
            QCOMPARE(std::get<GagalBaca>(hasil), GagalBaca::TidakTerbaca);
        }
        // These texts are matched word for word, so a change of wording or of the size limit has
        // to be made here as well.
        QCOMPARE(mutasi_bank::pesanGagal(GagalBaca::TerlaluBesar), QStringLiteral("File terlalu besar (maks 5 MB)"));
        QCOMPARE(mutasi_bank::pesanGagal(GagalBaca::BukanTabel),
                 QStringLiteral("Isi file tidak terbaca sebagai tabel"));
    }

    // The sample statement: the table under its preamble, credits only, both equal lines, and the exact invoice
    // of the demo invoices on top for the first line.
    void contohMutasi()
    {
        const auto hasil = mutasi_bank::bacaFile(QStringLiteral(KASORA_FIXTURES_DIR "/mutasi-rekening-contoh.csv"));
        QVERIFY(std::holds_alternative<Mutasi>(hasil));
        const Mutasi& m = std::get<Mutasi>(hasil);
        QCOMPARE(m.header.first(), QStringLiteral("Tanggal"));
        // There is neither a debit nor a mark column in this statement, so the direction has to
        // come from the amount cells themselves.
        QCOMPARE(m.kolom, (Kolom{0, 1, 3, -1, -1}));
        const auto e = mutasi_bank::entri(m);
        QStringList nominal;
        // Format 'f' without decimals, because the default would shorten 16650000 to 1.665e+07.
        for (const Entri& x : e)
            nominal << QString::number(x.nominal, 'f', 0);
        QCOMPARE(nominal, (QStringList{"16650000", "3047500", "2500000", "2500000", "5000000"}));
        // The semicolon belongs to the description; splitting there would shift the amount to
        // another column.
        QCOMPARE(e[2].ket, QStringLiteral("SETORAN TUNAI; KASIR 2"));
        QVERIFY(e[2].id != e[3].id);

        QFile f(QStringLiteral(KASORA_FIXTURES_DIR "/daftar-invoice.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // cocokkan() gets this filtered list, so indeks below counts within inv and not within the
        // reply.
        const auto inv = mutasi_bank::invoiceBelumLunas(json::parse(f.readAll()).value_or(Json()));
        const auto s = mutasi_bank::cocokkan(inv, e[0].ket, e[0].nominal);
        QVERIFY(!s.empty());
        QCOMPARE(json::teks(inv[std::size_t(s[0].indeks)], "noInvoice"), QStringLiteral("INV/001/III/2025"));
        // The highest score: 2 for the amount, 3 for the invoice number and 1 for a word of the
        // company name.
        QCOMPARE(s[0].skor, 6);
    }

    void invoiceBelumLunas()
    {
        // A stays with a rest of 100 and E with "75", as a rest given as text is read too. B owes
        // nothing, C has no rest, D is void, F is negative, and "x" is no object and is skipped.
        // The order of the reply is kept.
        const Json reply = parse(QStringLiteral(R"({"ok":true,"data":[
            {"noInvoice":"A","kurangBayar":100},{"noInvoice":"B","kurangBayar":0},{"noInvoice":"C"},
            {"noInvoice":"D","kurangBayar":50,"status":"Void"},{"noInvoice":"E","kurangBayar":"75","status":"Open"},
            "x",{"noInvoice":"F","kurangBayar":-5}]})"));
        QStringList no;
        for (const Json& r : mutasi_bank::invoiceBelumLunas(reply))
            no << json::teks(r, "noInvoice");
        QCOMPARE(no, (QStringList{"A", "E"}));
    }

    void cocokkan_data()
    {
        QTest::addColumn<QString>("daftar");
        QTest::addColumn<QString>("keterangan");
        QTest::addColumn<double>("nominal");
        QTest::addColumn<QString>("hasil"); // "number:score" best first
        // INV-1 and INV-2 have the same rest so that amounts near 1000 give ties; INV-3 stands
        // apart with 5000.
        const QString tiga = QStringLiteral(R"([{"noInvoice":"INV-1","perusahaan":"PT Maju Bersama","kurangBayar":1000},
            {"noInvoice":"INV-2","perusahaan":"CV Sinar Terang","kurangBayar":1000},
            {"noInvoice":"INV-3","perusahaan":"PT Samudra Energi Tbk","kurangBayar":5000}])");
        // INV-3 gets 2 for the amount and 3 for the number, whose case does not matter. INV-1
        // matches by company name, but its rest of 1000 is far from 5000, so it is not suggested.
        QTest::newRow("amount and number; a company word alone is not enough")
            << tiga << "trf maju bersama inv-3" << 5000.0 << "INV-3:5";
        QTest::newRow("all three parts") << tiga << "TRSF SAMUDRA INV-3" << 5000.0 << "INV-3:6";
        QTest::newRow("equal scores keep list order") << tiga << "TRANSFER" << 1000.0 << "INV-1:2,INV-2:2";
        // The difference of 0.5 is below 1, so both rests of 1000 still count as the same amount.
        QTest::newRow("within less than 1") << tiga << "X" << 999.5 << "INV-1:2,INV-2:2";
        QTest::newRow("company alone is never suggested") << tiga << "SAMUDRA" << 10.0 << "";
        // The amount is 1.5 above the rest. That rules INV-1 out altogether, even though its
        // number and a company word are in the description.
        QTest::newRow("rest more than 1 below the amount") << tiga << "INV-1 MAJU" << 1001.5 << "";
        // A difference of exactly 1 no longer scores as an equal amount but does not rule the
        // invoice out either, so the 3 for the number remains.
        QTest::newRow("amount exactly rest + 1 with the number") << tiga << "INV-2" << 1001.0 << "INV-2:3";
        // TERANG is found inside TERANGBULAN, so INV-2 gets 2 + 1 = 3 and passes INV-1, which
        // comes first in the list but has 2.
        QTest::newRow("company word inside a longer word") << tiga << "TERANGBULAN" << 1000.0 << "INV-2:3,INV-1:2";
        // All three words of the name occur in the description, yet the score stays at the 2 for
        // the amount: legal forms and the three letters of ABC are left out.
        QTest::newRow("PT, CV, TBK and short words do not count")
            << QStringLiteral(R"([{"noInvoice":"INV-9","perusahaan":"PT ABC Tbk","kurangBayar":100}])") << "PT ABC TBK"
            << 100.0 << "INV-9:2";
        // With the rest taken as 0, an amount of 50 lies more than 1 above it, so even the
        // matching number does not help.
        QTest::newRow("missing rest counts as 0")
            << QStringLiteral(R"([{"noInvoice":"INV-8","perusahaan":"PT Jaya"}])") << "INV-8" << 50.0 << "";
        // X-4 leads with 2 + 3 = 5. The other three tie at 2, keep their list order, and X-3 falls
        // off the end.
        QTest::newRow("only the best three")
            << QStringLiteral(R"([{"noInvoice":"X-1","kurangBayar":10},{"noInvoice":"X-2","kurangBayar":10},
                {"noInvoice":"X-3","kurangBayar":10},{"noInvoice":"X-4","kurangBayar":10}])")
            << "BAYAR X-4" << 10.0 << "X-4:5,X-1:2,X-2:2";
    }
    void cocokkan()
    {
        QFETCH(QString, daftar);
        QFETCH(QString, keterangan);
        QFETCH(double, nominal);
        QFETCH(QString, hasil);
        const auto inv = invoice(daftar);
        QStringList out;
        for (const Saran& s : mutasi_bank::cocokkan(inv, keterangan, nominal))
            out << json::teks(inv[std::size_t(s.indeks)], "noInvoice") + QLatin1Char(':') + QString::number(s.skor);
        // No suggestions join to an empty text, which is what the rows with "" expect.
        QCOMPARE(out.join(QLatin1Char(',')), hasil);
    }
};

QTEST_MAIN(TestMutasiBankBaca)
#include "test_mutasi_bank_baca.moc"
