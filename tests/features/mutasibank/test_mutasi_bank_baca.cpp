// Reading bank statements: the separator, splitting with quotes, incoming amounts in the formats banks export,
// the header and columns, entries of equal lines, whole files (oversized, unreadable, not a table, bad UTF-8,
// the sample statement) and the invoice suggestions.
#include "features/mutasibank/mutasi_bank_baca.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace mutasi_bank;

namespace {

Json parse(const QString& s)
{
    return json::parse(s.toStdString()).value_or(Json());
}

// A table as JSON text, to compare in one line.
QString teksTabel(const Tabel& t)
{
    Json j = Json::array();
    for (const QStringList& baris : t) {
        Json b = Json::array();
        for (const QString& sel : baris)
            b.push_back(json::dariTeks(sel));
        j.push_back(std::move(b));
    }
    return QString::fromStdString(json::dump(j));
}

QString tulis(const QTemporaryDir& dir, const QString& nama, const QByteArray& isi)
{
    const QString path = dir.filePath(nama);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(isi) != isi.size())
        return {};
    return path;
}

std::vector<Json> invoice(const QString& daftar)
{
    const Json j = parse(daftar);
    return std::vector<Json>(j.begin(), j.end());
}

} // namespace

class TestMutasiBankBaca : public QObject {
    Q_OBJECT

private slots:
    void pemisah_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QChar>("hasil");
        QTest::newRow("semicolons win") << "a;b;c\n1,2" << QChar(';');
        QTest::newRow("equal ; and , gives ;") << "a;b,c\n" << QChar(';');
        QTest::newRow("equal , and tab gives ,") << "a,b\tc" << QChar(',');
        QTest::newRow("tabs win") << "a\tb\tc,d" << QChar('\t');
        QTest::newRow("none gives ;") << "satu\ndua" << QChar(';');
        QTest::newRow("quotes not minded") << "\"a;b;c\",d,e" << QChar(';');
        QString sepuluh;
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
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QString>("tabel");
        QTest::newRow("CRLF, no empty last row") << "a;b\r\nc;d\r\n"
                                                 << R"([["a","b"],["c","d"]])";
        QTest::newRow("quoted amount in a comma file")
            << "Tgl,Ket,Jumlah\n01/03,\"Bayar, INV-1\", \"1.500,00\"\n"
            << R"([["Tgl","Ket","Jumlah"],["01/03","Bayar, INV-1","1.500,00"]])";
        QTest::newRow("doubled quote") << "a;\"kata \"\"ya\"\"\";c"
                                       << "[[\"a\",\"kata \\\"ya\\\"\",\"c\"]]";
        QTest::newRow("line feed inside quotes") << "a;\"x\ny\";c"
                                                 << R"([["a","x\ny","c"]])";
        QTest::newRow("carriage return inside quotes kept") << "\"a\r\nb\";c"
                                                            << R"([["a\r\nb","c"]])";
        QTest::newRow("unclosed quote runs to the end") << "a;\"b;c\nd"
                                                        << R"([["a","b;c\nd"]])";
        QTest::newRow("quote inside a cell") << "ab\"c;d\"e;f"
                                             << R"([["abc;de","f"]])";
        QTest::newRow("byte-order mark and white space")
            << QStringLiteral("\uFEFFTanggal ;\u00A0Ket\t;\" x \"") << R"([["Tanggal","Ket","x"]])";
        QTest::newRow("blank rows dropped") << "a;b\n\n ; \n c;d"
                                            << R"([["a","b"],["c","d"]])";
        QTest::newRow("empty last cell kept") << "a;b;"
                                              << R"([["a","b",""]])";
        QTest::newRow("no separator: one cell a line") << "satu\ndua\n"
                                                       << R"([["satu"],["dua"]])";
        QTest::newRow("empty text") << ""
                                    << "[]";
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
        QTest::newRow("1.500,00") << "1.500,00" << 1500.0;
        QTest::newRow("1,500.50") << "1,500.50" << 1500.5;
        QTest::newRow("2.500 is thousands") << "2.500" << 2500.0;
        QTest::newRow("12,5") << "12,5" << 12.5;
        QTest::newRow("1.234") << "1.234" << 1234.0;
        QTest::newRow("1.23") << "1.23" << 1.23;
        QTest::newRow("credit mark") << "7.500 CR" << 7500.0;
        QTest::newRow("Rp prefix") << "Rp 16.650.000,00" << 16650000.0;
        QTest::newRow("millions without decimals") << "1.000.000" << 1000000.0;
        QTest::newRow("plus sign") << " +2.000 " << 2000.0;
        QTest::newRow("D glued to digits") << "1500D" << 1500.0;
        QTest::newRow("DB inside a longer word") << "DBS 100" << 100.0;
        QTest::newRow("DB") << "7.500 DB" << -1.0;
        QTest::newRow("D as a word") << "Rp 1.500 D" << -1.0;
        QTest::newRow("debet lower case") << "100 debet" << -1.0;
        QTest::newRow("DEBIT") << "DEBIT 100" << -1.0;
        QTest::newRow("leading minus") << "-7.500" << -1.0;
        QTest::newRow("zero") << "0,00" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("blank") << "  \t" << -1.0;
        QTest::newRow("no digits") << "CR" << -1.0;
        QTest::newRow("separators only") << ".,." << -1.0;
    }
    void angkaMasuk()
    {
        QFETCH(QString, sel);
        QFETCH(double, hasil);
        const std::optional<double> v = mutasi_bank::angkaMasuk(sel);
        if (hasil < 0) {
            QVERIFY2(!v, qPrintable(QString::number(v.value_or(0))));
        } else {
            QVERIFY(v);
            QCOMPARE(*v, hasil);
        }
    }

    void tebakKolom_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<int>("tanggal");
        QTest::addColumn<int>("keterangan");
        QTest::addColumn<int>("nominal");
        QTest::newRow("Indonesian bank") << QStringList{"Tgl Transaksi", "Uraian", "Debet", "Kredit", "Saldo"} << 0 << 1
                                         << 3;
        QTest::newRow("English, any case")
            << QStringList{"No", "DATE", "Description", "Amount", "Balance"} << 1 << 2 << 3;
        QTest::newRow("no words: fallbacks") << QStringList{"a", "b", "c", "d"} << 0 << 1 << 3;
        QTest::newRow("first cell from the left")
            << QStringList{"Keterangan", "Tanggal", "Mutasi", "Jumlah"} << 1 << 0 << 2;
    }
    void tebakKolom()
    {
        QFETCH(QStringList, header);
        QFETCH(int, tanggal);
        QFETCH(int, keterangan);
        QFETCH(int, nominal);
        QCOMPARE(mutasi_bank::tebakKolom(header), (Kolom{tanggal, keterangan, nominal}));
    }

    // Lines above the table with fewer than 3 filled cells are skipped; closing rows shorter than the header less
    // one are not data rows; a text without a table is refused.
    void headerDanBarisData()
    {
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
        QCOMPARE(m->kolom, (Kolom{0, 1, 3}));
        QVERIFY(!mutasi_bank::dariTabel(mutasi_bank::pecahCsv(QStringLiteral("a;b\n;;;c;d\n"))));
    }

    // Two equal lines are two entries; a row too short for the amount column is not one, and a cell of a column
    // the row lacks reads empty.
    void entriBarisSama()
    {
        Mutasi m;
        m.header = {"Tanggal", "Keterangan", "Jumlah"};
        m.data = {{"01/03", "SETOR", "2.500"}, {"01/03", "SETOR", "2.500"}, {"02/03", "TARIK", "100 DB"}, {"03/03"}};
        m.kolom = Kolom{0, 1, 2};
        auto e = mutasi_bank::entri(m);
        QCOMPARE(e.size(), std::size_t(2));
        QCOMPARE(e[0].tgl, QStringLiteral("01/03"));
        QCOMPARE(e[0].ket, QStringLiteral("SETOR"));
        QCOMPARE(e[0].nominal, 2500.0);
        QVERIFY(e[0].id != e[1].id);
        QVERIFY(e[0].id.contains(QStringLiteral("01/03|SETOR|2500")));

        m.kolom = Kolom{3, 1, 0};
        m.data = {{"7.500", "X"}};
        e = mutasi_bank::entri(m);
        QCOMPARE(e.size(), std::size_t(1));
        QCOMPARE(e[0].tgl, QString());
        QCOMPARE(e[0].nominal, 7500.0);
    }

    void bacaFile_data()
    {
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<int>("gagal"); // -1: read
        const QByteArray tabel("Tgl;Ket;Jumlah\n01/03;Setor;1.000\n");
        QTest::newRow("exactly 5 MB is read") << tabel + QByteArray(kBatasUkuran - tabel.size(), '\n') << -1;
        QTest::newRow("one byte more is refused")
            << tabel + QByteArray(kBatasUkuran - tabel.size() + 1, '\n') << int(GagalBaca::TerlaluBesar);
        QTest::newRow("not a table") << QByteArray("baris satu\nbaris dua\n") << int(GagalBaca::BukanTabel);
        QTest::newRow("empty file") << QByteArray() << int(GagalBaca::BukanTabel);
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
        if (gagal >= 0) {
            QVERIFY(std::holds_alternative<GagalBaca>(hasil));
            QCOMPARE(int(std::get<GagalBaca>(hasil)), gagal);
            return;
        }
        QVERIFY(std::holds_alternative<Mutasi>(hasil));
        const auto e = mutasi_bank::entri(std::get<Mutasi>(hasil));
        QCOMPARE(e.size(), std::size_t(1));
        QCOMPARE(e[0].nominal, 1000.0);
        if (isi.contains('\xff'))
            QVERIFY(e[0].ket.contains(QChar(QChar::ReplacementCharacter)));
    }

    // A missing file and a folder cannot be read, and say so.
    void fileTidakTerbaca()
    {
        QTemporaryDir dir;
        for (const QString& path : {dir.filePath(QStringLiteral("tidak-ada.csv")), dir.path()}) {
            const auto hasil = mutasi_bank::bacaFile(path);
            QVERIFY2(std::holds_alternative<GagalBaca>(hasil), qPrintable(path));
            QCOMPARE(std::get<GagalBaca>(hasil), GagalBaca::TidakTerbaca);
        }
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
        QCOMPARE(m.kolom, (Kolom{0, 1, 3}));
        const auto e = mutasi_bank::entri(m);
        QStringList nominal;
        for (const Entri& x : e)
            nominal << QString::number(x.nominal, 'f', 0);
        QCOMPARE(nominal, (QStringList{"16650000", "3047500", "2500000", "2500000", "5000000"}));
        QCOMPARE(e[2].ket, QStringLiteral("SETORAN TUNAI; KASIR 2"));
        QVERIFY(e[2].id != e[3].id);

        QFile f(QStringLiteral(KASORA_FIXTURES_DIR "/daftar-invoice.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto inv = mutasi_bank::invoiceBelumLunas(json::parse(f.readAll()).value_or(Json()));
        const auto s = mutasi_bank::cocokkan(inv, e[0].ket, e[0].nominal);
        QVERIFY(!s.empty());
        QCOMPARE(json::teks(inv[std::size_t(s[0].indeks)], "noInvoice"), QStringLiteral("INV/001/III/2025"));
        QCOMPARE(s[0].skor, 6);
    }

    void invoiceBelumLunas()
    {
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
        const QString tiga = QStringLiteral(R"([{"noInvoice":"INV-1","perusahaan":"PT Maju Bersama","kurangBayar":1000},
            {"noInvoice":"INV-2","perusahaan":"CV Sinar Terang","kurangBayar":1000},
            {"noInvoice":"INV-3","perusahaan":"PT Samudra Energi Tbk","kurangBayar":5000}])");
        QTest::newRow("amount and number; a company word alone is not enough")
            << tiga << "trf maju bersama inv-3" << 5000.0 << "INV-3:5";
        QTest::newRow("all three parts") << tiga << "TRSF SAMUDRA INV-3" << 5000.0 << "INV-3:6";
        QTest::newRow("equal scores keep list order") << tiga << "TRANSFER" << 1000.0 << "INV-1:2,INV-2:2";
        QTest::newRow("within less than 1") << tiga << "X" << 999.5 << "INV-1:2,INV-2:2";
        QTest::newRow("company alone is never suggested") << tiga << "SAMUDRA" << 10.0 << "";
        QTest::newRow("rest more than 1 below the amount") << tiga << "INV-1 MAJU" << 1001.5 << "";
        QTest::newRow("amount exactly rest + 1 with the number") << tiga << "INV-2" << 1001.0 << "INV-2:3";
        QTest::newRow("company word inside a longer word") << tiga << "TERANGBULAN" << 1000.0 << "INV-2:3,INV-1:2";
        QTest::newRow("PT, CV, TBK and short words do not count")
            << QStringLiteral(R"([{"noInvoice":"INV-9","perusahaan":"PT ABC Tbk","kurangBayar":100}])") << "PT ABC TBK"
            << 100.0 << "INV-9:2";
        QTest::newRow("missing rest counts as 0")
            << QStringLiteral(R"([{"noInvoice":"INV-8","perusahaan":"PT Jaya"}])") << "INV-8" << 50.0 << "";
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
        QCOMPARE(out.join(QLatin1Char(',')), hasil);
    }
};

QTEST_MAIN(TestMutasiBankBaca)
#include "test_mutasi_bank_baca.moc"
