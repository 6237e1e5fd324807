// The root inside the real desktop frame (over stand-ins): the shell wraps the page column, the floating
// feedback button never shows over the lock screen, and start-up opens the queue after the first paint.
#include "app/mulai.h"
#include "app/qor_finance_app.h"
#include "app/router.h"
#include "core/antrean/antrean_store.h"
#include "core/api_client.h"
#include "core/konfigurasi.h"
#include "core/layanan.h"
#include "desktop/desktop_shell.h"
#include "desktop/layar_kunci.h"
#include "features/masukan/tombol_masukan.h"
#include "features/profil/profil_provider.h"
#include "platform/connectivity_events.h"
#include "platform/secure_store_memori.h"

#include "fixture_antrean.h"
#include "rumah_sementara.h"
#include "shell_fixture.h"
#include "tunggu.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>
#include <qcorosignal.h>

using namespace Qt::StringLiterals;
using Balasan = TestServer::Balasan;

namespace {

// A secure store whose reads wait until released, as the system's store does while its service starts.
class SecureStoreTertahan final : public QObject, public SecureStore {
    Q_OBJECT
public:
    secure_store::Memori isi;
    QPointer<QWidget> jendela; // the window to look at when a read comes
    bool jendelaTampakSaatBaca = false;
    int jumlahBaca = 0;

    void lepas()
    {
        dilepas_ = true;
        emit dilepas();
    }

    QCoro::Task<Hasil> baca(QString kunci) override
    {
        ++jumlahBaca;
        jendelaTampakSaatBaca = jendela && jendela->isVisible();
        if (!dilepas_)
            co_await qCoro(this, &SecureStoreTertahan::dilepas);
        co_return co_await isi.baca(std::move(kunci));
    }
    QCoro::Task<QString> tulis(QString kunci, QString nilai) override
    {
        return isi.tulis(std::move(kunci), std::move(nilai));
    }
    QCoro::Task<QString> hapus(QString kunci) override { return isi.hapus(std::move(kunci)); }

signals:
    void dilepas();

private:
    bool dilepas_ = false;
};

// The root signed in and unlocked in the desktop window at a size, its profile allowing the feedback button.
struct AppTerbuka {
    LingkunganLayanan f;
    std::unique_ptr<DesktopPalsu> palsu;
    QorFinanceApp* app = nullptr;

