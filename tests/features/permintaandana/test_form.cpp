// The fund request form: where its lines come from, what is saved and what the live preview is asked for.
#include "features/permintaandana/permintaandana_screen.h"
#include "lingkungan_dana.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/pratinjau_pdf.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// Builds one line in the shape the save body carries. All six keys are set even when they are
// empty or zero, because the tests compare whole JSON values and an absent key would make two
// otherwise equal lines differ. The last three defaults describe a line typed by hand, which comes
// from neither a request nor a bill.
Json baris(const QString& keterangan, double nominal, const QString& kelompok, const QString& noRequest = {},
           qint64 idTagihan = 0, const QString& periode = {})
{
    Json r = Json::object();
    r["keterangan"] = json::s(keterangan);
    r["nominal"] = nominal;
    r["kelompok"] = json::s(kelompok);
    r["noRequest"] = json::s(noRequest);
    r["idTagihanRutin"] = idTagihan;
    r["periodeTagihan"] = json::s(periode);
    return r;
}

// Builds one bill as the bill list reply delivers it. The flag and the texts decide the
// description the form composes: with a number, a vendor and perkiraan true it becomes "Listrik
// kantor PLN-77 - PLN (perkiraan)", while empty number and vendor with perkiraan false leave just
// the title, "Internet".
Json tagihan(qint64 id, const char* periode, const char* judul, const char* nomor, const char* vendor, bool perkiraan,
             double nominal, const char* kelompok)
{
    return Json{{"id", id},         {"periode", periode},     {"judul", judul},     {"nomor", nomor},
                {"vendor", vendor}, {"perkiraan", perkiraan}, {"nominal", nominal}, {"kelompok", kelompok}};
}

// Everything one test needs: the environment with its test server, and the form opened in it. The
// order matters: siap() first, then the server replies, then buka(), because a form may send its
// bill and preview requests as soon as it is open and would otherwise meet an action without a
// reply.
struct Form {
    LingkunganDana l;
    // A QPointer, so it turns null when the screen is destroyed. After a successful save the form
    // closes, so tests then read only the result, the recorded requests and the messages, and no
    // longer go through this pointer.
    QPointer<PermintaanDanaCreateScreen> s;

    // Opens the form (on top of a first page, so that it can close with its result).
    std::shared_ptr<tes_dana::Janji<Json>> buka(const Json& extra = nullptr)
    {
        // The factory captures this and fills s when the navigator builds the page, so the Form
        // object must stay in place while the route can still be opened. The same extra that is
        // pushed below arrives here as e; null opens a new request, an object with "no" and
        // "rincian" opens an edit.
        l.nav->daftar(QStringLiteral("/permintaandana/buat"), [this](const Json& e) {
            s = new PermintaanDanaCreateScreen(*l.layanan, e);
            return s.data();
        });
        l.buka(QStringLiteral("/"));
        // The result of the push arrives only when the form closes. Wrapping it gives an object
        // whose selesai flag can be polled, so the test can go on typing and clicking while the
        // form is open.
        auto hasil = tes_dana::mulai(l.nav->push(QStringLiteral("/permintaandana/buat"), extra));
        return hasil;
    }
    // Replaces the text with real key presses instead of setText(), which would bypass the
    // validator and the textEdited signal that user input goes through. An empty text sends no
    // keys and leaves the field cleared.
    void ketik(QLineEdit* e, const QString& teks)
    {
        e->clear();
        QTest::keyClicks(e, teks);
    }
    // Looks the line up anew on each call, so the index counts the lines as they are now: after a
    // removal or an added batch the same index can mean another line. The index is not checked
    // here; it must be below jumlah().
    QString keterangan(int i) const { return s->baris()[static_cast<std::size_t>(i)]->keterangan()->teks(); }
    QString nominal(int i) const { return s->baris()[static_cast<std::size_t>(i)]->nominal()->teks(); }
    int jumlah() const { return static_cast<int>(s->baris().size()); }
    QPushButton* tombol(const char* nama) const { return s->findChild<QPushButton*>(QString::fromLatin1(nama)); }
    // Reads the banner without a null check, so the form must hold it even when there is nothing
    // to report. No error then reads as an empty string, which is what the tests compare with.
    QString error() const { return s->findChild<ErrorBanner*>(QStringLiteral("errorForm"))->teks(); }
    // Returns the requests recorded for one action since this Form was created, so counts grow
    // through a test: [0] is the first one sent, and a later check expects the total, not the
    // number since the last check.
    QList<TestServer::Permintaan> kiriman(const char* aksi) const
    {
        return l.env.server.permintaanAksi(QString::fromLatin1(aksi));
    }
};

} // namespace

