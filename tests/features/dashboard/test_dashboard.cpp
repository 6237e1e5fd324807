// The dashboard controller against the test server, the task and card rules, and the page: cards, tasks, the
// bell, the queue count of the signed-in user, opening pages by key and the drawer.
#include "core/antrean/antrean_store.h"
#include "core/layanan.h"
#include "features/dashboard/dashboard_provider.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/menu/laci_menu.h"
#include "features/menu/menu_samping.h"
#include "platform/secure_store_memori.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/lencana.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/tile_daftar.h"

#include "../pesan/navigator_uji.h"
#include "lingkungan_api.h"
#include "tunggu.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A full reply with the awkward shapes mixed in: amounts as text and as numbers, a card without
// tipe whose page is unknown, a task without warna and one with jumlah 0. The jumlah values add up
// to 2 + 1 + 3 + 0 = 6, while totalTerlihat is 7, so the two figures cannot be confused unnoticed.
Json contoh()
{
    return {{"ok", true},
            {"nama", "Dewi Lestari"},
            {"role", "FINANCE"},
            {"kartu",
             {{{"label", "Saldo Kas"}, {"nilai", "1500000"}, {"tipe", "uang"}, {"page", "cashflow"}},
              {{"label", "Request Bulan Ini"}, {"nilai", 14}, {"tipe", "angka"}, {"page", "history"}},
              {{"label", "Modul Lama"}, {"nilai", "3"}, {"page", "tidak-dikenal"}}}},
            {"tugas",
             {{{"label", "A"}, {"jumlah", 2}, {"warna", "warning"}, {"page", "approval"}},
              {{"label", "B"}, {"jumlah", 1}, {"warna", "danger"}, {"page", "verifikasi"}},
              {{"label", "C"}, {"jumlah", 3}, {"page", "tinjau"}},
              {{"label", "D"}, {"jumlah", 0}, {"warna", "danger"}}}},
            {"daftar", Json::array()},
            {"totalTerlihat", 7}};
}

// Gives an empty text when the label is missing, so a waiting comparison can go on polling instead
// of following a null pointer.
QString sapaan(const QWidget* s)
{
    const auto* l = s->findChild<QLabel*>(QStringLiteral("sapaan"));
    return l ? l->text() : QString();
}

// Takes the labels in row order, which lets a test check sorting and filtering with one list.
QStringList label(const std::vector<Json>& rows)
{
    QStringList l;
    for (const Json& r : rows)
        l << json::teks(r, "label");
    return l;
}

// Only the id, the user and the status vary, because the queue count depends on the last two and
// hapus() needs the first. The other fields are filled alike for each item.
AntreanItem item(const QString& id, const QString& user, StatusAntrean status)
{
    AntreanItem it;
    it.idAksi = id;
    it.userId = user;
    it.endpoint = QStringLiteral("buat-request");
    it.dibuatPada = QDateTime::currentDateTime();
    it.status = status;
    return it;
}

} // namespace

class TestDashboard : public QObject {
    Q_OBJECT

private:
    // These four are rebuilt by init() for each test and released by cleanup() in a fixed order,
    // so no state of a controller or the test server carries over.
    std::unique_ptr<LingkunganApi> env;
    // The store is created on top of this object, which lives as long as the test class and so
    // outlasts each antrean.
    secure_store::Memori secure;
    std::unique_ptr<AntreanStore> antrean;
    std::unique_ptr<Layanan> layanan;
    std::unique_ptr<QWidget> host;
    // A plain pointer because host owns the navigator as its child. It dangles once host is reset,
    // until the next init() sets it again.
    NavigatorUji* nav = nullptr;

    // Asks layanan each time instead of keeping a reference, since each test has a new Layanan.
    // Within one test the same controller comes back: tests load through one call and read the
    // state through the next.
    DashboardController& dash() { return layanan->kontroler<DashboardController>(); }

    // Without induk the page goes into the host's layout. With induk the caller has to place it in
    // a layout itself, as the drawer test does. Either way the parent owns the page, so tests
    // never delete it.
    DashboardScreen* bukaLayar(QWidget* induk = nullptr)
    {
        auto* s = new DashboardScreen(*layanan, induk ? induk : host.get());
        if (!induk)
            host->layout()->addWidget(s);
        host->show();
        return s;
    }

