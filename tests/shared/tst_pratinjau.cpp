// The live PDF preview against the test server: first load, 900 ms debounce, only the newest reply shown,
// pages and messages; and the side-by-side or stacked layout of a form with its preview.
#include "contoh_pdf.h"
#include "kit_tes.h"
#include "lingkungan_api.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "tunggu.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// A PDF with n pages, as Base64 text.
std::string pdfBase64(int halaman)
{
    // JSON strings hold text, so the raw PDF bytes have to be encoded before they go into a reply.
    return tes::pdfContoh(halaman).toBase64().toStdString();
}

// The payload is built from the field's text at the moment of the call. The previews get it
// through a lambda that holds the Form by reference, so a Form must be declared before its preview
// and outlive it.
struct Form {
    KolomTeks* catatan = new KolomTeks(QStringLiteral("Catatan"));
    Json payload() const { return Json{{"form", {{"catatan", json::s(catatan->teks())}}}}; }
};

} // namespace

// Each test that needs the server makes its own LingkunganApi, so request counts start at zero and
// replies set in one test do not reach another. The environment is declared before the preview,
// which is therefore destroyed first.
class TstPratinjau : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kit_tes::pasangTema(); }
    void muatPertamaDanJeda();
    void balasanTerbaruSaja();
    void halamanDanPesan_data();
    void halamanDanPesan();
    void gagalSetelahBerhasil();
    void panelDitutupSebelumBalasan();
    void tataLetak_data();
    void tataLetak();
};

// The request count marks the phases: 1 after the first load, still 1 while keys are being typed,
// 2 after the pause, and 3 after a letter is typed and removed again.
void TstPratinjau::muatPertamaDanJeda()
{
    LingkunganApi env;
    QVERIFY(env.siap());
    env.server.setel(QStringLiteral("pratinjau-permintaan-dana"),
                     TestServer::Balasan::json(Json{{"ok", true}, {"pdf", pdfBase64(1)}}));
    Form f;
    PratinjauPdf p(
        *env.api, QStringLiteral("pratinjau-permintaan-dana"), [&f] { return f.payload(); },
        QStringLiteral("Pratinjau PDF Anggaran"));
    p.pantau(f.catatan);
    f.catatan->show();
    p.resize(400, 500);
    p.show();
    // The first load runs at once, not after the wait.
    QTRY_COMPARE(env.server.jumlah(QStringLiteral("pratinjau-permintaan-dana")), 1);
    // The count rises when the server gets the request; the page appears only after the reply has
    // come back and been drawn, so it needs a wait of its own.
    QTRY_COMPARE(p.halaman().size(), 1);
    QCOMPARE(p.findChild<QLabel*>(QStringLiteral("pratinjauCatatan"))->text(),
             QStringLiteral("(berubah otomatis saat mengetik, belum tersimpan)"));
    // A rebuild that leaves the request unchanged asks nothing.
    p.jadwal();
    p.perbarui(QStringLiteral("pratinjau-permintaan-dana"), {});
    // The note is still empty, as in the first load, and no wait was pending, so neither call may
    // start one.
    QVERIFY(!p.jedaBerjalan());
    // Five keystrokes 300 ms apart: one request, 900 ms after the last.
    QElapsedTimer sejakTerakhir;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(f.catatan->lineEdit(), Qt::Key_A);
        // Started just after the key press, so it reads slightly less than the time since the
        // debounce began; the 20 ms allowance below covers this and timer rounding.
        sejakTerakhir.start();
        QVERIFY(p.jedaBerjalan());
        // The gap is measured on the debounce's own countdown: of 900 ms, at most 600 may be left
        // before the next key. Each key must set it back to the full time, or the later rounds
        // would pass at once and the request would come too early. After the fifth key the wait
        // runs out.
        if (i < 4)
            QTRY_VERIFY(p.sisaJeda() <= PratinjauPdf::kJedaMs - 300); // 300 ms later
        QCOMPARE(env.server.jumlah(QStringLiteral("pratinjau-permintaan-dana")), 1);
    }
    QTRY_COMPARE(env.server.jumlah(QStringLiteral("pratinjau-permintaan-dana")), 2);
    QVERIFY2(sejakTerakhir.elapsed() >= PratinjauPdf::kJedaMs - 20,
             qPrintable(QString::number(sejakTerakhir.elapsed())));
    // All five letters are in the one request, so the form is read when the request is sent, not
    // when the first key starts the wait.
    QCOMPARE(env.server.permintaanAksi(QStringLiteral("pratinjau-permintaan-dana")).back().json(),
             (Json{{"form", {{"catatan", "aaaaa"}}}}));
    // Returning to the last started request while a wait is pending still loads once more.
    QTRY_VERIFY(!p.memuat());
    // The text goes from "aaaaa" to "aaaaab" and back. The result equals the last request, but
    // unlike the unchanged rebuild above a wait is already running, and it is not cancelled.
    QTest::keyClick(f.catatan->lineEdit(), Qt::Key_B);
    QVERIFY(p.jedaBerjalan());
    QTest::keyClick(f.catatan->lineEdit(), Qt::Key_Backspace);
    QVERIFY(p.jedaBerjalan());
    QTRY_COMPARE(env.server.jumlah(QStringLiteral("pratinjau-permintaan-dana")), 3);
}

