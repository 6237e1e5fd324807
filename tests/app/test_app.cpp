// The app root: offline banner, connectivity events, the redirect following the session; start-up.
#include "app/banner_offline.h"
#include "app/halaman_tidak_ditemukan.h"
#include "app/mulai.h"
#include "app/qor_finance_app.h"
#include "app/router.h"
#include "core/konfigurasi.h"
#include "core/layanan.h"
#include "features/auth/login_screen.h"
#include "features/dashboard/dashboard_screen.h"
#include "platform/connectivity_events.h"
#include "platform/preferences_store.h"
#include "platform/secure_store_memori.h"
#include "shared/format.h"

#include "fixture_antrean.h"
#include "lingkungan_api.h"
#include "rumah_sementara.h"
#include "test_server.h"
#include "tunggu.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The shared services over a test server, as main fills them.
struct LayananUji {
    LingkunganAntrean antrean;
    // A reference to the member above, so antrean must stay declared first; the tests reach the
    // server, the session and the connectivity state through it.
    LingkunganApi& env = antrean.env;
    ConnectivityEvents events;
    // Holds plain pointers to the members above. Members are destroyed in reverse order, so
    // layanan goes first and never outlives what it points to.
    Layanan layanan;

    LayananUji()
    {
        layanan.setPreferences(env.prefs.get());
        layanan.setSecureStore(&antrean.secure);
        layanan.setConnectivityEvents(&events);
        env.isiLayanan(layanan);
        layanan.setAntreanStore(antrean.store.get());
    }
};

