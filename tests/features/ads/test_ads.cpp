// The training-ads report against a test server: the controller's states and the screen's cards, spinner and
// banner.
#include "core/layanan.h"
#include "features/ads/ads_provider.h"
#include "features/ads/ads_screen.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"

#include "kit_tes.h"
#include "lingkungan_api.h"
#include "tugas_latar.h"
#include "tunggu.h"

#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// The two rows cover both ends of a card: the first has a title, a count and an amount, the second
// an empty title and neither number. One reply therefore drives the filled card and its fallbacks
// in layarKartuDanBukaLagi.
Json laporan()
{
    return Json{{"ok", true},
                {"data", Json::array({Json{{"judul", "K3 Umum Batch 12"}, {"jumlahKali", 4}, {"totalNominal", 1500000}},
                                      Json{{"judul", ""}}})}};
}

// Members are built in this order and destroyed in reverse, so the server environment exists
// before layanan is filled and is still there while layanan goes away.
struct Lingkungan {
    LingkunganApi env;
    Layanan layanan;

    Lingkungan()
    {
        env.masuk();
        env.isiLayanan(layanan);
    }
    // The tests call this again for each check and expect the state left by an earlier muat(), so
    // it has to hand out the same controller for one layanan.
    AdsController& ads() { return layanan.kontroler<AdsController>(); }
};

struct Layar {
    // Owns the screen through a unique_ptr, so the end of a scope closes it. layarKartuDanBukaLagi
    // relies on that to open a second screen on the same layanan.
    std::unique_ptr<AdsScreen> layar;
    explicit Layar(Layanan& layanan)
    {
        layar = std::make_unique<AdsScreen>(layanan);
        layar->resize(560, 520);
    }
    // The row widget can still be null before the list is filled. teks() dereferences it directly,
    // so wait for kartu(i) to be non-null before reading labels.
    QWidget* kartu(int i) const { return layar->halaman()->daftar()->widgetBaris(i); }
    QString teks(int i, const QString& nama) const { return kartu(i)->findChild<QLabel*>(nama)->text(); }
    // Takes the first QStackedWidget under the page and treats its page 1 as the spinner.
    // Reordering that stack, or adding another one that is found earlier, changes what this
    // reports.
    bool spinner() const { return layar->halaman()->findChild<QStackedWidget*>()->currentIndex() == 1; }
};

} // namespace

