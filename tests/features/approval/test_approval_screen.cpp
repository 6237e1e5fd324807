// The approval inbox: the seven tabs with their counts, the cards of each kind, the spinner, banner and empty
// sentences, the one-press approvals with their messages and running cards, and the route.
#include "app/rute.h"
#include "core/layanan.h"
#include "lingkungan_approval.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/foto_terproteksi.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;
using tes_approval::Layar;
using tes_approval::parse;

// The data tables keep their cells as metatype values, so the enum is declared here, outside the
// class, for addColumn and QFETCH to use it as a column type.
Q_DECLARE_METATYPE(JenisApproval)

class TestApprovalScreen : public QObject {
    Q_OBJECT
private slots:
    // Each kind's card: its title and lines in order, "-" for missing texts, the amount, the buttons.
    void kartu_data()
    {
        // The cells streamed into a row fill these columns from left to right, and the name in
        // each QFETCH must match a column's string and type.
        QTest::addColumn<JenisApproval>("jenis");
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QStringList>("teks");
        QTest::addColumn<bool>("foto");
        using J = JenisApproval;
        QTest::newRow("request") << J::Request << tes_approval::contoh(J::Request)
                                 << QStringList{"RQ-1, BAYAR", "Sewa tenda", "Pemohon: Budi", "Rp1.500.000"} << false;
        // Without a title the description takes the second line. The amount arrives as the string
        // "250000" and must still be read as a number and shown as Rp250.000, while the missing
        // requester becomes "-".
        QTest::newRow("request tanpa judul")
            << J::Request << parse(R"({"no":"RQ-2","jenis":"BELI","keterangan":"Printer","diminta":"250000"})")
            << QStringList{"RQ-2, BELI", "Printer", "Pemohon: -", "Rp250.000"} << false;
        QTest::newRow("po") << J::Po << tes_approval::contoh(J::Po)
                            << QStringList{"PO-1", "Vendor: CV Jaya", "Dibuat oleh: Sari", "Rp4.625.000"} << false;
        // A missing text and a missing amount are shown differently: the vendor and the maker turn
        // into "-", but an absent total counts as zero and reads "Rp0".
        QTest::newRow("po tanpa vendor") << J::Po << parse(R"({"noPo":"PO-2","status":"Waiting Approval"})")
                                         << QStringList{"PO-2", "Vendor: -", "Dibuat oleh: -", "Rp0"} << false;
        QTest::newRow("pnl") << J::Pnl << tes_approval::contoh(J::Pnl)
                             << QStringList{"PNL-1", "Pelatihan K3", "Dibuat oleh: Sari", "Pemasukan: Rp87.500.000"}
                             << false;
        // A PNL has no second field to fill the title line, so that line stays as "-". The income
        // 1000 gets its thousands dot, giving "Rp1.000".
        QTest::newRow("pnl tanpa judul") << J::Pnl << parse(R"({"noPnl":"PNL-2","pemasukan":1000})")
                                         << QStringList{"PNL-2", "-", "Dibuat oleh: -", "Pemasukan: Rp1.000"} << false;
        // The date line keeps the ISO form 2025-05-26. Reformatting it for display would break
        // this row.
        QTest::newRow("permintaan dana, tanggal apa adanya")
            << J::Permintaan << tes_approval::contoh(J::Permintaan)
            << QStringList{"PD-1", "Tanggal: 2025-05-26", "Pemohon: Demo", "Rp1.875.000"} << false;
        QTest::newRow("pot") << J::Pot << tes_approval::contoh(J::Pot)
                             << QStringList{"PC-1", "PIC: Budi · 3 kegiatan", "Rp5.000.000"} << false;
        // The row has no activity count at all, and the card must write "0 kegiatan" rather than
        // drop that half of the line or put a dash there.
        QTest::newRow("pot tanpa jumlah kegiatan")
            << J::Pot << parse(R"({"no":"PC-2","picNama":"Sari","deposit":1250000})")
            << QStringList{"PC-2", "PIC: Sari · 0 kegiatan", "Rp1.250.000"} << false;
        QTest::newRow("pelepasan") << J::Pelepasan << tes_approval::contoh(J::Pelepasan)
                                   << QStringList{"Laptop", "AST-1 · Jenis: Jual", "Rusak", "Rp2.500.000"} << false;
        // An empty description removes its line, so this card has three texts where the full
        // disposal above has four. The zero sale value is still shown as "Rp0".
        QTest::newRow("pelepasan tanpa keterangan")
            << J::Pelepasan
            << parse(
                   R"({"id":"18","namaAset":"Kursi","kodeAset":"AST-2","jenis":"Hapus","keterangan":"","nilaiJual":0})")
            << QStringList{"Kursi", "AST-2 · Jenis: Hapus", "Rp0"} << false;
        QTest::newRow("bukti tanpa gambar")
            << J::BuktiInvoice << tes_approval::contoh(J::BuktiInvoice)
            << QStringList{"INV-1", "PT Samudra · Sertifikasi", "Klaim: Rp15.000.000", "Sisa: Rp3.500.000"} << false;
        // A copy of the sample gets a picture address. The texts must equal those of the row
        // before it, so a picture on the card adds no label and moves none.
        Json bukti = tes_approval::contoh(J::BuktiInvoice);
        bukti["buktiUrl"] = "/files/tidak-ada.png";
        QTest::newRow("bukti dengan gambar")
            << J::BuktiInvoice << bukti
            << QStringList{"INV-1", "PT Samudra · Sertifikasi", "Klaim: Rp15.000.000", "Sisa: Rp3.500.000"} << true;
    }
    void kartu()
    {
        QFETCH(JenisApproval, jenis);
        QFETCH(Json, baris);
        QFETCH(QStringList, teks);
        QFETCH(bool, foto);
        Layar l;
        QVERIFY(l.siap());
        // The queue has to be set before the inbox is opened, because opening it starts the load
        // that reads the answer.
        l.setel(jenis, Json::array({baris}));
        l.buka();
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        // The end of the load and the card's appearance are waited for separately, so the plain
        // comparisons below work on a card that exists.
        QTRY_VERIFY(l.kartu(jenis));
        QCOMPARE(l.teksKartu(jenis), teks);
        QVERIFY(l.tombol(jenis, "tombolTolak"));
        QCOMPARE(l.tombol(jenis, "tombolTolak")->text(), QStringLiteral("Tolak"));
        QCOMPARE(l.tombol(jenis, "tombolSetujui")->text(), QStringLiteral("Setujui"));
        auto* gambar = l.kartu(jenis)->findChild<FotoTerproteksi*>();
        // When foto is true, this comparison also proves the pointer is not null: a failed
        // QCOMPARE leaves the method, so keadaan() below is not reached through a null pointer.
        QCOMPARE(gambar != nullptr, foto);
        if (foto)
            QTRY_COMPARE(gambar->keadaan(), FotoTerproteksi::Keadaan::Gagal);
    }

