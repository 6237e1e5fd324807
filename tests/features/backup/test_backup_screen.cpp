// The backup list against a test server: size texts, loading, failures that keep the rows, the note box and
// the offline copy.
#include "core/layanan.h"
#include "features/backup/backup_screen.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"

#include "kit_tes.h"
#include "lingkungan_api.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// Default answer of two rows. The first is complete; the second has an empty name, no date and a
// size sent as text, so one load exercises the fallbacks as well as the normal card.
Json daftar()
{
    return Json{
        {"ok", true},
        {"data",
         Json::array({Json{{"nama", "qor_2025-03-07.sql.gz"}, {"tanggal", "2025-03-07 02:00"}, {"ukuran", 5452595}},
                      Json{{"nama", ""}, {"ukuran", "2048"}}})}};
}

// Member order matters: layar is declared last, so it is destroyed first, while the services and
// the server it was built on still exist.
struct Layar {
    LingkunganApi env;
    Layanan layanan;
    std::unique_ptr<BackupScreen> layar;

    explicit Layar(const Json& reply = daftar(), bool tampil = true)
    {
        // The login, the wired services and the prepared reply all have to be in place before the
        // screen is built, because its first load uses them.
        env.masuk();
        env.isiLayanan(layanan);
        env.server.setel(u"daftar-backup"_s, Balasan::json(reply));
        layar = std::make_unique<BackupScreen>(layanan);
        layar->resize(560, 640);
        if (tampil) {
            layar->show();
            tunggu(1);
        }
    }
    // n is the total number of list requests since the server started, not the number of new ones:
    // 1 after opening, 2 after one reload. The QTRY macros return from the enclosing function on a
    // timeout, which is why this helper returns void.
    void tunggu(int n)
    {
        QTRY_COMPARE(env.server.jumlah(u"daftar-backup"_s), n);
        // A counted request may still be waiting for its answer, so the end of loading is awaited
        // separately.
        QTRY_VERIFY(!layar->memuat());
    }
    void muatUlang() { layar->findChild<QToolButton*>(u"tombolMuatUlang"_s)->click(); }
    // Gives null while the list has made no widget for row i. teks() dereferences the result, so
    // the card must exist before its labels are read.
    QWidget* kartu(int i) const { return layar->halaman()->daftar()->widgetBaris(i); }
    QString teks(int i, const QString& nama) const { return kartu(i)->findChild<QLabel*>(nama)->text(); }
    ErrorBanner* banner() const { return layar->findChild<ErrorBanner*>(); }
    QLabel* catatan() const { return layar->findChild<QLabel*>(u"catatanBackup"_s); }
    QLabel* kosong() const { return layar->findChild<QLabel*>(u"kalimatKosong"_s); }
};

} // namespace

