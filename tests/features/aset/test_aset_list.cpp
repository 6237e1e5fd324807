// The register page: cards with their lines and warnings, search and filter chips over the loaded rows, the
// error kept above the rows, the discussion button, and the pages it opens with the reload after them.
#include "lingkungan_aset.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/neu_card.h"

#include <QLineEdit>
#include <QtTest>

using tes_aset::baris;

namespace {

// Fixture for the register page with its own environment. After buka(), wait for the rows or for
// kartu(i) before touching a card, because the load is still running when it returns.
struct Daftar {
    LingkunganAset l;

    bool buka(const Json& rows)
    {
        if (!l.siap())
            return false;
        // Set before the page opens, because opening it is what asks for the register.
        l.setelDaftar(rows);
        l.buka(QStringLiteral("/aset"));
        return true;
    }
    HalamanDaftar* hal() const { return l.daftar->halaman(); }
    // The titles of the cards shown, in order.
    QStringList judul() const
    {
        QStringList out;
        // Reads the code of each row left after search and chips, so the tests follow the filtered
        // list without waiting for card widgets.
        for (const Json& r : hal()->baris())
            out << json::teks(r, "kode");
        return out;
    }
    // May be null while the card has not been built, even when judul() already lists the row, so
    // the tests wait for it first.
    QWidget* kartu(int i) const { return hal()->daftar()->widgetBaris(i); }
    // Matches the full label exactly and gives null when no chip has it. The chips are children of
    // the search field's widget, which is why the search starts there.
    QAbstractButton* chip(const QString& teks) const
    {
        for (auto* b : l.daftar->cari()->findChildren<QAbstractButton*>())
            if (b->text() == teks)
                return b;
        return nullptr;
    }
};

} // namespace