// Looks the banner up by type and object name anywhere below the window. The result is null when
// no such child exists, so check it before use.
BannerOffline* banner(QorFinanceApp& app)
{
    return app.findChild<BannerOffline*>(u"bannerOffline"_s);
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data fills a
// table, and the slot of the same name without that ending then runs once per row.
class TestApp : public QObject {
    Q_OBJECT
private slots:
    void jendela();
    void bannerOfflineMengikutiStatus();
    void bannerOfflineSetelahPanggilanGagal();
    void peristiwaKoneksi_data();
    void peristiwaKoneksi();
    void redirectMengikutiSesi();
    void ruteTerpasang_data();
    void ruteTerpasang();
    void mulaiDenganSesiTersimpan_data();
    void mulaiDenganSesiTersimpan();
    void mulaiGagal();
    void argumenTray();
};

void TestApp::jendela()
{
    LayananUji u;
    // Declared after u, so the window is destroyed before the services it was built on. The other
    // tests here keep the same order.
    QorFinanceApp app(u.layanan);
    QCOMPARE(app.windowTitle(), u"Kasora"_s);
    QCOMPARE(app.size(), QSize(1200, 800));
    QCOMPARE(app.minimumSize(), QSize(420, 640));
    // Read straight after the constructor with no event loop in between: without a session the
    // window must already stand on the sign-in page.
    QCOMPARE(app.router().lokasi(), u"/login"_s);
    QVERIFY(qobject_cast<LoginScreen*>(app.router().halamanAtas()));
    // The feedback button never shows on the sign-in page: it is made when a page first may show it.
    QVERIFY(!app.tombolMasukan());
}

void TestApp::bannerOfflineMengikutiStatus()
{
    LayananUji u;
    QorFinanceApp app(u.layanan);
    // isVisible() is true only when the ancestors are shown too, so without this the checks for a
    // visible banner could not pass.
    app.show();
    BannerOffline* b = banner(app);
    QVERIFY(b);
    QVERIFY(!b->isVisible());
    QCOMPARE(b->findChild<QLabel*>(u"teksOffline"_s)->text(),
             u"Offline, menampilkan data terakhir. Data baru akan disimpan dan dikirim saat online."_s);

    // The argument is the offline state: true means no connection. The banner is checked on the
    // next line without waiting, so it must follow the change synchronously.
    u.env.connectivity.set(true);
    QVERIFY(b->isVisible());
    // Full width, below the page.
    QTRY_COMPARE(b->width(), app.width());
    // QRect::bottom() is top + height - 1: a page at top 0 with height 700 has bottom 699, and a
    // banner directly below it starts at 700.
    QVERIFY(b->geometry().top() >= app.router().tampilan()->geometry().bottom());

    u.env.connectivity.set(false);
    QVERIFY(!b->isVisible());
}

void TestApp::bannerOfflineSetelahPanggilanGagal()
{
    LayananUji u;
    QorFinanceApp app(u.layanan);
    app.show();
    BannerOffline* b = banner(app);

    // Losing the connection shows nothing until a call fails for lack of one.
    u.env.server.hentikan();
    QVERIFY(!b->isVisible());
    // Only the attempt matters, so the result is dropped. Nothing sets the connectivity state by
    // hand in this test; it has to change through the outcome of the calls.
    tes::tunggu(u.env.api->post(u"daftar-request"_s));
    QVERIFY(b->isVisible());

    // The next call that reaches the server takes the banner away.
    QVERIFY(u.env.server.mulaiLagi());
    u.env.server.setel(u"daftar-request"_s, TestServer::Balasan::json(Json{{"ok", true}, {"data", Json::array()}}));
    tes::tunggu(u.env.api->post(u"daftar-request"_s));
    QVERIFY(!b->isVisible());
}

// The rows spell out one rule: a sync is asked for when the list names at least one kind other
// than "none". So "none" with "mobile" gives 1, while an empty list or "none" twice gives 0.
void TestApp::peristiwaKoneksi_data()
{
    QTest::addColumn<QStringList>("jenis");
    QTest::addColumn<int>("sinkron");
    QTest::newRow("hanya none") << QStringList{u"none"_s} << 0;
    QTest::newRow("daftar kosong") << QStringList{} << 0;
    QTest::newRow("wifi") << QStringList{u"wifi"_s} << 1;
    QTest::newRow("kabel") << QStringList{u"ethernet"_s} << 1;
    QTest::newRow("none dan seluler") << QStringList{u"none"_s, u"mobile"_s} << 1;
    QTest::newRow("none dua kali") << QStringList{u"none"_s, u"none"_s} << 0;
}

void TestApp::peristiwaKoneksi()
{
    QFETCH(QStringList, jenis);
    QFETCH(int, sinkron);
    LayananUji u;
    QorFinanceApp app(u.layanan);
    // The spy must be attached before the signal is emitted. Its count is read right after the
    // emit, so a request that came only through the event loop would be missed.
    QSignalSpy spy(&app, &QorFinanceApp::sinkronDiminta);
    emit u.events.berubah(jenis);
    QCOMPARE(spy.size(), sinkron);
}

void TestApp::ruteTerpasang_data()
{
    QTest::addColumn<QString>("path");
    for (const char* p : {"/dashboard", "/pettycash", "/request-create", "/ganti-password", "/profil", "/pesan",
                          "/pesan/7", "/pengeluaranpribadi", "/permintaandana/buat", "/backup", "/ads",
                          "/request/daftar", "/permintaandana/daftar", "/masukan", "/antrean-offline"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

// Every screen that exists is reachable by its path (none falls to the not-found page).
void TestApp::ruteTerpasang()
{
    QFETCH(QString, path);
    LayananUji u;
    QorFinanceApp app(u.layanan);
    // The sign-in happens after the window exists, so the session's redirect to the dashboard is
    // over before go(path) runs.
    u.env.masuk();
    u.env.session->setHalaman({u"backup"_s});
    Router& r = app.router();
    r.go(path);
    // Two different failures are caught here: a redirect would leave another location, and a path
    // without a screen would put the not-found page on top.
    QCOMPARE(r.lokasi(), path);
    QVERIFY(r.halamanAtas());
    QVERIFY(!qobject_cast<HalamanTidakDitemukan*>(r.halamanAtas()));
}

void TestApp::redirectMengikutiSesi()
{
    LayananUji u;
    QorFinanceApp app(u.layanan);
    Router& r = app.router();
    QCOMPARE(r.lokasi(), u"/login"_s);

    // Signing in moves on to the dashboard.
    u.env.masuk();
    QCOMPARE(r.lokasi(), u"/dashboard"_s);
    QVERIFY(qobject_cast<DashboardScreen*>(r.halamanAtas()));

    // Right after the sign-in, before the profile load, the guarded pages stay shut.
    r.go(u"/masterdata"_s);
    QCOMPARE(r.lokasi(), u"/dashboard"_s);
    // Grants the page key "master". The same go() that was turned back to the dashboard a moment
    // ago now gets through.
    u.env.session->setHalaman({u"master"_s});
    r.go(u"/masterdata"_s);
    QCOMPARE(r.lokasi(), u"/masterdata"_s);
    // The profile takes the key away: the guard runs again at once.
    u.env.session->setHalaman({u"po"_s});
    QCOMPARE(r.lokasi(), u"/dashboard"_s);

    // A cleared session (sign-out, expiry) on any page lands on the sign-in page.
    r.go(u"/ganti-password"_s);
    QCOMPARE(r.lokasi(), u"/ganti-password"_s);
    u.env.session->clear();
    QCOMPARE(r.lokasi(), u"/login"_s);
    // Depth 1 means the sign-in page is alone on the stack, so no page of the ended session is
    // left to go back to.
    QCOMPARE(r.kedalaman(), 1);
}

void TestApp::mulaiDenganSesiTersimpan_data()
{
    QTest::addColumn<bool>("tersimpan");
    QTest::addColumn<QString>("lokasi");
    QTest::newRow("dengan sesi") << true << u"/dashboard"_s;
    QTest::newRow("tanpa sesi") << false << u"/login"_s;
}

void TestApp::mulaiDenganSesiTersimpan()
{
    QFETCH(bool, tersimpan);
    QFETCH(QString, lokasi);
    RumahSementara rumah;
    TestServer server;
    QVERIFY(server.mulai());
    // This setting is process-wide and outlives the test, so it is put in place before start-up
    // runs and emptied again on the last line.
    konfigurasi::setelUntukTes(server.alamatApi(), QString());
    const QString path = QDir(rumah.akar()).filePath(u"preferences.sqlite"_s);
    if (tersimpan) {
        // The inner scope lets go of this store before start-up opens the same file. The two
        // values written here are all that separates the "dengan sesi" row from the other.
        auto prefs = preferences_store::bukaSqlite(path);
        prefs->tulis(u"session_csrf_token"_s, u"token-tersimpan"_s);
        prefs->tulis(u"session_nama_user"_s, u"staf.keu01"_s);
    }

    mulai::Bahan bahan;
    bahan.pathPreferensi = path;
    bahan.buatSecureStore = [] {
        return std::make_unique<secure_store::Memori>();
    };
    bahan.buatEvents = [] {
        return std::make_unique<ConnectivityEvents>();
    };
    bahan.pasangTema = false;
    // Whatever the machine's locale, the run formats as English (United States).
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    mulai::Hasil h = tes::tunggu(mulai::siapkan(bahan, {u"kasora"_s}));
    QVERIFY2(h.program, qPrintable(h.galat));
    QVERIFY(h.galat.isEmpty());
    QCOMPARE(QLocale().name(), u"en_US"_s);
    QCOMPARE(QLocale().toString(1234567.5, 'f', 1), u"1,234,567.5"_s);
    QCOMPARE(QLocale().toString(QDate(2024, 3, 10), QLocale::ShortFormat), u"3/10/24"_s);
    // Rupiah keeps its dots although the default locale now groups with commas: the amount format
    // does not follow QLocale().
    QCOMPARE(format::formatRupiah(std::int64_t(1234567)), u"Rp1.234.567"_s);
    QCOMPARE(h.program->app->router().lokasi(), lokasi);
    // Addresses are compared, not values: the services must hand out the very objects the program
    // owns, not second instances.
    QCOMPARE(&h.program->layanan->session(), h.program->session.get());
    QCOMPARE(&h.program->layanan->apiClient(), h.program->api.get());
    QCOMPARE(&h.program->layanan->connectivity(), h.program->konektivitas.get());
    QVERIFY(!h.program->konektivitas->offline());
    // The connectivity events come right after the window, and the app listens to them.
    QTRY_VERIFY(h.program->events);
    QCOMPARE(&h.program->layanan->connectivityEvents(), h.program->events.get());
    QSignalSpy sinkron(h.program->app.data(), &QorFinanceApp::sinkronDiminta);
    emit h.program->events->berubah({u"wifi"_s});
    QCOMPARE(sinkron.size(), 1);
    // Takes the program down while the configuration still names the test server, before the next
    // line empties it.
    h.program.reset();
    konfigurasi::setelUntukTes(QString(), QString());
}

void TestApp::mulaiGagal()
{
    RumahSementara rumah;
    // The preferences file cannot be made: its folder is a plain file.
    const QString berkas = QDir(rumah.akar()).filePath(u"bukan-folder"_s);
    QFile f(berkas);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    mulai::Bahan bahan;
    // Uses the plain file as if it were a folder, so opening the database below it fails.
    bahan.pathPreferensi = QDir(berkas).filePath(u"preferences.sqlite"_s);
    bahan.buatSecureStore = [] {
        return std::make_unique<secure_store::Memori>();
    };
    bahan.buatEvents = [] {
        return std::make_unique<ConnectivityEvents>();
    };
    bahan.pasangTema = false;
    mulai::Hasil h = tes::tunggu(mulai::siapkan(bahan, {}));
    // A failed start gives no program but a reason; the successful start above gives a program and
    // an empty galat.
    QVERIFY(!h.program);
    QVERIFY(!h.galat.isEmpty());
    // No window was left behind without a page.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<QorFinanceApp*>(w), "a window was left behind");

    QStringList judul, teks;
    // The message goes through a callback, so the test collects title and text instead of opening
    // a dialog that would wait for a click.
    const int kode = mulai::gagal(h.galat, [&](const QString& j, const QString& t) {
        judul << j;
        teks << t;
    });
    QVERIFY(kode != 0);
    QCOMPARE(judul, QStringList{u"Kasora"_s});
    QCOMPARE(teks.size(), 1);
    QVERIFY2(teks[0].startsWith(u"Kasora tidak bisa dimulai: "_s), qPrintable(teks[0]));
    // The prefix check alone would also pass with no reason after it; the text must be longer than
    // the prefix.
    QVERIFY(teks[0].size() > u"Kasora tidak bisa dimulai: "_s.size());
}

// The switch counts only as a whole argument: "--tray" is found, while "--trayx", which merely
// begins with it, is not.
void TestApp::argumenTray()
{
    QVERIFY(mulai::adaTray({u"kasora"_s, u"--tray"_s}));
    QVERIFY(!mulai::adaTray({u"kasora"_s}));
    QVERIFY(!mulai::adaTray({u"kasora"_s, u"--trayx"_s}));
}

QTEST_MAIN(TestApp)
#include "test_app.moc"
