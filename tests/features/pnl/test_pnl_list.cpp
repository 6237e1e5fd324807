// The PnL list as a user sees it: the card of a row (number and title, client, submission deadline in time or
// late, income, status chip), the empty and failed list, the "Buat PNL" button only with "PNL_BUAT", a card that
// opens the detail, and the list reloaded after a PnL was created.
#include "features/antrean/antrean_offline_screen.h"
#include "features/pnl/pnl_create_screen.h"
#include "features/pnl/pnl_detail_screen.h"
#include "features/pnl/pnl_list_screen.h"
#include "features/pnl/pnl_provider.h"
#include "lingkungan_pnl.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/tombol_memuat.h"

#include <QtTest>

using namespace tes_pnl;

namespace {

// Gives each test its own screen environment on top of Layar. Replies are set per endpoint with
// setel, and jumlah counts the requests per endpoint. The tests compare those counts with absolute
// numbers, such as 1 after opening and 2 after a reload, so a Daftar must not be shared between
// tests.
struct Daftar : Layar {
    // The reply is set before the route opens, because opening "/pnl" is what starts the load.
    // Returns nullptr when the list is not on top or its request has not settled within 5 seconds;
    // callers check that with QVERIFY, which cannot be used in a function returning a value.
    PnlListScreen* bukaDaftar(const QString& balasan)
    {
        setel(QStringLiteral("daftar-pnl"), parse(balasan));
        buka(QStringLiteral("/pnl"));
        auto* s = atas<PnlListScreen>();
        if (!s || !QTest::qWaitFor([this] { return jumlah(QStringLiteral("daftar-pnl")) >= 1 && tenang(); }, 5000))
            return nullptr;
        // One more turn of the event loop, so that events already posted are handled before the
        // caller looks at the widgets.
        QTest::qWait(0);
        return s;
    }
    // Row i counts from 0. The widget may not exist yet right after the load, so callers poll for
    // it with QTRY_VERIFY before using it.
    static QWidget* kartu(PnlListScreen* s, int i) { return s->halaman()->daftar()->widgetBaris(i); }
};

} // namespace

