// The register page: cards, search after the pause, chips and drop-downs as sent, the "Menampilkan" line, the
// bulk buttons with the rows they take, their confirmation, message and reload, one write per click, and the
// PDF page they open.
#include "lingkungan_sertifikat.h"
#include "shared/warna.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/pilihan_kit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace std::chrono_literals;
using tes_sertifikat::baris;

namespace {

// One opened register page with its server. The helpers follow l.daftar without a null check, so
// the page has to be opened before they are used.
struct Daftar {
    LingkunganSertifikat l;

    // The reply is set before the page opens, because opening it sends the first load without any
    // click. A true result does not mean that the rows are there yet; tests wait for them with
    // QTRY. It is false when the environment is not ready, hence the QVERIFY around each call.
    bool buka(const Json& rows, Json tambahan = Json::object())
    {
        if (!l.siap())
            return false;
        l.setelDaftar(rows, std::move(tambahan));
        l.buka(QStringLiteral("/sertifikat"));
        return true;
    }
    HalamanDaftar* hal() const { return l.daftar->halaman(); }
    QWidget* kartu(int i) const { return hal()->daftar()->widgetBaris(i); }
    int muat() const { return l.env.server.jumlah(QStringLiteral("daftar-sertifikat")); }
    // The newest body sits at count minus one. Before the first request that index is -1, for
    // which value() gives an empty string, so a QTRY_COMPARE can poll this from the start.
    QString bodyTerakhir() const { return l.body(QStringLiteral("daftar-sertifikat")).value(muat() - 1); }
    // The text must match exactly; without a match the result is null, which the tests click on
    // without asking.
    QAbstractButton* chip(const QString& teks) const
    {
        for (auto* b : l.daftar->chip()->findChildren<QAbstractButton*>())
            if (b->text() == teks)
                return b;
        return nullptr;
    }
};

// Builds the exact body, key order included. The arg call with several strings fills all places in
// one pass, so a value holding "%2" would not be replaced again. Nothing is escaped for JSON, so
// pass plain words without quotes.
QString filter(const char* cari, const char* jenis, const char* status, const char* kelompok)
{
    return QStringLiteral(R"({"filter":{"cari":"%1","jenis":"%2","status":"%3","kelompok":"%4"}})")
        .arg(QString::fromUtf8(cari), QString::fromUtf8(jenis), QString::fromUtf8(status), QString::fromUtf8(kelompok));
}

} // namespace

