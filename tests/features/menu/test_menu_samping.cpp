// The side menu: which entries and groups a profile sees, the two forms, the header and the queue badge.
#include "core/layanan.h"
#include "features/menu/laci_menu.h"
#include "features/menu/menu_baris.h"
#include "features/menu/menu_samping.h"
#include "features/profil/profil_provider.h"
#include "shared/ikon.h"
#include "shared/warna.h"

#include "lingkungan_api.h"
#include "tunggu.h"

#include <QLabel>
#include <QtTest>

namespace {

// Gathers the routes of the rows that exist in the menu, whether or not the widget is on screen.
// "menuItem:" is nine characters long, so mid(9) turns "menuItem:/history" into "/history". The
// tests compare whole lists, so the order in which findChildren meets the rows counts too.
QStringList ruteTampak(const MenuSamping& m)
{
    QStringList r;
    for (auto* b : m.findChildren<BarisMenu*>()) {
        if (b->objectName().startsWith(QLatin1String("menuItem:")))
            r << b->objectName().mid(9);
    }
    return r;
}

// Works like ruteTampak for the group headings; "menuGrup:" is nine characters as well, so the
// same mid(9) fits. Change the prefix and the number together.
QStringList grupTampak(const MenuSamping& m)
{
    QStringList g;
    for (auto* l : m.findChildren<QLabel*>()) {
        if (l->objectName().startsWith(QLatin1String("menuGrup:")))
            g << l->objectName().mid(9);
    }
    return g;
}

} // namespace

class TestMenuSamping : public QObject {
    Q_OBJECT

private:
    // Declared before layanan, which init() fills from it, so that members going down in reverse
    // order also drop layanan first.
    std::unique_ptr<LingkunganApi> env;
    std::unique_ptr<Layanan> layanan;

    // Asks the current layanan at each call, because init() makes a new one. A reference kept past
    // cleanup() would dangle.
    ProfilController& profil() { return layanan->kontroler<ProfilController>(); }

    // Loads a profile reply through the controller, as the program does.
    void muatProfil(const Json& reply)
    {
        // The reply has to be in place before muat() sends its request. Waiting for the load lets
        // callers look at the profile state or build a menu on the next line.
        env->server.setel(QStringLiteral("profil-saya"), TestServer::Balasan::json(reply));
        tes::tunggu(profil().muat());
    }

private slots:
    // Runs before each test function and again before each data row, so no row sees the profile
    // that an earlier one loaded.
    void init()
    {
        env = std::make_unique<LingkunganApi>();
        QVERIFY(env->siap());
        env->masuk();
        layanan = std::make_unique<Layanan>();
        env->isiLayanan(*layanan);
    }
    void cleanup()
    {
        // Reverse of the order in init(): the services go while the environment they were filled
        // from still exists.
        layanan.reset();
        env.reset();
    }

    void visibilitas_data()
    {
        QTest::addColumn<QStringList>("halaman");
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<QStringList>("rute");
        QTest::addColumn<QStringList>("grup");
        // Routes that need neither a page nor a permission. They fill two groups, which is why
        // "Beranda" and "Kas Kegiatan" are expected in each row below.
        const QStringList tanpaKunci = {"/history", "/antrean-offline", "/pettycash", "/request/daftar",
                                        "/kelengkapan"};
        QTest::newRow("belum dimuat") << QStringList{} << QStringList{} << tanpaKunci
                                      << QStringList{"Beranda", "Kas Kegiatan"};
        // One page key can open several entries: "po" brings both /po and /vendor. The heading
        // "Pembelian & Aset" appears along with them and is absent from the rows that open nothing
        // in it.
        QTest::newRow("po") << QStringList{"po"} << QStringList{}
                            << (QStringList(tanpaKunci) << "/po"
                                                        << "/vendor")
                            << QStringList{"Beranda", "Kas Kegiatan", "Pembelian & Aset"};
        // Keys are compared with their case: "PO" and "Backup" open nothing, although "po" and
        // "backup" do in other rows.
        QTest::newRow("huruf lain tidak cocok")
            << QStringList{"PO", "Backup"} << QStringList{} << tanpaKunci << QStringList{"Beranda", "Kas Kegiatan"};
        // The page alone opens the list but not /permintaandana/buat, which also needs the
        // permission in the next row.
        QTest::newRow("permintaandana tanpa izin buat")
            << QStringList{"permintaandana"} << QStringList{} << (QStringList(tanpaKunci) << "/permintaandana/daftar")
            << QStringList{"Beranda", "Kas Kegiatan", "Pengeluaran Kantor"};
        QTest::newRow("permintaandana dengan izin buat")
            << QStringList{"permintaandana"} << QStringList{"PD_MINGGUAN_BUAT"}
            << (QStringList(tanpaKunci) << "/permintaandana/buat"
                                        << "/permintaandana/daftar")
            << QStringList{"Beranda", "Kas Kegiatan", "Pengeluaran Kantor"};
        QTest::newRow("izin tanpa halaman")
            << QStringList{} << QStringList{"PD_MINGGUAN_BUAT"} << tanpaKunci << QStringList{"Beranda", "Kas Kegiatan"};
        // Routes come out in the order of the menu table, not of the profile: "backup" is given
        // before "master", yet /backup is last. /masukan lands between two routes that need no key
        // and adds no heading of its own.
        QTest::newRow("admin dan masukan")
            << QStringList{"masukan", "backup", "email-queue", "master"} << QStringList{}
            << QStringList{"/history",     "/masukan",    "/antrean-offline", "/pettycash", "/request/daftar",
                           "/kelengkapan", "/masterdata", "/emailqueue",      "/backup"}
            << QStringList{"Beranda", "Kas Kegiatan", "Admin"};
    }