class TestPnlList : public QObject {
    Q_OBJECT

private slots:
    // "baris" is a single JSON object that the test places in the data array. An empty "batas"
    // means the card must have no deadline label at all, and "telat" is then not looked at.
    void kartu_data()
    {
        QTest::addColumn<QString>("baris");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("klien");
        QTest::addColumn<QString>("batas");
        QTest::addColumn<bool>("telat");
        QTest::addColumn<QString>("jumlah");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("warna");
        // Zero days left still counts as in time; the late wording starts at -1, as in the next
        // row.
        QTest::newRow("deadline today is not late")
            << R"({"noPnl":"PNL-15","judul":"Forklift","klien":"PT Maju","status":"Draft","pemasukan":45000000,
                   "batasAju":"2025-03-07","sisaHariAju":0})"
            << "PNL-15, Forklift"
            << "PT Maju"
            << "Ajukan paling lambat Jumat 07/03/2025" << false << "Rp45.000.000"
            << "Draft" << theme::c(theme::warna::statusAbu);
        // The income is rounded, not cut off: 28000000.6 becomes Rp28.000.001.
        QTest::newRow("one day late")
            << R"({"noPnl":"PNL-10","judul":"Rigger","klien":"PT Samudra","status":"Draft","pemasukan":28000000.6,
                   "batasAju":"2025-02-21","sisaHariAju":-1})"
            << "PNL-10, Rigger"
            << "PT Samudra"
            << "Terlambat diajukan (batas Jumat 21/02/2025)" << true << "Rp28.000.001"
            << "Draft" << theme::c(theme::warna::statusAbu);
        // Neither "batasAju" nor "sisaHariAju" is in the reply, so the card leaves the deadline
        // line out.
        QTest::newRow("no deadline, approved is dimmed")
            << R"({"noPnl":"PNL-13","judul":"P3K","klien":"PT Sinar","status":"Disetujui","pemasukan":1})"
            << "PNL-13, P3K"
            << "PT Sinar" << QString() << false << "Rp1"
            << "Disetujui" << theme::c(theme::warna::statusRedup);
        // Only the number is given: title, client and status each fall back to "-", the income to
        // Rp0, and the chip takes the same dimmed colour as an approved PnL.
        QTest::newRow("missing keys") << R"({"noPnl":"PNL-9"})"
                                      << "PNL-9, -"
                                      << "-" << QString() << false << "Rp0"
                                      << "-" << theme::c(theme::warna::statusRedup);
        QTest::newRow("issued is green") << R"({"noPnl":"PNL-14","judul":"K3","klien":"Umum","status":"Terbit"})"
                                         << "PNL-14, K3"
                                         << "Umum" << QString() << false << "Rp0"
                                         << "Terbit" << theme::c(theme::warna::statusHijau);
    }
    // One card: the number and title, the client, the deadline line (orange in time, red when late, none
    // without a deadline), the income and the status chip in its colour.
    void kartu()
    {
        QFETCH(QString, baris);
        QFETCH(QString, judul);
        QFETCH(QString, klien);
        QFETCH(QString, batas);
        QFETCH(bool, telat);
        QFETCH(QString, jumlah);
        QFETCH(QString, status);
        QFETCH(QColor, warna);
        Daftar s;
        QVERIFY(s.siap());
        auto* layar = s.bukaDaftar(QStringLiteral(R"({"ok":true,"data":[)") + baris + QStringLiteral("]}"));
        QVERIFY(layar);
        // The row widget is awaited first; the lookups below would otherwise work on a null card.
        QTRY_VERIFY(Daftar::kartu(layar, 0));
        QWidget* k = Daftar::kartu(layar, 0);
        QCOMPARE(k->findChild<QLabel*>(QStringLiteral("kartuJudul"))->text(), judul);
        QVERIFY(Layar::label(k).contains(klien));
        auto* b = k->findChild<QLabel*>(QStringLiteral("batasAju"));
        // Without a deadline the label must be absent, not just hidden or empty, since findChild
        // also finds hidden children.
        if (batas.isEmpty()) {
            QVERIFY(!b);
        } else {
            QVERIFY(b);
            QCOMPARE(b->text(), batas);
            // Lateness is checked twice, as the "telat" property and as the colour in the style
            // sheet, so the two cannot drift apart unnoticed.
            QCOMPARE(b->property("telat").toBool(), telat);
            QVERIFY(
                b->styleSheet().contains(theme::css(telat ? theme::warna::statusMerah : theme::warna::statusOranye)));
        }
        QCOMPARE(k->findChild<QLabel*>(QStringLiteral("kartuJumlah"))->text(), jumlah);
        auto* pil = k->findChild<PilStatus*>();
        QVERIFY(pil);
        QCOMPARE(pil->text(), status);
        QCOMPARE(pil->warna(), warna);
    }

    // An empty list says so; a failed load says why, without the empty sentence; a failed reload keeps the
    // earlier rows under the error.
    void kosongDanGagal()
    {
        Daftar s;
        QVERIFY(s.siap());
        auto* layar = s.bukaDaftar(QStringLiteral(R"({"ok":true,"data":[]})"));
        QVERIFY(layar);
        QTRY_VERIFY(Layar::label(layar).contains(QStringLiteral("Belum ada PNL.")));

        // Replaces the reply for the following requests; the rows on screen change only through
        // the muatUlang below.
        s.setel(QStringLiteral("daftar-pnl"), R"({"ok":false,"error":"Server sibuk"})");
        layar->halaman()->muatUlang();
        // Waiting for the second request ties the checks below to the reload instead of the first
        // load.
        QTRY_COMPARE(s.jumlah(QStringLiteral("daftar-pnl")), 2);
        QVERIFY(s.tenang());
        auto* banner = layar->findChild<ErrorBanner*>();
        QTRY_COMPARE(banner->teks(), QStringLiteral("Server sibuk"));
        QVERIFY(banner->isVisible());
        // The empty sentence may be either gone or hidden after a failure, so a missing label
        // passes as well as an invisible one.
        QLabel* kosong = nullptr;
        for (QLabel* l : layar->findChildren<QLabel*>())
            if (l->text() == QLatin1String("Belum ada PNL."))
                kosong = l;
        QVERIFY(!kosong || !kosong->isVisible());

        s.setel(QStringLiteral("daftar-pnl"), R"({"ok":true,"data":[{"noPnl":"PNL-1","judul":"A"}]})");
        layar->halaman()->muatUlang();
        QTRY_VERIFY(Daftar::kartu(layar, 0));
        // This failure has no "error" text, so the screen's own sentence is expected in the same
        // banner. The row of PNL-1 from the load before must survive it.
        s.setel(QStringLiteral("daftar-pnl"), R"({"ok":false})");
        layar->halaman()->muatUlang();
        QTRY_COMPARE(banner->teks(), QStringLiteral("Gagal memuat PNL"));
        QCOMPARE(layar->halaman()->baris().size(), std::size_t(1));
    }

    // The empty list of keys stands for a profile that has not arrived, which must hide the button
    // just like a profile without the key.
    void tombolBuat_data()
    {
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<bool>("tampil");
        QTest::newRow("with PNL_BUAT") << QStringList{"PNL_BUAT"} << true;
        QTest::newRow("without") << QStringList{"HITUNG_PILIH"} << false;
        QTest::newRow("profile not loaded") << QStringList{} << false;
    }
    // "Buat PNL" follows the profile's permission keys, also when they arrive after the list opened.
    void tombolBuat()
    {
        QFETCH(QStringList, izin);
        QFETCH(bool, tampil);
        Daftar s;
        QVERIFY(s.siap());
        auto* layar = s.bukaDaftar(QStringLiteral(R"({"ok":true,"data":[]})"));
        QVERIFY(layar);
        // No keys have been handed over yet, so the button has to start hidden in every row, also
        // in the one where it appears later.
        QVERIFY(!layar->tombolBuat()->isVisible());
        s.izin(izin);
        // There is no polling here: the button must already follow the new keys when izin returns.
        QCOMPARE(layar->tombolBuat()->isVisible(), tampil);
        QCOMPARE(layar->tombolBuat()->text(), QStringLiteral("Buat PNL"));
    }

    // A card opens the detail of its PnL; coming back does not load the list again.
    void kartuMembukaDetail()
    {
        Daftar s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("detail-pnl"), R"({"ok":true,"data":{"status":"Draft","judul":"Forklift"}})");
        // The number comes as a JSON number here, while the detail screen and its request must
        // carry it as the string "2025012".
        auto* layar = s.bukaDaftar(QStringLiteral(R"({"ok":true,"data":[{"noPnl":2025012,"judul":"Forklift"}]})"));
        QVERIFY(layar);
        QTRY_VERIFY(Daftar::kartu(layar, 0));
        // The click goes to the title label inside the card, so a press on a child widget has to
        // open the detail too.
        Layar::klik(Daftar::kartu(layar, 0)->findChild<QWidget*>(QStringLiteral("kartuJudul")));
        QTRY_VERIFY(s.atas<PnlDetailScreen>());
        QCOMPARE(s.atas<PnlDetailScreen>()->noPnl(), QStringLiteral("2025012"));
        QTRY_COMPARE(s.jumlah(QStringLiteral("detail-pnl")), 1);
        QCOMPARE(s.body(QStringLiteral("detail-pnl")), QStringLiteral(R"({"noPnl":"2025012"})"));
        QVERIFY(s.tenang());
        s.router->pop();
        // Compares pointers: the list that comes back must be the same screen object, not a new
        // one that would have to load again.
        QTRY_COMPARE(s.atas<PnlListScreen>(), layar);
        QVERIFY(s.tenang());
        QCOMPARE(s.jumlah(QStringLiteral("daftar-pnl")), 1);
    }

    // "Buat PNL" opens the form; a PnL created there closes it with true and the list loads again.
    void buatLaluMuatUlang()
    {
        Daftar s;
        QVERIFY(s.siap());
        s.izin({QStringLiteral("PNL_BUAT")});
        // The number in this reply is the one the closing message has to name.
        s.setel(QStringLiteral("buat-pnl"), R"({"ok":true,"noPnl":"PNL-2025-0016"})");
        auto* layar = s.bukaDaftar(QStringLiteral(R"({"ok":true,"data":[]})"));
        QVERIFY(layar);
        Layar::klik(layar->tombolBuat());
        QTRY_VERIFY(s.atas<PnlCreateScreen>());
        auto* f = s.atas<PnlCreateScreen>();
        Layar::ketik(f->judul(), QStringLiteral("Forklift"));
        Layar::klik(f->halaman()->tombolSimpan());
        QTRY_COMPARE(s.atas<PnlListScreen>(), layar);
        // One load from opening and one after the save make two. The count stays at two further
        // down, where the form is left with pop and gives no result.
        QTRY_COMPARE(s.jumlah(QStringLiteral("daftar-pnl")), 2);
        QCOMPARE(s.pesanTerakhir(),
                 QStringLiteral("PNL PNL-2025-0016 tersimpan sebagai Draft, lengkapi rincian budget lewat web"));

        // Leaving the form without saving does not reload.
        Layar::klik(layar->tombolBuat());
        QTRY_VERIFY(s.atas<PnlCreateScreen>());
        s.router->pop();
        QTRY_COMPARE(s.atas<PnlListScreen>(), layar);
        QVERIFY(s.tenang());
        QCOMPARE(s.jumlah(QStringLiteral("daftar-pnl")), 2);
    }

    // A PnL waiting in the offline queue is named "Buat PNL" there, and its list route opens this list.
    void dariAntrean()
    {
        Daftar s;
        QVERIFY(s.siap());
        QCOMPARE(antrean_offline_screen::labelAksi(QStringLiteral("buat-pnl")), QStringLiteral("Buat PNL"));
        const auto rute = antrean_offline_screen::ruteDaftar(QStringLiteral("buat-pnl"));
        // A failed comparison leaves the test here, so the route is known to hold a value when it
        // is dereferenced below.
        QCOMPARE(rute, std::optional<QString>(QStringLiteral("/pnl")));
        s.setel(QStringLiteral("daftar-pnl"), R"({"ok":true,"data":[]})");
        s.buka(QStringLiteral("/antrean-offline"));
        QVERIFY(s.tenang());
        s.router->go(*rute);
        QTRY_VERIFY(s.atas<PnlListScreen>());
    }
};

// Supplies main, so this file builds into a test program of its own. The moc file is included
// after it because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TestPnlList)
#include "test_pnl_list.moc"