class TestBackupScreen : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the screens are all built with the theme in place.
    void initTestCase() { kit_tes::pasangTema(); }

    void ukuran_data()
    {
        QTest::addColumn<Json>("ukuran");
        QTest::addColumn<QString>("teks");
        // The unit changes only above its limit, not at it: 1048576 / 1024 is still written as
        // 1024.0 KB, and one byte more becomes 1.0 MB. The same holds at 1024 and 1025.
        QTest::newRow("1048576") << Json(1048576) << u"1024.0 KB"_s;
        QTest::newRow("1048577") << Json(1048577) << u"1.0 MB"_s;
        QTest::newRow("1024") << Json(1024) << u"1024 B"_s;
        QTest::newRow("1025") << Json(1025) << u"1.0 KB"_s;
        QTest::newRow("1536") << Json(1536) << u"1.5 KB"_s;
        QTest::newRow("teks 2048") << Json("2048") << u"2.0 KB"_s;
        QTest::newRow("teks bukan angka") << Json("besar") << u"0 B"_s;
        // A default Json plays the part of a field the server left out; it reads as zero, like
        // text that is no number.
        QTest::newRow("tidak ada") << Json() << u"0 B"_s;
        QTest::newRow("nol") << Json(0) << u"0 B"_s;
        // 5452595 / 1048576 is just under 5.2, shown with one decimal.
        QTest::newRow("5,2 MB") << Json(5452595) << u"5.2 MB"_s;
        QTest::newRow("pecahan") << Json(512.5) << u"512.5 B"_s;
    }
    void ukuran()
    {
        QFETCH(Json, ukuran);
        QFETCH(QString, teks);
        QCOMPARE(BackupScreen::_ukuran(ukuran), teks);
    }

    void daftarDanCatatan()
    {
        Layar l;
        QCOMPARE(l.env.server.permintaanAksi(u"daftar-backup"_s).first().json(), Json::object()); // no body of its own
        QCOMPARE(l.layar->halaman()->appBar()->judul(), u"Backup Database"_s);
        QVERIFY(l.catatan()->isVisible());
        QCOMPARE(l.catatan()->text(), u"Unduh file backup tetap lewat web, daftar di sini cuma untuk memantau."_s);
        // Cards can appear later than the data, so the second one is awaited before any label is
        // read.
        QTRY_VERIFY(l.kartu(1) != nullptr);
        QCOMPARE(l.teks(0, u"namaBackup"_s), u"qor_2025-03-07.sql.gz"_s);
        QCOMPARE(l.teks(0, u"subjudulBackup"_s), u"2025-03-07 02:00 · 5.2 MB"_s);
        QCOMPARE(l.teks(1, u"namaBackup"_s), u"-"_s);
        // The missing date becomes "-", and the text "2048" is read as a number: 2048 / 1024 = 2.0
        // KB.
        QCOMPARE(l.teks(1, u"subjudulBackup"_s), u"- · 2.0 KB"_s);
        QVERIFY(l.banner()->kosong());
        QVERIFY(!l.kosong()->isVisible());
        kit_tes::simpanGambar(l.layar.get(), u"daftar_backup"_s);
    }

    // A reload keeps the rows already shown (with working buttons) until its answer comes.
    void memuatUlangBarisTetap()
    {
        Layar l;
        // The slow reply is set after the first load has ended, so only the reload is held back.
        // The 300 ms leave time to look at the loading state.
        l.env.server.setel(u"daftar-backup"_s, Balasan::json(daftar()).denganTunda(300ms));
        l.muatUlang();
        // Loading is already on when the click returns, so the checks below need no wait.
        QVERIFY(l.layar->memuat());
        QVERIFY(l.catatan()->isHidden());
        QCOMPARE(l.layar->halaman()->daftar()->jumlah(), 2);
        QVERIFY(l.banner()->kosong());
        l.tunggu(2);
        QVERIFY(l.catatan()->isVisible());
        QCOMPARE(l.layar->halaman()->daftar()->jumlah(), 2);
    }

    void gagalMempertahankanBaris_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("banner");
        QTest::newRow("pesan server") << Json{{"ok", false}, {"error", "Hanya untuk admin"}} << u"Hanya untuk admin"_s;
        // With no error text from the server the screen falls back to its own sentence.
        QTest::newRow("tanpa pesan") << Json{{"ok", false}} << u"Gagal memuat daftar backup"_s;
    }
    void gagalMempertahankanBaris()
    {
        QFETCH(Json, reply);
        QFETCH(QString, banner);
        Layar l;
        l.env.server.setel(u"daftar-backup"_s, Balasan::json(reply));
        l.muatUlang();
        l.tunggu(2);
        QCOMPARE(l.banner()->teks(), banner);
        // The screen's data and the list widget are checked apart, since either could lose the
        // rows alone.
        QCOMPARE(l.layar->rows().size(), std::size_t(2));
        QCOMPARE(l.layar->halaman()->daftar()->jumlah(), 2);
        // A good load afterwards shows the list without the banner.
        l.env.server.setel(u"daftar-backup"_s,
                           Balasan::json(Json{{"ok", true}, {"data", Json::array({daftar()["data"][0]})}}));
        l.muatUlang();
        l.tunggu(3);
        QVERIFY(l.banner()->kosong());
        // Going from two rows to one shows that a good load replaces the old rows and does not add
        // to them.
        QCOMPARE(l.layar->halaman()->daftar()->jumlah(), 1);
    }

    // Each block has its own Layar, so the second starts with a fresh server and no rows from the
    // first.
    void kosongDenganDanTanpaGalat()
    {
        {
            // A successful reply without "data" counts as an empty list, not as an error.
            Layar l(Json{{"ok", true}});
            QVERIFY(l.kosong()->isVisible());
            QCOMPARE(l.kosong()->text(), u"Belum ada file backup."_s);
            QVERIFY(l.catatan()->isVisible());
        }
        {
            // An empty list with an error: the banner and the note, without the empty sentence.
            Layar l(Json{{"ok", false}, {"error", "Folder backup tidak terbaca"}});
            QCOMPARE(l.banner()->teks(), u"Folder backup tidak terbaca"_s);
            QVERIFY(l.catatan()->isVisible());
            QVERIFY(!l.kosong()->isVisible());
        }
    }

    void tanpaKoneksiMemakaiSalinanTerakhir()
    {
        Layar l;
        l.env.server.hentikan();
        l.muatUlang();
        // The stopped server receives nothing more, so the total stays at 1 and this waits only
        // for the reload attempt to end.
        l.tunggu(1);
        // Losing the connection is not shown as an error here: the two rows stay, and only the
        // connectivity state reports it.
        QVERIFY(l.banner()->kosong());
        QCOMPARE(l.layar->rows().size(), std::size_t(2));
        QVERIFY(l.env.connectivity.offline());
    }
};

// QTEST_MAIN supplies main(). The .moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(TestBackupScreen)
#include "test_backup_screen.moc"
