// The integrity checks and the permission matrix: the check cards and their counting rules, the run button
// that waits for the run in flight, and the switches that only ever show the server's matrix.
#include "features/admin/integritas_screen.h"
#include "features/admin/izin_screen.h"
#include "layar_admin.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/saklar_server.h"
#include "shared/widgets/tile_lipat.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;
using namespace layar_admin;
using Balasan = TestServer::Balasan;

namespace {

// Joins the texts of the banners that terlihat finds under w and gives an empty string when there
// are none. Comparing the result with one exact message therefore also fails if a second banner
// with text is showing.
QString bannerDi(QWidget* w)
{
    QString b;
    for (ErrorBanner* e : terlihat<ErrorBanner>(w))
        b += e->teks();
    return b;
}

// The three permissions cover three forms of "boleh": the boolean true, the string "true" and no
// value. HITUNG_PILIH has no label and ROLE_EMPLOYEE no roleLabel, so the code has to stand in for
// the name. Tests address entries by position, so their order matters.
const char* kMatrix = R"({"ok": true, "matrix": [
  {"role": "ROLE_ADMIN", "roleLabel": "Admin", "izin": [{"key": "PNL_BUAT", "label": "Buat PnL", "boleh": true},
                                                      {"key": "HITUNG_PILIH", "boleh": "true"}]},
  {"role": "ROLE_EMPLOYEE", "izin": [{"key": "MASUKAN_MENU", "label": "Masukan"}]}]})";