class TestAds : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kit_tes::pasangTema(); }

    void controller_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<int>("jumlah");
        QTest::newRow("data") << laporan() << std::optional<QString>() << 2;
        // A successful answer without "data" counts as an empty report, not as a failure.
        QTest::newRow("tanpa data") << Json{{"ok", true}} << std::optional<QString>() << 0;
        QTest::newRow("pesan server") << Json{{"ok", false}, {"error", "Tidak berhak"}}
                                      << std::optional<QString>(u"Tidak berhak"_s) << 0;
        // A refusal without a text of its own must still give the user a message, so the
        // controller's fallback is expected.
        QTest::newRow("tanpa pesan") << Json{{"ok", false}} << std::optional<QString>(u"Gagal memuat laporan Ads"_s)
                                     << 0;
    }
    void controller()
    {
        QFETCH(Json, reply);
        QFETCH(std::optional<QString>, error);
        QFETCH(int, jumlah);
        Lingkungan l;
        QVERIFY(l.ads().state().loading); // the start value
        l.env.server.setel(u"laporan-ads"_s, Balasan::json(reply));
        tes::tunggu(l.ads().muat());
        QCOMPARE(l.ads().state().loading, false);
        QCOMPARE(l.ads().state().error, error);
        QCOMPARE(static_cast<int>(l.ads().state().data.size()), jumlah);
        const auto diminta = l.env.server.permintaanAksi(u"laporan-ads"_s);
        // QCOMPARE leaves the test when it fails, so first() below is not reached with an empty
        // list.
        QCOMPARE(diminta.size(), 1);
        QCOMPARE(diminta.first().json(), Json::object()); // no body of its own
    }

    // Two loads overlap and the older one answers last: the report of the newer one stays.
    void muatTerbaruMenang()
    {
        Lingkungan l;
        auto satu = [](const char* judul) {
            return Json{{"ok", true}, {"data", Json::array({{{"judul", judul}}})}};
        };
        // Queued answers are handed out in request order: the first load gets "Lama" after 300 ms,
        // the second gets "Baru" at once.
        l.env.server.antrekan(u"laporan-ads"_s, Balasan::json(satu("Lama")).denganTunda(300ms));
        l.env.server.antrekan(u"laporan-ads"_s, Balasan::json(satu("Baru")));
        const auto lama = tes::mulaiVoid(l.ads().muat());
        // The second load may start only after the server has counted the first request, otherwise
        // it could take the delayed answer and the roles would swap.
        QTRY_COMPARE(l.env.server.jumlah(u"laporan-ads"_s), 1);
        tes::tunggu(l.ads().muat());
        QCOMPARE(json::teks(l.ads().state().data.at(0), "judul"), u"Baru"_s);
        // Only after the older load has finished too does the repeated check prove that its late
        // answer was dropped.
        QTRY_VERIFY(*lama);
        QCOMPARE(l.ads().state().data.size(), size_t(1));
        QCOMPARE(json::teks(l.ads().state().data.at(0), "judul"), u"Baru"_s);
        QCOMPARE(l.ads().state().loading, false);
    }

    void tanpaKoneksi()
    {
        Lingkungan l;
        l.env.server.setel(u"laporan-ads"_s, Balasan::json(laporan()));
        // A load that succeeds comes first, so a report is already held when the connection goes
        // away.
        tes::tunggu(l.ads().muat());
        l.env.server.hentikan();
        // Not cached: without a connection the report shows the connection message.
        tes::tunggu(l.ads().muat());
        QCOMPARE(l.ads().state().error,
                 std::optional<QString>(u"Tidak bisa terhubung ke server, cek koneksi internet"_s));
    }

    void layarKartuDanBukaLagi()
    {
        Lingkungan l;
        l.env.server.setel(u"laporan-ads"_s, Balasan::json(laporan()));
        {
            Layar s(l.layanan);
            QCOMPARE(s.layar->halaman()->appBar()->judul(), u"Evaluasi Ads Training"_s);
            s.layar->show();
            QTRY_COMPARE(l.env.server.jumlah(u"laporan-ads"_s), 1);
            QTRY_VERIFY(s.kartu(1) != nullptr);
            QCOMPARE(s.teks(0, u"judulAds"_s), u"K3 Umum Batch 12"_s);
            QCOMPARE(s.teks(0, u"subjudulAds"_s), u"Sudah 4 kali diiklankan"_s);
            QCOMPARE(s.teks(0, u"nominalAds"_s), u"Rp1.500.000"_s);
            QCOMPARE(s.teks(1, u"judulAds"_s), u"-"_s);
            QCOMPARE(s.teks(1, u"subjudulAds"_s), u"Sudah 0 kali diiklankan"_s);
            QCOMPARE(s.teks(1, u"nominalAds"_s), u"Rp0"_s);
            kit_tes::simpanGambar(s.layar.get(), u"laporan_ads"_s);
        }
        // A second opening shows the spinner, not the list of the first, until the new answer comes.
        l.env.server.setel(u"laporan-ads"_s,
                           Balasan::json(Json{{"ok", true}, {"data", Json::array()}}).denganTunda(300ms));
        Layar s(l.layanan);
        // The controller still holds the two rows of the first opening here, yet the new screen
        // must start with no rows, even before show().
        QVERIFY(s.spinner());
        QCOMPARE(s.layar->halaman()->daftar()->jumlah(), 0);
        s.layar->show();
        // The server's count runs on across both screens, so the second opening brings it to 2.
        // The 300 ms delay leaves time to see the spinner while that request is pending.
        QTRY_COMPARE(l.env.server.jumlah(u"laporan-ads"_s), 2);
        QVERIFY(s.spinner());
        QTRY_VERIFY(!l.ads().state().loading);
        QVERIFY(!s.spinner());
        auto* kosong = s.layar->findChild<QLabel*>(u"kalimatKosong"_s);
        // isVisible() is true only when the parents are shown as well, so this check depends on
        // the show() above.
        QVERIFY(kosong->isVisible());
        QCOMPARE(kosong->text(), u"Belum ada data Ads."_s);
    }

    void layarGalat()
    {
        Lingkungan l;
        l.env.server.setel(u"laporan-ads"_s, Balasan::json(Json{{"ok", false}, {"error", "Tidak berhak"}}));
        Layar s(l.layanan);
        s.layar->show();
        QTRY_COMPARE(s.layar->findChild<ErrorBanner*>()->teks(), u"Tidak berhak"_s);
        // A failed load must not look like an empty report: the banner speaks and the empty
        // sentence stays hidden.
        QVERIFY(!s.layar->findChild<QLabel*>(u"kalimatKosong"_s)->isVisible());
        QCOMPARE(s.layar->halaman()->daftar()->jumlah(), 0);
    }
};

QTEST_MAIN(TestAds)
#include "test_ads.moc"
