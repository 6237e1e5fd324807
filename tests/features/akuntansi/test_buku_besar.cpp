// The ledger page: the range it asks for on opening and after a date is chosen, the opening balance and the
// movements, and what a failed load shows.
#include "lingkungan_akuntansi.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/tile_daftar.h"

#include <QCalendarWidget>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;
using tes_akuntansi::gagal;
using tes_akuntansi::ok;

namespace {

// Route argument for the ledger page. The code comes back in the request body and in the bar's
// title, the name in the namaAkun label, so changing either value here means changing those
// expectations too.
Json extra()
{
    return Json{{"kodeAkun", "1-1000"}, {"namaAkun", "Kas Kantor"}};
}

// One movement as the server sends it. Date and journal number are fixed, so every row has the
// subtitle "2025-03-03 · JO-1" and rows differ only in description, amounts and running balance.
Json mutasi(const char* ket, Json debit, Json kredit, Json saldo)
{
    return Json{{"tanggal", "2025-03-03"},   {"noJurnal", "JO-1"},          {"keterangan", ket},
                {"debit", std::move(debit)}, {"kredit", std::move(kredit)}, {"saldoBerjalan", std::move(saldo)}};
}

} // namespace

class TestBukuBesar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    void bukaMemintaAwalBulanSampaiHariIni()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // An empty object is enough of an answer, since this test looks only at what the page
        // sends.
        l.setel(QStringLiteral("buku-besar"), ok(Json::object()));
        // The route is opened without an extra, so the account code goes out as an empty string
        // and the request is still made.
        l.nav->go(QStringLiteral("/akuntansi/buku-besar"));
        l.jendela->show();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("buku-besar")), 1);
        const QDate hariIni = QDate::currentDate();
        const QString dari = QDate(hariIni.year(), hariIni.month(), 1).toString(Qt::ISODate);
        // The whole body is compared as text, so the order of the keys counts as well as their
        // values. On 17 May 2025 it would hold dari 2025-05-01 and sampai 2025-05-17.
        QCOMPARE(
            l.bodyTerakhir(QStringLiteral("buku-besar")),
            QStringLiteral(R"({"kodeAkun":"","dari":"%1","sampai":"%2"})").arg(dari, hariIni.toString(Qt::ISODate)));
        QCOMPARE(BukuBesarScreen::_iso(QDate(2025, 3, 1)), QStringLiteral("2025-03-01"));
        // A year below 1000 is padded to four digits, so 987 becomes "0987".
        QCOMPARE(BukuBesarScreen::_iso(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
    }

    // Choosing an end asks again for the new range; the other end stays, and the ends are not compared.
    void gantiTanggalMemuatUlang()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("buku-besar"), ok(Json::object()));
        l.nav->go(QStringLiteral("/akuntansi"));
        l.nav->push(QStringLiteral("/akuntansi/buku-besar"), extra());
        l.jendela->show();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("buku-besar")), 1);
        // The end date is not touched before the second request, so that request must still carry
        // today as sampai.
        const QString sampai = QDate::currentDate().toString(Qt::ISODate);
        l.bukuBesar->dari()->setTanggal(QDate(2026, 12, 31));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("buku-besar")), 2);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("buku-besar")),
                 QStringLiteral(R"({"kodeAkun":"1-1000","dari":"2026-12-31","sampai":"%1"})").arg(sampai));
        // This puts the end before the start, 2026-12-31 to 2025-01-31, and the reversed range is
        // sent as it stands.
        l.bukuBesar->sampai()->setTanggal(QDate(2025, 1, 31));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("buku-besar")), 3);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("buku-besar")),
                 QStringLiteral(R"({"kodeAkun":"1-1000","dari":"2026-12-31","sampai":"2025-01-31"})"));
        // Emptying an end keeps its date and asks nothing.
        l.bukuBesar->sampai()->setTanggal(std::nullopt);
        QCOMPARE(l.bukuBesar->sampai()->iso(), QStringLiteral("2025-01-31"));
        QVERIFY(l.tenang());
        // Three requests are the opening one and one for each of the two dates chosen. The count
        // is read after tenang() holds, so that it covers what emptying the field may have set
        // off.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buku-besar")), 3);
        // The calendar offers 2015 to the first of January 2035 only.
        QCOMPARE(l.bukuBesar->dari()->kalender()->minimumDate(), QDate(2015, 1, 1));
        QCOMPARE(l.bukuBesar->dari()->kalender()->maximumDate(), QDate(2035, 1, 1));
    }

    void isi_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("saldoAwal");
        QTest::addColumn<QStringList>("baris");
        // This reply has no "baris" key at all, which must give an empty list and not a failed
        // load.
        QTest::newRow("saldo tanpa mutasi")
            << Json{{"saldoAwal", 135000000}} << "Saldo Awal: Rp135.000.000" << QStringList{};
        Json dua = Json::object();
        dua["saldoAwal"] = 1000;
        // From 1000, a debit of 500 gives 1500 and a credit of 200 then gives 1300. The side that
        // is zero is not shown: the first row reads "D Rp500", the second "K Rp200". The empty
        // description of the second row is shown as "-".
        dua["baris"] = Json::array({mutasi("Setoran", 500, 0, 1500), mutasi("", 0, 200, 1300)});
        QTest::newRow("dua mutasi") << dua << "Saldo Awal: Rp1.000"
                                    << QStringList{"Setoran|2025-03-03 · JO-1|D Rp500|Saldo Rp1.500",
                                                   "-|2025-03-03 · JO-1|K Rp200|Saldo Rp1.300"};
    }
    void isi()
    {
        QFETCH(Json, data);
        QFETCH(QString, saldoAwal);
        QFETCH(QStringList, baris);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("buku-besar"), ok(data));
        l.nav->go(QStringLiteral("/akuntansi"));
        l.nav->push(QStringLiteral("/akuntansi/buku-besar"), extra());
        l.jendela->show();
        // The page pointer is tested first because the page may not exist yet. The opening balance
        // card appears only after a good load, so its visibility also tells that the reply has
        // been taken in.
        QTRY_VERIFY(l.bukuBesar && l.bukuBesar->kartuSaldoAwal()->isVisible());
        QCOMPARE(l.bukuBesar->findChild<QLabel*>(QStringLiteral("saldoAwal"))->text(), saldoAwal);
        QCOMPARE(l.bukuBesar->findChild<QLabel*>(QStringLiteral("namaAkun"))->text(), QStringLiteral("Kas Kantor"));
        HalamanDaftar* h = l.bukuBesar->halaman();
        QCOMPARE(h->daftar()->jumlah(), static_cast<int>(baris.size()));
        for (int i = 0; i < baris.size(); ++i) {
            // The list knows its count before a row necessarily has a widget, so each row is
            // waited for before its labels are read.
            QTRY_VERIFY(h->daftar()->widgetBaris(i));
            QWidget* w = h->daftar()->widgetBaris(i);
            auto* tile = w->findChild<TileDaftar*>();
            // Title, subtitle, amount and running balance are joined with "|", so that one
            // comparison covers the row and a mismatch prints all four parts.
            QCOMPARE(QStringList({tile->labelJudul()->text(), tile->labelSubjudul()->text(),
                                  w->findChild<QLabel*>(QStringLiteral("jumlahMutasi"))->text(),
                                  w->findChild<QLabel*>(QStringLiteral("saldoBerjalan"))->text()})
                         .join(QLatin1Char('|')),
                     baris.at(i));
        }
        if (baris.isEmpty()) {
            auto* kosong = h->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
            QVERIFY(kosong->isVisible());
            QCOMPARE(kosong->text(), QStringLiteral("Tidak ada mutasi pada periode ini."));
        }
        // The title is built from the account's code; its name stands only in the label checked
        // above.
        QCOMPARE(h->appBar()->judul(), QStringLiteral("Buku Besar, 1-1000"));
    }

    // A failed first load shows its error and no opening balance; a later good load clears the error; a failed
    // reload keeps the movements of the last good one under its error.
    void gagalLaluBerhasil()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // A failure without a message makes the page fall back on its own sentence, "Gagal memuat
        // buku besar". The later failure in this test brings a message, and that one is shown word
        // for word.
        l.setel(QStringLiteral("buku-besar"), gagal(nullptr));
        l.nav->go(QStringLiteral("/akuntansi"));
        l.nav->push(QStringLiteral("/akuntansi/buku-besar"), extra());
        l.jendela->show();
        HalamanDaftar* h = nullptr;
        // The assignment sits inside the polled condition, so h is set on the same pass that finds
        // the page and is not null afterwards.
        QTRY_VERIFY(l.bukuBesar && (h = l.bukuBesar->halaman()));
        auto* banner = h->findChild<ErrorBanner*>();
        QTRY_COMPARE(banner->teks(), QStringLiteral("Gagal memuat buku besar"));
        QVERIFY(!l.bukuBesar->kartuSaldoAwal()->isVisible());

        Json data = Json::object();
        data["saldoAwal"] = 10;
        data["baris"] = Json::array({mutasi("Setoran", 5, 0, 15)});
        // The new answer has to be in place before the date is changed, because choosing a date
        // sends the request.
        l.setel(QStringLiteral("buku-besar"), ok(data));
        l.bukuBesar->dari()->setTanggal(QDate(2025, 1, 1));
        QTRY_COMPARE(h->daftar()->jumlah(), 1);
        QVERIFY(banner->kosong());
        QVERIFY(l.bukuBesar->kartuSaldoAwal()->isVisible());

        l.setel(QStringLiteral("buku-besar"), gagal("Tidak bisa terhubung ke server, cek koneksi internet"));
        l.bukuBesar->dari()->setTanggal(QDate(2025, 2, 1));
        // The error text is the sign that the failed reload has ended; only then does the count of
        // 1 show that the old movements were kept.
        QTRY_COMPARE(banner->teks(), QStringLiteral("Tidak bisa terhubung ke server, cek koneksi internet"));
        QCOMPARE(h->daftar()->jumlah(), 1);
        QVERIFY(l.bukuBesar->kartuSaldoAwal()->isVisible());
    }

    // A range chosen while an older load is on its way: the older answer is dropped when it comes.
    void rentangTerbaruMenang()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("buku-besar"), ok(Json{{"saldoAwal", 1}}));
        l.nav->go(QStringLiteral("/akuntansi"));
        l.nav->push(QStringLiteral("/akuntansi/buku-besar"), extra());
        l.jendela->show();
        QTRY_VERIFY(l.bukuBesar && l.bukuBesar->kartuSaldoAwal()->isVisible());
        // Queued answers are used in the order they were added: the first date chosen gets 111
        // after 400 ms, the second gets 222 without delay, so the replies arrive in the reverse
        // order of their requests.
        l.env.server.antrekan(QStringLiteral("buku-besar"),
                              Balasan::json(ok(Json{{"saldoAwal", 111}})).denganTunda(400ms));
        l.env.server.antrekan(QStringLiteral("buku-besar"), Balasan::json(ok(Json{{"saldoAwal", 222}})));
        l.bukuBesar->dari()->setTanggal(QDate(2025, 1, 1));
        // The server must have received the January request before February is chosen. Otherwise
        // the slow answer would not be certain to belong to the older range.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("buku-besar")), 2);
        l.bukuBesar->dari()->setTanggal(QDate(2025, 2, 1));
        auto* saldo = l.bukuBesar->findChild<QLabel*>(QStringLiteral("saldoAwal"));
        QTRY_COMPARE(saldo->text(), QStringLiteral("Saldo Awal: Rp222"));
        QVERIFY(l.tenang());
        // Seeing 222 once proves little, since the delayed 111 could still overwrite it. The text
        // is therefore compared again after tenang() holds.
        QCOMPARE(saldo->text(), QStringLiteral("Saldo Awal: Rp222"));
    }

    // Both ways of making the page load the ledger of their account (from a route's extra, and from the code and
    // name themselves): a failed load shows its error, and "Muat ulang" loads it again.
    void keduaPembuatMemuat_data()
    {
        QTest::addColumn<bool>("lewatExtra");
        QTest::newRow("dari extra") << true;
        QTest::newRow("dari kode dan nama") << false;
    }
    void keduaPembuatMemuat()
    {
        QFETCH(bool, lewatExtra);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // A route of the test's own lets the row choose the constructor. The builder ignores the
        // argument the route hands it and stores the page in l.bukuBesar, through which the rest
        // of the test reaches it.
        l.nav->daftar(QStringLiteral("/uji/buku-besar"), [&l, lewatExtra](const Json&) {
            l.bukuBesar = lewatExtra
                              ? new BukuBesarScreen(*l.layanan, extra())
                              : new BukuBesarScreen(*l.layanan, QStringLiteral("1-1000"), QStringLiteral("Kas Kantor"));
            return l.bukuBesar.data();
        });
        l.setel(QStringLiteral("buku-besar"), gagal(nullptr));
        l.nav->go(QStringLiteral("/uji/buku-besar"));
        l.jendela->show();
        QTRY_VERIFY(l.bukuBesar);
        HalamanDaftar* h = l.bukuBesar->halaman();
        auto* banner = h->findChild<ErrorBanner*>();
        QTRY_COMPARE(banner->teks(), QStringLiteral("Gagal memuat buku besar"));
        // Only the start of the body is compared, as the dates after it depend on the day the test
        // runs.
        QVERIFY(l.bodyTerakhir(QStringLiteral("buku-besar")).startsWith(QStringLiteral(R"({"kodeAkun":"1-1000",)")));
        QVERIFY(!l.bukuBesar->kartuSaldoAwal()->isVisible());

        l.setel(QStringLiteral("buku-besar"), ok(Json{{"saldoAwal", 5}}));
        h->findChild<QToolButton*>(QStringLiteral("tombolMuatUlang"))->click();
        QTRY_VERIFY(l.bukuBesar->kartuSaldoAwal()->isVisible());
        QVERIFY(banner->kosong());
        // One request for opening and one for the button; neither constructor may load twice.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buku-besar")), 2);
        QCOMPARE(l.bukuBesar->findChild<QLabel*>(QStringLiteral("saldoAwal"))->text(),
                 QStringLiteral("Saldo Awal: Rp5"));
        QCOMPARE(l.bukuBesar->findChild<QLabel*>(QStringLiteral("namaAkun"))->text(), QStringLiteral("Kas Kantor"));
    }
};

// QTEST_MAIN supplies main(). The class has Q_OBJECT inside a .cpp file, so the moc output must be
// included after it for the test to link.
QTEST_MAIN(TestBukuBesar)
#include "test_buku_besar.moc"