class TestAsetList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    void kartu()
    {
        Json a = baris("AST-1", "Laptop");
        // Counted from today, so the card reads "10 hari lagi" on whatever day the test runs.
        a["garansiBerlakuSampai"] = tes_aset::hariLagi(10);
        a["jumlahFaktur"] = 0;
        a["bolehDiskusi"] = true;
        // Only a code and a status, so each other line of the card has to show its fallback.
        Json b = {{"kode", "AST-2"}, {"status", "DILEPAS"}};
        Daftar d;
        QVERIFY(d.buka(Json::array({a, b})));
        QTRY_COMPARE(d.judul(), (QStringList{"AST-1", "AST-2"}));
        QTRY_VERIFY(d.kartu(0) && d.kartu(1));
        const QStringList satu = tes_aset::teks(d.kartu(0));
        for (const char* t :
             {"Laptop", "AKTIF", "AST-1 · Kelompok 1", "Pemegang: Sari · Lokasi: Jakarta", "Kondisi: Baik",
              "Garansi habis 10 hari lagi", "Belum ada faktur", "Nilai Buku: Rp9.375.000"})
            QVERIFY2(satu.contains(QString::fromUtf8(t)), t);
        // The warranty warning stands before the invoice one; the list of texts keeps their order
        // on the card.
        QVERIFY(satu.indexOf(QStringLiteral("Garansi habis 10 hari lagi")) <
                satu.indexOf(QStringLiteral("Belum ada faktur")));
        QVERIFY(d.kartu(0)->findChild<QPushButton*>(QStringLiteral("tombolDiskusiAset")));
        // Missing texts read "-", a missing book value 0; no discussion without the flag.
        const QStringList dua = tes_aset::teks(d.kartu(1));
        for (const char* t : {"-", "DILEPAS", "AST-2 · -", "Pemegang: - · Lokasi: -", "Kondisi: -", "Nilai Buku: Rp0"})
            QVERIFY2(dua.contains(QString::fromUtf8(t)), t);
        QVERIFY(!d.kartu(1)->findChild<QPushButton*>(QStringLiteral("tombolDiskusiAset")));
        // This row has no jumlahFaktur either, yet its card carries no warning mark.
        QVERIFY(!d.kartu(1)->findChild<QWidget*>(QStringLiteral("tandaAset")));
        d.l.simpanGambar(d.l.jendela.get(), QStringLiteral("aset_daftar"));
    }

    // Search and chips work on the rows already loaded: no request, and clearing brings the rows back.
    void cariDanFilter()
    {
        Json garansi = baris("AST-1", "Laptop");
        // The warranty chip is tested at its near edge: a warranty ending today (0 days) still
        // counts, one that ended yesterday (-1) does not.
        garansi["garansiBerlakuSampai"] = tes_aset::hariLagi(0);
        Json habis = baris("AST-2", "Proyektor");
        habis["garansiBerlakuSampai"] = tes_aset::hariLagi(-1);
        Json faktur = baris("BGN-3", "Gedung");
        // A missing count is treated like 0, so this row is the one that the "Belum ada faktur"
        // chip must find.
        faktur.erase("jumlahFaktur");
        Daftar d;
        QVERIFY(d.buka(Json::array({garansi, habis, faktur})));
        QTRY_COMPARE(d.judul().size(), 3);
        const int muat = d.l.env.server.jumlah(QStringLiteral("daftar-aset"));

        // The compare after each click does not wait, so filtering has to be finished when click()
        // returns.
        d.chip(QStringLiteral("Garansi habis ≤ 30 hari"))->click();
        QCOMPARE(d.judul(), QStringList{"AST-1"});
        d.chip(QStringLiteral("Garansi habis ≤ 30 hari"))->click(); // the chosen chip stays chosen
        QCOMPARE(d.judul(), QStringList{"AST-1"});
        QVERIFY(d.chip(QStringLiteral("Garansi habis ≤ 30 hari"))->isChecked());
        d.chip(QStringLiteral("Belum ada faktur"))->click();
        QCOMPARE(d.judul(), QStringList{"BGN-3"});
        // Search and chip apply together. The text finds AST-1 despite its spaces and small
        // letters, but the chosen chip lets only BGN-3 through, so nothing is left.
        d.l.daftar->cari()->lineEdit()->setText(QStringLiteral("  laptop "));
        QCOMPARE(d.judul(), QStringList{});
        auto* kosong = d.l.daftar->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QTRY_VERIFY(kosong->isVisible());
        QCOMPARE(kosong->text(), QStringLiteral("Tidak ada aset."));
        // Changing the chip leaves the search text in place, so only the laptop comes back and not
        // all three rows.
        d.chip(QStringLiteral("Semua aset"))->click();
        QCOMPARE(d.judul(), QStringList{"AST-1"});
        d.l.daftar->cari()->lineEdit()->clear();
        QCOMPARE(d.judul(), (QStringList{"AST-1", "AST-2", "BGN-3"}));
        // The count has not moved since the first load, so none of the steps above asked the
        // server.
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("daftar-aset")), muat);
    }

    // A failed reload says why above the rows it keeps; a failed first load shows the error, not the empty sentence.
    void gagal()
    {
        Daftar d;
        QVERIFY(d.buka(Json::array({baris("AST-1", "Laptop")})));
        QTRY_COMPARE(d.judul().size(), 1);
        d.l.env.server.setel(QStringLiteral("daftar-aset"), Balasan::json({{"ok", false}, {"error", "Server sibuk"}}));
        // The new answer is used only when the page loads again, so the first rows are already
        // shown when the refusal comes.
        d.hal()->muatUlang();
        auto* banner = d.l.daftar->findChild<ErrorBanner*>();
        QTRY_COMPARE(banner->teks(), QStringLiteral("Server sibuk"));
        QCOMPARE(d.judul(), QStringList{"AST-1"});

        Daftar e;
        QVERIFY(e.l.siap());
        // No rows were ever loaded and the answer has no error text, so the page must show its own
        // sentence.
        e.l.env.server.setel(QStringLiteral("daftar-aset"), Balasan::json({{"ok", false}}));
        e.l.buka(QStringLiteral("/aset"));
        QTRY_COMPARE(e.l.daftar->findChild<ErrorBanner*>()->teks(), QStringLiteral("Gagal memuat aset"));
        QVERIFY(!e.l.daftar->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->isVisible());
    }

    // The server refuses on purpose: the test can then check both the request and the message
    // without opening a room. The room is asked for by the type ASET and the row's code.
    void diskusi()
    {
        Json a = baris("AST-7", "Laptop");
        a["bolehDiskusi"] = true;
        Daftar d;
        QVERIFY(d.buka(Json::array({a})));
        d.l.env.server.setel(QStringLiteral("buka-diskusi-dokumen"),
                             Balasan::json({{"ok", false}, {"error", "Ruang ditutup"}}));
        QTRY_VERIFY(d.kartu(0));
        d.kartu(0)->findChild<QPushButton*>(QStringLiteral("tombolDiskusiAset"))->click();
        QTRY_COMPARE(d.l.bodyTerakhir(QStringLiteral("buka-diskusi-dokumen")),
                     QStringLiteral(R"({"refTipe":"ASET","refId":"AST-7"})"));
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Ruang ditutup")));
    }

    // The detail and the form open over the list with the row; closing with true reloads the register.
    void bukaHalaman_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<Json>("hasil");
        QTest::addColumn<int>("muatLagi");
        QTest::newRow("detail true") << true << Json(true) << 1;
        QTest::newRow("detail tanpa hasil") << true << Json() << 0;
        QTest::newRow("form true") << false << Json(true) << 1;
        QTest::newRow("form tanpa hasil") << false << Json() << 0;
    }
    void bukaHalaman()
    {
        QFETCH(bool, detail);
        QFETCH(Json, hasil);
        QFETCH(int, muatLagi);
        Daftar d;
        const Json a = baris("AST-1", "Laptop");
        QVERIFY(d.buka(Json::array({a})));
        QTRY_VERIFY(d.kartu(0));
        // The opened pages make requests of their own; this is the answer for those that have none
        // set.
        d.l.env.server.setelBawaan(Balasan::json({{"ok", true}, {"data", Json::array()}}));
        if (detail)
            QTest::mouseClick(static_cast<NeuCard*>(d.kartu(0))->child(), Qt::LeftButton, {}, QPoint(3, 3));
        else
            d.l.daftar->findChild<QPushButton*>(QStringLiteral("tombolTambahAset"))->click();
        QTRY_COMPARE(d.l.nav->riwayat.last(),
                     detail ? QStringLiteral("push /aset/detail") : QStringLiteral("push /aset/buat"));
        if (detail)
            QCOMPARE(d.l.nav->extraTerakhir, a);
        QVERIFY(d.l.tenang());
        // Noted only after the opened page has settled, because the detail also asks for the
        // register while loading and would raise the count.
        const int sebelum = d.l.env.server.jumlah(QStringLiteral("daftar-aset"));
        d.l.nav->pop(hasil);
        // Settle before comparing. In the rows that expect 0, the compare would otherwise pass at
        // once, before an unwanted reload could show up.
        QVERIFY(d.l.tenang());
        QTRY_COMPARE(d.l.env.server.jumlah(QStringLiteral("daftar-aset")), sebelum + muatLagi);
    }
};

QTEST_MAIN(TestAsetList)
#include "test_aset_list.moc"