// Builds the permission screen against the environment's server and owns it until the end of the
// test. The environment must be declared before this object, so that it is destroyed after the
// screen that uses its services.
struct LayarIzin {
    explicit LayarIzin(LingkunganLayar& l, const char* matrix = kMatrix)
    {
        // The reply has to be in place before the screen exists, because the screen requests the
        // matrix by itself once it is created and shown.
        l.env.server.setel(QStringLiteral("daftar-permission-matrix"), Balasan::json(dari(matrix)));
        w = new IzinScreen(*l.layanan);
        w->resize(800, 2000);
        w->show();
    }
    ~LayarIzin() { delete w; }
    // Cards start closed and close again when a reload refills them, so call this before looking
    // for rows or switches, and once more after each reload.
    void bukaSemua() const
    {
        for (TileLipat* t : terlihat<TileLipat>(w))
            t->setTerbuka(true);
    }
    // Matches the permission key alone, not the role: if two roles held the same key, the first
    // switch found would win. In kMatrix each key occurs once. The result is null when nothing
    // matches, so check it before use where the card may be closed.
    SaklarServer* saklar(const QString& kunci) const
    {
        for (SaklarServer* s : terlihat<SaklarServer>(w, QStringLiteral("saklarIzin")))
            if (s->property("kunciIzin").toString() == kunci)
                return s;
        return nullptr;
    }
    IzinScreen* w;
};

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. Each test makes its own LingkunganLayar, which is why the expected
// request counts start from zero in every test.
class TestLayarPeriksa : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::pasangPadaAplikasi(); }

    // Each row gives one check as the server sends it, then the object name of the icon, the
    // subtitle, its colour and the number of findings the opened card must list.
    void kartuCek_data()
    {
        QTest::addColumn<QByteArray>("cek");
        QTest::addColumn<QString>("ikon");
        QTest::addColumn<QString>("subjudul");
        QTest::addColumn<QRgb>("warna");
        QTest::addColumn<int>("temuan");
        // The count decides, not the list: with "jumlah" 0 the card is clean, and the entry "X" in
        // "data" must not appear as a finding.
        QTest::newRow("aman") << QByteArray(R"({"label": "Saldo", "jumlah": 0, "deskripsi": "Cek saldo",
                                               "data": [{"id": "X", "info": "abaikan"}]})")
                              << "ikonAman"
                              << "Aman" << theme::warna::statusHijau << 0;
        // The entries lose one field after another: the first has both, the second lacks "info"
        // and the third is empty. The empty one must still take a row, so three findings are
        // expected.
        QTest::newRow("tiga temuan") << QByteArray(R"({"label": "Rincian", "jumlah": 3, "deskripsi": "Tanpa rincian",
            "data": [{"id": "RQ-1", "info": "a"}, {"id": "RQ-2"}, {}]})")
                                     << "ikonTemuan"
                                     << "3 ditemukan" << theme::warna::statusOranye << 3;
        // A check without "jumlah" counts as zero findings, and without "deskripsi" the opened
        // card has no description label.
        QTest::newRow("tanpa jumlah") << QByteArray(R"({"label": "Jurnal"})") << "ikonAman"
                                      << "Aman" << theme::warna::statusHijau << 0;
    }
    void kartuCek()
    {
        QFETCH(QByteArray, cek);
        QFETCH(QString, ikon);
        QFETCH(QString, subjudul);
        QFETCH(QRgb, warna);
        QFETCH(int, temuan);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Json balasan = dari(R"({"ok": true, "waktuCek": "14/12 21.05"})");
        // The row's check becomes the single element of "data". The parse result is dereferenced
        // without a test, so each row must hold valid JSON.
        balasan["data"] = Json::array({*json::parse(cek)});
        l.env.server.setel(QStringLiteral("cek-integritas-data"), Balasan::json(balasan));
        IntegritasScreen w(*l.layanan);
        w.resize(800, 2000);
        w.show();
        QTRY_COMPARE(terlihat<TileLipat>(&w).size(), 1);
        TileLipat* t = terlihat<TileLipat>(&w).at(0);
        QVERIFY(!t->terbuka());
        QVERIFY(t->findChild<QLabel*>(ikon));
        auto* sub = t->findChild<QLabel*>(QStringLiteral("subjudulLipat"));
        QCOMPARE(sub->text(), subjudul);
        QVERIFY(sub->styleSheet().contains(theme::css(warna)));
        // Opens the card through its header, as a user would, and not with setTerbuka, so the
        // header's own click handling is covered too. Description and findings are counted after
        // this because the card starts closed.
        t->kepala()->click();
        QVERIFY(t->terbuka());
        QCOMPARE(terlihat(t, QStringLiteral("deskripsiCek")).size(),
                 json::teks(*json::parse(cek), "deskripsi").isEmpty() ? 0 : 1);
        QCOMPARE(terlihat(t, QStringLiteral("temuan")).size(), temuan);
        // Index 2 is the empty entry {}, shown as two dashes for its missing id and info. A new
        // row with findings needs at least three of them, the third one empty, or this check no
        // longer fits.
        if (temuan)
            QCOMPARE(teks(terlihat(t, QStringLiteral("temuan")).at(2)), (QStringList{"-", "-"}));
        // If the label is missing, value(0, &w) falls back to the whole screen, so the comparison
        // fails with readable texts where an index into an empty list would abort the run.
        QCOMPARE(teks(terlihat(&w, QStringLiteral("waktuCek")).value(0, &w)).value(0),
                 QStringLiteral("Terakhir dicek: 14/12 21.05"));
    }

    // The reply carries no "waktuCek" and no checks. The line with the time must still be there,
    // ending after the colon and its space, while no card appears.
    void waktuKosongTetapBerbaris()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("cek-integritas-data"), Balasan::json(dari(R"({"ok": true, "data": []})")));
        IntegritasScreen w(*l.layanan);
        w.resize(800, 1000);
        w.show();
        QTRY_COMPARE(terlihat(&w, QStringLiteral("waktuCek")).size(), 1);
        QCOMPARE(teks(terlihat(&w, QStringLiteral("waktuCek")).at(0)), QStringList{"Terakhir dicek: "});
        QVERIFY(terlihat<TileLipat>(&w).isEmpty());
    }

    // When the first run is refused there is no earlier result to keep, so the server's message
    // stands alone, without a time line or cards.
    void pertamaGagalHanyaBanner()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("cek-integritas-data"),
                           Balasan::json(dari(R"({"ok": false, "error": "Hanya admin"})")));
        IntegritasScreen w(*l.layanan);
        w.resize(800, 1000);
        w.show();
        QTRY_COMPARE(bannerDi(&w), QStringLiteral("Hanya admin"));
        QVERIFY(terlihat(&w, QStringLiteral("waktuCek")).isEmpty());
        QVERIFY(terlihat<TileLipat>(&w).isEmpty());
    }

    // A new run fills the cards again: a card that listed findings shows a clean check without them, closed.
    void kartuDiisiUlangUntukCekLain()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("cek-integritas-data"),
                           Balasan::json(dari(R"({"ok": true, "data": [{"label": "Rincian", "jumlah": 2,
                               "data": [{"id": "RQ-1", "info": "a"}, {"id": "RQ-2"}]}]})")));
        IntegritasScreen w(*l.layanan);
        w.resize(800, 1000);
        w.show();
        QTRY_COMPARE(terlihat<TileLipat>(&w).size(), 1);
        // The pointer is kept across the second run on purpose: later it is compared with the card
        // then showing, which proves that the same widget was refilled and not replaced.
        TileLipat* t = terlihat<TileLipat>(&w).at(0);
        t->setTerbuka(true);
        QCOMPARE(terlihat(t, QStringLiteral("temuan")).size(), 2);
        // The new reply must be set before the click that fetches it. It again has an entry in
        // "data" but "jumlah" 0, so both the two old findings and the entry "X" must stay out of
        // the card.
        l.env.server.setel(QStringLiteral("cek-integritas-data"),
                           Balasan::json(dari(R"({"ok": true, "data": [{"label": "Saldo", "jumlah": 0,
                               "deskripsi": "Cek saldo", "data": [{"id": "X"}]}]})")));
        w.tombolCekUlang()->click();
        // The server's count rises when the request arrives, before the screen has handled the
        // answer. Hence the further wait for the new title; the checks after it would otherwise
        // still see the old card.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("cek-integritas-data")), 2);
        QTRY_COMPARE(t->findChild<QLabel*>(QStringLiteral("judulLipat"))->text(), QStringLiteral("Saldo"));
        QCOMPARE(terlihat<TileLipat>(&w), QList<TileLipat*>{t});
        QVERIFY(!t->terbuka());
        QCOMPARE(t->findChild<QLabel*>(QStringLiteral("subjudulLipat"))->text(), QStringLiteral("Aman"));
        QVERIFY(t->findChild<QLabel*>(QStringLiteral("ikonAman")));
        // findChild also returns hidden widgets, so this asks for more than a hidden icon: no
        // child may carry the old icon's name any longer.
        QVERIFY(!t->findChild<QLabel*>(QStringLiteral("ikonTemuan")));
        t->setTerbuka(true);
        QVERIFY(terlihat(t, QStringLiteral("temuan")).isEmpty());
        QCOMPARE(teks(terlihat(t, QStringLiteral("deskripsiCek")).value(0, t)), QStringList{"Cek saldo"});
    }

    // "Cek Ulang" cannot start a second run while one is in flight.
    void cekUlangMenungguJalan()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The delay keeps the first run open long enough to look at the disabled button and to
        // click it before the answer arrives.
        l.env.server.setel(QStringLiteral("cek-integritas-data"),
                           Balasan::json(dari(R"({"ok": true, "data": [{"label": "A"}]})")).denganTunda(300ms));
        IntegritasScreen w(*l.layanan);
        w.resize(800, 1000);
        w.show();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("cek-integritas-data")), 1);
        QVERIFY(!w.tombolCekUlang()->isEnabled());
        QTest::mouseClick(w.tombolCekUlang(), Qt::LeftButton);
        QTRY_COMPARE(terlihat<TileLipat>(&w).size(), 1);
        QVERIFY(w.tombolCekUlang()->isEnabled());
        // Checked after the first run has ended, so that a request caused by the click in between
        // would have had time to be counted.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("cek-integritas-data")), 1);
        w.tombolCekUlang()->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("cek-integritas-data")), 2);
        QTRY_COMPARE(terlihat<TileLipat>(&w).size(), 1);
    }

    // An empty matrix is an empty list without any sentence.
    void izinKosongTanpaKalimat()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        LayarIzin i(l, R"({"ok": true, "matrix": []})");
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-permission-matrix")), 1);
        // Before loading ends there are no cards either, so without this wait the check for an
        // empty list could pass too early.
        QTRY_VERIFY(!i.w->halaman()->memuat());
        QVERIFY(terlihat<TileLipat>(i.w).isEmpty());
        // Accepts a list with no such label as well as one whose label is empty; a label with any
        // text fails.
        for (QLabel* k : terlihat<QLabel>(i.w, QStringLiteral("kalimatKosong")))
            QCOMPARE(k->text(), QString());
    }

    void izinJudulDanSaklar()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        LayarIzin i(l);
        QTRY_COMPARE(terlihat<TileLipat>(i.w).size(), 2);
        QStringList judul;
        for (TileLipat* t : terlihat<TileLipat>(i.w)) {
            QVERIFY(!t->terbuka());
            judul << t->findChild<QLabel*>(QStringLiteral("judulLipat"))->text();
        }
        // The first role shows its roleLabel; the second has none, so its card is titled with the
        // role code itself.
        QCOMPARE(judul, (QStringList{"Admin", "ROLE_EMPLOYEE"}));
        i.bukaSemua();
        QStringList baris;
        for (QWidget* b : terlihat(i.w, QStringLiteral("barisIzin")))
            baris << teks(b).join(QString()) + QLatin1Char('=') +
                         (b->findChild<SaklarServer*>()->nyala() ? QStringLiteral("on") : QStringLiteral("off"));
        // Only the boolean true holds a permission.
        QCOMPARE(baris, (QStringList{"Buat PnL=on", "HITUNG_PILIH=off", "Masukan=off"}));
    }

    void izinDitolakTetapMati()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        LayarIzin i(l);
        // The delay leaves time to see the switch disabled while the change is pending. The
        // refusal carries its own message, which the bar must show as it is.
        l.env.server.setel(QStringLiteral("ubah-izin"),
                           Balasan::json(dari(R"({"ok": false, "error": "Izin dikunci"})")).denganTunda(200ms));
        QTRY_COMPARE(terlihat<TileLipat>(i.w).size(), 2);
        i.bukaSemua();
        SaklarServer* s = i.saklar(QStringLiteral("MASUKAN_MENU"));
        QVERIFY(s);
        s->click();
        // The click alone does not flip the switch: it goes on showing the matrix from the server,
        // and the click merely asks for the opposite, here "boleh": true.
        QVERIFY(!s->nyala());
        // One change at a time: the switch waits for the answer.
        QTRY_VERIFY(!s->isEnabled());
        s->click();
        QTRY_COMPARE(bar(i.w), QStringList{QStringLiteral("Izin dikunci|") + theme::c(theme::warna::galat).name()});
        QVERIFY(s->isEnabled());
        QVERIFY(!s->nyala());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("ubah-izin")), 1);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("ubah-izin")).at(0).json(),
                 dari(R"({"role": "ROLE_EMPLOYEE", "permissionKey": "MASUKAN_MENU", "boleh": true})"));
        // A refusal changes nothing on the server, so the matrix is not fetched again and the
        // count stays at the one initial load.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-permission-matrix")), 1);
    }

    // A reload with the roles in another order fills the cards again: each shows only its role's switches, and a
    // switch changes the role and permission it shows.
    void izinDiisiUlangUntukRoleLain()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        LayarIzin i(l);
        QTRY_COMPARE(terlihat<TileLipat>(i.w).size(), 2);
        // Holds the original cards so that reuse can be checked after the reload. Later the test
        // asks for membership and not position, since a given role may land in either card.
        const QList<TileLipat*> awal = terlihat<TileLipat>(i.w);
        Json dibalik = dari(kMatrix);
        std::swap(dibalik["matrix"][0], dibalik["matrix"][1]);
        l.env.server.setel(QStringLiteral("daftar-permission-matrix"), Balasan::json(dibalik));
        l.env.server.setel(QStringLiteral("ubah-izin"), Balasan::json(dari(R"({"ok": false})")));
        QVERIFY(QMetaObject::invokeMethod(i.w->halaman(), [&i] { i.w->halaman()->muatUlang(); }));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-permission-matrix")), 2);
        QTRY_VERIFY(!i.w->halaman()->memuat());
        QTRY_COMPARE(terlihat<TileLipat>(i.w).size(), 2);
        QStringList judul, baris;
        // Rows are read by their index in the list, so the order compared is that of the list and
        // not the order in which a search happens to find widgets.
        for (int k = 0; k < 2; ++k) {
            QWidget* kartu = i.w->halaman()->daftar()->widgetBaris(k);
            QVERIFY(kartu);
            auto* t = kartu->findChild<TileLipat*>();
            QVERIFY(awal.contains(t));
            QVERIFY(!t->terbuka());
            t->setTerbuka(true);
            judul << t->findChild<QLabel*>(QStringLiteral("judulLipat"))->text();
            for (QWidget* b : terlihat(kartu, QStringLiteral("barisIzin")))
                baris << teks(b).join(QString());
        }
        QCOMPARE(judul, (QStringList{"ROLE_EMPLOYEE", "Admin"}));
        QCOMPARE(baris, (QStringList{"Masukan", "Buat PnL", "HITUNG_PILIH"}));
        // The switch now sits in a refilled card. Had it kept the role or key of an earlier
        // filling, the body compared below would name the wrong permission.
        i.saklar(QStringLiteral("HITUNG_PILIH"))->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("ubah-izin")), 1);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("ubah-izin")).at(0).json(),
                 dari(R"({"role": "ROLE_ADMIN", "permissionKey": "HITUNG_PILIH", "boleh": true})"));
    }

    void izinDiterimaSetelahMuatUlang()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        LayarIzin i(l);
        QTRY_COMPARE(terlihat<TileLipat>(i.w).size(), 2);
        i.bukaSemua();
        l.env.server.setel(QStringLiteral("ubah-izin"), Balasan::json(dari(R"({"ok": true})")));
        Json baru = dari(kMatrix);
        baru["matrix"][1]["izin"][0]["boleh"] = true;
        // An accepted change makes the screen fetch the matrix again, so the changed matrix must
        // be in place before the click. Entry [1][0] is MASUKAN_MENU of ROLE_EMPLOYEE.
        l.env.server.setel(QStringLiteral("daftar-permission-matrix"), Balasan::json(baru));
        SaklarServer* s = i.saklar(QStringLiteral("MASUKAN_MENU"));
        s->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-permission-matrix")), 2);
        QTRY_VERIFY(!i.w->halaman()->memuat());
        // The cards show the new matrix closed; opened, the switch shows the server's new state.
        QTRY_COMPARE(terlihat<TileLipat>(i.w).size(), 2);
        for (TileLipat* t : terlihat<TileLipat>(i.w))
            QVERIFY(!t->terbuka());
        i.bukaSemua();
        // Looks the switch up again instead of using s: the reload refilled the cards, and the
        // widget behind the old pointer need not show this permission any more.
        QVERIFY(i.saklar(QStringLiteral("MASUKAN_MENU")));
        QVERIFY(i.saklar(QStringLiteral("MASUKAN_MENU"))->nyala());
        QVERIFY(bar(i.w).isEmpty());
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The .moc include after
// it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLayarPeriksa)
#include "test_layar_periksa.moc"