    bool buka(QSize ukuran)
    {
        if (!f.siap())
            return false;
        f.env.server.setel(u"profil-saya"_s,
                           Balasan::json(Json{{"ok", true}, {"nama", "Budi"}, {"izin", {"MASUKAN_MENU"}}}));
        f.env.server.setelBawaan(Balasan::json(Json{{"ok", true}, {"data", Json::array()}}));
        palsu = std::make_unique<DesktopPalsu>(QUrl(f.env.server.alamat(u"/unduh/versi.json"_s)), false);
        app = new QorFinanceApp(*f.layanan, palsu->desktop.get());
        palsu->desktop->jendela()->setIsi(app);
        palsu->desktop->jendela()->resize(ukuran);
        palsu->desktop->jendela()->show();
        palsu->verifikasi->jawaban.push_back({UserVerification::Hasil::Status::Berhasil, {}, {}});
        app->shell()->layarKunci()->tombolBuka()->click();
        tes::tunggu(f.layanan->kontroler<ProfilController>().muat());
        return QTest::qWaitForWindowExposed(palsu->desktop->jendela());
    }
    QWidget* jendela() const { return palsu->desktop->jendela(); }
};

bool kontrol(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// The part of w that is seen, in the window's coordinates: clipped by every scroll area around it.
QRect bagianTampak(const QWidget* w, const QWidget* jendela)
{
    QRect r(w->mapTo(jendela, QPoint()), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != jendela; p = p->parentWidget())
        if (const auto* s = qobject_cast<const QAbstractScrollArea*>(p))
            r &= QRect(s->viewport()->mapTo(jendela, QPoint()), s->viewport()->size());
    return r;
}

} // namespace

class TestAppDesktop : public QObject {
    Q_OBJECT
private slots:
    // Nobody signed in: the queue's key is read while the window is made, and the window shows the sign-in page
    // without waiting for it; the queue opens after that paint, and until it has the page takes no input. A
    // queue that cannot open still ends start-up with its message and leaves no window behind.
    void antreanDibukaSetelahCatPertama_data()
    {
        QTest::addColumn<bool>("gagal");
        QTest::newRow("terbuka") << false;
        QTest::newRow("penyimpanan aman gagal") << true;
    }
    void antreanDibukaSetelahCatPertama()
    {
        QFETCH(bool, gagal);
        RumahSementara rumah;
        TestServer server;
        QVERIFY(server.mulai());
        konfigurasi::setelUntukTes(server.alamatApi(), QString());
        auto palsu = std::make_unique<DesktopPalsu>(QUrl(server.alamat(u"/unduh/versi.json"_s)), true);
        QPointer<JendelaUtama> jendela = palsu->desktop->jendela();
        QVERIFY(!jendela->isVisible());

        SecureStoreTertahan* store = nullptr;
        mulai::Bahan bahan;
        bahan.pathPreferensi = QDir(rumah.akar()).filePath(u"preferences.sqlite"_s);
        bahan.buatSecureStore = [&store, jendela] {
            auto s = std::make_unique<SecureStoreTertahan>();
            s->jendela = jendela;
            store = s.get();
            return s;
        };
        bahan.buatEvents = [] {
            return std::make_unique<ConnectivityEvents>();
        };
        bahan.pasangTema = false;
        bahan.siapkanDesktop = [&palsu](bool) -> QCoro::Task<std::unique_ptr<desktop::Desktop>> {
            co_return std::move(palsu->desktop);
        };
        auto tugas = mulai::siapkan(bahan, {u"kasora"_s});

        // The key's read starts before the window is shown, and the window comes up with the sign-in page while
        // that read still waits.
        QTRY_COMPARE(store ? store->jumlahBaca : 0, 1);
        QVERIFY(!store->jendelaTampakSaatBaca);
        QTRY_VERIFY(jendela->isVisible());
        QCOMPARE(store->jumlahBaca, 1);
        auto* idLogin = jendela->findChild<QLineEdit*>(u"isianIdLogin"_s);
        QVERIFY(idLogin);
        QVERIFY(idLogin->isVisible());
        // Nothing typed or clicked reaches the page while the queue is not open.
        idLogin->setFocus();
        QTest::keyClicks(idLogin, u"budi"_s);
        QTest::mouseClick(idLogin, Qt::LeftButton);
        QCOMPARE(idLogin->text(), QString());

        store->isi.setGagal(gagal);
        store->lepas();
        mulai::Hasil h = tes::tunggu(std::move(tugas));
        if (gagal) {
            QVERIFY(!h.program);
            QVERIFY2(h.galat.contains(u"Kunci antrean offline tidak bisa dibaca"_s), qPrintable(h.galat));
            QTRY_VERIFY(!jendela || !jendela->isVisible());
        } else {
            QVERIFY2(h.program, qPrintable(h.galat));
            QVERIFY(h.program->antrean);
            QCOMPARE(&h.program->layanan->antreanStore(), h.program->antrean.get());
            QCOMPARE(h.program->api->antreanStore(), h.program->antrean.get());
            // The key was made on this first start and kept in the secure store.
            QVERIFY(store->isi.nilai(QString::fromLatin1(AntreanStore::kKunciRahasia)));
            QTest::keyClicks(idLogin, u"budi"_s);
            QCOMPARE(idLogin->text(), u"budi"_s);
            h.program.reset();
        }
        QVERIFY(!jendela);
        konfigurasi::setelUntukTes(QString(), QString());
    }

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
        // Made once the profile allows it.
        QTRY_VERIFY(app->tombolMasukan());
        TombolMasukan* tombol = app->tombolMasukan();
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

    // At 1024 x 600 and 1366 x 768 the floating feedback button covers no control of a page scrolled to its end
    // (the journal editor's "Simpan" among them): pages keep room for it below their last control.
    void tombolMasukanTidakMenutupiKontrol_data()
    {
        QTest::addColumn<QSize>("ukuran");
        QTest::addColumn<QString>("path");
        for (const QSize u : {QSize(1024, 600), QSize(1366, 768)})
            for (const char* p : {"/akuntansi/jurnal", "/request-create", "/approval", "/po/buat", "/invoice/form"})
                QTest::addRow("%dx%d %s", u.width(), u.height(), p) << u << QString::fromLatin1(p);
    }
    void tombolMasukanTidakMenutupiKontrol()
    {
        QFETCH(QSize, ukuran);
        QFETCH(QString, path);
        AppTerbuka a;
        QVERIFY(a.buka(ukuran));
        QTRY_VERIFY(!a.app->shell()->layarKunciTampak());
        a.app->router().push(path);
        QTRY_VERIFY(a.app->tombolMasukan() && a.app->tombolMasukan()->isVisible());
        TombolMasukan* tombol = a.app->tombolMasukan();
        QWidget* halaman = a.app->router().halamanAtas();
        QVERIFY(halaman);
        QTRY_COMPARE(a.f.env.api->kirimanBerjalan(), 0);
        // Scrolled to its end, as a user does to reach "Simpan"; a page that does not scroll as it stands.
        for (QAbstractScrollArea* s : halaman->findChildren<QAbstractScrollArea*>())
            if (s->isVisible())
                s->verticalScrollBar()->setValue(s->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const QRect t(tombol->mapTo(a.jendela(), QPoint()), tombol->size());
        for (QWidget* w : halaman->findChildren<QWidget*>()) {
            if (!w->isVisible() || !kontrol(w))
                continue;
            QVERIFY2(!bagianTampak(w, a.jendela()).intersects(t),
                     qPrintable(QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->property("text").toString())));
        }
    }