    // Tabs carry their counts (0 for empty queues) and keep them while a load runs; the body is a spinner then.
    void tabDanMemuat()
    {
        Layar l;
        QVERIFY(l.siap());
        // Three orders are served but one is a "Draft". The expected label is "PO (2)", so the
        // count covers the rows waiting for approval and not the length of the answer.
        l.setel(JenisApproval::Po,
                Json::array({tes_approval::contoh(JenisApproval::Po), parse(R"({"noPo":"PO-9","status":"Draft"})"),
                             parse(R"({"noPo":"PO-8","status":"Waiting Approval"})")}));
        // PNL gets an empty list to show that an empty queue keeps its tab with "(0)". The queues
        // not set here keep the fixture's single sample row, hence their "(1)".
        l.setel(JenisApproval::Pnl, Json::array());
        l.buka();
        QCOMPARE(l.s->appBar()->judul(), QStringLiteral("Approval"));
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        const QStringList label{"Request (1)",
                                "PO (2)",
                                "PNL (0)",
                                "Permintaan Dana (1)",
                                "Pot Petty Cash (1)",
                                "Pelepasan Aset (1)",
                                "Bukti Bayar Invoice (1)"};
        QCOMPARE(l.labelTab(), label);
        QCOMPARE(l.s->tab()->currentIndex(), 0);

        // The second answer differs from the first and comes 400 ms late. The delay leaves time to
        // look at the loading state, and the empty list makes the new count, 0, distinct from the
        // old one, 1.
        l.l.env.server.setel(QStringLiteral("daftar-request"),
                             TestServer::Balasan::json(tes_approval::ok(Json::array())).denganTunda(400ms));
        // The stack is looked up by name inside the screen and kept, since the checks below
        // compare its current page while the load is running.
        auto* tumpuk = l.s->findChild<QStackedWidget*>(QStringLiteral("halamanApproval_0"));
        // F5 goes to the tab widget, so the reload shortcut must work while the tabs have the
        // focus.
        QTest::keyClick(l.s->tab(), Qt::Key_F5);
        QTRY_VERIFY(l.c().state().loading);
        // Page 0 of the stack has to be the one with the spinner; the next check finds the spinner
        // in the current page and asks whether it can be seen.
        QCOMPARE(tumpuk->currentIndex(), 0);
        QVERIFY(tumpuk->currentWidget()->findChild<QWidget*>(QStringLiteral("spinnerApproval"))->isVisible());
        // The request tab still says "(1)" here although the answer on its way is empty. Clearing
        // the counts when a load starts would fail this line.
        QCOMPARE(l.labelTab(), label);
        QTRY_VERIFY(!l.c().state().loading);
        QCOMPARE(l.labelTab().front(), QStringLiteral("Request (0)"));
    }