    void visibilitas()
    {
        QFETCH(QStringList, halaman);
        QFETCH(QStringList, izin);
        QFETCH(QStringList, rute);
        QFETCH(QStringList, grup);
        // Both keys start as empty arrays, so a row without pages or permissions sends [] instead
        // of leaving the key out.
        Json reply = {{"ok", true}, {"nama", "Dewi"}, {"halaman", Json::array()}, {"izin", Json::array()}};
        for (const auto& h : halaman)
            reply["halaman"].push_back(h.toStdString());
        for (const auto& i : izin)
            reply["izin"].push_back(i.toStdString());
        muatProfil(reply);

        // Built undocked, since a docked menu would put /dashboard and /pesan in front of the
        // expected routes.
        MenuSamping laci(*layanan, {}, 0, false);
        QCOMPARE(ruteTampak(laci), rute);
        QCOMPARE(grupTampak(laci), grup);
        // The same rule answers through boleh() for every entry of the table.
        int terlihat = 0;
        for (const MenuGrup& g : menu_samping::daftarGrup())
            for (const MenuItemQor& item : g.item)
                terlihat += MenuSamping::boleh(item, profil().state().halaman, profil().state().izin) ? 1 : 0;
        // Ties the rows on screen to the rule: for "po", boleh() must allow exactly 5 + 2 = 7
        // table entries.
        QCOMPARE(terlihat, rute.size());
    }

    void tabelLengkapDenganIkon()
    {
        // Eight groups, 35 entries, each with a glyph the bundled font draws.
        QCOMPARE(menu_samping::daftarGrup().size(), size_t(8));
        int jumlah = 0;
        for (const MenuGrup& g : menu_samping::daftarGrup()) {
            for (const MenuItemQor& item : g.item) {
                ++jumlah;
                QVERIFY2(!ikon::glyph(item.ikon).isEmpty(), qPrintable(item.ikon));
                // A non-empty glyph string does not prove that the font can draw it, so the font
                // itself is asked for the code point.
                QVERIFY(QFontMetrics(ikon::font(24)).inFontUcs4(ikon::kodeTitik(item.ikon).value()));
            }
        }
        QCOMPARE(jumlah, 35);
    }

    // The last constructor argument decides: true puts /dashboard and /pesan ahead of the other
    // rows, false leaves both out.
    void dockedDiawaliBerandaDanPesan()
    {
        MenuSamping docked(*layanan, {}, 0, true);
        MenuSamping laci(*layanan, {}, 0, false);
        QCOMPARE(docked.width(), 264);
        const QStringList d = ruteTampak(docked);
        QCOMPARE(d.mid(0, 2), (QStringList{"/dashboard", "/pesan"}));
        QVERIFY(!ruteTampak(laci).contains("/dashboard"));
        QVERIFY(!ruteTampak(laci).contains("/pesan"));
    }