// Each test, and each data row, builds its own Form, so no server reply, open dialog or typed line
// carries over to the next. Work that crosses the event loop is awaited with the QTRY macros;
// plain QCOMPARE is used where the effect must be there as soon as the click or call returns.
class TestForm : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the theme is in place before any form is
    // built.
    void initTestCase() { tes_dana::pasangTema(); }

    // The form never sends a request without at least one line with a description and an amount; an amount
    // that cannot be read is refused at its field.
    void tanpaRincianSah_data()
    {
        QTest::addColumn<QString>("keterangan");
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tampil"); // what the amount field shows
        QTest::addColumn<QString>("galat");
        const QString tanpaRincian = QStringLiteral("Isi minimal 1 rincian kebutuhan (keterangan + nominal)");
        QTest::newRow("kosong") << QString() << QString() << QString() << tanpaRincian;
        // A zero can be read as a number but does not count as an amount, so the row expects the
        // same message as an empty form and not the one about an unreadable amount.
        QTest::newRow("nominal nol") << QStringLiteral("Konsumsi") << QStringLiteral("0") << QStringLiteral("0")
                                     << tanpaRincian;
        // Three spaces count as no description, yet the field must still hold them afterwards. The
        // amount shows how the field groups digits: 250000 is typed and 250.000 is displayed.
        QTest::newRow("tanpa keterangan")
            << QStringLiteral("   ") << QStringLiteral("250000") << QStringLiteral("250.000") << tanpaRincian;
        // Letters stay visible in the field and lead to a different message, prefixed with the
        // field's name, so an unreadable amount is not mistaken for a missing line.
        QTest::newRow("huruf saja") << QStringLiteral("ATK") << QStringLiteral("abc") << QStringLiteral("abc")
                                    << QStringLiteral("Nominal: Tulis nominal seperti 1.500.000 (tanpa sen)");
    }
    void tanpaRincianSah()
    {
        QFETCH(QString, keterangan);
        QFETCH(QString, nominal);
        QFETCH(QString, tampil);
        QFETCH(QString, galat);
        Form f;
        QVERIFY(f.l.siap());
        f.l.env.server.setel(QStringLiteral("daftar-tagihan-rutin-untuk-pd"),
                             Balasan::json({{"ok", true}, {"data", Json::array()}}));
        f.buka();
        QVERIFY(f.s);
        QTRY_COMPARE(f.kiriman("daftar-tagihan-rutin-untuk-pd").size(), 1);
        f.ketik(f.s->baris()[0]->keterangan()->lineEdit(), keterangan);
        f.ketik(f.s->baris()[0]->nominal()->lineEdit(), nominal);
        QTest::mouseClick(f.tombol("tombolSimpan"), Qt::LeftButton);
        // Compared without waiting: the check runs inside the click, before any request could go
        // out. That is also why the count of zero on the next line can be read at once.
        QCOMPARE(f.error(), galat);
        QCOMPARE(f.kiriman("buat-permintaan-dana").size(), 0);
        // What was typed stays.
        QCOMPARE(f.keterangan(0), keterangan);
        QCOMPARE(f.nominal(0), tampil);
    }

    // Only lines with a description and an amount go out, with their group and source; the amount field takes
    // digits only, so "1.500.000" is one and a half million, never a line silently dropped.
    void simpanBaru()
    {
        Form f;
        QVERIFY(f.l.siap());
        f.l.env.server.setel(QStringLiteral("daftar-tagihan-rutin-untuk-pd"),
                             Balasan::json({{"ok", true}, {"data", Json::array()}}));
        f.l.env.server.setel(QStringLiteral("buat-permintaan-dana"),
                             Balasan::json({{"ok", true}, {"noPermintaan", "PD-2025-014"}, {"status", "Draft"}}));
        auto hasil = f.buka();
        QTRY_COMPARE(f.kiriman("daftar-tagihan-rutin-untuk-pd").size(), 1);
        // A new form asks for bills with an empty number rather than leaving the key out.
        QCOMPARE(f.kiriman("daftar-tagihan-rutin-untuk-pd")[0].json(), Json({{"no", ""}}));
        QTest::mouseClick(f.tombol("tombolTambahBaris"), Qt::LeftButton);
        QTest::mouseClick(f.tombol("tombolTambahBaris"), Qt::LeftButton);
        QCOMPARE(f.jumlah(), 3);
        f.ketik(f.s->baris()[0]->keterangan()->lineEdit(), QStringLiteral("  Sewa proyektor  "));
        f.ketik(f.s->baris()[0]->nominal()->lineEdit(), QStringLiteral("1.500.000"));
        f.ketik(f.s->baris()[0]->kelompok()->lineEdit(), QStringLiteral(" Operasional "));
        f.ketik(f.s->baris()[1]->keterangan()->lineEdit(), QStringLiteral("Nol"));
        f.ketik(f.s->baris()[1]->nominal()->lineEdit(), QStringLiteral("0"));
        f.ketik(f.s->baris()[2]->nominal()->lineEdit(), QStringLiteral("75000"));
        QCOMPARE(f.nominal(0), QStringLiteral("1.500.000"));
        // Draft first.
        auto* submit = f.s->findChild<BarisCentang*>(QStringLiteral("barisSubmit"));
        // The switch starts on, so a new request is submitted unless the user turns it off.
        // Turning it off here is what puts "submit": false into the body.
        QVERIFY(submit && submit->dicentang());
        submit->setDicentang(false);
        QTest::mouseClick(f.tombol("tombolSimpan"), Qt::LeftButton);
        QTRY_VERIFY(hasil->selesai);
        QCOMPARE(*hasil->hasil, Json(true));
        const auto kirim = f.kiriman("buat-permintaan-dana");
        QCOMPARE(kirim.size(), 1);
        const Json harap = {{"form",
                             {{"rincian", Json::array({baris(QStringLiteral("Sewa proyektor"), 1500000,
                                                             QStringLiteral("Operasional"))})},
                              {"submit", false}}}};
        QCOMPARE(kirim[0].json(), harap);
        // The message is put together from the reply, its number and its status in brackets, so it
        // reports what the server stored and not what the switch said.
        QCOMPARE(f.l.pesan(), QStringList{QStringLiteral("PD-2025-014 tersimpan (Draft)")});
    }

    // A refused save keeps every line and the switch, shows the server's text (or the fixed one), and lets the
    // user save again.
    void simpanGagal_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        // The first row carries an error text that must be shown word for word; the second has
        // only "ok": false, so the form falls back to its fixed text.
        QTest::newRow("pesan server") << Json{{"ok", false}, {"error", "Periode sudah ditutup"}}
                                      << QStringLiteral("Periode sudah ditutup");
        QTest::newRow("tanpa pesan") << Json{{"ok", false}} << QStringLiteral("Gagal menyimpan permintaan dana");
    }
    void simpanGagal()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        Form f;
        QVERIFY(f.l.siap());
        f.l.env.server.setel(QStringLiteral("daftar-tagihan-rutin-untuk-pd"),
                             Balasan::json({{"ok", true}, {"data", Json::array()}}));
        f.l.env.server.setel(QStringLiteral("buat-permintaan-dana"), Balasan::json(balasan));
        auto hasil = f.buka();
        QTRY_COMPARE(f.kiriman("daftar-tagihan-rutin-untuk-pd").size(), 1);
        f.ketik(f.s->baris()[0]->keterangan()->lineEdit(), QStringLiteral("Bensin"));
        f.ketik(f.s->baris()[0]->nominal()->lineEdit(), QStringLiteral("200000"));
        f.s->findChild<BarisCentang*>(QStringLiteral("barisSubmit"))->setDicentang(false);
        QTest::mouseClick(f.tombol("tombolSimpan"), Qt::LeftButton);
        // The banner is awaited first because it marks the moment the refusal has been handled.
        // The state checks after it can then be made without waiting.
        QTRY_COMPARE(f.error(), pesan);
        // The saving state has to end on failure too; if it stayed on, the button would give the
        // user no second try.
        QVERIFY(!f.s->menyimpan());
        QVERIFY(f.tombol("tombolSimpan")->isEnabled());
        // An unfinished result means the form is still open, so s and the lines read below are
        // still valid.
        QVERIFY(!hasil->selesai);
        QCOMPARE(f.keterangan(0), QStringLiteral("Bensin"));
        QCOMPARE(f.nominal(0), QStringLiteral("200.000"));
        QVERIFY(!f.s->submit());
        // Saving again sends the same lines.
        f.l.env.server.setel(QStringLiteral("buat-permintaan-dana"),
                             Balasan::json({{"ok", true}, {"noPermintaan", "PD-9"}, {"status", "Draft"}}));
        QTest::mouseClick(f.tombol("tombolSimpan"), Qt::LeftButton);
        QTRY_VERIFY(hasil->selesai);
        QCOMPARE(f.kiriman("buat-permintaan-dana").size(), 2);
        // Compares the two bodies as a whole, so a line, a group or the submit value lost during
        // the failed attempt would show up here.
        QCOMPARE(f.kiriman("buat-permintaan-dana")[0].json(), f.kiriman("buat-permintaan-dana")[1].json());
    }

    // Due bills come in at the start, each once; the empty default line makes room for them; amounts are whole
    // rupiah; a second press finds nothing new.
    void tagihanRutin()
    {
        Form f;
        QVERIFY(f.l.siap());
        // The first bill has every part filled and an amount with a fraction, the second has empty
        // number, vendor and group. Together they cover the full and the shortest description.
        const Json data =
            Json::array({tagihan(7, "2025-06", "Listrik kantor", "PLN-77", "PLN", true, 1250000.6, "Utilitas"),
                         tagihan(9, "2025-06", "Internet", "", "", false, 450000, "")});
        f.l.env.server.setel(QStringLiteral("daftar-tagihan-rutin-untuk-pd"),
                             Balasan::json({{"ok", true}, {"data", data}}));
        f.buka();
        // Two lines and not three: the untouched default line gives way to the bills instead of
        // staying above them.
        QTRY_COMPARE(f.jumlah(), 2);
        QCOMPARE(f.keterangan(0), QStringLiteral("Listrik kantor PLN-77 - PLN (perkiraan)"));
        QCOMPARE(f.nominal(0), QStringLiteral("1.250.000,6")); // the bill's amount as it is, its cents included
        QCOMPARE(f.s->baris()[0]->kelompok()->teks(), QStringLiteral("Utilitas"));
        QCOMPARE(f.keterangan(1), QStringLiteral("Internet"));
        // The line keeps the bill's id next to the visible text. The save body carries it as
        // idTagihanRutin, so the link to the bill survives even when the user rewrites the
        // description.
        QCOMPARE(f.s->baris()[1]->idTagihanRutin, 9);
        // The automatic load adds its lines without a message; the button below does report when
        // it finds nothing to add.
        QVERIFY(f.l.pesan().isEmpty());
        // Bill lines stay editable.
        QVERIFY(!f.s->baris()[0]->keterangan()->lineEdit()->isReadOnly());

        // The server returns the same two bills again. Both are already in the form, so nothing is
        // added, the count stays at 2 and the user is told so.
        QTest::mouseClick(f.tombol("tombolTagihanRutin"), Qt::LeftButton);
        QTRY_COMPARE(f.l.pesan(), QStringList{QStringLiteral("Tidak ada Tagihan Rutin yang jatuh tempo minggu ini")});
        QCOMPARE(f.jumlah(), 2);
        QCOMPARE(f.s->rincianTersimpan().size(), 2u);
    }

    // A failed bill list is silent at the start and reported on the button; the error stays when bills are added
    // later and goes when requests are added.
    void tagihanRutinGagal()
    {
        Form f;
        QVERIFY(f.l.siap());
        f.l.env.server.setel(QStringLiteral("daftar-tagihan-rutin-untuk-pd"), Balasan::json({{"ok", false}}));
        f.buka();
        QTRY_COMPARE(f.kiriman("daftar-tagihan-rutin-untuk-pd").size(), 1);
        // Lets waiting events run, so the failed reply gets a chance to reach the form before the
        // banner is checked for being empty.
        QTest::qWait(0);
        QCOMPARE(f.error(), QString());
        QTest::mouseClick(f.tombol("tombolTagihanRutin"), Qt::LeftButton);
        QTRY_COMPARE(f.error(), QStringLiteral("Gagal memuat Tagihan Rutin"));
        f.l.env.server.setel(
            QStringLiteral("daftar-tagihan-rutin-untuk-pd"),
            Balasan::json(
                {{"ok", true}, {"data", Json::array({tagihan(3, "2025-07", "Air", "", "", false, 90000, "")})}}));
        QTest::mouseClick(f.tombol("tombolTagihanRutin"), Qt::LeftButton);
        // Waits for the text and not for the number of lines, because that number is 1 both before
        // and after: the bill takes the place of the empty default line.
        QTRY_COMPARE(f.keterangan(0), QStringLiteral("Air"));
        QCOMPARE(f.jumlah(), 1);
        QCOMPARE(f.error(), QStringLiteral("Gagal memuat Tagihan Rutin"));
    }

    // Approved requests: taken ones are not offered again, the ticking order is the line order, request lines
    // are read-only except for their group, and a typed group alone does not keep an empty line.
    void pilihRequest()
    {
        Form f;
        QVERIFY(f.l.siap());
        f.l.env.server.setel(QStringLiteral("daftar-tagihan-rutin-untuk-pd"),
                             Balasan::json({{"ok", true}, {"data", Json::array()}}));
        // The vendor is given once, left out once and empty once. Only the given one appears in
        // brackets at the end of the description, and an absent key gives the same result as an
        // empty text.
        const Json data =
            Json::array({{{"no", "RQ-1"}, {"judul", "Snack pelatihan"}, {"vendor", "Toko Roti"}, {"nominal", 300000}},
                         {{"no", "RQ-2"}, {"judul", "Modul cetak"}, {"nominal", 125000.4}},
                         {{"no", "RQ-3"}, {"judul", "Sewa ruang"}, {"vendor", ""}, {"nominal", 2000000}}});
        f.l.env.server.setel(QStringLiteral("daftar-request-untuk-pd"), Balasan::json({{"ok", true}, {"data", data}}));
        f.buka();
        QTRY_COMPARE(f.kiriman("daftar-tagihan-rutin-untuk-pd").size(), 1);
        f.ketik(f.s->baris()[0]->kelompok()->lineEdit(), QStringLiteral("Hanya kelompok"));
        QTest::mouseClick(f.tombol("tombolTambahBaris"), Qt::LeftButton);
        f.ketik(f.s->baris()[1]->keterangan()->lineEdit(), QStringLiteral("Parkir"));

        QTest::mouseClick(f.tombol("tombolPilihRequest"), Qt::LeftButton);
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        dialog_kit::Panel* panel = dialog_kit::panelTerbuka().front();
        auto* tambahkan = panel->findChild<QPushButton*>(QStringLiteral("tombolTambahkan"));
        QVERIFY(!tambahkan->isEnabled());
        const auto rows = panel->findChildren<BarisCentang*>(QStringLiteral("barisRequest"));
        QCOMPARE(rows.size(), 3);
        // The order of ticking, not of the list, decides. Ticking 3, 1, 2 gives RQ-3, RQ-1, RQ-2;
        // unticking RQ-1 takes it out and ticking it again puts it at the end, which leaves RQ-3,
        // RQ-2, RQ-1.
        rows[2]->setDicentang(true);
        rows[0]->setDicentang(true);
        rows[1]->setDicentang(true);
        rows[0]->setDicentang(false);
        rows[0]->setDicentang(true); // ticked again: now last
        QVERIFY(tambahkan->isEnabled());
        QTest::mouseClick(tambahkan, Qt::LeftButton);
        QTRY_COMPARE(f.jumlah(), 4);
        QCOMPARE(f.keterangan(0), QStringLiteral("Parkir"));
        QCOMPARE(f.keterangan(1), QStringLiteral("RQ-3 - Sewa ruang"));
        QCOMPARE(f.keterangan(2), QStringLiteral("RQ-2 - Modul cetak"));
        QCOMPARE(f.nominal(2), QStringLiteral("125.000,4"));
        QCOMPARE(f.keterangan(3), QStringLiteral("RQ-1 - Snack pelatihan (Toko Roti)"));
        BarisRincianDana* rq = f.s->baris()[3];
        // A request line keeps its text and amount fixed, and its label names the source. The
        // group stays open because it is chosen in this form, and the value typed here must appear
        // in the saved line.
        QVERIFY(rq->keterangan()->lineEdit()->isReadOnly());
        QVERIFY(rq->nominal()->lineEdit()->isReadOnly());
        QVERIFY(!rq->kelompok()->lineEdit()->isReadOnly());
        QCOMPARE(rq->keterangan()->label(), QStringLiteral("Keterangan (dari Request)"));
        f.ketik(rq->kelompok()->lineEdit(), QStringLiteral("Konsumsi"));
        const Json simpan = f.s->rincianTersimpan();
        QCOMPARE(simpan.size(), 3u); // "Parkir" has no amount
        QCOMPARE(simpan[2], baris(QStringLiteral("RQ-1 - Snack pelatihan (Toko Roti)"), 300000,
                                  QStringLiteral("Konsumsi"), QStringLiteral("RQ-1")));

        // Everything is taken now.
        QTest::mouseClick(f.tombol("tombolPilihRequest"), Qt::LeftButton);
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        // The first dialog is gone, so the pointer has to be fetched again before it is used.
        panel = dialog_kit::panelTerbuka().front();
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("tawaranKosong")));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("tawaranKosong"))->text(),
                 QStringLiteral("Tidak ada Request Disetujui yang tersedia."));
        QVERIFY(!panel->findChild<QPushButton*>(QStringLiteral("tombolTambahkan"))->isEnabled());
        panel->tutup(QVariant(false));
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        QCOMPARE(f.jumlah(), 4);
    }

    // A failed offer list shows its text; the next request pick clears it.
    void requestGagalLaluDitambah()
    {
        Form f;
        QVERIFY(f.l.siap());
        f.l.env.server.setel(QStringLiteral("daftar-tagihan-rutin-untuk-pd"),
                             Balasan::json({{"ok", true}, {"data", Json::array()}}));
        // The queued reply answers the first press only; after it the standing reply set below
        // takes over. Both can thus be prepared before the form opens.
        f.l.env.server.antrekan(QStringLiteral("daftar-request-untuk-pd"), Balasan::json({{"ok", false}}));
        f.l.env.server.setel(
            QStringLiteral("daftar-request-untuk-pd"),
            Balasan::json(
                {{"ok", true}, {"data", Json::array({{{"no", "RQ-5"}, {"judul", "Tinta"}, {"nominal", 50000}}})}}));
        f.buka();
        QTRY_COMPARE(f.kiriman("daftar-tagihan-rutin-untuk-pd").size(), 1);
        QTest::mouseClick(f.tombol("tombolPilihRequest"), Qt::LeftButton);
        QTRY_COMPARE(f.error(), QStringLiteral("Gagal memuat Request"));
        QTest::mouseClick(f.tombol("tombolPilihRequest"), Qt::LeftButton);
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        dialog_kit::Panel* panel = dialog_kit::panelTerbuka().front();
        panel->findChildren<BarisCentang*>(QStringLiteral("barisRequest")).front()->setDicentang(true);
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("tombolTambahkan")), Qt::LeftButton);
        QTRY_COMPARE(f.jumlah(), 1);
        // Adding requests clears the banner, whereas adding bills leaves an earlier error
        // standing, as tagihanRutinGagal() checks.
        QCOMPARE(f.error(), QString());
        QCOMPARE(f.keterangan(0), QStringLiteral("RQ-5 - Tinta"));
    }

    // The last line cannot be removed; others can.
    void hapusBaris()
    {
        Form f;
        QVERIFY(f.l.siap());
        f.l.env.server.setel(QStringLiteral("daftar-tagihan-rutin-untuk-pd"),
                             Balasan::json({{"ok", true}, {"data", Json::array()}}));
        f.buka();
        QVERIFY(!f.s->baris()[0]->tombolHapus()->isEnabled());
        QTest::mouseClick(f.tombol("tombolTambahBaris"), Qt::LeftButton);
        f.ketik(f.s->baris()[1]->keterangan()->lineEdit(), QStringLiteral("Kedua"));
        QVERIFY(f.s->baris()[0]->tombolHapus()->isEnabled());
        // Removes the first of two lines, so the remaining one moves to index 0 and keeps its own
        // text. Being the last line now, its delete button is disabled again.
        QTest::mouseClick(f.s->baris()[0]->tombolHapus(), Qt::LeftButton);
        QCOMPARE(f.jumlah(), 1);
        QCOMPARE(f.keterangan(0), QStringLiteral("Kedua"));
        QVERIFY(!f.s->baris()[0]->tombolHapus()->isEnabled());
    }

    // Editing: the request's lines are in the form, nothing is loaded at the start, the switch is absent and the
    // body carries the number without "submit".
    void edit()
    {
        Form f;
        QVERIFY(f.l.siap());
        f.l.env.server.setel(QStringLiteral("ubah-permintaan-dana"), Balasan::json({{"ok", true}}));
        f.l.env.server.setel(QStringLiteral("daftar-request-untuk-pd"),
                             Balasan::json({{"ok", true}, {"data", Json::array()}}));
        // The first line has a noRequest and must open read-only. The second lacks the group and
        // request keys, which are read as empty, and has a bill id of 4.9, which is cut to 4 and
        // not rounded to 5.
        Json extra = {{"no", "PD-7"},
                      {"rincian", Json::array({{{"keterangan", "RQ-1 - Snack"},
                                                {"nominal", 99999.5},
                                                {"kelompok", "Konsumsi"},
                                                {"noRequest", "RQ-1"},
                                                {"idTagihanRutin", 0},
                                                {"periodeTagihan", ""}},
                                               {{"keterangan", "Listrik"},
                                                {"nominal", 500000},
                                                {"idTagihanRutin", 4.9},
                                                {"periodeTagihan", "2025-06"}}})}};
        auto hasil = f.buka(extra);
        // No waiting is needed here: the lines come from extra and are in place once buka()
        // returns.
        QCOMPARE(f.s->modeEdit(), true);
        QVERIFY(!f.s->findChild<BarisCentang*>(QStringLiteral("barisSubmit")));
        QCOMPARE(f.jumlah(), 2);
        QCOMPARE(f.nominal(0), QStringLiteral("99.999,5"));
        QVERIFY(f.s->baris()[0]->keterangan()->lineEdit()->isReadOnly());
        QCOMPARE(f.s->baris()[1]->idTagihanRutin, 4);
        QTest::mouseClick(f.tombol("tombolPilihRequest"), Qt::LeftButton);
        QTRY_COMPARE(f.kiriman("daftar-request-untuk-pd").size(), 1);
        QCOMPARE(f.kiriman("daftar-request-untuk-pd")[0].json(), Json({{"no", "PD-7"}}));
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        // Closing with an empty value is a cancel, so the two lines stay as they were for the save
        // below.
        dialog_kit::panelTerbuka().front()->tutup(QVariant());
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());

        QTest::mouseClick(f.tombol("tombolSimpan"), Qt::LeftButton);
        QTRY_VERIFY(hasil->selesai);
        QCOMPARE(*hasil->hasil, Json(true));
        QCOMPARE(f.kiriman("daftar-tagihan-rutin-untuk-pd").size(), 0);
        // The number stands beside "form" and there is no "submit", matching the missing switch.
        // The keys the second line did not have are written out as empty texts, and 99999.5 comes
        // back with its fraction although its field is read-only.
        const Json harap = {
            {"no", "PD-7"},
            {"form",
             {{"rincian",
               Json::array(
                   {baris(QStringLiteral("RQ-1 - Snack"), 99999.5, QStringLiteral("Konsumsi"), QStringLiteral("RQ-1")),
                    baris(QStringLiteral("Listrik"), 500000, QString(), QString(), 4, QStringLiteral("2025-06"))})}}}};
        QCOMPARE(f.kiriman("ubah-permintaan-dana").size(), 1);
        QCOMPARE(f.kiriman("ubah-permintaan-dana")[0].json(), harap);
        QCOMPARE(f.l.pesan(), QStringList{QStringLiteral("Permintaan dana tersimpan")});
    }

    // The preview: loaded once when shown with every line (empty ones too, no group), again only when the
    // description or amount changed; it carries the request's number when editing. A picture is saved.
    void pratinjau()
    {
        Form f;
        QVERIFY(f.l.siap());
        f.l.env.server.setel(QStringLiteral("daftar-tagihan-rutin-untuk-pd"),
                             Balasan::json({{"ok", true}, {"data", Json::array()}}));
        // The demo server's sample reply: it must render as a page too.
        QFile contoh(QStringLiteral(KASORA_FIXTURES_DIR "/pratinjau-permintaan-dana.json"));
        QVERIFY(contoh.open(QIODevice::ReadOnly));
        const std::optional<Json> balasanContoh = json::parse(contoh.readAll());
        QVERIFY(balasanContoh && json::benar(*balasanContoh, "ok"));
        f.l.env.server.setel(QStringLiteral("pratinjau-permintaan-dana"), Balasan::json(*balasanContoh));
        f.buka();
        QTRY_COMPARE(f.kiriman("pratinjau-permintaan-dana").size(), 1);
        // The preview body differs from the save body: its lines carry just the description and
        // the amount, and an empty line is sent as "" and 0 instead of being left out.
        QCOMPARE(f.kiriman("pratinjau-permintaan-dana")[0].json(),
                 Json({{"form", {{"rincian", Json::array({{{"keterangan", ""}, {"nominal", 0}}})}}}, {"no", ""}}));
        QTRY_COMPARE(f.s->pratinjau()->halaman().size(), 1);
        QCOMPARE(f.s->pratinjau()->keterangan(),
                 std::optional<QString>(QStringLiteral("(nama penyetuju terisi setelah disetujui)")));

        // A group alone does not ask again.
        f.ketik(f.s->baris()[0]->kelompok()->lineEdit(), QStringLiteral("Umum"));
        // Checked right after typing, while a delay would still be running if the group had
        // started one. This holds because the first preview has already arrived above.
        QVERIFY(!f.s->pratinjau()->jedaBerjalan());

        // Two edited fields and one added line fall within the same delay, so they lead to one
        // further request, the second in total, holding both lines.
        f.ketik(f.s->baris()[0]->keterangan()->lineEdit(), QStringLiteral("Konsumsi rapat"));
        f.ketik(f.s->baris()[0]->nominal()->lineEdit(), QStringLiteral("350000"));
        QTest::mouseClick(f.tombol("tombolTambahBaris"), Qt::LeftButton);
        QVERIFY(f.s->pratinjau()->jedaBerjalan());
        QTRY_COMPARE_WITH_TIMEOUT(f.kiriman("pratinjau-permintaan-dana").size(), 2, 5000);
        QCOMPARE(f.kiriman("pratinjau-permintaan-dana")[1].json(),
                 Json({{"form",
                        {{"rincian", Json::array({{{"keterangan", "Konsumsi rapat"}, {"nominal", 350000}},
                                                  {{"keterangan", ""}, {"nominal", 0}}})}}},
                       {"no", ""}}));
        // Waits for the reply, so that the quiet period measured next does not overlap a preview
        // that is still loading.
        QTRY_VERIFY(!f.s->pratinjau()->memuat());
        QTest::qWait(1200); // nothing else is asked for while nothing changes
        QCOMPARE(f.kiriman("pratinjau-permintaan-dana").size(), 2);

        f.ketik(f.s->baris()[1]->keterangan()->lineEdit(), QStringLiteral("Transport peserta"));
        f.ketik(f.s->baris()[1]->nominal()->lineEdit(), QStringLiteral("1250000"));
        f.ketik(f.s->baris()[1]->kelompok()->lineEdit(), QStringLiteral("Transport"));
        QTRY_COMPARE_WITH_TIMEOUT(f.kiriman("pratinjau-permintaan-dana").size(), 3, 5000);
        QTRY_COMPARE(f.s->pratinjau()->halaman().size(), 1);
        // The picture is taken after loading has ended, so it shows the finished page and not a
        // loading state.
        QTRY_VERIFY(!f.s->pratinjau()->memuat());
        QVERIFY(f.l.simpanGambar(f.l.jendela.get(), QStringLiteral("permintaandana_form")));
    }

    // A form holds at most kMaksBaris lines: offered bills and requests beyond that are not added and the banner
    // says how many; a stored request with more lines opens without its lines and cannot be saved, so saving
    // never drops the ones a form could not show.
    void barisMaksimal_data()
    {
        QTest::addColumn<QString>("asal"); // "tagihan", "request" or "edit"
        QTest::addColumn<int>("ditawarkan");
        QTest::addColumn<int>("jumlah");
        QTest::addColumn<QString>("pesan");
        const int maks = PermintaanDanaCreateScreen::kMaksBaris;
        QTest::newRow("tagihan pas") << QStringLiteral("tagihan") << maks << maks << QString();
        // With a limit of 100, the default line gives way and 100 of the 10000 bills fit, so the
        // banner reports 10000 - 100 = 9900 left out.
        QTest::newRow("tagihan lebih") << QStringLiteral("tagihan") << 10000 << maks
                                       << QStringLiteral("9900 Tagihan Rutin tidak ditambahkan: form ini menampung "
                                                         "paling banyak 100 baris rincian.");
        // No message is expected although 250 are offered: the dialog lists just as many as still
        // fit, so none is dropped after the user has ticked it.
        QTest::newRow("request lebih") << QStringLiteral("request") << 250 << maks << QString();
        QTest::newRow("edit pas") << QStringLiteral("edit") << maks << maks << QString();
        // Too many stored lines give 0 lines and not the first 100. Saving a shortened list would
        // replace the full one, so the form shows none and blocks saving.
        QTest::newRow("edit lebih") << QStringLiteral("edit") << 10000 << 0
                                    << QStringLiteral("Permintaan dana ini punya 10000 rincian, lebih dari 100 yang "
                                                      "bisa diubah di sini. Rinciannya tidak diubah.");
    }
    void barisMaksimal()
    {
        QFETCH(QString, asal);
        QFETCH(int, ditawarkan);
        QFETCH(int, jumlah);
        QFETCH(QString, pesan);
        Form f;
        QVERIFY(f.l.siap());
        Json data = Json::array();
        // Each source has its own shape: a bill, an offered request, or a line as it is stored.
        // Numbers and ids differ per entry, so none can be taken for a duplicate of another.
        for (int i = 0; i < ditawarkan; ++i) {
            const std::string no = "RQ-" + std::to_string(i);
            if (asal == QStringLiteral("tagihan"))
                data.push_back(tagihan(i + 1, "2025-06", no.c_str(), "", "", false, 1000, ""));
            else if (asal == QStringLiteral("request"))
                data.push_back(Json{{"no", no}, {"judul", "Snack"}, {"nominal", 1000}});
            else
                data.push_back(baris(QString::fromStdString(no), 1000, QString()));
        }
        const bool edit = asal == QStringLiteral("edit");
        // Only the bill rows get bills here. For the request rows the list is empty, so the form
        // keeps its default line and there is one to type "Parkir" into.
        f.l.env.server.setel(
            QStringLiteral("daftar-tagihan-rutin-untuk-pd"),
            Balasan::json({{"ok", true}, {"data", asal == QStringLiteral("tagihan") ? data : Json::array()}}));
        f.l.env.server.setel(QStringLiteral("daftar-request-untuk-pd"), Balasan::json({{"ok", true}, {"data", data}}));
        f.l.env.server.setel(QStringLiteral("ubah-permintaan-dana"), Balasan::json({{"ok", true}}));
        f.buka(edit ? Json{{"no", "PD-9"}, {"rincian", data}} : Json(nullptr));
        if (asal == QStringLiteral("request")) {
            // One typed line stays; the dialog offers only what still fits.
            f.ketik(f.s->baris()[0]->keterangan()->lineEdit(), QStringLiteral("Parkir"));
            QTest::mouseClick(f.tombol("tombolPilihRequest"), Qt::LeftButton);
            QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
            dialog_kit::Panel* panel = dialog_kit::panelTerbuka().front();
            const auto rows = panel->findChildren<BarisCentang*>(QStringLiteral("barisRequest"));
            // "Parkir" takes one of the 100 places although it has no amount, so 99 rows are
            // offered and a label says that the list was cut.
            QCOMPARE(rows.size(), PermintaanDanaCreateScreen::kMaksBaris - 1);
            QVERIFY(panel->findChild<QLabel*>(QStringLiteral("tawaranTerpotong")));
            for (BarisCentang* r : rows)
                r->setDicentang(true);
            QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("tombolTambahkan")), Qt::LeftButton);
            QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
            QCOMPARE(f.keterangan(0), QStringLiteral("Parkir"));
        }
        QTRY_COMPARE(f.jumlah(), jumlah);
        QCOMPARE(f.error(), pesan);
        // Adding is blocked in every row, both in a full form and in one that refused its stored
        // lines. Saving depends on whether there are lines, so it is off only in the refused edit.
        QCOMPARE(f.tombol("tombolTambahBaris")->isEnabled(), false);
        QCOMPARE(f.tombol("tombolSimpan")->isEnabled(), jumlah > 0);
        // The limit also holds when the method is called directly and not through the disabled
        // button: it then adds nothing and returns null.
        QCOMPARE(f.s->tambahBaris() == nullptr, true);
        if (asal == QStringLiteral("request")) {
            // Offered again (the form now full): nothing more fits, so nothing is offered, and the message says so.
            QTest::mouseClick(f.tombol("tombolPilihRequest"), Qt::LeftButton);
            QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
            dialog_kit::Panel* panel = dialog_kit::panelTerbuka().front();
            QVERIFY(panel->findChildren<BarisCentang*>(QStringLiteral("barisRequest")).isEmpty());
            QVERIFY(panel->findChild<QLabel*>(QStringLiteral("tawaranPenuh")));
            panel->tutup(QVariant());
            QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        }
        if (edit && jumlah == 0) {
            // Clicks the disabled button to show that no request leaves the form by this way
            // either.
            QTest::mouseClick(f.tombol("tombolSimpan"), Qt::LeftButton);
            QCOMPARE(f.kiriman("ubah-permintaan-dana").size(), 0);
        }
    }

    // An edit with an empty line list is not the same as one with too many lines: it opens with
    // one empty line. A failed preview shows the server's text in the preview itself, and the
    // request carries the number given in extra.
    void pratinjauEdit()
    {
        Form f;
        QVERIFY(f.l.siap());
        f.l.env.server.setel(QStringLiteral("pratinjau-permintaan-dana"),
                             Balasan::json({{"ok", false}, {"error", "Nomor tidak dikenal"}}));
        f.buka(Json{{"no", "PD-3"}, {"rincian", Json::array()}});
        QTRY_COMPARE(f.kiriman("pratinjau-permintaan-dana").size(), 1);
        QCOMPARE(f.kiriman("pratinjau-permintaan-dana")[0].json()["no"], Json("PD-3"));
        QTRY_COMPARE(f.s->pratinjau()->error(), std::optional<QString>(QStringLiteral("Nomor tidak dikenal")));
        // An edited request without lines keeps its one empty line and loads no bills.
        QCOMPARE(f.jumlah(), 1);
        // An absent request cannot be waited for, so this leaves a short time in which a wrongly
        // sent bill request would be recorded.
        QTest::qWait(50);
        QCOMPARE(f.kiriman("daftar-tagihan-rutin-untuk-pd").size(), 0);
    }
};

// Provides main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestForm)
#include "test_form.moc"