    // On a narrow window (1024 pixels less the docked menu, or a small one) every tab can be reached: the strip
    // scrolls with arrows it shows, and the chosen tab is wholly in view, never under an arrow or cut at an edge.
    void tabBisaDicapaiDiLayarSempit_data()
    {
        QTest::addColumn<int>("lebar");
        // At 759 and 480 pixels the test demands arrows. At 1100 it only demands that arrows and
        // tab widths agree, because whether the labels fit there depends on the font.
        QTest::newRow("1024 dengan menu") << 759;
        QTest::newRow("jendela kecil") << 480;
        QTest::newRow("1366 dengan menu") << 1100;
    }
    void tabBisaDicapaiDiLayarSempit()
    {
        QFETCH(int, lebar);
        Layar l;
        QVERIFY(l.siap());
        // The casts rely on the enum's values running from 0 to kJumlahJenisApproval - 1 without a
        // gap. A new kind has to keep that, as the other loops over the kinds do the same.
        for (int i = 0; i < kJumlahJenisApproval; ++i)
            l.setel(static_cast<JenisApproval>(i), Json::array({tes_approval::contoh(static_cast<JenisApproval>(i)),
                                                                tes_approval::contoh(static_cast<JenisApproval>(i))}));
        l.buka(QSize(lebar, 600));
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        QTabBar* bar = l.s->tab()->tabBar();
        // A tab strip that insisted on its full width would push the screen wider than asked for,
        // and the checks below would then pass without testing a narrow window.
        QVERIFY(l.s->width() <= lebar);
        // QTabBar keeps its scroll arrows as child tool buttons and hides them when they are not
        // needed, so the visible ones are the arrows on show. The list is reused for every tab in
        // the loop below.
        QList<QToolButton*> panah;
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->isVisible())
                panah << b;
        // Scrolling moves the tab rectangles but leaves their widths alone, so the sum is the room
        // the labels need wherever the strip stands. With 900 pixels of tabs in a 480 pixel strip,
        // arrows must show.
        int perlu = 0;
        for (int i = 0; i < bar->count(); ++i)
            perlu += bar->tabRect(i).width();
        // Tabs wider than the strip show the arrows; tabs that fit need none.
        QCOMPARE(!panah.isEmpty(), perlu > bar->width());
        if (lebar < 800)
            QVERIFY(!panah.isEmpty());
        // The loop starts at the last tab, which makes the strip scroll to its far end, and then
        // walks back to the first. Both ends and both scroll directions are covered, and each step
        // really changes the current tab.
        for (int i = l.s->tab()->count() - 1; i >= 0; --i) {
            l.s->tab()->setCurrentIndex(i);
            // The rectangle must be read after the tab is chosen: choosing it may scroll the
            // strip, and tabRect gives the position after that scroll.
            const QRect r = bar->tabRect(i);
            QVERIFY2(bar->rect().contains(r), qPrintable(QStringLiteral("tab %1").arg(i)));
            for (QToolButton* b : std::as_const(panah))
                QVERIFY2(!b->geometry().intersects(r), qPrintable(QStringLiteral("tab %1 under an arrow").arg(i)));
        }
    }

    // Each empty queue says so in its own sentence; a failed load stands above them in a banner.
    void kosongDanGagal()
    {
        Layar l;
        QVERIFY(l.siap());
        for (int i = 0; i < kJumlahJenisApproval; ++i)
            l.setel(static_cast<JenisApproval>(i), Json::array());
        // The refusal is set after the loop, since the loop's empty PNL answer would otherwise
        // replace it. The same replacement is used at the end of the test to make the next load
        // good again.
        l.l.env.server.setel(QStringLiteral("daftar-pnl"),
                             TestServer::Balasan::json(parse(R"({"ok":false,"error":"Akses PNL ditolak"})")));
        l.buka();
        // The inbox counts as loaded even though one of its queues was refused; waiting for seven
        // good answers would run into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        // The sentences stand in the order of the enum's values, because the loop below uses one
        // index for both the kind and its sentence.
        const QStringList kosong{
            "Tidak ada Request menunggu persetujuanmu.",
            "Tidak ada Purchase Order menunggu persetujuanmu.",
            "Tidak ada PNL menunggu persetujuanmu.",
            "Tidak ada Permintaan Dana menunggu persetujuanmu.",
            "Tidak ada Pot Petty Cash menunggu persetujuanmu.",
            "Tidak ada pengajuan Pelepasan Aset menunggu persetujuanmu.",
            "Tidak ada bukti pembayaran klien menunggu persetujuanmu.",
        };
        for (int i = 0; i < kJumlahJenisApproval; ++i) {
            l.pilihTab(static_cast<JenisApproval>(i));
            QWidget* hal = l.s->tab()->currentWidget();
            // The label and the banner are searched for in the current page and not in the whole
            // screen, so each tab must have its own pair. The refusal of the PNL queue therefore
            // shows on the Request tab too.
            auto* label = hal->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
            // Switching tabs may take a turn of the event loop to show the page, so the first
            // visibility check polls. Once it holds, the rest of the page is compared directly.
            QTRY_VERIFY(label->isVisible());
            QCOMPARE(label->text(), kosong.at(i));
            auto* banner = hal->findChild<ErrorBanner*>();
            QVERIFY(banner->isVisible());
            QCOMPARE(banner->teks(), QStringLiteral("Akses PNL ditolak"));
        }
        // The banner goes with the next good load.
        l.setel(JenisApproval::Pnl, Json::array());
        // The load is started on the controller and awaited to its end, so the banner can be
        // checked at once. The page looked at is the last one the loop chose.
        tes::tunggu(l.c().muat());
        QVERIFY(!l.s->tab()->currentWidget()->findChild<ErrorBanner*>()->isVisible());
    }

    // A refusal whose error is empty shows the fallback on every tab, never the empty sentences alone.
    void gagalTanpaTeks()
    {
        Layar l;
        QVERIFY(l.siap());
        // Only the PO queue is refused, and the others keep their sample rows. An empty error text
        // must not be taken for "no error", which would hide the banner altogether.
        l.l.env.server.setel(QStringLiteral("daftar-po"),
                             TestServer::Balasan::json(parse(R"({"ok":false,"error":""})")));
        l.buka();
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        for (int i = 0; i < kJumlahJenisApproval; ++i) {
            l.pilihTab(static_cast<JenisApproval>(i));
            auto* banner = l.s->tab()->currentWidget()->findChild<ErrorBanner*>();
            QTRY_VERIFY(banner->isVisible());
            QCOMPARE(banner->teks(), QStringLiteral("Gagal memuat data"));
        }
    }

    // A row without its identifier is shown but cannot be decided: its buttons are off and nothing is posted.
    void tanpaPengenal_data()
    {
        QTest::addColumn<JenisApproval>("jenis");
        QTest::addColumn<QString>("kunci");
        QTest::addColumn<Json>("nilai");
        // The field that identifies a row differs by kind: disposals go by "id" and not by the
        // asset's code, and the two kinds of document use "noPo" and "noPnl".
        const std::pair<JenisApproval, const char*> semua[] = {
            {JenisApproval::Request, "no"},
            {JenisApproval::Po, "noPo"},
            {JenisApproval::Pnl, "noPnl"},
            {JenisApproval::Permintaan, "no"},
            {JenisApproval::Pot, "no"},
            {JenisApproval::Pelepasan, "id"},
            {JenisApproval::BuktiInvoice, "noInvoice"},
        };
        for (const auto& [jenis, kunci] : semua) {
            // Three kinds share the key "no", so the kind's number is put in front to keep the row
            // names distinct in the test's report.
            const QString nama = QString::number(static_cast<int>(jenis)) + QLatin1Char(' ') + QLatin1String(kunci);
            QTest::newRow(qPrintable(nama + QStringLiteral(" kosong")))
                << jenis << QString::fromLatin1(kunci) << Json("");
            // Json() is null while Json("") is an empty string. Both are tried for each kind,
            // since a check for empty text alone could let a null through.
            QTest::newRow(qPrintable(nama + QStringLiteral(" null"))) << jenis << QString::fromLatin1(kunci) << Json();
        }
    }
    void tanpaPengenal()
    {
        QFETCH(JenisApproval, jenis);
        QFETCH(QString, kunci);
        QFETCH(Json, nilai);
        Layar l;
        QVERIFY(l.siap());
        Json baris = tes_approval::contoh(jenis);
        // The identifier of a complete sample is overwritten, so the rest of the card is valid and
        // the missing number is the one reason for its buttons to be off.
        baris[json::s(kunci)] = nilai;
        l.setel(jenis, Json::array({baris}));
        l.buka();
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        QTRY_VERIFY(l.kartu(jenis));
        QVERIFY(!l.teksKartu(jenis).isEmpty()); // shown
        // The requests are counted after the load has ended, so its own requests are already
        // included and a later increase can only come from the presses.
        const qsizetype sebelum = l.l.env.server.permintaan().size();
        for (const char* nama : {"tombolSetujui", "tombolTolak"}) {
            QPushButton* b = l.tombol(jenis, nama);
            QVERIFY(b);
            QVERIFY(!b->isEnabled());
            // Qt gives a disabled button no click, so the press must leave both the dialogs and
            // the server untouched.
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        // The absence of a request cannot be polled for. The short wait lets the event loop
        // deliver one that was wrongly sent before the counts are compared.
        QTest::qWait(20);
        QCOMPARE(l.l.env.server.permintaan().size(), sebelum);
        // The controller refuses an empty identifier by itself too.
        const auto hasil = tes::tunggu(l.c().approvePo(QString()));
        // The call goes round the screen and its disabled buttons. The controller must answer with
        // the error text itself, and the count below shows that it did so before posting.
        QCOMPARE(hasil.galat(), QStringLiteral("Data ini tidak punya nomor, tidak bisa diproses"));
        QCOMPARE(l.l.env.server.jumlah(QStringLiteral("approve-po")), 0);
    }

    // POs, PNLs, disposals and payment proofs are approved with one press: the post, the reload, "Berhasil".
    void setujuiLangsung_data()
    {
        // The body column holds the exact text sent, so the order of its keys and the empty notes
        // are part of what is checked.
        QTest::addColumn<JenisApproval>("jenis");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::newRow("po") << JenisApproval::Po << "approve-po"
                            << R"({"noPo":"PO-1"})";
        // A one-press approval has no place to type a note, yet PNLs and disposals still send
        // "catatan" as an empty string, the PNL inside a "form" object. A PO or payment proof
        // sends its number alone.
        QTest::newRow("pnl") << JenisApproval::Pnl << "setujui-pnl"
                             << R"({"noPnl":"PNL-1","form":{"catatan":""}})";
        QTest::newRow("pelepasan") << JenisApproval::Pelepasan << "approve-pelepasan"
                                   << R"({"idPelepasan":"17","setuju":true,"catatan":""})";
        QTest::newRow("bukti") << JenisApproval::BuktiInvoice << "approve-bukti-pembayaran"
                               << R"({"noInvoice":"INV-1"})";
    }
    void setujuiLangsung()
    {
        QFETCH(JenisApproval, jenis);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        Layar l;
        QVERIFY(l.siap());
        // The 300 ms delay keeps the decision running while the disabled buttons and the second
        // press are tested. With an immediate answer those checks would race the reload.
        l.setelAksi(aksi, tes_approval::okSaja(), 300ms);
        l.buka();
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        QTRY_VERIFY(l.kartu(jenis));
        const int muat = l.jumlahMuat();
        // Both buttons are taken once and used while the decision runs. They are not touched after
        // the message arrives, because the reload may build the card anew.
        QPushButton* setujui = l.tombol(jenis, "tombolSetujui");
        QPushButton* tolak = l.tombol(jenis, "tombolTolak");
        QTest::mouseClick(setujui, Qt::LeftButton);
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        // While it runs the card's buttons are off, so a second press posts nothing.
        QVERIFY(!setujui->isEnabled());
        QVERIFY(!tolak->isEnabled());
        QTest::mouseClick(setujui, Qt::LeftButton);
        // The list must hold exactly one message. A second post caused by the second press would
        // show up here or in the count of posts below.
        QTRY_COMPARE(l.pesan(), QStringList{QStringLiteral("Berhasil")});
        QCOMPARE(l.warnaPesan().front(), theme::c(theme::warna::sukses));
        QCOMPARE(l.l.env.server.jumlah(aksi), 1);
        QCOMPARE(l.body(aksi), body);
        // This is compared without polling, so the reload must already have been asked for when
        // "Berhasil" appears, and exactly once.
        QCOMPARE(l.jumlahMuat(), muat + 1);
    }

    // A refused decision: the server's text on red, no reload, the card stays and works again.
    void setujuiDitolakServer()
    {
        Layar l;
        QVERIFY(l.siap());
        l.setelAksi(QStringLiteral("approve-po"), parse(R"({"ok":false,"error":"PO sudah diproses"})"));
        l.buka();
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        QTRY_VERIFY(l.kartu(JenisApproval::Po));
        const int muat = l.jumlahMuat();
        QTest::mouseClick(l.tombol(JenisApproval::Po, "tombolSetujui"), Qt::LeftButton);
        QTRY_COMPARE(l.pesan(), QStringList{QStringLiteral("PO sudah diproses")});
        QCOMPARE(l.warnaPesan().front(), theme::c(theme::warna::galat));
        // A refused decision changes nothing on the server, so the number of loads must be the one
        // taken before the press.
        QCOMPARE(l.jumlahMuat(), muat);
        // The button is looked up again and must be on as soon as the message is there, so the
        // running mark is removed on failure as well as on success.
        QVERIFY(l.tombol(JenisApproval::Po, "tombolSetujui")->isEnabled());
    }

    // A running decision keeps its card's buttons off also on a reopened inbox; other cards stay usable.
    void kartuBerjalanSetelahDibukaUlang()
    {
        Layar l;
        QVERIFY(l.siap());
        // Two waiting orders are needed to tell a lock on one card from a lock on the whole inbox:
        // PO-1 is decided, and PO-2 at index 1 must stay usable.
        l.setel(JenisApproval::Po, Json::array({tes_approval::contoh(JenisApproval::Po),
                                                parse(R"({"noPo":"PO-2","status":"Waiting Approval"})")}));
        // The answer has to outlast the closing and reopening below. If it came sooner, the first
        // card's button would be on again and the check on it would fail.
        l.setelAksi(QStringLiteral("approve-po"), tes_approval::okSaja(), 500ms);
        l.buka();
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        QTRY_VERIFY(l.kartu(JenisApproval::Po, 1));
        QTest::mouseClick(l.tombol(JenisApproval::Po, "tombolSetujui"), Qt::LeftButton);
        // The screen is destroyed while its decision is still waiting for an answer. The mark of a
        // running decision must therefore live outside the screen, and the code resuming later
        // must cope with the screen being gone.
        delete l.s.data();
        l.buka();
        QTRY_VERIFY(l.kartu(JenisApproval::Po, 1));
        QVERIFY(!l.tombol(JenisApproval::Po, "tombolSetujui", 0)->isEnabled());
        QVERIFY(l.tombol(JenisApproval::Po, "tombolSetujui", 1)->isEnabled());
        QTRY_COMPARE(l.l.env.server.jumlah(QStringLiteral("approve-po")), 1);
        // The running marks are fetched from the services and looked up by a key made of the kind
        // and the number, which is why PO-1 can be locked while PO-2 is not.
        QTRY_VERIFY(!aksi_kit::berjalan(*l.l.layanan)
                         .berjalan(ApprovalController::kunciAksi(JenisApproval::Po, QStringLiteral("PO-1"))));
        // The decision finished after its screen had gone: no message on the new one.
        QVERIFY(l.pesan().isEmpty());
    }

    // A decision pressed, the inbox closed while its write waits, opened again and the same decision pressed: one
    // write. While a decision's dialog is open a second press, on its card or on both its buttons, opens nothing.
    void satuKeputusanSetelahDibukaUlang_data()
    {
        QTest::addColumn<JenisApproval>("jenis");
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("alasan"); // typed in the dialog's reason field, if any
        using J = JenisApproval;
        // The rows cover both paths: a PO or a payment proof is approved at the press, while
        // rejections and the approval of a fund request post only after a dialog is confirmed.
        QTest::newRow("setujui po langsung") << J::Po << "tombolSetujui"
                                             << "approve-po" << false << QString();
        QTest::newRow("setujui bukti langsung") << J::BuktiInvoice << "tombolSetujui"
                                                << "approve-bukti-pembayaran" << false << QString();
        QTest::newRow("tolak po lewat dialog") << J::Po << "tombolTolak"
                                               << "reject-po" << true << "Mahal";
        QTest::newRow("tolak request lewat dialog") << J::Request << "tombolTolak"
                                                    << "reject-request" << true << "Tidak perlu";
        QTest::newRow("setujui permintaan lewat dialog") << J::Permintaan << "tombolSetujui"
                                                         << "approve-permintaan-dana" << true << QString();
    }
    void satuKeputusanSetelahDibukaUlang()
    {
        QFETCH(JenisApproval, jenis);
        QFETCH(QString, tombol);
        QFETCH(QString, aksi);
        QFETCH(bool, dialog);
        QFETCH(QString, alasan);
        Layar l;
        QVERIFY(l.siap());
        l.setelAksi(aksi, tes_approval::okSaja(), 1500ms); // the first answer is held back
        l.buka();
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        QTRY_VERIFY(l.kartu(jenis));
        // The name is kept in a variable because constData() points into it; the pointer is used
        // again after the inbox is reopened.
        const QByteArray nama = tombol.toLatin1();
        QPushButton* b = l.tombol(jenis, nama.constData());
        QTest::mouseClick(b, Qt::LeftButton);
        if (dialog) {
            QTRY_VERIFY(Layar::panel());
            // The button is already off while the dialog is open, before anything has been posted,
            // so the lock is taken at the press and not at the write.
            QVERIFY(!b->isEnabled());
            // A press that reaches the card anyway opens no second dialog.
            emit b->clicked();
            // Emitting the signal bypasses the disabled state that stops a mouse click. The
            // handlers behind both buttons must refuse by themselves, which the panel count of 1
            // confirms.
            emit l.tombol(jenis, "tombolTolak")->clicked();
            emit l.tombol(jenis, "tombolSetujui")->clicked();
            QCOMPARE(dialog_kit::panelTerbuka().size(), 1);
            // Rejections have a reason typed in. The fund request's approval comes with an empty
            // text here and is confirmed without one.
            if (!alasan.isEmpty())
                Layar::ketik(Layar::panel()->findChild<KolomTeks*>(QStringLiteral("kolomAlasan")), alasan);
            Layar::simpan();
        }
        // The screen may be closed only once the server has received the write; closing it earlier
        // would test a decision that was perhaps not sent at all.
        QTRY_COMPARE(l.l.env.server.jumlah(aksi), 1);
        delete l.s.data(); // the inbox closed while the write waits

        l.buka();
        QTRY_VERIFY(l.kartu(jenis));
        QPushButton* lagi = l.tombol(jenis, nama.constData());
        QVERIFY(!lagi->isEnabled());
        // The second press is tried in both ways: the mouse click meets the disabled button, and
        // the emitted signal meets the handler. Neither may open a dialog or post.
        QTest::mouseClick(lagi, Qt::LeftButton);
        emit lagi->clicked();
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        // The key is built from the same sample row the fixture serves, with the identifier that
        // idBaris picks for the kind, so one line works for each row of the table.
        const QString kunci =
            ApprovalController::kunciAksi(jenis, ApprovalController::idBaris(jenis, tes_approval::contoh(jenis)));
        // The held answer takes 1500 ms of the wait, so the limit is raised above Qt's default of
        // five seconds. The post is counted after the key is free, when a second write would have
        // had time to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(!aksi_kit::berjalan(*l.l.layanan).berjalan(kunci), 10000);
        QCOMPARE(l.l.env.server.jumlah(aksi), 1);
        QVERIFY(l.pesan().isEmpty()); // the outcome went with the inbox it was pressed on
    }

    // "Keluar" signs out through the queue-checking sign-out.
    void keluar()
    {
        Layar l;
        QVERIFY(l.siap());
        l.setelAksi(QStringLiteral("logout"), tes_approval::okSaja());
        l.buka();
        QTRY_VERIFY_WITH_TIMEOUT(l.dimuat(), 30000);
        auto* b = l.s->findChild<QToolButton*>(QStringLiteral("tombolKeluar"));
        QCOMPARE(b->toolTip(), QStringLiteral("Keluar"));
        b->click();
        // Signing out waits for the server's answer, so the session is polled. The queue below is
        // read without polling and must be empty by the time the session has ended.
        QTRY_VERIFY(!l.l.env.session->sudahMasuk());
        // The next user starts with empty queues.
        QCOMPARE(l.c().state().po.size(), size_t(0));
    }

    // The route table answers "/approval" with the inbox.
    void rute()
    {
        Layar l;
        QVERIFY(l.siap());
        for (const Rute& r : rute::daftar(*l.l.layanan)) {
            if (r.pola != QLatin1String("/approval"))
                continue;
            // The route builds its screen from an empty match, so it may not depend on parameters.
            // The pointer owns the parentless widget and frees it at the end of this block, before
            // the fixture whose services it uses.
            std::unique_ptr<QWidget> w(r.buat(RuteCocok{}));
            QVERIFY(qobject_cast<ApprovalListScreen*>(w.get()));
            // The first matching route ends the test, so the failure below is reached only when
            // the table has no "/approval".
            return;
        }
        QFAIL("no route /approval");
    }
};

QTEST_MAIN(TestApprovalScreen)
#include "test_approval_screen.moc"
