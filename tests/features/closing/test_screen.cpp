// The closing-check screen: the pot card's lines, both decisions with their message bars, one post per press
// while a decision runs, and a pot without a number that posts nothing.
#include "features/closing/closing_list_screen.h"
#include "lingkungan_layar.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Unparsable text gives a default Json rather than a crash, so a broken literal surfaces as a
// failed expectation.
Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// Each pot covers one shape of card: PC-11 lacks three proofs, PC-12 lacks none and has nothing
// left, and the last has no number, name or saldo, so the card must fill in for the absent fields.
const char* kDaftar = R"({"ok": true, "data": [
  {"no": "PC-11", "picNama": "Budi", "tanpaBukti": 3, "totalKeluar": 1840000, "saldo": 160000},
  {"no": "PC-12", "picNama": "Sari", "tanpaBukti": 0, "totalKeluar": 2500000, "saldo": 0},
  {"totalKeluar": 1000}
]})";

// Owns one screen for the length of a test and finds its parts by pot number. It keeps a reference
// to the environment, so the LingkunganLayar must be declared before it and thereby destroyed
// after it.
struct Layar {
    explicit Layar(LingkunganLayar& l, const char* daftar = kDaftar)
        : env(l)
    {
        // The reply must stand before the screen exists, because the screen starts its load by
        // itself; no test calls for the first load.
        l.env.server.setel(QStringLiteral("daftar-closing"), TestServer::Balasan::json(dari(daftar)));
        w = new ClosingListScreen(*l.layanan);
        w->resize(760, 2000);
        w->show();
    }
    // The screen has no parent widget, so nothing else deletes it. This runs while the services it
    // was built on are still alive.
    ~Layar() { delete w; }
    // Both halves are needed: the request count rules out the moment before the load has reached
    // the server, and memuat() rules out the time until the reply is handled.
    bool dimuat() const
    {
        return !w->halaman()->memuat() && env.env.server.jumlah(QStringLiteral("daftar-closing")) > 0;
    }
    // Matches on the noPC property and skips cards that are hidden within the screen. The pot
    // without a number is found with an empty text.
    NeuCard* kartu(const QString& no) const
    {
        for (NeuCard* k : w->findChildren<NeuCard*>())
            if (k->isVisibleTo(w) && k->property("noPC").toString() == no)
                return k;
        return nullptr;
    }
    // Tests isHidden(), which concerns the label's own state, so a line the card has switched off,
    // such as the warning on PC-12, stays out of the list. A missing card gives an empty list.
    QStringList teks(const QString& no) const
    {
        QStringList out;
        if (NeuCard* k = kartu(no))
            for (QLabel* lb : k->findChildren<QLabel*>())
                if (!lb->isHidden()) // the texts the card shows
                    out << lb->text();
        return out;
    }
    // Gives null while the card is not there. The tests use the result directly, so they wait for
    // kartu() first.
    QPushButton* tombol(const QString& no, const char* nama) const
    {
        NeuCard* k = kartu(no);
        return k ? k->findChild<QPushButton*>(QString::fromLatin1(nama)) : nullptr;
    }
    // Joins text and colour into one string, as in "Berhasil|" followed by the colour's hex name,
    // so a message with the right words in the wrong colour fails too.
    QStringList bar() const
    {
        QStringList out;
        for (const auto& b : MessageBarHost::dari(w)->terlihat())
            out << b.teks + QLatin1Char('|') + b.warna.name();
        return out;
    }
    LingkunganLayar& env;
    ClosingListScreen* w = nullptr;
};

const QString kMerah = QColor::fromRgba(theme::warna::galat).name();
const QString kHijau = QColor::fromRgba(theme::warna::sukses).name();

} // namespace

class TestClosingScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::pasangPadaAplikasi(); }

    // The texts are listed in the order of the card's lines. For PC-11, tanpaBukti 3 gives the
    // warning line and totalKeluar 1840000 becomes "Rp1.840.000".
    void kartu_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<QStringList>("teks");
        QTest::addColumn<bool>("tombolAktif");
        QTest::newRow("dengan peringatan") << "PC-11"
                                           << QStringList{"PC-11", "PIC: Budi", "⚠ 3 transaksi belum ada bukti",
                                                          "Keluar: Rp1.840.000", "Sisa: Rp160.000"}
                                           << true;
        // With tanpaBukti 0 the warning line is left out altogether, whereas a saldo of 0 is still
        // shown as "Rp0".
        QTest::newRow("tanpa peringatan")
            << "PC-12" << QStringList{"PC-12", "PIC: Sari", "Keluar: Rp2.500.000", "Sisa: Rp0"} << true;
        // A pot without a number: its title is "-" and it cannot be decided.
        QTest::newRow("tanpa nomor") << "" << QStringList{"-", "PIC: -", "Keluar: Rp1.000", "Sisa: Rp0"} << false;
    }
    void kartu()
    {
        QFETCH(QString, no);
        QFETCH(QStringList, teks);
        QFETCH(bool, tombolAktif);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        QTRY_VERIFY(s.kartu(no));
        QCOMPARE(s.teks(no), teks);
        QCOMPARE(s.tombol(no, "tombolVerifikasi")->isEnabled(), tombolAktif);
        QCOMPARE(s.tombol(no, "tombolKembalikan")->isEnabled(), tombolAktif);
    }

    // The column muat includes the load made on opening: 1 + 1 reload = 2 after an accepted
    // decision, and just 1 after a refused one.
    void aksi_data()
    {
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<int>("muat"); // loads of the list in all
        QTest::newRow("verifikasi") << "tombolVerifikasi"
                                    << "verifikasi-closing" << QByteArray(R"({"ok": true})")
                                    << QStringLiteral("Berhasil|") + kHijau << 2;
        QTest::newRow("kembalikan") << "tombolKembalikan"
                                    << "kembalikan-closing" << QByteArray(R"({"ok": true})")
                                    << QStringLiteral("Berhasil|") + kHijau << 2;
        QTest::newRow("verifikasi gagal")
            << "tombolVerifikasi"
            << "verifikasi-closing" << QByteArray(R"({"ok": false, "error": "Masih ada bukti kurang"})")
            << QStringLiteral("Masih ada bukti kurang|") + kMerah << 1;
        QTest::newRow("kembalikan gagal") << "tombolKembalikan"
                                          << "kembalikan-closing" << QByteArray(R"({"ok": false})")
                                          << QStringLiteral("Gagal mengembalikan|") + kMerah << 1;
    }
    // Pressed twice quickly, a decision is posted once; the other pot stays usable meanwhile.
    void aksi()
    {
        QFETCH(QString, tombol);
        QFETCH(QString, aksi);
        QFETCH(QByteArray, balasan);
        QFETCH(QString, pesan);
        QFETCH(int, muat);
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The 300 ms delay keeps the decision running while the buttons are checked and pressed
        // again. An immediate reply could enable them before that.
        l.env.server.setel(aksi, TestServer::Balasan::json(*json::parse(balasan)).denganTunda(300ms));
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        QTRY_VERIFY(s.kartu(QStringLiteral("PC-11")));
        QPushButton* b = s.tombol(QStringLiteral("PC-11"), tombol.toLatin1().constData());
        b->click();
        // Checked without waiting: the press itself must disable the button, before control
        // returns to the event loop. The pot's other decision is locked along with it.
        QVERIFY(!b->isEnabled());
        QVERIFY(!s.tombol(QStringLiteral("PC-11"), "tombolKembalikan")->isEnabled());
        QVERIFY(s.tombol(QStringLiteral("PC-12"), "tombolVerifikasi")->isEnabled());
        // Qt ignores click() on a disabled button, so this second press must not add a post. The
        // count is taken after the message bar appears, when the first post has been answered.
        b->click();
        QTRY_COMPARE(s.bar(), QStringList{pesan});
        QCOMPARE(l.env.server.jumlah(aksi), 1);
        QCOMPARE(l.env.server.permintaanAksi(aksi).at(0).json(), dari(R"({"noPC": "PC-11"})"));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-closing")), muat);
        // The card is looked up afresh instead of using b, so the check holds whether or not the
        // reload replaced the cards.
        QTRY_VERIFY(s.kartu(QStringLiteral("PC-11")) &&
                    s.tombol(QStringLiteral("PC-11"), "tombolVerifikasi")->isEnabled());
    }

    // The two cases exclude each other: an empty list shows the sentence and no banner text, a
    // failed load shows the banner text and not the sentence, since an error does not mean that no
    // pot is waiting.
    void kosongDanGalat_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<bool>("kalimatKosong");
        QTest::addColumn<QString>("banner");
        QTest::newRow("kosong") << QByteArray(R"({"ok": true, "data": []})") << true << QString();
        QTest::newRow("gagal") << QByteArray(R"({"ok": false})") << false << QStringLiteral("Gagal memuat closing");
    }
    void kosongDanGalat()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(bool, kalimatKosong);
        QFETCH(QString, banner);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l, balasan.constData());
        QTRY_VERIFY(s.dimuat());
        auto* kosong = s.w->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        // The label exists with its text in both cases; only its visibility changes.
        QCOMPARE(kosong->text(), QStringLiteral("Tidak ada pot menunggu verifikasi closing."));
        QTRY_COMPARE(kosong->isVisible(), kalimatKosong);
        // The banner widget is there without an error as well, with an empty text.
        QCOMPARE(s.w->findChild<ErrorBanner*>()->teks(), banner);
    }
};

QTEST_MAIN(TestClosingScreen)
#include "test_screen.moc"