    // Form pages with the keyboard alone: the first field has the keyboard when the page opens, Tab reaches the
    // rows of lines before the button that adds one (so a name typed never presses it), and "Simpan" is reached.
    void formDenganKeyboard_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pertama"); // the first field's name
        QTest::addColumn<QString>("baris");   // a field of the first row of lines
        QTest::addColumn<QString>("tambah");  // the button that adds a row
        QTest::newRow("request") << "/request-create"
                                 << ""
                                 << "itemNama"
                                 << "tombolTambahItem";
        QTest::newRow("jurnal") << "/akuntansi/jurnal"
                                << "kolomKeterangan"
                                << "pilihanAkun"
                                << "";
    }
    void formDenganKeyboard()
    {
        QFETCH(QString, path);
        QFETCH(QString, pertama);
        QFETCH(QString, baris);
        QFETCH(QString, tambah);
        AppTerbuka a;
        QVERIFY(a.buka(QSize(1366, 768)));
        QTRY_VERIFY(!a.app->shell()->layarKunciTampak());
        a.jendela()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.jendela()));
        a.app->router().push(path);
        QWidget* halaman = a.app->router().halamanAtas();
        QVERIFY(halaman);
        QTRY_COMPARE(a.f.env.api->kirimanBerjalan(), 0);
        // The window's keyboard holder; the window is made active again, as a user's click on it does.
        QWidget* jendela = a.jendela();
        const auto fokus = [jendela] {
            return jendela->focusWidget();
        };
        QTRY_VERIFY(fokus() && halaman->isAncestorOf(fokus()));
        jendela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(jendela));
        QCOMPARE(QApplication::focusWidget(), fokus());
        QVERIFY(qobject_cast<QLineEdit*>(fokus()) || qobject_cast<QComboBox*>(fokus()));
        const auto nama = [halaman, &fokus] {
            for (QWidget* w = fokus(); w && w != halaman; w = w->parentWidget())
                if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
                    return w->objectName();
            return QString();
        };
        QStringList jalan{nama()};
        if (!pertama.isEmpty())
            QCOMPARE(jalan.first(), pertama);
        for (int i = 0; i < 60 && jalan.last() != u"tombolSimpan"_s; ++i) {
            QTest::keyClick(fokus(), Qt::Key_Tab);
            QVERIFY2(halaman->isAncestorOf(fokus()), qPrintable(jalan.join(u" > "_s)));
            jalan << nama();
        }
        QCOMPARE(jalan.last(), u"tombolSimpan"_s);
        const qsizetype item = jalan.indexOf(baris);
        QVERIFY2(item >= 1 && (tambah.isEmpty() || item < jalan.indexOf(tambah)), qPrintable(jalan.join(u" > "_s)));
    }

    // On a window without the docked menu, the opened side drawer stands over the feedback button.
    void laciDiAtasTombolMasukan()
    {
        AppTerbuka a;
        QVERIFY(a.buka(QSize(800, 600)));
        QTRY_VERIFY(!a.app->shell()->layarKunciTampak());
        QTRY_VERIFY(a.app->tombolMasukan() && a.app->tombolMasukan()->isVisible());
        TombolMasukan* tombol = a.app->tombolMasukan();
        auto* drawer = a.app->router().halamanAtas()->findChild<QAbstractButton*>(u"tombolDrawer"_s);
        QVERIFY(drawer && drawer->isVisible());
        drawer->click();
        QWidget* laci = a.jendela()->findChild<QWidget*>(u"laciMenu"_s);
        QTRY_VERIFY(laci && laci->isVisible());
        const QPoint tengah = tombol->mapTo(a.jendela(), tombol->rect().center());
        QWidget* diAtas = a.jendela()->childAt(tengah);
        QVERIFY(diAtas);
        QVERIFY2(diAtas != tombol && !tombol->isAncestorOf(diAtas) && (laci == diAtas || laci->isAncestorOf(diAtas)),
                 qPrintable(diAtas->objectName()));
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