// Two requests overlap and their replies come in the opposite order. Page count and note tell them
// apart: one page and "lama" for the old, two pages and "baru" for the new.
void TstPratinjau::balasanTerbaruSaja()
{
    // The old reply comes a second late: on a loaded machine that must not run into the test client's short
    // receive time-out.
    LingkunganApi env{LingkunganApi::opsiKirimanBesar()};
    QVERIFY(env.siap());
    // The old request ("lama") is answered slowly with one page, the new one at once with two.
    env.server.setPenangan([](const TestServer::Permintaan& r) -> std::optional<TestServer::Balasan> {
        const QString catatan = json::teks(json::objek(r.json(), "form"), "catatan");
        // The delay must stay longer than the 900 ms debounce. With a shorter one the old reply
        // could arrive before the new request starts, and the order under test would not arise.
        if (catatan == QLatin1String("lama"))
            return TestServer::Balasan::json(Json{{"ok", true}, {"pdf", pdfBase64(1)}, {"catatan", "lama"}})
                .denganTunda(1000ms);
        return TestServer::Balasan::json(Json{{"ok", true}, {"pdf", pdfBase64(2)}, {"catatan", json::s(catatan)}});
    });
    Form f;
    f.catatan->setTeks(QStringLiteral("lama"));
    PratinjauPdf::Opsi opsi;
    opsi.keterangan = [](const Json& r) -> QString {
        return QStringLiteral("versi ") + json::teks(r, "catatan");
    };
    PratinjauPdf p(
        *env.api, QStringLiteral("pratinjau-po"), [&f] { return f.payload(); }, QStringLiteral("Pratinjau"), opsi);
    p.pantau(f.catatan);
    p.show();
    QTRY_COMPARE(env.server.jumlah(QStringLiteral("pratinjau-po")), 1);
    QVERIFY(p.memuat());
    f.catatan->setTeks(QStringLiteral("baru"));
    QTRY_COMPARE(env.server.jumlah(QStringLiteral("pratinjau-po")), 2);
    QTRY_COMPARE(p.halaman().size(), 2);
    QCOMPARE(p.keterangan(), std::optional<QString>(QStringLiteral("versi baru")));
    QVERIFY(!p.memuat());
    // The slow old reply arrives afterwards and is dropped.
    QSignalSpy dimuat(&p, &PratinjauPdf::dimuat);
    // This goes through the client directly, not the preview. The handler delays it by 1000 ms as
    // well, and it starts later than the first "lama" request, so its end marks a point after that
    // reply. The spy was set up once the new pages were shown, so it counts only what comes later.
    const auto lagi = tes::tunggu(env.api->post(QStringLiteral("pratinjau-po"), Json{{"form", {{"catatan", "lama"}}}}));
    QVERIFY(json::benar(lagi, "ok")); // by now the old reply has been delivered too
    QCOMPARE(dimuat.size(), 0);
    QCOMPARE(p.halaman().size(), 2);
    QCOMPARE(p.keterangan(), std::optional<QString>(QStringLiteral("versi baru")));
}

