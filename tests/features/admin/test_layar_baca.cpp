// The read-mostly administration screens: the director's overview (grid columns, card values and colours, the
// asset card, the sections), the audit log's card lines, and the e-mail queue's status colours and resend.
#include "features/admin/auditlog_screen.h"
#include "features/admin/direktur_screen.h"
#include "layar_admin.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;
using namespace layar_admin;
using Balasan = TestServer::Balasan;

namespace {

// The data is uneven on purpose for the screen to cope with: an amount sent as text, a category
// without persen, and empty objects among the divisions and the waiting requests. direkturBagian()
// shows how each of these is drawn.
const char* kDirektur = R"({"ok": true, "periode": "Desember 2026",
  "kartu": [{"label": "Kas", "nilai": 1500000, "tipe": "uang", "warna": "danger"},
            {"label": "Dokumen", "nilai": 12, "tipe": "jumlah"},
            {"label": "Hutang", "nilai": "2500", "tipe": "uang", "warna": "warning"}],
  "perDivisi": [{"divisi": "Training", "total": 2500000}, {}],
  "kategori": [{"nama": "Konsumsi", "total": 900000, "persen": 12.5}, {"nama": "ATK", "total": 1000},
               {"nama": "Sewa", "total": 1, "persen": 32.7}],
  "menunggu": [{"judul": "Beli ATK", "jenis": "RQ", "pemohon": "Budi", "diminta": "kemarin"}, {}]})";

// Puts the answers on the server, then builds and shows the screen. It keeps a reference to the
// environment, so it must be declared after it in a test: locals are destroyed in reverse order,
// and the screen then goes before the server and services it uses.
struct Direktur {
    Direktur(LingkunganLayar& l, const char* data, const char* aset, int lebar = 1200)
        : env(l)
    {
        // Both answers are set before the screen exists, so a load started by building or showing
        // it already finds them.
        l.env.server.setel(QStringLiteral("data-direktur"), Balasan::json(dari(data)));
        l.env.server.setel(QStringLiteral("ringkasan-aset"), Balasan::json(dari(aset)));
        w = new DirekturScreen(*l.layanan);
        // The width matters, as it decides the number of grid columns; tests that do not care
        // about it take 1200, which gives four.
        w->resize(lebar, 3000);
        w->show();
    }
    ~Direktur() { delete w; }
    // "Not loading" alone could also be true before the load has begun, so the asset request must
    // have been seen as well. That counts the request, not its answer, which is why tests still
    // wait with QTRY for what the asset card shows.
    bool dimuat() const
    {
        return !w->halaman()->memuat() && env.env.server.jumlah(QStringLiteral("ringkasan-aset")) > 0;
    }
    // Borrowed from the test, while w below is owned and deleted in the destructor.
    LingkunganLayar& env;
    DirekturScreen* w;
};

// Gives one string per visible widget of that name, its texts joined with '|'. Empty labels are
// skipped, so a missing part leaves no gap between bars. For a widget that is itself a label, the
// string is simply its text.
QStringList teksKartu(QWidget* akar, const QString& nama)
{
    QStringList out;
    for (QWidget* k : terlihat(akar, nama))
        out << teks(k).join(QLatin1Char('|'));
    return out;
}

} // namespace