// Each test opens a Daftar of its own, so request counts start from zero; the theme is set up once
// for all.
class TestSertifikatScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    // Texts in "ada" must appear somewhere on the card and need not be all of them, while "kedua"
    // is the whole second line and "warna" the colour of the status badge.
    void kartu_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<QStringList>("ada");
        QTest::addColumn<QString>("kedua");
        QTest::addColumn<QRgb>("warna");
        // Course and company are not set here, so "K3 Umum" and "PT Maju" on the second line come
        // from baris.
        Json terbit = baris(1, "QOR", "Terbit", "Eka");
        terbit["nomorSertifikat"] = "QOR/1";
        terbit["nomorBlanko"] = "F4-9";
        terbit["jumlahFile"] = 2;
        terbit["kirimTerakhir"] = "Dikirim 12/11";
        QTest::newRow("terbit") << terbit << QStringList{"Eka",   "QOR",         "Terbit", "Kirim: Dikirim 12/11",
                                                         "QOR/1", "Blanko F4-9", "2 file"}
                                << "K3 Umum · PT Maju" << theme::warna::statusHijau;
        // An empty company must vanish together with its separator, and the code L1 turns into its
        // name: "K3 Umum · LSP Satu", not "K3 Umum ·  · LSP Satu".
        Json lsp = baris(2, "LSP", "Menunggu Persetujuan", "Dimas");
        lsp["kodeLsp"] = "L1";
        lsp["perusahaan"] = "";
        QTest::newRow("lsp dikenal") << lsp << QStringList{"Dimas", "LSP", "-", "belum ada file"}
                                     << "K3 Umum · LSP Satu" << theme::warna::statusNila;
        // L9 is not in the list of bodies sent with the rows, so the code itself is shown. An
        // unknown status keeps its text and takes the plain ink colour.
        Json asing = baris(3, "LSP", "Arsip");
        asing["kodeLsp"] = "L9";
        QTest::newRow("lsp tak dikenal, status lain")
            << asing << QStringList{"Arsip"} << "K3 Umum · PT Maju · L9" << theme::warna::tinta;
        // Just the id is present: each missing key has to be bearable, and the second line stays
        // empty with no separators left over.
        Json kosong = Json{{"id", 4}};
        QTest::newRow("kunci hilang") << kosong << QStringList{"-", "belum ada file"} << "" << theme::warna::tinta;
    }
    void kartu()
    {
        QFETCH(Json, row);
        QFETCH(QStringList, ada);
        QFETCH(QString, kedua);
        QFETCH(QRgb, warna);
        Daftar d;
        // The bodies travel in the same reply as the rows, so the name for L1 is known when the
        // card is built.
        QVERIFY(d.buka(Json::array({row}), {{"lsp", Json::array({{{"kode", "L1"}, {"nama", "LSP Satu"}}})}}));
        QTRY_VERIFY(d.kartu(0));
        const QStringList semua = tes_sertifikat::teks(d.kartu(0));
        for (const QString& t : ada)
            QVERIFY2(semua.contains(t), qPrintable(t + QStringLiteral(" in ") + semua.join(QStringLiteral(" | "))));
        QCOMPARE(d.kartu(0)->findChild<QLabel*>(QStringLiteral("barisKedua"))->text(), kedua);
        QCOMPARE(d.kartu(0)->findChild<PilStatus*>(QStringLiteral("lencanaStatus"))->warna(), theme::c(warna));
        // findChild also finds hidden widgets, so the delivery badge must not exist at all when
        // its text is empty; hiding it would fail here. The same holds for the blank number below.
        QCOMPARE(d.kartu(0)->findChild<PilStatus*>(QStringLiteral("lencanaKirim")) != nullptr,
                 !json::teks(row, "kirimTerakhir").isEmpty());
        QCOMPARE(d.kartu(0)->findChild<QLabel*>(QStringLiteral("nomorBlanko")) != nullptr,
                 !json::teks(row, "nomorBlanko").isEmpty());
    }

    // Typing a word letter by letter and a trailing blank sends one load after the pause, the word trimmed.
    void cariSetelahJeda()
    {
        Daftar d;
        QVERIFY(d.buka(Json::array()));
        // The opening load must be counted first, or it could be mistaken for the one the search
        // sends.
        QTRY_COMPARE(d.muat(), 1);
        QCOMPARE(d.bodyTerakhir(), filter("", "", "", "proses"));
        QTest::keyClicks(d.l.daftar->cari()->lineEdit(), QStringLiteral("andi "));
        // Checked straight after typing, before the pause is over: no letter may have sent a load
        // of its own.
        QCOMPARE(d.muat(), 1);
        QTRY_COMPARE(d.muat(), 2);
        QCOMPARE(d.bodyTerakhir(), filter("andi", "", "", "proses"));
    }

    // Chips (the chosen one too) and drop-downs load with their value; the client filters nothing itself.
    void filterDikirim()
    {
        Daftar d;
        QVERIFY(d.buka(Json::array({baris(1, "QOR", "Terbit"), baris(2, "LSP", "Direncanakan")})));
        QTRY_COMPARE(d.muat(), 1);
        // The chip sets the group and leaves the status drop-down alone, so "terbit" in small
        // letters goes out as kelompok while status stays empty.
        d.chip(QStringLiteral("Terbit"))->click();
        QTRY_COMPARE(d.muat(), 2);
        QCOMPARE(d.bodyTerakhir(), filter("", "", "", "terbit"));
        // A click on the chosen chip works as a reload: the same filter is sent again and the chip
        // must not switch itself off.
        d.chip(QStringLiteral("Terbit"))->click();
        QTRY_COMPARE(d.muat(), 3);
        QVERIFY(d.chip(QStringLiteral("Terbit"))->isChecked());
        QCOMPARE(d.bodyTerakhir(), filter("", "", "", "terbit"));
        // "Semua" means no group at all and is sent as an empty string, which differs from the
        // "proses" the page opens with.
        d.chip(QStringLiteral("Semua"))->click();
        QTRY_COMPARE(d.muat(), 4);
        QCOMPARE(d.bodyTerakhir(), filter("", "", "", ""));
        QComboBox* jenis = d.l.daftar->pilihJenis()->comboBox();
        jenis->setCurrentIndex(jenis->findText(QStringLiteral("LSP")));
        QTRY_VERIFY(d.bodyTerakhir().contains(QStringLiteral(R"("jenis":"LSP")")));
        QComboBox* status = d.l.daftar->pilihStatus()->comboBox();
        status->setCurrentIndex(status->findText(QStringLiteral("Dicabut")));
        // The earlier choices stay in force: LSP and the empty group are sent along with the new
        // status.
        QTRY_COMPARE(d.bodyTerakhir(), filter("", "LSP", "Dicabut", ""));
        status->setCurrentIndex(status->findText(QStringLiteral("Semua")));
        QTRY_COMPARE(d.bodyTerakhir(), filter("", "LSP", "", ""));
        // The server gives the same two rows for each filter. Row 1 is QOR while LSP is chosen, so
        // a page that filtered by itself would be left with one row.
        QCOMPARE(d.hal()->baris().size(), size_t(2));
    }

    // The sentence appears only when the server has more than was loaded: 500 against 2 rows.
    // Without a total the rows are counted, 2 of 2, and nothing is left to mention.
    void barisTampil_data()
    {
        QTest::addColumn<Json>("tambahan");
        QTest::addColumn<QString>("teks");
        QTest::newRow("lebih banyak di server")
            << Json{{"total", 500}} << "Menampilkan 2 terbaru dari 500 sertifikat. Pakai cari atau pilih tab/filter.";
        QTest::newRow("tanpa total") << Json::object() << "";
        QTest::newRow("semua dimuat") << Json{{"total", 2}} << "";
    }
    void barisTampil()
    {
        QFETCH(Json, tambahan);
        QFETCH(QString, teks);
        Daftar d;
        QVERIFY(d.buka(Json::array({baris(1, "QOR", "Terbit"), baris(2, "QOR", "Terbit")}), tambahan));
        QTRY_COMPARE(d.hal()->baris().size(), size_t(2));
        QCOMPARE(d.l.daftar->labelTampil()->text(), teks);
        // An empty text must also hide the label, not leave a blank line on the page.
        QCOMPARE(d.l.daftar->labelTampil()->isVisible(), !teks.isEmpty());
    }

    // The buttons show what each bulk action takes; approving needs the right.
    void tombolBulk_data()
    {
        QTest::addColumn<bool>("boleh");
        QTest::addColumn<QStringList>("tombol");
        // Of the five rows, 4 can be printed, 2 and 3 can be approved, and 1 can be submitted. LSP
        // row 5 is Terbit but not printed.
        QTest::newRow("penyetuju") << true << QStringList{"PDF 1 QOR Terbit", "Setujui 2 QOR", "Ajukan 1 QOR"};
        QTest::newRow("bukan penyetuju") << false << QStringList{"PDF 1 QOR Terbit", "Ajukan 1 QOR"};
    }
    void tombolBulk()
    {
        QFETCH(bool, boleh);
        QFETCH(QStringList, tombol);
        Daftar d;
        QVERIFY(d.buka(Json::array({baris(1, "QOR", "Direncanakan"), baris(2, "QOR", "Menunggu Persetujuan"),
                                    baris(3, "LSP", "Menunggu Persetujuan"), baris(4, "QOR", "Terbit"),
                                    baris(5, "LSP", "Terbit")}),
                       {{"bolehSetujui", boleh}}));
        QTRY_COMPARE(d.hal()->baris().size(), size_t(5));
        QStringList terlihat;
        // The order of the texts comes from this loop and not from the layout, so the comparison
        // says nothing about where the buttons stand.
        for (QPushButton* b : {d.l.daftar->tombolPdf(), d.l.daftar->tombolSetujui(), d.l.daftar->tombolAjukan()})
            if (b->isVisible())
                terlihat << b->text();
        QCOMPARE(terlihat, tombol);
    }

    // 150 planned certificates: the submit takes the first 100 in list order, asks first, and after the reply
    // shows the message on green and reloads; a second click while it runs sends nothing.
    void ajukanSeratus()
    {
        Json rows = Json::array();
        QString ids;
        for (qint64 i = 1; i <= 150; ++i) {
            rows.push_back(baris(i, "QOR", "Direncanakan"));
            // All 150 rows go into the list, but only the first 100 ids into the expected body.
            if (i <= 100)
                ids += (ids.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(i);
        }
        Daftar d;
        QVERIFY(d.buka(rows));
        QTRY_COMPARE(d.hal()->baris().size(), size_t(150));
        QPushButton* ajukan = d.l.daftar->tombolAjukan();
        QCOMPARE(ajukan->text(), QStringLiteral("Ajukan 100 QOR"));

        // The answer is laid down before the click, so the confirmation takes it and waits for
        // nobody. A "no" must leave the server without a request.
        dialog_kit::setNextAnswer(false);
        ajukan->click();
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("ajukan-sertifikat")), 0);

        // The delay keeps the write running long enough for the second click to fall inside it.
        d.l.env.server.setel(QStringLiteral("ajukan-sertifikat"),
                             Balasan::json({{"ok", true}, {"jumlah", 100}}).denganTunda(300ms));
        const int sebelum = d.muat();
        dialog_kit::setNextAnswer(true);
        ajukan->click();
        QTRY_COMPARE(d.l.env.server.jumlah(QStringLiteral("ajukan-sertifikat")), 1);
        QVERIFY(!ajukan->isEnabled());
        // A "yes" is ready for the second click too. If the click got through, it would be
        // confirmed and show up as a second request, instead of being stopped by the question.
        dialog_kit::setNextAnswer(true);
        ajukan->click();
        // The button becomes usable again once the write has ended; only then does a count of one
        // prove that the second click was dropped.
        QTRY_VERIFY(ajukan->isEnabled());
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("ajukan-sertifikat")), 1);
        QCOMPARE(d.l.body(QStringLiteral("ajukan-sertifikat")).front(), QStringLiteral(R"({"ids":[%1]})").arg(ids));
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("100 sertifikat diajukan")));
        QCOMPARE(d.l.warnaPesan().back(), theme::c(theme::warna::sukses));
        QTRY_COMPARE(d.muat(), sebelum + 1);
        // The second "yes" was never asked for. Left in place, it would answer the first
        // confirmation of a later test.
        dialog_kit::bersihkanJawaban();
    }

    // An approval shows the numbers; a refused one shows the error on red and does not reload.
    void setujui_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<bool>("muatUlang");
        QTest::newRow("terbit") << Json{{"ok", true}, {"jumlah", 2}, {"nomor", {"Q/7", "Q/8"}}}
                                << "2 terbit: Q/7 s/d Q/8" << true;
        // The error text of the server is shown as it is; the row below has none and falls back to
        // "Gagal".
        QTest::newRow("ditolak") << Json{{"ok", false}, {"error", "Bukan penyetuju"}} << "Bukan penyetuju" << false;
        QTest::newRow("ditolak tanpa teks") << Json{{"ok", false}} << "Gagal" << false;
    }
    void setujui()
    {
        QFETCH(Json, reply);
        QFETCH(QString, pesan);
        QFETCH(bool, muatUlang);
        Daftar d;
        QVERIFY(d.buka(Json::array({baris(7, "QOR", "Menunggu Persetujuan"), baris(8, "LSP", "Menunggu Persetujuan")}),
                       {{"bolehSetujui", true}}));
        QTRY_COMPARE(d.hal()->baris().size(), size_t(2));
        d.l.env.server.setel(QStringLiteral("setujui-sertifikat"), Balasan::json(reply));
        // Taken after the rows arrived, so the opening load is already counted and any increase
        // comes from the approval.
        const int sebelum = d.muat();
        dialog_kit::setNextAnswer(true);
        d.l.daftar->tombolSetujui()->click();
        QTRY_VERIFY(d.l.pesan().contains(pesan));
        const QString body = d.l.body(QStringLiteral("setujui-sertifikat")).front();
        // The page itself gives today as the date of issue; the user is not asked for one. Ids 7
        // and 8 show that waiting rows of both kinds are sent.
        QCOMPARE(body, QStringLiteral(R"({"ids":[7,8],"tanggalTerbit":"%1"})")
                           .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        // A refusal expects no further load, since nothing changed on the server; an approval
        // expects exactly one.
        QTRY_COMPARE(d.muat(), sebelum + (muatUlang ? 1 : 0));
        QCOMPARE(d.l.warnaPesan().back(), theme::c(muatUlang ? theme::warna::sukses : theme::warna::galat));
    }

    void pdfDibuka()
    {
        Daftar d;
        QVERIFY(d.buka(Json::array({baris(4, "QOR", "Terbit"), baris(5, "LSP", "Terbit"), baris(9, "QOR", "Terbit")})));
        QTRY_COMPARE(d.hal()->baris().size(), size_t(3));
        // No answer is prepared, because opening the PDF page writes nothing and asks nothing.
        d.l.daftar->tombolPdf()->click();
        QTRY_VERIFY(d.l.pdf);
        // Checked at both ends: the ids handed to the navigation and the ids the opened page read
        // from them. LSP row 5 is in neither.
        QCOMPARE(d.l.nav->extraTerakhir, (Json{{"ids", {4, 9}}}));
        QCOMPARE(d.l.pdf->ids(), (std::vector<qint64>{4, 9}));
    }

    // A failed load shows its error, not the empty sentence, and no bulk button.
    void gagal()
    {
        Daftar d;
        // The steps of Daftar::buka are done by hand, since that helper would set a good list
        // reply in place of the error.
        QVERIFY(d.l.siap());
        d.l.env.server.setel(QStringLiteral("daftar-sertifikat"),
                             Balasan::json({{"ok", false}, {"error", "Server sibuk"}}));
        d.l.buka(QStringLiteral("/sertifikat"));
        auto* banner = d.l.daftar->findChild<ErrorBanner*>();
        QTRY_COMPARE(banner->teks(), QStringLiteral("Server sibuk"));
        // A failed load has no rows either, so the page must tell it from an empty register by the
        // error and not by the row count.
        QVERIFY(!d.l.daftar->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->isVisible());
        QVERIFY(!d.l.daftar->tombolAjukan()->isVisible());
    }

    void kosong()
    {
        Daftar d;
        QVERIFY(d.buka(Json::array()));
        auto* kosong = d.l.daftar->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        // The label is there as soon as the page is open; the wait is for the reply that makes it
        // visible.
        QTRY_VERIFY(kosong->isVisible());
        QCOMPARE(kosong->text(), QStringLiteral("Belum ada sertifikat."));
        // The picture comes after the checks, when the page is known to be in its empty state.
        d.l.simpanGambar(d.l.jendela.get(), QStringLiteral("sertifikat_kosong"));
    }
};

// Widgets need a QApplication, which this macro creates when the test is built with Qt Widgets.
QTEST_MAIN(TestSertifikatScreen)
#include "test_screen.moc"
