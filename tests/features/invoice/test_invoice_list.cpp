// The invoice list: the VAT filter and the search, the summary card, the cards' chips, a failing reload, and where
// a card and "Buat Invoice" lead.
#include "features/invoice/invoice_list_screen.h"
#include "features/invoice/invoice_provider.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "lingkungan_invoice.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/tombol_melayang.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using Balasan = TestServer::Balasan;
using tes_invoice::parse;

// Opens the invoice list screen on a scripted test server and checks what it shows, what it
// requests and where it navigates. init() builds a new environment for each test and each data
// row, so request counts start from zero. A test may then replace a scripted reply before it calls
// buka(), which registers the routes, opens the screen and waits for the first load. After that,
// nomor() reads the listed rows and kartu() the row widgets. The metatype declaration lets Json be
// a column of the data tables below.
Q_DECLARE_METATYPE(Json)

namespace {

// The rows differ on purpose in how complete they are. INV/002 is paid yet still carries a
// kurangBayar of 99, INV/003 has its flag as the text "1" and no amounts, and X9 has no pajak at
// all. Several expected lists below depend on these exact words, so a changed name or activity can
// change a search result.
Json baris()
{
    return parse(R"([
      {"noInvoice":"INV/001","pajak":true,"namaPeserta":"Andi Wijaya","perusahaan":"PT Maju Bersama",
       "kegiatan":"Ahli K3 Umum","harga":15000000,"lunas":false,"kurangBayar":16650000},
      {"noInvoice":"INV/002","pajak":false,"namaPeserta":"Budi","perusahaan":"cv sinar terang",
       "kegiatan":"Forklift","harga":4500000,"lunas":true,"kurangBayar":99},
      {"noInvoice":"INV/003","pajak":"1","namaPeserta":"Dewi","perusahaan":"PT Samudra","kegiatan":"Listrik"},
      {"noInvoice":"X9","namaPeserta":"Zed","perusahaan":"PT Lain","kegiatan":"Maju Jaya"}])");
}

} // namespace

class TestInvoiceList : public QObject {
    Q_OBJECT

    std::unique_ptr<LingkunganInvoice> l;
    // A QPointer, because the navigation can destroy the screen while the test object lives on; it
    // then turns null instead of dangling.
    QPointer<InvoiceListScreen> s;

    // Scripts the list reply first, since opening the screen already sends the request. On return
    // the list has been requested exactly once and has finished loading, which is the base the
    // later counts start from.
    void buka(const Json& data = baris())
    {
        l->env.server.setel(QStringLiteral("daftar-invoice"), Balasan::json({{"ok", true}, {"data", data}}));
        l->nav->daftar(QStringLiteral("/invoice/form"), [](const QString&, const Json&) { return new QWidget; });
        l->nav->daftar(QStringLiteral("/invoice/"), [](const QString&, const Json&) { return new QWidget; });
        l->nav->daftar(QStringLiteral("/invoice"), [this](const QString&, const Json&) {
            s = new InvoiceListScreen(*l->layanan);
            return s.data();
        });
        l->buka(QStringLiteral("/invoice"));
        QVERIFY(s);
        // The request is awaited before the loading flag. The flag alone could read false before
        // the load had begun, and the test would go on with an empty list.
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), 1);
        QTRY_VERIFY(!s->halaman()->memuat());
    }
    // Gives the numbers of the rows left after the filter and the search, in list order, so one
    // comparison covers both content and order.
    QStringList nomor() const
    {
        QStringList out;
        for (const Json& r : s->halaman()->baris())
            out << json::teks(r, "noInvoice");
        return out;
    }
    QWidget* kartu(int i) const { return s->halaman()->daftar()->widgetBaris(i); }

