// The submission-history screen: the status colours, the title that follows the profile, the card lines and
// the priority rule, and the priority mark with one post per press.
#include "features/history/history_list_screen.h"
#include "features/profil/profil_provider.h"
#include "lingkungan_layar.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Text that does not parse gives a default Json instead of stopping the test.
Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// Four rows for four cases: a complete one, one with priority that may not be marked, one with
// strings where booleans belong, and one without a number.
const char* kDaftar = R"({"ok": true, "data": [
  {"modul": "REQUEST", "modulLabel": "Request", "no": "RQ-1", "status": "Waiting Approval", "judul": "Sewa tenda",
   "tanggal": "2025-03-12", "pemohon": "Budi", "diminta": 1500000, "disetujui": 1400000, "bisaPrioritas": true},
  {"modul": "PD", "modulLabel": "Permintaan Dana", "no": "PD-2", "status": "approved", "pemohon": "",
   "disetujui": 0, "prioritas": true, "bisaPrioritas": false},
  {"modul": "PO", "no": "PO-3", "prioritas": "true", "bisaPrioritas": "true", "diminta": "2500"},
  {"modul": "PO", "modulLabel": "Purchase Order", "bisaPrioritas": true}
]})";

// Sets the profile reply and waits for the controller to load it, so the permissions are in force
// on return. Calling it again switches the profile under an open screen.
void setelProfil(LingkunganLayar& l, bool semua)
{
    Json p = dari(R"({"ok": true, "izin": ["HITUNG_PILIH"]})");
    // This one permission is the whole difference between the two profiles, and the title depends
    // on it.
    if (semua)
        p["izin"].push_back("RIWAYAT_LIHAT_SEMUA");
    l.env.server.setel(QStringLiteral("profil-saya"), TestServer::Balasan::json(p));
    tes::tunggu(l.layanan->kontroler<ProfilController>().muat());
}

// Owns the screen but only refers to the environment. The tests declare the environment first, so
// it is destroyed last and outlives the screen.
struct Layar {
    explicit Layar(LingkunganLayar& l)
        : env(l)
    {
        // The reply has to be ready before the screen is built and shown, because the tests never
        // start the load themselves.
        l.env.server.setel(QStringLiteral("riwayat-saya"), TestServer::Balasan::json(dari(kDaftar)));
        w = new HistoryListScreen(*l.layanan);
        w->resize(760, 2400);
        w->show();
    }
    ~Layar() { delete w; }
    // Both conditions are needed: a screen that has not sent its request yet may also report that
    // it is not loading.
    bool dimuat() const { return !w->halaman()->memuat() && env.env.server.jumlah(QStringLiteral("riwayat-saya")) > 0; }
    // Finds the card by the number stored in its property and skips hidden cards. Returns null
    // when none matches, so callers wait for it first.
    NeuCard* kartu(const QString& no) const
    {
        for (NeuCard* k : w->findChildren<NeuCard*>())
            if (k->isVisibleTo(w) && k->property("noRiwayat").toString() == no)
                return k;
        return nullptr;
    }
    // Collects the card's label texts in the order findChildren gives them. Hidden and empty
    // labels are left out, and so is the priority icon, which has its own check. No card gives an
    // empty list.
    QStringList teks(const QString& no) const
    {
        QStringList out;
        if (NeuCard* k = kartu(no))
            for (QLabel* lb : k->findChildren<QLabel*>())
                if (!lb->isHidden() && !lb->text().isEmpty() && lb->objectName() != QLatin1String("ikonPrioritas"))
                    out << lb->text();
        return out;
    }
    // Null means either no card or a card without the button, so a test for a missing button has
    // to make sure of the card first.
    QPushButton* tombol(const QString& no) const
    {
        NeuCard* k = kartu(no);
        return k ? k->findChild<QPushButton*>(QStringLiteral("tombolPrioritas")) : nullptr;
    }
    // Joins text and colour as "text|#rrggbb", so one comparison checks the wording and the kind
    // of message together.
    QStringList bar() const
    {
        QStringList out;
        for (const auto& b : MessageBarHost::dari(w)->terlihat())
            out << b.teks + QLatin1Char('|') + b.warna.name();
        return out;
    }
    LingkunganLayar& env;
    HistoryListScreen* w = nullptr;
};

} // namespace

class TestHistoryScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::pasangPadaAplikasi(); }

    void warnaStatus_data()
    {
        QTest::addColumn<QString>("status"); // "<none>": missing
        QTest::addColumn<QColor>("warna");
        const QColor hijau(0x2E, 0x7D, 0x32);
        // Black at alpha 115, the colour expected for every status that is not recognised.
        const QColor redup(0, 0, 0, 115);
        QTest::newRow("Approved") << "Approved" << hijau;
        QTest::newRow("Paid") << "Paid" << hijau;
        QTest::newRow("Selesai") << "Selesai" << hijau;
        QTest::newRow("Waiting Approval") << "Waiting Approval" << QColor(0xEF, 0x6C, 0x00);
        QTest::newRow("Rejected") << "Rejected" << QColor::fromRgba(theme::warna::galat);
        QTest::newRow("Draft") << "Draft" << QColor(0x75, 0x75, 0x75);
        // The match is exact: "approved" in lower case and "Paid " with a trailing space both fall
        // back to the faint colour.
        QTest::newRow("huruf kecil") << "approved" << redup;
        QTest::newRow("spasi") << "Paid " << redup;
        QTest::newRow("lain") << "Dibatalkan" << redup;
        QTest::newRow("tidak ada") << "<none>" << redup;
    }
    void warnaStatus()
    {
        QFETCH(QString, status);
        QFETCH(QColor, warna);
        // The column holds a plain QString, which has no missing value, so the marker text is
        // turned into nullopt here.
        const auto s = status == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(status);
        QCOMPARE(history_list_screen::_warnaStatus(s), warna);
    }

    void judul_data()
    {
        QTest::addColumn<bool>("semua");
        QTest::addColumn<QString>("judul");
        QTest::newRow("semua") << true << QStringLiteral("Riwayat Pengajuan");
        QTest::newRow("saya") << false << QStringLiteral("Riwayat Pengajuan Saya");
    }
    void judul()
    {
        QFETCH(bool, semua);
        QFETCH(QString, judul);
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The profile is loaded before the screen exists, so the first title is checked without a
        // later change.
        setelProfil(l, semua);
        Layar s(l);
        QCOMPARE(s.w->halaman()->appBar()->judul(), judul);
        // The title follows the profile as it changes.
        setelProfil(l, !semua);
        // Compared without a wait: the title has to be up to date as soon as the profile load has
        // finished. The expected text is the opposite of the first one.
        QCOMPARE(s.w->halaman()->appBar()->judul(),
                 semua ? QStringLiteral("Riwayat Pengajuan Saya") : QStringLiteral("Riwayat Pengajuan"));
    }

    void kartu_data()
    {
        QTest::addColumn<QString>("no");
        // The whole list is compared, so a line too many fails as well. PD-2 has an approved
        // amount of 0 and PO-3 has none, and neither shows a "Disetujui" line. A missing request
        // amount is shown as "Rp0", while the string "2500" becomes "Rp2.500".
        QTest::addColumn<QStringList>("teks");
        QTest::addColumn<bool>("ikon");
        QTest::addColumn<bool>("tombol");
        QTest::newRow("lengkap")
            << "RQ-1"
            << QStringList{"Request, ",           "RQ-1",          "Waiting Approval",     "Sewa tenda",
                           "Tanggal: 2025-03-12", "Pemohon: Budi", "Diminta: Rp1.500.000", "Disetujui: Rp1.400.000"}
            << false << true;
        // Prioritas without bisaPrioritas: the icon, no button; an empty pemohon still shows its line.
        QTest::newRow("prioritas") << "PD-2" << QStringList{"Permintaan Dana, ", "PD-2",      "approved",    "-",
                                                            "Tanggal: -",        "Pemohon: ", "Diminta: Rp0"}
                                   << true << false;
        // Only the boolean true counts.
        QTest::newRow("bukan boolean") << "PO-3"
                                       << QStringList{"-, ", "PO-3", "-", "-", "Tanggal: -", "Diminta: Rp2.500"}
                                       << false << false;
    }
    void kartu()
    {
        QFETCH(QString, no);
        QFETCH(QStringList, teks);
        QFETCH(bool, ikon);
        QFETCH(bool, tombol);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        // Waiting for the card here makes a null button further down mean that the card has none.
        QTRY_VERIFY(s.kartu(no));
        QCOMPARE(s.teks(no), teks);
        // The title line is bold as a whole, the kind as well as the number.
        auto* jenis = s.kartu(no)->findChild<QLabel*>(QStringLiteral("jenisRiwayat"));
        QVERIFY(jenis);
        QCOMPARE(jenis->text(), teks.at(0));
        QVERIFY(jenis->font().weight() >= QFont::Bold);
        // The icon is looked up by name because the text list above leaves it out.
        QCOMPARE(s.kartu(no)->findChild<QLabel*>(QStringLiteral("ikonPrioritas")) != nullptr, ikon);
        QCOMPARE(s.tombol(no) != nullptr, tombol);
    }

    void tandai_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("pesan");
        // Counts all loads of the list: the one on opening, plus a reload when the mark is
        // accepted.
        QTest::addColumn<int>("muat");
        QTest::newRow("berhasil") << QByteArray(R"({"ok": true})")
                                  << QStringLiteral("Ditandai prioritas|") +
                                         QColor::fromRgba(theme::warna::sukses).name()
                                  << 2;
        QTest::newRow("gagal") << QByteArray(R"({"ok": false})")
                               << QStringLiteral("Gagal menandai prioritas|") +
                                      QColor::fromRgba(theme::warna::galat).name()
                               << 1;
    }
    // Two quick presses post one mark; the body carries the row's kind and number.
    void tandai()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QString, pesan);
        QFETCH(int, muat);
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The delay of 300 ms keeps the first post under way while the second press is made.
        l.env.server.setel(QStringLiteral("tandai-prioritas"),
                           TestServer::Balasan::json(*json::parse(balasan)).denganTunda(300ms));
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        QTRY_VERIFY(s.tombol(QStringLiteral("RQ-1")));
        QPushButton* b = s.tombol(QStringLiteral("RQ-1"));
        b->click();
        // The button has to be disabled within the click itself, because no events are processed
        // between the two presses.
        QVERIFY(!b->isEnabled());
        // QPushButton::click does nothing on a disabled button, so this press must not lead to a
        // second post.
        b->click();
        QTRY_COMPARE(s.bar(), QStringList{pesan});
        QCOMPARE(l.env.server.jumlah(QStringLiteral("tandai-prioritas")), 1);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("tandai-prioritas")).at(0).json(),
                 dari(R"({"modul": "REQUEST", "no": "RQ-1"})"));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("riwayat-saya")), muat);
    }

    // A row without its number cannot be marked: its button is disabled and nothing is posted.
    void tanpaNomor()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        // An empty number selects the fourth row. It may be marked according to its flag, so the
        // button is there, though disabled.
        QTRY_VERIFY(s.tombol(QString()));
        QVERIFY(!s.tombol(QString())->isEnabled());
        // The card's property stays empty while its label shows "-" for the number. Only the first
        // two texts are compared.
        QCOMPARE(s.teks(QString()).mid(0, 2), (QStringList{"Purchase Order, ", "-"}));
    }
};

// The moc output is included after the class because the class is declared in this .cpp file.
QTEST_MAIN(TestHistoryScreen)
#include "test_screen.moc"