    // Saves a picture of the widget in a folder beside the test program, for looking at. The
    // result of the save is not checked, so it does not decide whether a test passes.
    void simpanGambar(QWidget* w, const QString& nama)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gambar");
        QDir().mkpath(folder);
        w->grab().save(folder + QLatin1Char('/') + nama + QStringLiteral(".png"));
    }

private slots:
    // The theme is set on the application once, before any test builds a widget.
    void initTestCase() { theme::pasangPadaAplikasi(); }

    // Builds from the bottom up: server and session first, then the queue store, then the services
    // that use both, and last the window. Signing in as staf.keu01 matters to the queue tests,
    // whose items carry that user name.
    void init()
    {
        env = std::make_unique<LingkunganApi>();
        QVERIFY(env->siap());
        env->masuk(QStringLiteral("staf.keu01"));
        antrean = tes::tunggu(AntreanStore::create(secure));
        layanan = std::make_unique<Layanan>();
        env->isiLayanan(*layanan);
        // Hands over a plain pointer; the test keeps ownership, so the store must stay alive for
        // as long as layanan does.
        layanan->setAntreanStore(antrean.get());
        // Replies for the profile and the unread message count are set here for all tests, so a
        // page test only has to add the dashboard data it is about.
        env->server.setel(QStringLiteral("profil-saya"), TestServer::Balasan::json({{"ok", true}, {"nama", "Dewi"}}));
        env->server.setel(QStringLiteral("jumlah-pesan-belum-dibaca"),
                          TestServer::Balasan::json({{"ok", true}, {"jumlah", 0}}));
        host = std::make_unique<QWidget>();
        host->resize(1000, 760);
        // Constructing the layout with the host as parent installs it there. The call to
        // host->layout() in bukaLayar() depends on this.
        new QVBoxLayout(host.get());
        nav = new NavigatorUji;
        nav->setParent(host.get());
        // Pages opened from widgets under host now go to nav, which records their paths instead of
        // showing them.
        navigasi::pasang(host.get(), nav);
        dialog_kit::bersihkanJawaban();
    }
    void cleanup()
    {
        // The order is the reverse of init(): the pages use layanan, layanan holds a plain pointer
        // to antrean, and env was there before all of them. Releasing one earlier would leave the
        // others pointing at something gone.
        host.reset();
        layanan.reset();
        antrean.reset();
        env.reset();
    }

    // ---- controller ----

    void muatDariBalasan()
    {
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json(contoh()));
        tes::tunggu(dash().muat());
        const DashboardState& s = dash().state();
        QCOMPARE(s.loading, false);
        QCOMPARE(s.error, std::nullopt);
        QCOMPARE(s.nama, QStringLiteral("Dewi Lestari"));
        QCOMPARE(s.role, QStringLiteral("FINANCE"));
        // The controller keeps the rows as they came, including the card with an unknown page and
        // the task with jumlah 0. Sorting out is left to ringkasTugas() and to the moment a card
        // is opened.
        QCOMPARE(s.kartu.size(), std::size_t(3));
        QCOMPARE(s.tugas.size(), std::size_t(4));
        QCOMPARE(s.totalTerlihat, 7);
        const auto req = env->server.permintaanAksi(QStringLiteral("data-dashboard"));
        QCOMPARE(req.size(), 1);
        // Either no body or an empty object will do; what matters is that the request carries no
        // parameters.
        QVERIFY(req[0].json().is_null() || req[0].json() == Json::object());
    }

    // The column nilai is JSON source, so "\"12\"" is the string "12" and must be read as the
    // number 12. A string that is no number, a null and an absent key all give 0.
    void totalTerlihat_data()
    {
        QTest::addColumn<QString>("nilai"); // JSON text, empty: absent
        QTest::addColumn<qint64>("hasil");
        QTest::newRow("tidak ada") << "" << qint64(0);
        QTest::newRow("teks angka") << "\"12\"" << qint64(12);
        QTest::newRow("angka") << "40" << qint64(40);
        QTest::newRow("teks lain") << "\"dua\"" << qint64(0);
        QTest::newRow("null") << "null" << qint64(0);
    }
    void totalTerlihat()
    {
        QFETCH(QString, nilai);
        QFETCH(qint64, hasil);
        Json r = {{"ok", true}, {"nama", "X"}};
        // Leaving the key out differs from the "null" case, where the key is present with a null
        // value.
        if (!nilai.isEmpty())
            r["totalTerlihat"] = json::parse(nilai.toUtf8()).value();
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json(r));
        tes::tunggu(dash().muat());
        // An odd totalTerlihat must not turn a good reply into an error.
        QCOMPARE(dash().state().error, std::nullopt);
        QCOMPARE(dash().state().totalTerlihat, hasil);
        // The reply has no kartu key, which counts as an empty list.
        QCOMPARE(dash().state().kartu.size(), std::size_t(0));
    }

    void gagalMempertahankanData_data()
    {
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("error");
        QTest::newRow("dengan pesan") << R"({"ok":false,"error":"Server sibuk"})"
                                      << "Server sibuk";
        QTest::newRow("tanpa pesan") << R"({"ok":false})"
                                     << "Gagal memuat dashboard";
    }
    // A good reply fills the state and a failed one follows. The error must be set and loading
    // ended, while the name and the three cards of the first load stay.
    void gagalMempertahankanData()
    {
        QFETCH(QString, balasan);
        QFETCH(QString, error);
        env->server.antrekan(QStringLiteral("data-dashboard"), TestServer::Balasan::json(contoh()));
        tes::tunggu(dash().muat());
        env->server.antrekan(QStringLiteral("data-dashboard"),
                             TestServer::Balasan::json(json::parse(balasan.toUtf8()).value()));
        tes::tunggu(dash().muat());
        QCOMPARE(dash().state().error, std::optional<QString>(error));
        QCOMPARE(dash().state().loading, false);
        QCOMPARE(dash().state().nama, QStringLiteral("Dewi Lestari"));
        QCOMPARE(dash().state().kartu.size(), std::size_t(3));
    }

    void kosongSaatSesiBerakhir()
    {
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json(contoh()));
        tes::tunggu(dash().muat());
        QCOMPARE(dash().state().nama, QStringLiteral("Dewi Lestari"));
        env->session->clear();
        // Read straight after clear() without waiting, so the controller has to reset its state
        // during that call.
        QCOMPARE(dash().state().nama, QString());
        QCOMPARE(dash().state().kartu.size(), std::size_t(0));
        // A load that was waiting when the session ended is dropped.
        env->masuk();
        // The 150 ms delay makes sure the load is still open when the session is cleared below.
        env->server.setel(QStringLiteral("data-dashboard"),
                          TestServer::Balasan::json(contoh()).denganTunda(std::chrono::milliseconds(150)));
        // Started but not awaited yet: the session has to end between the request and its reply.
        auto tugas = dash().muat();
        env->session->clear();
        tes::tunggu(std::move(tugas));
        // Had the late reply been applied, the name would be "Dewi Lestari" again, and data of an
        // ended session would be back.
        QCOMPARE(dash().state().nama, QString());
    }

    // ---- rules ----

    void ringkasTugas()
    {
        // B is marked danger and moves ahead of A, although A comes first in the reply. D has
        // jumlah 0 and drops out despite its danger colour, so it adds nothing to the urgent
        // count. The total is 1 + 2 + 3 = 6.
        const Json c = contoh();
        const Json& t = json::larik(c, "tugas");
        // t refers into c, so c must be a named variable that lives until the copy into the vector
        // is made.
        const dashboard::RingkasanTugas r = dashboard::ringkasTugas(std::vector<Json>(t.begin(), t.end()));
        QCOMPARE(label(r.urut), (QStringList{"B", "A", "C"}));
        QCOMPARE(r.total, 6);
        QCOMPARE(r.mendesak, 1);
        // Absent jumlah counts as 0.
        const auto kosong = dashboard::ringkasTugas({Json{{"label", "X"}, {"warna", "danger"}}});
        QCOMPARE(kosong.urut.size(), std::size_t(0));
        QCOMPARE(kosong.total, 0);
    }

    // 99 is the last number written out and 100 the first shown as "99+". Zero gives an empty
    // text, which leaves the bell without a badge.
    void teksLencana_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("teks");
        QTest::newRow("nol") << qint64(0) << "";
        QTest::newRow("enam") << qint64(6) << "6";
        QTest::newRow("99") << qint64(99) << "99";
        QTest::newRow("100") << qint64(100) << "99+";
    }
    void teksLencana()
    {
        QFETCH(qint64, total);
        QFETCH(QString, teks);
        QCOMPARE(dashboard::teksLencana(total), teks);
    }

    // Only tipe "uang" formats the value: "1500000" becomes "Rp1.500.000", but with tipe "angka"
    // the same text stays ungrouped. The minus sign goes before "Rp", and a money value that is
    // absent or not a number shows as "Rp0" rather than an empty card.
    void nilaiKartu_data()
    {
        QTest::addColumn<QString>("kartu");
        QTest::addColumn<QString>("nilai");
        QTest::newRow("uang teks angka") << R"({"nilai":"1500000","tipe":"uang"})"
                                         << "Rp1.500.000";
        QTest::newRow("uang angka") << R"({"nilai":-1500,"tipe":"uang"})"
                                    << "-Rp1.500";
        QTest::newRow("uang bukan angka") << R"({"nilai":"n/a","tipe":"uang"})"
                                          << "Rp0";
        QTest::newRow("uang tanpa nilai") << R"({"tipe":"uang"})"
                                          << "Rp0";
        QTest::newRow("teks") << R"({"nilai":"1500000","tipe":"angka"})"
                              << "1500000";
        QTest::newRow("angka tanpa tipe") << R"({"nilai":14})"
                                          << "14";
    }
    void nilaiKartu()
    {
        QFETCH(QString, kartu);
        QFETCH(QString, nilai);
        QCOMPARE(dashboard::nilaiKartu(json::parse(kartu.toUtf8()).value()), nilai);
    }

    // Several keys may lead to one page, as approval, request and permintaandana do, and a route
    // need not repeat its key: "master" opens "/masterdata". The upper-case key "PO" finds no
    // route.
    void ruteHalaman_data()
    {
        QTest::addColumn<QString>("kunci");
        QTest::addColumn<QString>("rute"); // empty: no page
        QTest::newRow("approval") << "approval"
                                  << "/approval";
        QTest::newRow("request ke approval") << "request"
                                             << "/approval";
        QTest::newRow("permintaandana ke approval") << "permintaandana"
                                                    << "/approval";
        QTest::newRow("email-queue") << "email-queue"
                                     << "/emailqueue";
        QTest::newRow("master") << "master"
                                << "/masterdata";
        QTest::newRow("cekharga") << "cekharga"
                                  << "/cekharga";
        QTest::newRow("tidak dikenal") << "laporan-lama"
                                       << "";
        QTest::newRow("huruf besar") << "PO"
                                     << "";
    }
    void ruteHalaman()
    {
        QFETCH(QString, kunci);
        QFETCH(QString, rute);
        // No route is compared as empty text, matching the empty rute in the table.
        QCOMPARE(dashboard::ruteHalaman(kunci).value_or(QString()), rute);
    }

    // ---- page ----

    void halamanDenganDataContoh()
    {
        // Of the four items, a3 is already sent and a4 belongs to another user, which leaves a1
        // and a2. Counting without either condition would give 3 instead of 2.
        antrean->simpanSegera(item(QStringLiteral("a1"), QStringLiteral("staf.keu01"), StatusAntrean::menunggu));
        antrean->simpanSegera(item(QStringLiteral("a2"), QStringLiteral("staf.keu01"), StatusAntrean::menunggu));
        antrean->simpanSegera(item(QStringLiteral("a3"), QStringLiteral("staf.keu01"), StatusAntrean::terkirim));
        antrean->simpanSegera(item(QStringLiteral("a4"), QStringLiteral("orang.lain"), StatusAntrean::menunggu));
        // The reply is set before the page is opened, because the page loads by itself.
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json(contoh()));
        DashboardScreen* s = bukaLayar();
        // The queue count is read at once; only this user's waiting items count.
        QCOMPARE(s->jumlahAntrean(), 2);
        QTRY_COMPARE(sapaan(s), QStringLiteral("Halo, Dewi Lestari"));
        // Opening the page asks for the profile exactly once.
        QTRY_COMPARE(env->server.jumlah(QStringLiteral("profil-saya")), 1);

        auto* antreanKartu = s->findChild<TileDaftar*>(QStringLiteral("kartuAntrean"));
        QVERIFY(antreanKartu);
        QCOMPARE(antreanKartu->labelJudul()->text(), QStringLiteral("2 data belum terkirim"));

        QStringList nilai;
        // The values must appear in the order of the reply. The first is money sent as text and
        // gets formatted; the other two pass through unchanged, whether they came as a number or
        // as text.
        for (auto* l : s->findChildren<QLabel*>(QStringLiteral("nilaiKartu")))
            nilai << l->text();
        QCOMPARE(nilai, (QStringList{"Rp1.500.000", "14", "3"}));
        const auto tiles = s->findChildren<QAbstractButton*>(QStringLiteral("kartuRingkasan"));
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles[0]->height(), 112);
        // Three cards in a host 1000 wide could each be wider than this, so the limit shows that
        // they are not stretched to fill the row.
        QVERIFY(tiles[0]->width() <= 240);

        auto* tugas = s->findChild<TileDaftar*>(QStringLiteral("kartuTugas"));
        QVERIFY(tugas);
        QCOMPARE(tugas->labelJudul()->text(), QStringLiteral("6 tugas menunggu, 1 mendesak"));
        // The icon takes the error colour as soon as something is urgent; here that is task B.
        QCOMPARE(s->findChild<QLabel*>(QStringLiteral("ikonTugas"))->property("warna").value<QColor>(),
                 theme::c(theme::warna::galat));
        // The badge shows the sum of the tasks, 6, and not the 7 of totalTerlihat.
        QCOMPARE(s->findChild<TombolLencana*>(QStringLiteral("tombolLonceng"))->lencana(), QStringLiteral("6"));
        simpanGambar(host.get(), QStringLiteral("dashboard"));
    }

    void lonceng99Plus()
    {
        // One task with jumlah 100 and the colour warning, so the total passes the badge limit
        // while nothing is urgent.
        env->server.setel(
            QStringLiteral("data-dashboard"),
            TestServer::Balasan::json(
                {{"ok", true}, {"nama", "X"}, {"tugas", {{{"label", "A"}, {"jumlah", 100}, {"warna", "warning"}}}}}));
        DashboardScreen* s = bukaLayar();
        QTRY_VERIFY(s->findChild<TileDaftar*>(QStringLiteral("kartuTugas")));
        QCOMPARE(s->findChild<TombolLencana*>(QStringLiteral("tombolLonceng"))->lencana(), QStringLiteral("99+"));
        // The card gives the exact total where the bell shortens it to "99+", and the part about
        // urgent tasks is left out when there are none.
        QCOMPARE(s->findChild<TileDaftar*>(QStringLiteral("kartuTugas"))->labelJudul()->text(),
                 QStringLiteral("100 tugas menunggu"));
        QCOMPARE(s->findChild<QLabel*>(QStringLiteral("ikonTugas"))->property("warna").value<QColor>(),
                 theme::c(dashboard::kOranye));
        // The queue is empty here, so its card must not be there at all, rather than showing zero.
        QVERIFY(!s->findChild<TileDaftar*>(QStringLiteral("kartuAntrean")));
    }

    void lembarTugas()
    {
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json(contoh()));
        DashboardScreen* s = bukaLayar();
        // The card appears only once the reply is in, so it has to be waited for before it can be
        // clicked.
        QTRY_VERIFY(s->findChild<TileDaftar*>(QStringLiteral("kartuTugas")));
        QTest::mouseClick(s->findChild<TileDaftar*>(QStringLiteral("kartuTugas")), Qt::LeftButton);
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        dialog_kit::Panel* p = dialog_kit::panelTerbuka().last();
        QStringList baris;
        QStringList lencana;
        // Each row of the sheet is a tile with a badge of its own, which holds that task's jumlah.
        // The rows follow the sorted order B, A, C and not the order of the reply; D is missing
        // because its jumlah is 0.
        for (auto* t : p->findChildren<TileDaftar*>()) {
            baris << t->labelJudul()->text();
            lencana << t->findChild<Lencana*>()->text();
        }
        QCOMPARE(baris, (QStringList{"B", "A", "C"}));
        QCOMPARE(lencana, (QStringList{"1", "2", "3"}));
        // Danger gives the error colour, warning gives orange, and task C, which has no warna,
        // falls back to the primary colour.
        QCOMPARE(p->findChildren<Lencana*>()[0]->warna(), theme::c(theme::warna::galat));
        QCOMPARE(p->findChildren<Lencana*>()[1]->warna(), theme::c(dashboard::kOranye));
        QCOMPARE(p->findChildren<Lencana*>()[2]->warna(), theme::c(theme::warna::primer));
        simpanGambar(host.get(), QStringLiteral("dashboard_lembar_tugas"));
        // Tapping B closes the sheet and opens its page.
        QTest::mouseClick(p->findChild<TileDaftar*>(QStringLiteral("tugas:0")), Qt::LeftButton);
        // The row name "tugas:0" counts in sorted order, so it is B with the page "verifikasi".
        // Numbering by the reply would have opened "/approval" for A.
        QTRY_COMPARE(nav->paths(), QStringList{QStringLiteral("/verifikasi")});
        QCOMPARE(dialog_kit::panelTerbuka().size(), 0);
    }

    void lembarTanpaTugas()
    {
        // The reply has no tugas key. There is no card to press then, yet the bell must still open
        // the sheet, which shows a sentence instead of rows.
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json({{"ok", true}, {"nama", "X"}}));
        DashboardScreen* s = bukaLayar();
        QTRY_COMPARE(sapaan(s), QStringLiteral("Halo, X"));
        QVERIFY(!s->findChild<TileDaftar*>(QStringLiteral("kartuTugas")));
        auto* bel = s->findChild<TombolLencana*>(QStringLiteral("tombolLonceng"));
        QCOMPARE(bel->lencana(), QString());
        QTest::mouseClick(bel, Qt::LeftButton);
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        auto* kosong = dialog_kit::panelTerbuka().last()->findChild<QLabel*>(QStringLiteral("tugasKosong"));
        QVERIFY(kosong);
        QCOMPARE(kosong->text(), QStringLiteral("Tidak ada tugas menunggu."));
        // Closes the sheet with an empty result. The list of open panels is not bound to a host,
        // and other tests count its entries.
        dialog_kit::panelTerbuka().last()->tutup(QVariant());
    }

    void kartuMembukaHalaman()
    {
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json(contoh()));
        DashboardScreen* s = bukaLayar();
        QTRY_COMPARE(s->findChildren<QAbstractButton*>(QStringLiteral("kartuRingkasan")).size(), 3);
        // In the order of the reply, tile 0 has the page "cashflow" and tile 2 the unknown
        // "tidak-dikenal".
        const auto tiles = s->findChildren<QAbstractButton*>(QStringLiteral("kartuRingkasan"));
        QTest::mouseClick(tiles[0], Qt::LeftButton);
        QCOMPARE(nav->paths(), QStringList{QStringLiteral("/cashflow")});
        // An unknown key opens nothing and says so.
        QTest::mouseClick(tiles[2], Qt::LeftButton);
        // Still the one path from the first click, so the unknown key did not reach the navigator.
        QCOMPARE(nav->paths().size(), 1);
        const auto bars = MessageBarHost::dari(s)->terlihat();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars[0].teks, QStringLiteral("Modul ini belum tersedia di app, buka lewat web dulu."));
        QCOMPARE(bars[0].durasi, std::chrono::milliseconds(4000));
        // An absent key does nothing at all.
        tes::tunggu(s->buka(std::nullopt));
        // The count stays at the one bar from the unknown key: an absent key must not bring up the
        // message again.
        QCOMPARE(MessageBarHost::dari(s)->terlihat().size(), 1);
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("tombolBuatRequest")), Qt::LeftButton);
        QCOMPARE(nav->paths().last(), QStringLiteral("/request-create"));
    }

    void kartuAntreanHilangSetelahDikirim()
    {
        antrean->simpanSegera(item(QStringLiteral("a1"), QStringLiteral("staf.keu01"), StatusAntrean::menunggu));
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json({{"ok", true}, {"nama", "X"}}));
        DashboardScreen* s = bukaLayar();
        QTRY_VERIFY(s->findChild<TileDaftar*>(QStringLiteral("kartuAntrean")));
        // With this set, the queue page counts as open until pop() is called, which gives the test
        // room to change the queue in between. Set it before the click that opens the page.
        nav->tahan = true;
        QTest::mouseClick(s->findChild<TileDaftar*>(QStringLiteral("kartuAntrean")), Qt::LeftButton);
        QCOMPARE(nav->paths(), QStringList{QStringLiteral("/antrean-offline")});
        // Sent meanwhile on the queue page; coming back refreshes the count.
        antrean->hapus(QStringLiteral("a1"));
        nav->pop();
        // The page counts again only after the opened page has ended, so the new number may come a
        // little later and is waited for. At 0 the card must be gone.
        QTRY_COMPARE(s->jumlahAntrean(), 0);
        QVERIFY(!s->findChild<TileDaftar*>(QStringLiteral("kartuAntrean")));
    }

    void tanpaSesiTidakMenghitung()
    {
        antrean->simpanSegera(item(QStringLiteral("a1"), QStringLiteral("staf.keu01"), StatusAntrean::menunggu));
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json({{"ok", true}}));
        // Cleared before the page opens, because the count is read on opening. The waiting item
        // belongs to staf.keu01, but with nobody signed in there is no user to count for, so the
        // result is 0 and not 1.
        env->session->clear();
        DashboardScreen* s = bukaLayar();
        QCOMPARE(s->jumlahAntrean(), 0);
    }

    void drawerHanyaTanpaMenuDocked()
    {
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json({{"ok", true}, {"nama", "X"}}));
        DashboardScreen* lepas = bukaLayar();
        auto* tombol = lepas->findChild<QToolButton*>(QStringLiteral("tombolDrawer"));
        // The page's parent here is a plain host without a docked menu, so the drawer button is
        // the way to the menu and must show.
        QVERIFY(tombol->isVisible());
        // The drawer opens over the whole window (nothing floating over the page stands on it) with the queue
        // count.
        antrean->simpanSegera(item(QStringLiteral("a1"), QStringLiteral("staf.keu01"), StatusAntrean::menunggu));
        // The item was saved after the page had read its count, so the page has to read again
        // before the drawer is opened; otherwise the drawer would be handed 0.
        lepas->muatJumlahAntrean();
        QTest::mouseClick(tombol, Qt::LeftButton);
        // The drawer must hang on the window and not on the page. As a child of the page it would
        // be clipped to the page's area and could not cover the rest of the window.
        QVERIFY(!lepas->findChild<LaciMenu*>());
        auto* tutupan = lepas->window()->findChild<LaciMenu*>();
        QVERIFY(tutupan);
        QCOMPARE(tutupan->parentWidget(), lepas->window());
        QCOMPARE(tutupan->geometry(), lepas->window()->rect());
        MenuSamping* laci = tutupan->menu();
        QVERIFY(laci);
        QCOMPARE(laci->jumlahAntrean(), 1);
        QVERIFY(!laci->docked());

        // Now the other case: a page that has a MenuSampingAktif above it already has a menu
        // beside it. It is given as the parent at construction, so the page can find it from the
        // start.
        auto* aktif = new MenuSampingAktif(host.get());
        host->layout()->addWidget(aktif);
        DashboardScreen* docked = bukaLayar(aktif);
        // bukaLayar() leaves a page with its own parent out of any layout, so it is placed here.
        aktif->layout()->addWidget(docked);
        QVERIFY(!docked->findChild<QToolButton*>(QStringLiteral("tombolDrawer"))->isVisible());
    }

    void tombolBarAtas()
    {
        env->server.setel(QStringLiteral("data-dashboard"), TestServer::Balasan::json({{"ok", true}, {"nama", "X"}}));
        DashboardScreen* s = bukaLayar();
        QStringList tip;
        for (auto* b : s->appBar()->findChildren<QToolButton*>()) {
            // The drawer button is left out because its visibility depends on the docked menu,
            // which drawerHanyaTanpaMenuDocked() covers. Visibility is judged relative to the
            // page.
            if (b->isVisibleTo(s) && b->objectName() != QLatin1String("tombolDrawer"))
                tip << b->toolTip();
        }
        // Fixes the order of the buttons as well as their texts; a new button in the bar has to be
        // added here.
        QCOMPARE(tip, (QStringList{"Tugas menunggu", "Pesan", "Ganti Password", "Keluar"}));
        QTest::mouseClick(s->findChild<QToolButton*>(QStringLiteral("tombolGantiPassword")), Qt::LeftButton);
        QCOMPARE(nav->paths(), QStringList{QStringLiteral("/ganti-password")});
    }
};

QTEST_MAIN(TestDashboard)
#include "test_dashboard.moc"