void TstPratinjau::halamanDanPesan_data()
{
    // A negative value stands for a document that cannot be read, not for an empty one.
    QTest::addColumn<int>("jumlahHalaman");
    QTest::addColumn<int>("halaman"); // 0: every page
    QTest::addColumn<QString>("pesanKosong");
    QTest::addColumn<int>("gambar");
    QTest::addColumn<QString>("pesan");
    QTest::addColumn<bool>("abu");
    QTest::newRow("semua halaman") << 3 << 0 << QString() << 3 << QString() << false;
    QTest::newRow("satu halaman diminta") << 3 << 2 << QString() << 1 << QString() << false;
    // The message is grey only when it comes from pesanKosong; the built-in text for a missing
    // page is not.
    QTest::newRow("halaman 2 dari 1, dengan pesan")
        << 1 << 2 << QStringLiteral("Belum ada rincian") << 0 << QStringLiteral("Belum ada rincian") << true;
    QTest::newRow("halaman 2 dari 1, tanpa pesan")
        << 1 << 2 << QString() << 0 << QStringLiteral("Halaman belum ada") << false;
    QTest::newRow("pdf rusak") << -1 << 0 << QString() << 0 << QStringLiteral("Halaman belum ada") << false;
}

void TstPratinjau::halamanDanPesan()
{
    QFETCH(int, jumlahHalaman);
    QFETCH(int, halaman);
    QFETCH(QString, pesanKosong);
    QFETCH(int, gambar);
    QFETCH(QString, pesan);
    QFETCH(bool, abu);
    LingkunganApi env;
    QVERIFY(env.siap());
    // The server still answers ok for the unreadable document, so this row tests a failure to draw
    // pages, not a failed request. It ends in the same message as a page that does not exist.
    const std::string pdf = jumlahHalaman < 0 ? std::string("bm90IGEgcGRm") : pdfBase64(jumlahHalaman);
    env.server.setel(QStringLiteral("pratinjau-x"), TestServer::Balasan::json(Json{{"ok", true}, {"pdf", pdf}}));
    PratinjauPdf::Opsi opsi;
    // Zero and the empty string mean "not set" in the table only. The options are left untouched
    // then, so the preview's defaults are what is tested.
    if (halaman > 0)
        opsi.halaman = halaman;
    if (!pesanKosong.isEmpty())
        opsi.pesanKosong = pesanKosong;
    PratinjauPdf p(
        *env.api, QStringLiteral("pratinjau-x"), [] { return Json::object(); }, QStringLiteral("P"), opsi);
    // The spy must exist before show(), which starts the first load. The signal is expected in the
    // rows without pages too.
    QSignalSpy dimuat(&p, &PratinjauPdf::dimuat);
    p.show();
    QVERIFY(dimuat.wait(5000));
    QCOMPARE(p.halaman().size(), gambar);
    auto* label = p.findChild<QLabel*>(QStringLiteral("pratinjauPesan"));
    if (gambar == 0) {
        QCOMPARE(label->text(), pesan);
        QCOMPARE(label->property("kasoraAbu").toBool(), abu);
        QVERIFY(label->isVisible());
    } else {
        // 120 dots per inch: an A5 page (419.53 points wide) is about 699 pixels wide.
        QVERIFY(std::abs(p.halaman().front().width() - 699) <= 1);
    }
}