private slots:
    // The summary is scripted here because opening the screen requests it too, even in tests that
    // look only at the list.
    void init()
    {
        l = std::make_unique<LingkunganInvoice>();
        QVERIFY(l->siap());
        l->env.server.setel(QStringLiteral("ringkasan-invoice"),
                            Balasan::json(parse(R"({"ok":true,"jumlahBelumLunas":12,"jumlahOverdue":3})")));
    }
    void cleanup() { l.reset(); }

    // An empty filter means no segment is clicked, and an empty cari leaves the search without
    // effect, so the first row expects all four invoices.
    void saringDanCari_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QStringList>("tampil");
        QTest::newRow("semua") << ""
                               << "" << QStringList{"INV/001", "INV/002", "INV/003", "X9"};
        // A flag is read one way everywhere: true, 1 and "1" mean VAT, as the detail reads it.
        QTest::newRow("ppn: true dan teks 1") << "ppn"
                                              << "" << QStringList{"INV/001", "INV/003"};
        // A row without the flag counts as non-VAT, so X9 is listed beside the explicit false of
        // INV/002.
        QTest::newRow("non-ppn: false dan tanpa pajak") << "nonppn"
                                                        << "" << QStringList{"INV/002", "X9"};
        // The search text is trimmed and compared without regard to case: "  SINAR TERANG " finds
        // "cv sinar terang".
        QTest::newRow("spasi dan huruf besar") << ""
                                               << "  SINAR TERANG " << QStringList{"INV/002"};
        QTest::newRow("nomor") << ""
                               << "inv/00" << QStringList{"INV/001", "INV/002", "INV/003"};
        QTest::newRow("peserta") << ""
                                 << "wijaya" << QStringList{"INV/001"};
        // The activity is not searched. "jaya" finds INV/001 through "Andi Wijaya", while X9 stays
        // out although its activity is "Maju Jaya".
        QTest::newRow("kegiatan tidak dicari") << ""
                                               << "jaya" << QStringList{"INV/001"};
        // The number and the participant are searched as one joined text with nothing between
        // them: "X9" and "Zed" give "x9zed", which contains "x9ze". A separator there would break
        // this match.
        QTest::newRow("melintas nomor ke peserta") << ""
                                                   << "x9ze" << QStringList{"X9"};
        // Both conditions must hold. Non-VAT leaves INV/002 and X9, and of these only "PT Lain"
        // contains "pt".
        QTest::newRow("filter dan cari") << "nonppn"
                                         << "pt" << QStringList{"X9"};
        QTest::newRow("tidak ada") << "ppn"
                                   << "budi" << QStringList{};
    }
    // Each case is checked twice, through the screen's controls and through invoice::saring, so
    // the two cannot drift apart.
    void saringDanCari()
    {
        QFETCH(QString, filter);
        QFETCH(QString, cari);
        QFETCH(QStringList, tampil);
        buka();
        if (!filter.isEmpty())
            s->filter()->tombol(filter)->click();
        s->kolomCari()->lineEdit()->setText(cari); // filters at once, no pause
        QCOMPARE(nomor(), tampil);
        // Still one request: filtering works on the rows already loaded.
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), 1);
        // The rule the screen uses, on its own.
        QStringList aturan;
        const Json semua = baris();
        for (const Json& r : invoice::saring(std::vector<Json>(semua.begin(), semua.end()), filter, cari))
            aturan << json::teks(r, "noInvoice");
        QCOMPARE(aturan, tampil);
        if (tampil.isEmpty())
            QVERIFY(tes_invoice::teksTerlihat(s).contains(QStringLiteral("Tidak ada invoice.")));
    }

    void kartuMenunjukkanChipDanPpn()
    {
        buka();
        const QStringList k0 = tes_invoice::teksTerlihat(kartu(0));
        QVERIFY(k0.contains(QStringLiteral("INV/001  · PPN")));
        QVERIFY(k0.contains(QStringLiteral("Rp15.000.000")));
        QVERIFY(k0.contains(QStringLiteral("PT Maju Bersama · Ahli K3 Umum")));
        // The chip shows kurangBayar, not harga: 16650000 becomes "Sisa Rp16.650.000" while the
        // price stands elsewhere on the card.
        QCOMPARE(kartu(0)->findChild<PilStatus*>()->text(), QStringLiteral("Sisa Rp16.650.000"));
        QCOMPARE(kartu(1)->findChild<PilStatus*>()->text(), QStringLiteral("Lunas")); // whatever kurangBayar says
        // INV/003 has neither lunas nor kurangBayar, so it counts as unpaid with a remainder of
        // zero.
        QCOMPARE(kartu(2)->findChild<PilStatus*>()->text(), QStringLiteral("Sisa Rp0"));
        QVERIFY(tes_invoice::teksTerlihat(kartu(2)).contains(QStringLiteral("INV/003  · PPN")));
        QVERIFY(tes_invoice::teksTerlihat(kartu(1)).contains(QStringLiteral("INV/002")));
        // contains() on a string list compares whole entries, so finding "INV/002" above does not
        // rule out a second label with the VAT suffix.
        QVERIFY(!tes_invoice::teksTerlihat(kartu(1)).contains(QStringLiteral("INV/002  · PPN")));
        auto* ket = kartu(0)->findChild<KeteranganDok*>();
        QVERIFY(ket);
        QCOMPARE(ket->jenis(), QStringLiteral("INV"));
        QCOMPARE(ket->noDokumen(), QStringLiteral("INV/001"));
    }

    // The summary's figures, or after a failed load its text (the fallback for an empty one) in their place.
    void ringkasan_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QStringList>("terlihat");
        QTest::addColumn<bool>("gagal");
        QTest::newRow("lengkap") << parse(R"({"ok":true,"jumlahBelumLunas":12,"jumlahOverdue":3})")
                                 << QStringList{"Belum Lunas: 12", "Overdue: 3"} << false;
        // A figure sent as text is shown as it came, and a missing one reads 0.
        QTest::newRow("tanpa overdue") << parse(R"({"ok":true,"jumlahBelumLunas":"Rp5.000.000"})")
                                       << QStringList{"Belum Lunas: Rp5.000.000", "Overdue: 0"} << false;
        // ok decides: the 12 sent along with the failure must not appear.
        QTest::newRow("gagal") << parse(R"({"ok":false,"error":"x","jumlahBelumLunas":12})") << QStringList{"x"}
                               << true;
        QTest::newRow("gagal, error kosong")
            << parse(R"({"ok":false,"error":""})") << QStringList{"Gagal memuat ringkasan"} << true;
    }
    void ringkasan()
    {
        QFETCH(Json, reply);
        QFETCH(QStringList, terlihat);
        QFETCH(bool, gagal);
        // Replaces the reply set in init(), and has to come before buka() because the screen asks
        // for the summary as it opens.
        l->env.server.setel(QStringLiteral("ringkasan-invoice"), Balasan::json(reply));
        buka();
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("ringkasan-invoice")), 1);
        QVERIFY(l->tenang());
        QTRY_VERIFY(s->kartuRingkasan()->isVisibleTo(s));
        const QStringList t = tes_invoice::teksTerlihat(s->kartuRingkasan());
        // The whole list is compared, so a figure left beside the error text would fail too.
        QCOMPARE(t, terlihat);
        QCOMPARE(s->kartuRingkasan()->labelGalat()->isVisibleTo(s), gagal);
        // A refresh reloads the list only; the summary stays as it was.
        tes::tunggu(s->halaman()->muatUlang());
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), 2);
        QCOMPARE(l->env.server.jumlah(QStringLiteral("ringkasan-invoice")), 1);
    }

    // A refused reload keeps the old rows under a banner, whereas a successful reply without data
    // counts as an empty list.
    void muatUlangGagalMenjagaKartu()
    {
        buka();
        l->env.server.setel(QStringLiteral("daftar-invoice"),
                            Balasan::json(parse(R"({"ok":false,"error":"Server sibuk"})")));
        tes::tunggu(s->halaman()->muatUlang());
        // The outer parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(nomor(), (QStringList{"INV/001", "INV/002", "INV/003", "X9"}));
        QCOMPARE(s->halaman()->findChild<ErrorBanner*>()->teks(), QStringLiteral("Server sibuk"));
        // An answer without rows empties the list.
        l->env.server.setel(QStringLiteral("daftar-invoice"), Balasan::json({{"ok", true}}));
        tes::tunggu(s->halaman()->muatUlang());
        QVERIFY(nomor().isEmpty());
        QVERIFY(tes_invoice::teksTerlihat(s).contains(QStringLiteral("Tidak ada invoice.")));
    }

    void kartuMembukaDetail()
    {
        buka();
        QTest::mouseClick(kartu(0)->findChild<QLabel*>(QStringLiteral("kartuJudul")), Qt::LeftButton);
        QTRY_COMPARE(l->nav->kedalaman(), 2);
        // The slash in "INV/001" is sent as %2F, so the number stays one segment of the path.
        QCOMPARE(l->nav->riwayat.last(), QStringLiteral("push /invoice/INV%2F001"));
        l->nav->pop(nullptr);
        QTRY_COMPARE(l->nav->kedalaman(), 1);
        QVERIFY(l->tenang());
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), 1); // nothing reloads
    }

    void buatInvoiceMemuatUlangSetelahTersimpan_data()
    {
        QTest::addColumn<Json>("hasil");
        QTest::addColumn<int>("muat");
        QTest::newRow("tersimpan") << Json(true) << 2;
        QTest::newRow("kembali saja") << Json(nullptr) << 1;
    }
    // The value the form is popped with decides: true reloads the list, null leaves it alone.
    void buatInvoiceMemuatUlangSetelahTersimpan()
    {
        QFETCH(Json, hasil);
        QFETCH(int, muat);
        buka();
        QCOMPARE(s->tombolBuat()->tombol()->text(), QStringLiteral("Buat Invoice"));
        s->tombolBuat()->tombol()->click();
        QTRY_COMPARE(l->nav->kedalaman(), 2);
        QCOMPARE(l->nav->riwayat.last(), QStringLiteral("push /invoice/form"));
        QVERIFY(l->nav->extraTerakhir.is_null());
        l->nav->pop(hasil);
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), muat);
        QVERIFY(l->tenang());
        // Counted again after tenang(). Where one load is expected the wait above passes at once,
        // and a reload arriving late would go unnoticed.
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), muat);
    }
};

QTEST_MAIN(TestInvoiceList)
#include "test_invoice_list.moc"