    void kepalaDanNavigasi()
    {
        // Declared before the menu because the callback holds it by reference and must not outlive
        // it.
        QStringList dipilih;
        MenuSamping m(
            *layanan, [&](const QString& r) { dipilih << r; }, 0, false);
        auto* kepala = m.findChild<KepalaMenu*>(QStringLiteral("menuHeader"));
        QVERIFY(kepala);
        // Before a profile with a name: the product title and its letter.
        QCOMPARE(kepala->namaTampil(), QStringLiteral("Kasora"));
        QCOMPARE(kepala->hurufAvatar(), QStringLiteral("K"));
        kepala->click();
        m.findChild<BarisMenu*>(QStringLiteral("menuItem:/pettycash"))->click();
        QCOMPARE(dipilih, (QStringList{"/profil", "/pettycash"}));

        // The menu follows the profile as it changes.
        muatProfil({{"ok", true}, {"nama", "budi santoso"}, {"halaman", {"po"}}});
        // Looked up again after the reload, so the test does not rely on the old header widget
        // surviving the change.
        kepala = m.findChild<KepalaMenu*>(QStringLiteral("menuHeader"));
        QCOMPARE(kepala->namaTampil(), QStringLiteral("budi santoso"));
        QCOMPARE(kepala->hurufAvatar(), QStringLiteral("B"));
        QVERIFY(ruteTampak(m).contains("/vendor"));
    }

    void lencanaAntrean()
    {
        MenuSamping m(*layanan, {}, 0, false);
        // Finds the row at each call, so the count is read from the row the menu holds at that
        // moment, even if setJumlahAntrean() were to replace it.
        auto lencana = [&] {
            return m.findChild<BarisMenu*>(QStringLiteral("menuItem:/antrean-offline"))->lencana();
        };
        QCOMPARE(lencana(), 0);
        m.setJumlahAntrean(3);
        QCOMPARE(lencana(), 3);
        // Only the queue entry carries it.
        QCOMPARE(m.findChild<BarisMenu*>(QStringLiteral("menuItem:/history"))->lencana(), 0);
    }

    void gambarDockedDanLaci()
    {
        muatProfil({{"ok", true},
                    {"nama", "Dewi Lestari"},
                    {"halaman", {"po", "aset", "closing", "verifikasi", "invoice", "akuntansi", "backup", "izin"}}});
        QWidget halaman;
        halaman.resize(420, 760);
        MenuSamping docked(*layanan, {}, 0, true);
        docked.resize(264, 760);
        // The pictures go to the working directory for a person to look at; nothing compares them.
        docked.grab().save(QStringLiteral("menu_docked.png"));
        // QPointer turns null when the drawer is deleted, which is how the test sees it close. A
        // plain pointer would dangle.
        QPointer<LaciMenu> laci = LaciMenu::buka(&halaman, *layanan, {}, 3);
        QCOMPARE(laci->menu()->width(), LaciMenu::kLebar);
        halaman.grab().save(QStringLiteral("menu_laci.png"));
        // A tap outside the menu closes the drawer.
        QTest::mouseClick(laci, Qt::LeftButton, {}, QPoint(400, 300));
        // Keeps the event loop running until the drawer is gone, as its deletion need not happen
        // within the click.
        QTRY_VERIFY(!laci);
    }

    void pilihDiLaciMenutupLaluNavigasi()
    {
        QWidget halaman;
        halaman.resize(420, 760);
        QStringList dipilih;
        QPointer<LaciMenu> laci = LaciMenu::buka(
            &halaman, *layanan, [&](const QString& r) { dipilih << r; }, 0);
        laci->menu()->findChild<BarisMenu*>(QStringLiteral("menuItem:/history"))->click();
        // Checked straight after the click, with no event loop in between, so the route must be
        // reported synchronously. The drawer itself may take longer to go.
        QCOMPARE(dipilih, QStringList{"/history"});
        QTRY_VERIFY(!laci);
    }

    // di() answers whether a widget sits somewhere below a marker: a direct child and a grandchild
    // do, a widget without a parent does not. The marker does not count as being inside itself.
    void penandaMenuAktif()
    {
        MenuSampingAktif penanda;
        auto* halaman = new QWidget(&penanda);
        auto* tombol = new QWidget(halaman);
        QWidget lepas;
        QVERIFY(MenuSampingAktif::di(tombol));
        QVERIFY(MenuSampingAktif::di(halaman));
        QVERIFY(!MenuSampingAktif::di(&lepas));
        QVERIFY(!MenuSampingAktif::di(&penanda));
    }
};

QTEST_MAIN(TestMenuSamping)
#include "test_menu_samping.moc"