class TestLayarBaca : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the theme is on the application before a
    // screen is built.
    void initTestCase() { theme::pasangPadaAplikasi(); }

    void kolomGrid_data()
    {
        QTest::addColumn<int>("lebar");
        QTest::addColumn<int>("kolom");
        QTest::newRow("sempit") << 500 << 2;
        // 899 and 900 pin the exact step from two columns to three. 1200 and 2000 both give four,
        // so a wider window adds no further column.
        QTest::newRow("899") << 899 << 2;
        QTest::newRow("900") << 900 << 3;
        QTest::newRow("1200") << 1200 << 4;
        QTest::newRow("2000") << 2000 << 4;
    }
    void kolomGrid()
    {
        QFETCH(int, lebar);
        QFETCH(int, kolom);
        // The pure function is checked first, then a real page of the same width, so a failure
        // tells whether the rule or its use on the screen is wrong.
        QCOMPARE(direktur::kolomGrid(lebar), kolom);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Direktur d(l, kDirektur, R"({"ok": false})", lebar);
        QTRY_VERIFY(d.dimuat());
        // Three headline cards: one line when they fit, else a full line and the rest.
        QTRY_COMPARE(terlihat(d.w, QStringLiteral("gridKartu")).size(), kolom >= 3 ? 1 : 2);
        const auto grid = terlihat(d.w, QStringLiteral("gridKartu"));
        QCOMPARE(grid.at(0)->property("kolom").toInt(), kolom);
        // The first line holds as many cards as fit, up to the three there are. At 500 it has two
        // and the third goes to a second line; at 1200 there are four columns but still three
        // cards.
        QCOMPARE(terlihat(grid.at(0), QStringLiteral("kartuNilai")).size(), std::min(kolom, 3));
    }

    void nilaiKartu_data()
    {
        QTest::addColumn<QByteArray>("kartu");
        QTest::addColumn<QString>("nilai");
        // Held as a raw QRgb and turned into a colour with theme::c in the body, the same way the
        // expected pill colours are handled further down.
        QTest::addColumn<QRgb>("warna");
        // Money gets the "Rp" prefix and dots between thousands: 1500000 becomes Rp1.500.000.
        QTest::newRow("uang angka") << QByteArray(R"({"nilai": 1500000, "tipe": "uang", "warna": "danger"})")
                                    << QStringLiteral("Rp1.500.000") << theme::warna::statusMerah;
        // For money, digits sent as text count as a number, so "2500" is written as Rp2.500.
        QTest::newRow("uang teks angka") << QByteArray(R"({"nilai": "2500", "tipe": "uang", "warna": "warning"})")
                                         << QStringLiteral("Rp2.500") << theme::warna::statusOranye;
        // Money that cannot be read as a number shows Rp0, not the raw text. The row also covers
        // an unknown colour name: "info" falls back to the primary colour, just as a missing warna
        // does.
        QTest::newRow("uang teks bukan angka") << QByteArray(R"({"nilai": "n/a", "tipe": "uang", "warna": "info"})")
                                               << QStringLiteral("Rp0") << theme::warna::primer;
        QTest::newRow("jumlah") << QByteArray(R"({"nilai": 12, "tipe": "jumlah"})") << QStringLiteral("12")
                                << theme::warna::primer;
        // Without a tipe the number is written as it is: no prefix, no rounding, and a dot before
        // the decimals.
        QTest::newRow("tanpa tipe pecahan")
            << QByteArray(R"({"nilai": 2.75})") << QStringLiteral("2.75") << theme::warna::primer;
    }
    void nilaiKartu()
    {
        QFETCH(QByteArray, kartu);
        QFETCH(QString, nilai);
        QFETCH(QRgb, warna);
        const Json k = *json::parse(kartu);
        QCOMPARE(direktur::nilaiKartu(k), nilai);
        QCOMPARE(direktur::warnaKartu(k), theme::c(warna));
    }

    void direkturBagian()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Direktur d(l, kDirektur, R"({"ok": true, "nilaiAktif": 742500000})");
        QTRY_VERIFY(d.dimuat());
        // Waits again although the load is over, so that the labels have time to be filled from
        // the new state.
        QTRY_COMPARE(teksKartu(d.w, QStringLiteral("periode")), QStringList{"Periode: Desember 2026"});
        // Collects the headline values in screen order, which must be the order of the cards in
        // the reply.
        QStringList nilai;
        for (QLabel* n : terlihat<QLabel>(d.w, QStringLiteral("kartuNilai")))
            nilai << n->text();
        QCOMPARE(nilai, (QStringList{"Rp1.500.000", "12", "Rp2.500"}));
        // Without jumlahAktif the asset card reads 0 assets.
        const QStringList aset = teks(terlihat(d.w, QStringLiteral("kartuAset")).value(0, d.w));
        // If no asset card is visible, aset holds the texts of the whole page instead, so the
        // message of a failed check shows what was on screen.
        QVERIFY2(aset.contains(QStringLiteral("0 aset")) && aset.contains(QStringLiteral("Rp742.500.000")),
                 qPrintable(aset.join(QLatin1Char('|'))));
        QStringList judul;
        for (QLabel* j : terlihat<QLabel>(d.w, QStringLiteral("judulBagian")))
            judul << j->text();
        QCOMPARE(judul, (QStringList{"Pengeluaran per Divisi", "Top 5 Kategori", "Menunggu Approval"}));
        // Other parts of the page may be NeuCards too, so the amount rows are picked out by the
        // kartuNama label inside them. Divisions and categories end up in one list, in page order.
        QStringList baris;
        for (NeuCard* k : terlihat<NeuCard>(d.w))
            if (k->findChild<QLabel*>(QStringLiteral("kartuNama")))
                baris << teks(k).join(QLatin1Char('|'));
        // The empty division reads "-|Rp0". ATK has no persen and so ends after its amount, while
        // the other two categories have a third part with the percent sign.
        QCOMPARE(baris, (QStringList{"Training|Rp2.500.000", "-|Rp0", "Konsumsi|Rp900.000|12.5%", "ATK|Rp1.000",
                                     "Sewa|Rp1|32.7%"}));
        // A row without a number keeps two spaces before the first dot; a row without keys shows "-".
        QCOMPARE(teksKartu(d.w, QStringLiteral("kartuMenunggu")),
                 (QStringList{"Beli ATK|RQ  · Budi · diminta kemarin", "-|-  · - · diminta -"}));
        // Both forms of "no error" are accepted: no visible banner, or a banner that is there but
        // empty.
        QVERIFY(terlihat<ErrorBanner>(d.w).isEmpty() || terlihat<ErrorBanner>(d.w).at(0)->kosong());
    }

    // A failed asset summary alone: the page loads without an error of its own, and the asset card says why it
    // has no figures.
    void direkturAsetGagalDikatakanDiKartu()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Direktur d(l, kDirektur, R"({"ok": false, "error": "Modul aset mati"})");
        QTRY_VERIFY(d.dimuat());
        // Two waiting requests on the page show that the overview was drawn in full despite the
        // failed summary.
        QTRY_COMPARE(terlihat(d.w, QStringLiteral("kartuMenunggu")).size(), 2);
        QTRY_COMPARE(terlihat(d.w, QStringLiteral("kartuAset")).size(), 1);
        const QStringList aset = teks(terlihat(d.w, QStringLiteral("kartuAset")).at(0));
        QVERIFY2(aset.contains(QStringLiteral("Modul aset mati")), qPrintable(aset.join(u'|')));
        // findChild also finds hidden widgets, so the figure label has to be absent from the page,
        // not just out of sight.
        QVERIFY(!d.w->findChild<QLabel*>(QStringLiteral("nilaiAset")));
        for (ErrorBanner* b : terlihat<ErrorBanner>(d.w))
            QVERIFY(b->kosong());
    }

    void direkturGagalTetapMenampilkanAngkaLama()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Direktur d(l, kDirektur, R"({"ok": false})");
        QTRY_VERIFY(d.dimuat());
        // Replaces the standing answer after the first load is in. From here on the overview is
        // refused, while the figures already on the page come from the good reply.
        l.env.server.setel(QStringLiteral("data-direktur"), Balasan::json(dari(R"({"ok": false})")));
        tes::tunggu(d.w->halaman()->muatUlang());
        QTRY_VERIFY(!d.w->halaman()->memuat());
        const auto banner = terlihat<ErrorBanner>(d.w);
        // Exactly one banner: the overview's failure is reported there, and the asset summary,
        // refused as well, adds none of its own.
        QCOMPARE(banner.size(), 1);
        QCOMPARE(banner.at(0)->teks(), QStringLiteral("Gagal memuat data direktur"));
        // Both waiting requests are still shown below the banner, so a failed reload does not
        // clear the page.
        QCOMPARE(terlihat(d.w, QStringLiteral("kartuMenunggu")).size(), 2);
    }

    // A reload fills the page's widgets again, each with a row of its kind: the grid line shows the one headline
    // left, the asset card the failure instead of figures, the amount cards only the new rows.
    void direkturDiisiUlang()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Direktur d(l, kDirektur, R"({"ok": true, "nilaiAktif": 742500000})");
        QTRY_VERIFY(d.dimuat());
        QTRY_COMPARE(terlihat(d.w, QStringLiteral("gridKartu")).size(), 1);
        // Kept to compare after the reload. The grid line and the asset card must then be the very
        // same objects, not new ones that look alike.
        QWidget* grid = terlihat(d.w, QStringLiteral("gridKartu")).at(0);
        QTRY_COMPARE(terlihat(d.w, QStringLiteral("kartuAset")).size(), 1);
        QWidget* aset = terlihat(d.w, QStringLiteral("kartuAset")).at(0);
        // Smaller than the first reply: one headline instead of three, one category, and no
        // divisions or waiting requests at all. Whatever the first load drew beyond that has to
        // disappear.
        l.env.server.setel(QStringLiteral("data-direktur"),
                           Balasan::json(dari(R"({"ok": true, "periode": "Januari 2027",
                               "kartu": [{"label": "Kas", "nilai": 5, "tipe": "uang"}],
                               "kategori": [{"nama": "Sewa", "total": 7}]})")));
        l.env.server.setel(QStringLiteral("ringkasan-aset"),
                           Balasan::json(dari(R"({"ok": false, "error": "Modul aset mati"})")));
        tes::tunggu(d.w->halaman()->muatUlang());
        // The new period is the sign that the second reply has been drawn; before it appears, the
        // checks below could read the old page.
        QTRY_COMPARE(teksKartu(d.w, QStringLiteral("periode")), QStringList{"Periode: Januari 2027"});
        QTRY_VERIFY(teks(aset).contains(QStringLiteral("Modul aset mati")));
        // Compares pointers: there is one visible asset card, and it is the one from before the
        // reload, now showing the failure in place of its figures.
        QCOMPARE(terlihat(d.w, QStringLiteral("kartuAset")), QList<QWidget*>{aset});
        QVERIFY(!aset->findChild<QLabel*>(QStringLiteral("nilaiAset")));
        QCOMPARE(terlihat(d.w, QStringLiteral("gridKartu")), QList<QWidget*>{grid});
        QStringList nilai;
        for (QLabel* n : terlihat<QLabel>(d.w, QStringLiteral("kartuNilai")))
            nilai << n->text();
        QCOMPARE(nilai, QStringList{"Rp5"});
        // findChildren counts hidden labels too, so the two surplus headlines of the first load
        // must be gone from the grid line and not merely hidden.
        QCOMPARE(grid->findChildren<QLabel*>(QStringLiteral("kartuNilai")).size(), 1);
        QStringList baris;
        for (NeuCard* k : terlihat<NeuCard>(d.w))
            if (k->findChild<QLabel*>(QStringLiteral("kartuNama")))
                baris << teks(k).join(QLatin1Char('|'));
        // The rows for Training, Konsumsi and ATK have left the page, and Sewa shows its new
        // amount of 7 instead of 1.
        QCOMPARE(baris, QStringList{"Sewa|Rp7"});
        QVERIFY(terlihat(d.w, QStringLiteral("kartuMenunggu")).isEmpty());
    }

    // Nothing to show is an empty page without any sentence.
    void direkturKosongTanpaKalimat()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // Both replies are accepted but hold no data, which is a different case from a refusal:
        // there is nothing to draw and nothing to report.
        Direktur d(l, R"({"ok": true})", R"({"ok": true})");
        QTRY_VERIFY(d.dimuat());
        QVERIFY(terlihat<NeuCard>(d.w).isEmpty());
        // The label for an empty list may be present, but its text must be blank.
        for (QLabel* k : terlihat<QLabel>(d.w, QStringLiteral("kalimatKosong")))
            QCOMPARE(k->text(), QString());
        QVERIFY(terlihat<ErrorBanner>(d.w).isEmpty());
    }

    void auditBaris_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QStringList>("baris");
        // The title is the action, a comma, the entity and the reference. Name and time share the
        // first line below it; an empty channel or keterangan adds neither a separator nor a line.
        QTest::newRow("dua baris") << QByteArray(R"({"action": "APPROVE", "entity": "Request", "refId": "RQ-1",
            "namaUser": "Ani", "waktu": "14/12", "channel": "", "keterangan": ""})")
                                   << QStringLiteral("APPROVE, Request RQ-1") << QStringList{"Ani · 14/12"};
        // The channel joins the first line after another dot, and a numeric refId is written like
        // text: 7 gives "A, E 7".
        QTest::newRow("dengan channel") << QByteArray(R"({"action": "A", "entity": "E", "refId": 7, "namaUser": "Ani",
            "waktu": "14/12", "channel": "web"})")
                                        << QStringLiteral("A, E 7") << QStringList{"Ani · 14/12 · web"};
        QTest::newRow("dengan keterangan") << QByteArray(R"({"action": "A", "entity": "E", "refId": "X",
            "namaUser": "Ani", "waktu": "14/12", "keterangan": "Catatan"})")
                                           << QStringLiteral("A, E X") << QStringList{"Ani · 14/12", "Catatan"};
        // A missing refId leaves the space after the entity, so the title ends in a blank. A
        // missing name and time each become "-".
        QTest::newRow("tanpa refId") << QByteArray(R"({"action": "LOGIN", "entity": "User"})")
                                     << QStringLiteral("LOGIN, User ") << QStringList{"- · -"};
    }
    void auditBaris()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, judul);
        QFETCH(QStringList, baris);
        const Json r = *json::parse(row);
        // Both are called on the class without a screen, so the formatting can be checked without
        // a server or a window.
        QCOMPARE(AuditLogScreen::judul(r), judul);
        QCOMPARE(AuditLogScreen::baris(r), baris);
    }

    void auditLayar_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<int>("kartu");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("kosong");
        QTest::newRow("baris") << QByteArray(R"({"ok": true, "data": [{"action": "A", "keterangan": "K"}]})") << 1
                               << QString() << QString();
        // The sentence about no entries belongs to a successful empty answer. After a failure the
        // banner speaks alone, because an empty page then says nothing about the log.
        QTest::newRow("kosong") << QByteArray(R"({"ok": true, "data": []})") << 0 << QString()
                                << QStringLiteral("Tidak ada log 30 hari terakhir.");
        QTest::newRow("gagal") << QByteArray(R"({"ok": false})") << 0 << QStringLiteral("Gagal memuat log audit")
                               << QString();
    }
    void auditLayar()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(int, kartu);
        QFETCH(QString, banner);
        QFETCH(QString, kosong);
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("daftar-audit-trail"), Balasan::json(*json::parse(balasan)));
        AuditLogScreen w(*l.layanan);
        w.resize(800, 1200);
        w.show();
        // The request count is part of the condition because a screen that has not begun to load
        // is not loading either.
        QTRY_VERIFY(l.env.server.jumlah(QStringLiteral("daftar-audit-trail")) > 0 && !w.halaman()->memuat());
        QTRY_COMPARE(terlihat(&w, QStringLiteral("kartuAudit")).size(), kartu);
        // The texts of the visible banners are strung together, so no banner and a blank one both
        // give an empty string, while a second message would lengthen the text and fail the check.
        QString b;
        for (ErrorBanner* e : terlihat<ErrorBanner>(&w))
            b += e->teks();
        QCOMPARE(b, banner);
        QString k;
        for (QLabel* lb : terlihat<QLabel>(&w, QStringLiteral("kalimatKosong")))
            k += lb->text();
        QCOMPARE(k, kosong);
    }

    void emailKartu_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("pil");
        QTest::addColumn<QRgb>("warna");
        QTest::addColumn<bool>("kirimUlang");
        QTest::addColumn<bool>("error");
        // The status alone decides the pill's colour and the resend button: Sent is green without
        // a button, Failed and Gagal are red with one, and anything else here is orange without
        // one.
        QTest::newRow("terkirim") << QByteArray(R"({"id": 1, "status": "Sent", "lastError": ""})") << "Sent"
                                  << theme::warna::statusHijau << false << false;
        QTest::newRow("gagal dengan error") << QByteArray(R"({"id": 2, "status": "Failed", "lastError": "550"})")
                                            << "Failed" << theme::warna::statusMerah << true << true;
        // The error line depends on lastError, not on the status: a failed mail with an empty
        // lastError can be resent but shows no error line.
        QTest::newRow("gagal tanpa error") << QByteArray(R"({"id": 3, "status": "Gagal", "lastError": ""})") << "Gagal"
                                           << theme::warna::statusMerah << true << false;
        QTest::newRow("lainnya") << QByteArray(R"({"id": 4, "status": "Pending"})") << "Pending"
                                 << theme::warna::statusOranye << false << false;
        // Without a status the pill shows "-" and is treated like a pending mail.
        QTest::newRow("tanpa status") << QByteArray(R"({"id": 5})") << "-" << theme::warna::statusOranye << false
                                      << false;
    }
    void emailKartu()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, pil);
        QFETCH(QRgb, warna);
        QFETCH(bool, kirimUlang);
        QFETCH(bool, error);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Json balasan = dari(R"({"ok": true})");
        // Wraps the row in an array of one, so the page has a single card and the lookups below
        // cannot hit another mail's widgets.
        balasan["data"] = Json::array({*json::parse(row)});
        l.env.server.setel(QStringLiteral("daftar-email-queue"), Balasan::json(balasan));
        EmailQueueScreen w(*l.layanan);
        w.resize(800, 1200);
        w.show();
        QTRY_COMPARE(terlihat(&w, QStringLiteral("kartuEmail")).size(), 1);
        QWidget* k = terlihat(&w, QStringLiteral("kartuEmail")).at(0);
        auto* p = k->findChild<PilStatus*>();
        // Has to come before the pill is used: findChild gives null when there is none.
        QVERIFY(p);
        QCOMPARE(p->text(), pil);
        QCOMPARE(p->warna(), theme::c(warna));
        // Counts visible widgets only, so a button that exists but is hidden counts as absent; the
        // same goes for the error line.
        QCOMPARE(terlihat<QPushButton>(k, QStringLiteral("tombolKirimUlang")).size(), kirimUlang ? 1 : 0);
        QCOMPARE(terlihat(k, QStringLiteral("emailError")).size(), error ? 1 : 0);
    }

    void emailKirimUlang_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        // Written as text, a bar, then the colour name, the form in which layar_admin::bar()
        // reports a message.
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("muat");
        // muat counts every request for the list, including the first load of the screen: 2 means
        // one reload after the resend, 1 means none.
        QTest::newRow("berhasil") << QByteArray(R"({"ok": true})")
                                  << QStringLiteral("Dikirim ulang|") + theme::c(theme::warna::sukses).name() << 2;
        QTest::newRow("ditolak") << QByteArray(R"({"ok": false, "error": "Kuota habis"})")
                                 << QStringLiteral("Kuota habis|") + theme::c(theme::warna::galat).name() << 1;
    }
    void emailKirimUlang()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QString, bar);
        QFETCH(int, muat);
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("daftar-email-queue"),
                           Balasan::json(dari(R"({"ok": true, "data": [{"id": 902, "status": "Gagal"}]})")));
        // The delay leaves time to see the button disabled and to click it again before the answer
        // is in.
        l.env.server.setel(QStringLiteral("kirim-ulang-email"),
                           Balasan::json(*json::parse(balasan)).denganTunda(200ms));
        EmailQueueScreen w(*l.layanan);
        w.resize(800, 1200);
        w.show();
        QTRY_COMPARE(terlihat<QPushButton>(&w, QStringLiteral("tombolKirimUlang")).size(), 1);
        QPushButton* b = terlihat<QPushButton>(&w, QStringLiteral("tombolKirimUlang")).at(0);
        b->click();
        // One click, one send: the button waits for the answer.
        QTRY_VERIFY(!b->isEnabled());
        // Qt ignores click() on a disabled button, so this second click must not lead to a second
        // request; the count of 1 below confirms it.
        b->click();
        // The namespace is spelled out because the local variable bar hides the function of the
        // same name.
        QTRY_COMPARE(layar_admin::bar(&w), QStringList{bar});
        QCOMPARE(l.env.server.jumlah(QStringLiteral("kirim-ulang-email")), 1);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("kirim-ulang-email")).at(0).json(), dari(R"({"id": 902})"));
        // The list is reloaded before the green bar.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-email-queue")), muat);
    }
};

// Supplies main(), with the moc code for the class above included after it, since the class is
// declared in a .cpp and not in a header.
QTEST_MAIN(TestLayarBaca)
#include "test_layar_baca.moc"
