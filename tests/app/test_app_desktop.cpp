// The root inside the real desktop frame (over stand-ins): the shell wraps the page column, and the
// floating feedback button never shows over the lock screen.
#include "app/qor_finance_app.h"
#include "app/router.h"
#include "core/layanan.h"
#include "desktop/desktop_shell.h"
#include "desktop/layar_kunci.h"
#include "features/masukan/tombol_masukan.h"
#include "features/profil/profil_provider.h"

#include "fixture_antrean.h"
#include "shell_fixture.h"
#include "tunggu.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using Balasan = TestServer::Balasan;

class TestAppDesktop : public QObject {
    Q_OBJECT
private slots:
    void tombolMasukanTidakDiAtasLayarKunci()
    {
        LingkunganLayanan f; // signed in: a run with a saved session starts locked
        QVERIFY(f.siap());
        f.env.server.setel(u"profil-saya"_s,
                           Balasan::json(Json{{"ok", true}, {"nama", "Budi"}, {"izin", {"MASUKAN_MENU"}}}));
        f.env.server.setelBawaan(Balasan::json(Json{{"ok", true}, {"data", Json::array()}}));
        DesktopPalsu palsu(QUrl(f.env.server.alamat(u"/unduh/versi.json"_s)), false);

        auto* app = new QorFinanceApp(*f.layanan, palsu.desktop.get());
        palsu.desktop->jendela()->setIsi(app);
        palsu.desktop->jendela()->show();
        QVERIFY(app->shell());
        QVERIFY(app->shell()->kolomHalaman()->isAncestorOf(app->router().tampilan()));
        QCOMPARE(app->router().lokasi(), u"/dashboard"_s);

        tes::tunggu(f.layanan->kontroler<ProfilController>().muat());
        TombolMasukan* tombol = app->tombolMasukan();
        QVERIFY(tombol);
        QVERIFY(app->shell()->layarKunciTampak());
        QVERIFY(!tombol->isVisible()); // the profile allows it, the lock screen holds it back

        palsu.verifikasi->jawaban.push_back({UserVerification::Hasil::Status::Berhasil, {}, {}});
        app->shell()->layarKunci()->tombolBuka()->click();
        QTRY_VERIFY(!app->shell()->layarKunciTampak());
        QTRY_VERIFY(tombol->isVisible());

        app->shell()->kunci();
        QVERIFY(app->shell()->layarKunciTampak());
        QVERIFY(!tombol->isVisible());
    }

    void halamanSempitPunyaJalanKembali_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* p : {"/pettycash",
                              "/request-create",
                              "/ganti-password",
                              "/profil",
                              "/pesan",
                              "/pesan/7",
                              "/pengeluaranpribadi",
                              "/backup",
                              "/ads",
                              "/permintaandana/daftar",
                              "/masukan",
                              "/antrean-offline",
                              "/request/daftar",
                              "/permintaandana/buat",
                              "/approval",
                              "/kelengkapan",
                              "/verifikasi",
                              "/tinjau",
                              "/closing",
                              "/history"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    // Below 900 pixels there is no docked menu: a page opened over the dashboard (as the drawer opens it)
    // shows a back arrow that leads back there.
    void halamanSempitPunyaJalanKembali()
    {
        QFETCH(QString, path);
        LingkunganLayanan f;
        QVERIFY(f.siap());
        f.env.server.setelBawaan(Balasan::json(Json{{"ok", true}, {"data", Json::array()}}));
        f.env.session->setHalaman({u"backup"_s});
        DesktopPalsu palsu(QUrl(f.env.server.alamat(u"/unduh/versi.json"_s)), false);
        auto* app = new QorFinanceApp(*f.layanan, palsu.desktop.get());
        palsu.desktop->jendela()->setIsi(app);
        palsu.desktop->jendela()->resize(899, 760);
        palsu.desktop->jendela()->show();
        palsu.verifikasi->jawaban.push_back({UserVerification::Hasil::Status::Berhasil, {}, {}});
        app->shell()->layarKunci()->tombolBuka()->click();
        QTRY_VERIFY(!app->shell()->layarKunciTampak());
        QTRY_COMPARE(app->shell()->width(), 899);
        QVERIFY(!app->shell()->docked());

        Router& r = app->router();
        QCOMPARE(r.lokasi(), u"/dashboard"_s);
        r.push(path);
        QCOMPARE(r.lokasi(), path);
        QWidget* halaman = r.halamanAtas();
        QAbstractButton* kembali = nullptr;
        for (QAbstractButton* b : halaman->findChildren<QAbstractButton*>()) {
            if ((b->objectName() == u"appBarKembali"_s || b->objectName() == u"tombolKembali"_s) && b->isVisible())
                kembali = b;
        }
        QVERIFY2(kembali, "no back arrow");
        kembali->click();
        QTRY_COMPARE(r.lokasi(), u"/dashboard"_s);
    }
};

QTEST_MAIN(TestAppDesktop)
#include "test_app_desktop.moc"