void TstPratinjau::gagalSetelahBerhasil()
{
    LingkunganApi env;
    QVERIFY(env.siap());
    // The queued reply serves the first request; the one set below answers those after it. So the
    // first load succeeds and the next fails without any change to the server in between.
    env.server.antrekan(QStringLiteral("pratinjau-x"),
                        TestServer::Balasan::json(Json{{"ok", true}, {"pdf", pdfBase64(1)}, {"n", "Total Rp1.500"}}));
    env.server.setel(QStringLiteral("pratinjau-x"), TestServer::Balasan::json(Json{{"ok", false}}));
    Form f;
    PratinjauPdf::Opsi opsi;
    opsi.keterangan = [](const Json& r) {
        return json::teks(r, "n");
    };
    PratinjauPdf p(
        *env.api, QStringLiteral("pratinjau-x"), [&f] { return f.payload(); }, QStringLiteral("P"), opsi);
    p.pantau(f.catatan);
    QSignalSpy dimuat(&p, &PratinjauPdf::dimuat);
    p.show();
    QVERIFY(dimuat.wait(5000));
    QCOMPARE(p.halaman().size(), 1);
    f.catatan->setTeks(QStringLiteral("ubah"));
    QVERIFY(dimuat.wait(5000));
    // A failure removes the pages of the earlier success, so an outdated document is not left
    // standing beside the error. The reply has no error text, hence the general message.
    QCOMPARE(p.halaman().size(), 0);
    QCOMPARE(p.error(), std::optional<QString>(QStringLiteral("Pratinjau gagal dimuat")));
    QCOMPARE(p.findChild<QLabel*>(QStringLiteral("pratinjauPesan"))->property("kasoraAbu").toBool(), false);
    // The failed reply has no "n", yet the note made from the last good reply stays.
    QCOMPARE(p.findChild<QLabel*>(QStringLiteral("pratinjauCatatan"))->text(), QStringLiteral("Total Rp1.500"));
    // The server's own error text is shown as it is, as plain text.
    env.server.setel(QStringLiteral("pratinjau-x"),
                     TestServer::Balasan::json(Json{{"ok", false}, {"error", "<b>Vendor</b> kosong"}}));
    // The text has to differ from the previous one, since an unchanged request would not be sent
    // again.
    f.catatan->setTeks(QStringLiteral("ubah lagi"));
    QVERIFY(dimuat.wait(5000));
    auto* label = p.findChild<QLabel*>(QStringLiteral("pratinjauPesan"));
    QCOMPARE(label->text(), QStringLiteral("<b>Vendor</b> kosong"));
    // A QLabel left on automatic format would take the tags for rich text and show "Vendor" in
    // bold.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

// The preview is deleted while its request is on the way. The client in env lives on and still
// receives the reply, which must not reach the deleted object.
void TstPratinjau::panelDitutupSebelumBalasan()
{
    LingkunganApi env;
    QVERIFY(env.siap());
    env.server.setel(QStringLiteral("pratinjau-x"),
                     TestServer::Balasan::json(Json{{"ok", true}, {"pdf", pdfBase64(1)}}).denganTunda(300ms));
    // 600 ms against 300, and sent later: when this call returns, the preview's reply has already
    // come in.
    env.server.setel(QStringLiteral("ping-lambat"), TestServer::Balasan::json(Json{{"ok", true}}).denganTunda(600ms));
    auto* p = new PratinjauPdf(
        *env.api, QStringLiteral("pratinjau-x"), [] { return Json::object(); }, QStringLiteral("P"));
    p->show();
    QTRY_COMPARE(env.server.jumlah(QStringLiteral("pratinjau-x")), 1);
    delete p;
    // A later, slower call ends after the preview's reply was delivered: it was dropped without harm.
    const auto r = tes::tunggu(env.api->post(QStringLiteral("ping-lambat")));
    QVERIFY(json::benar(r, "ok"));
}

// 900 and 899 sit on either side of the switch: 900 is already side by side.
void TstPratinjau::tataLetak_data()
{
    QTest::addColumn<int>("lebar");
    QTest::addColumn<bool>("berdampingan");
    QTest::newRow("900") << 900 << true;
    QTest::newRow("899") << 899 << false;
    QTest::newRow("1400") << 1400 << true;
    QTest::newRow("600") << 600 << false;
}

void TstPratinjau::tataLetak()
{
    QFETCH(int, lebar);
    QFETCH(bool, berdampingan);
    auto* kolom = new KolomTeks(QStringLiteral("Keperluan"));
    auto* pratinjau = new QLabel(QStringLiteral("pratinjau"));
    FormDenganPratinjau f({kolom}, pratinjau, 16);
    f.resize(lebar, 600);
    f.show();
    // Positions and sizes are final only once the window has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.berdampingan(), berdampingan);
    // Both corners are mapped to the form's coordinates, so they can be compared whatever
    // containers lie in between.
    const QPoint pf = kolom->mapTo(&f, QPoint(0, 0));
    const QPoint pp = pratinjau->mapTo(&f, QPoint(0, 0));
    // The share is checked by cross-multiplying, which gives 0 for an exact 5 : 6. Moving one
    // pixel from one side to the other changes the result by 11, so the limit of 240 allows about
    // 21 pixels for rounding and spacing.
    if (berdampingan) {
        QCOMPARE(pf.y(), pp.y()); // side by side, aligned to the top
        QVERIFY(pp.x() > pf.x() + kolom->width());
        // 5 : 6 shares of the width.
        QVERIFY(std::abs(kolom->width() * 6 - pratinjau->width() * 5) < 6 * 40);
    } else {
        QCOMPARE(pf.x(), pp.x());
        QVERIFY(pp.y() >= pf.y() + kolom->height() + 20); // under the form, 20 apart
    }
    // The 16 passed to the constructor is the left margin in both arrangements.
    QCOMPARE(pf.x(), 16);
}

QTEST_MAIN(TstPratinjau)
#include "tst_pratinjau.moc"
