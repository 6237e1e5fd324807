// The expense-verification screen: filter chips and their loads, the summary and period, the mark pills, and
// the mark dialog with its required note, its bodies and the per-row running set.
#include "features/verifikasi/verifikasi_screen.h"
#include "lingkungan_layar.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/pilihan_kit.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Text that does not parse becomes a default Json, so a broken literal appears as a failing check
// further on and not as an error here.
Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// The rows cover the cases of the pill: a blank status, "Cocok", "Tidak Cocok", a status outside
// those, and a row with neither number nor check. The summary leaves out "tidakcocok" on purpose
// of the table below, which expects it as 0.
const char* kDaftar = R"({"ok": true, "periode": "Maret 2025",
  "ringkasan": {"total": 5, "belum": 2, "cocok": 1},
  "items": [
    {"tipe": "PC", "refId": 11, "keterangan": "Bensin", "sumberLabel": "Petty Cash", "kategori": "Operasional",
     "tanggal": "2025-03-03", "nominal": 350000, "cek": {"status": "", "catatan": ""}},
    {"tipe": "RQ", "refId": "RQ-2", "keterangan": "Proyektor", "nominal": 1200000, "cek": {"status": "Cocok"}},
    {"tipe": "PP", "refId": "88", "keterangan": "Parkir", "cek": {"status": "Tidak Cocok", "catatan": "Struk beda"}},
    {"tipe": "PC", "refId": "X", "keterangan": "Lain", "cek": {"status": "Ditunda"}},
    {"tipe": "PC", "keterangan": "Tanpa nomor"}
  ]})";

// Owns the screen and holds a reference to the environment, which therefore has to live longer.
// The tests declare the environment first, so C++ destroys this object, and the screen with it,
// before the environment.
struct Layar {
    explicit Layar(LingkunganLayar& l, const char* daftar = kDaftar)
        : env(l)
    {
        // Set before the screen is built, so the answer is ready for its first load.
        l.env.server.setel(QStringLiteral("daftar-verifikasi"), TestServer::Balasan::json(dari(daftar)));
        w = new VerifikasiScreen(*l.layanan);
        w->resize(760, 2600);
        w->show();
    }
    ~Layar() { delete w; }
    // Counts the list requests so far. The tests use it to tell one load from the next.
    int muat() const { return env.env.server.jumlah(QStringLiteral("daftar-verifikasi")); }
    // The request count is needed because a screen that has not begun its first load is not
    // loading either. It does not say which load has ended, so after pressing a chip the tests
    // wait for the new count first.
    bool dimuat() const { return !w->halaman()->memuat() && muat() > 0; }
    QString statusTerakhir() const
    {
        const auto p = env.env.server.permintaanAksi(QStringLiteral("daftar-verifikasi"));
        return p.isEmpty() ? QStringLiteral("<none>") : json::teks(json::objek(p.last().json(), "filter"), "status");
    }
    // Finds a card by the key stored in its property and skips hidden cards. Null means no visible
    // card has that key, so a test can poll this until the row appears.
    NeuCard* kartu(const QString& kunci) const
    {
        for (NeuCard* k : w->findChildren<NeuCard*>())
            if (k->isVisibleTo(w) && k->property("kunciVerifikasi").toString() == kunci)
                return k;
        return nullptr;
    }
    // Goes through the card on each call, so the tests do not hold on to a row's button while the
    // list reloads. Null if the card or the button is not there.
    QPushButton* tombol(const QString& kunci, const char* nama) const
    {
        NeuCard* k = kartu(kunci);
        return k ? k->findChild<QPushButton*>(QString::fromLatin1(nama)) : nullptr;
    }
    // Compares the whole label, so looking for "Cocok" does not stop at "Tidak Cocok".
    QPushButton* chip(const QString& label) const
    {
        for (QPushButton* b : w->chip()->findChildren<QPushButton*>())
            if (b->text() == label)
                return b;
        return nullptr;
    }
    // Joins text and colour into one string, such as "Tersimpan|" followed by the colour as
    // #rrggbb, so one comparison covers wording, colour and the number of messages.
    QStringList bar() const
    {
        QStringList out;
        for (const auto& b : MessageBarHost::dari(w)->terlihat())
            out << b.teks + QLatin1Char('|') + b.warna.name();
        return out;
    }
    LingkunganLayar& env;
    VerifikasiScreen* w = nullptr;
};

// Takes the last of the open panels, or null when there is none; the tests wait on it both for a
// dialog to open and for it to close.
dialog_kit::Panel* panelAtas()
{
    const auto p = dialog_kit::panelTerbuka();
    return p.isEmpty() ? nullptr : p.last();
}

QString judulPanel(dialog_kit::Panel* p)
{
    auto* j = p ? p->findChild<QLabel*>(QStringLiteral("dialogJudul")) : nullptr;
    return j ? j->text() : QString();
}

// Written with name(), the same form bar() produces, so the two can be compared as text.
const QString kHijau = QColor::fromRgba(theme::warna::sukses).name();

} // namespace

class TestVerifikasiScreen : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the first test, so the theme is in place before any screen is
    // created.
    void initTestCase() { theme::pasangPadaAplikasi(); }

    void chip()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        QCOMPARE(s.statusTerakhir(), QString());
        // The expected list has one entry, the empty status of the unfiltered chip; it is not an
        // empty selection.
        QCOMPARE(s.w->chip()->terpilih(), QStringList{QString()});
        s.chip(QStringLiteral("Belum"))->click();
        // The count rises by exactly one per press, from 1 at opening to 4 at the end, so a press
        // that loads twice or not at all fails here.
        QTRY_COMPARE(s.muat(), 2);
        QCOMPARE(s.statusTerakhir(), QStringLiteral("belum"));
        QCOMPARE(s.w->chip()->terpilih(), QStringList{QStringLiteral("belum")});
        // The chip already selected stays selected and loads its list again.
        QTRY_VERIFY(s.dimuat());
        s.chip(QStringLiteral("Belum"))->click();
        QTRY_COMPARE(s.muat(), 3);
        QCOMPARE(s.statusTerakhir(), QStringLiteral("belum"));
        QCOMPARE(s.w->chip()->terpilih(), QStringList{QStringLiteral("belum")});
        // The label and the status sent differ: "Tidak Cocok" asks for "tidakcocok", in lower case
        // and without the space.
        s.chip(QStringLiteral("Tidak Cocok"))->click();
        QTRY_COMPARE(s.muat(), 4);
        QCOMPARE(s.statusTerakhir(), QStringLiteral("tidakcocok"));
    }

    void ringkasan_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QStringList>("angka"); // empty: no summary card
        QTest::addColumn<QString>("periode");   // empty: no period line
        // The answer has no "tidakcocok" number, yet the card shows "Tidak Cocok: 0": a missing
        // count reads as zero and its label stays.
        QTest::newRow("lengkap") << QByteArray(kDaftar)
                                 << QStringList{"Total: 5", "Belum: 2", "Cocok: 1", "Tidak Cocok: 0"}
                                 << QStringLiteral("Periode: Maret 2025");
        QTest::newRow("tanpa ringkasan") << QByteArray(R"({"ok": true, "items": []})") << QStringList{} << QString();
    }
    void ringkasan()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QStringList, angka);
        QFETCH(QString, periode);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l, balasan.constData());
        QTRY_VERIFY(s.dimuat());
        auto* kartu = s.w->findChild<NeuCard*>(QStringLiteral("kartuRingkasan"));
        QCOMPARE(kartu->isVisible(), !angka.isEmpty());
        if (!angka.isEmpty()) {
            QStringList t;
            // All labels in the card are collected in child order, so another label or a changed
            // order fails the comparison as well.
            for (QLabel* lb : kartu->findChildren<QLabel*>())
                t << lb->text();
            QCOMPARE(t, angka);
        }
        auto* p = s.w->findChild<QLabel*>(QStringLiteral("periode"));
        QCOMPARE(p->isVisible(), !periode.isEmpty());
        if (!periode.isEmpty())
            QCOMPARE(p->text(), periode);
    }

    void pil_data()
    {
        QTest::addColumn<QString>("kunci");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QColor>("warna");
        QTest::addColumn<bool>("tombolAktif");
        // Shared by the unmarked rows and the row with a status the screen does not know.
        const QColor oranye(0xEF, 0x6C, 0x00);
        QTest::newRow("belum") << "PC|11"
                               << "Belum" << oranye << true;
        QTest::newRow("cocok") << "RQ|RQ-2"
                               << "Cocok" << QColor(0x2E, 0x7D, 0x32) << true;
        QTest::newRow("tidak cocok") << "PP|88"
                                     << "Tidak Cocok" << QColor::fromRgba(theme::warna::galat) << true;
        // A status outside the known ones keeps its own text but takes the colour of an unmarked
        // row, and it can still be marked.
        QTest::newRow("lainnya") << "PC|X"
                                 << "Ditunda" << oranye << true;
        QTest::newRow("tanpa nomor") << "" // a row without its number has no key
                                     << "Belum" << oranye << false;
    }
    void pil()
    {
        QFETCH(QString, kunci);
        QFETCH(QString, teks);
        QFETCH(QColor, warna);
        QFETCH(bool, tombolAktif);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        QTRY_VERIFY(s.kartu(kunci));
        auto* p = s.kartu(kunci)->findChild<PilStatus*>();
        QCOMPARE(p->text(), teks);
        QCOMPARE(p->warna(), warna);
        QCOMPARE(s.tombol(kunci, "tombolCocok")->isEnabled(), tombolAktif);
        QCOMPARE(s.tombol(kunci, "tombolTidakCocok")->isEnabled(), tombolAktif);
    }

    void tandai_data()
    {
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QByteArray>("dikirim");
        QTest::newRow("cocok tanpa catatan")
            << "tombolCocok"
            << "Tandai Cocok"
            << "Catatan (opsional)"
            << "" << QByteArray(R"({"tipe": "PC", "refId": "11", "status": "Cocok", "catatan": ""})");
        // The note is trimmed at both ends, the line break included: "  Struk hilang \n" is sent
        // as "Struk hilang". The inner space stays.
        QTest::newRow("tidak cocok dipangkas")
            << "tombolTidakCocok"
            << "Tandai Tidak Cocok"
            << "Catatan (wajib)"
            << "  Struk hilang \n"
            << QByteArray(R"({"tipe": "PC", "refId": "11", "status": "Tidak Cocok", "catatan": "Struk hilang"})");
    }
    // With "Belum" selected, a mark sends its body, reloads the "belum" list and keeps the chip selected.
    void tandai()
    {
        QFETCH(QString, tombol);
        QFETCH(QString, judul);
        QFETCH(QString, label);
        QFETCH(QString, ketik);
        QFETCH(QByteArray, dikirim);
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("tandai-verifikasi"), TestServer::Balasan::json(dari(R"({"ok": true})")));
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        s.chip(QStringLiteral("Belum"))->click();
        QTRY_COMPARE(s.muat(), 2);
        // The chip's load must have ended and the card must be there again before its button is
        // looked up; otherwise tombol could return null.
        QTRY_VERIFY(s.dimuat() && s.kartu(QStringLiteral("PC|11")));
        s.tombol(QStringLiteral("PC|11"), tombol.toLatin1().constData())->click();
        QTRY_VERIFY(panelAtas());
        QCOMPARE(judulPanel(panelAtas()), judul);
        auto* kolom = panelAtas()->findChild<KolomTeks*>(QStringLiteral("kolomCatatan"));
        QCOMPARE(kolom->label(), label);
        QVERIFY(kolom->textEdit());
        kolom->setTeks(ketik);
        panelAtas()->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->click();
        // The panel closes only once the save has been accepted, so the recorded request can be
        // read right after it.
        QTRY_VERIFY(!panelAtas());
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("tandai-verifikasi")).at(0).json(), *json::parse(dikirim));
        QTRY_COMPARE(s.bar(), QStringList{QStringLiteral("Tersimpan|") + kHijau});
        // One load at opening, one for the chip and one after the mark make 3. There is no wait
        // here, so the reload must have been requested by the time the message shows.
        QCOMPARE(s.muat(), 3);
        QCOMPARE(s.statusTerakhir(), QStringLiteral("belum"));
        QCOMPARE(s.w->chip()->terpilih(), QStringList{QStringLiteral("belum")});
    }

    // "Tidak Cocok" with a blank note: the dialog stays open with what was typed and the message; nothing is
    // sent. A failed save also keeps it open; while the mark is sent only that row's buttons are disabled.
    void catatanWajibDanGagal()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The 300 ms delay leaves a period in which the disabled buttons can be observed. The
        // answer has no error text, so the fixed message is expected later.
        l.env.server.setel(QStringLiteral("tandai-verifikasi"),
                           TestServer::Balasan::json(dari(R"({"ok": false})")).denganTunda(300ms));
        Layar s(l);
        QTRY_VERIFY(s.dimuat() && s.kartu(QStringLiteral("PP|88")));
        s.tombol(QStringLiteral("PP|88"), "tombolTidakCocok")->click();
        QTRY_VERIFY(panelAtas());
        auto* kolom = panelAtas()->findChild<KolomTeks*>(QStringLiteral("kolomCatatan"));
        // Three spaces are not an empty text but count as a blank note. The field must still hold
        // them after the refusal.
        kolom->setTeks(QStringLiteral("   "));
        auto* simpan = panelAtas()->findChild<QPushButton*>(QStringLiteral("tombolSimpan"));
        simpan->click();
        QTRY_COMPARE(panelAtas()->banner()->teks(), QStringLiteral("Catatan wajib diisi bila Tidak Cocok"));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("tandai-verifikasi")), 0);
        // A refusal inside the dialog never starts a save, so the row's buttons stay enabled.
        QVERIFY(s.tombol(QStringLiteral("PP|88"), "tombolCocok")->isEnabled());
        QCOMPARE(kolom->teks(), QStringLiteral("   "));

        kolom->setTeks(QStringLiteral("Nominal beda"));
        simpan->click();
        // Waits for the running state to begin; the two checks after it have to run before the
        // delayed answer comes back.
        QTRY_VERIFY(!s.tombol(QStringLiteral("PP|88"), "tombolCocok")->isEnabled());
        QVERIFY(!s.tombol(QStringLiteral("PP|88"), "tombolTidakCocok")->isEnabled());
        QVERIFY(s.tombol(QStringLiteral("PC|11"), "tombolCocok")->isEnabled());
        QTRY_COMPARE(panelAtas()->banner()->teks(), QStringLiteral("Gagal menandai verifikasi"));
        QCOMPARE(kolom->teks(), QStringLiteral("Nominal beda"));
        // The row leaves the running set after a failure too; without that it could not be marked
        // again.
        QTRY_VERIFY(s.tombol(QStringLiteral("PP|88"), "tombolCocok")->isEnabled());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("tandai-verifikasi")), 1);
        // Still the load from opening: a failed mark neither reloads the list nor shows a message
        // in the bar, since its error is in the dialog.
        QCOMPARE(s.muat(), 1);
        QVERIFY(s.bar().isEmpty());
        // The failed save left the dialog open, so the test closes it before the screen is
        // deleted.
        panelAtas()->tutup(QVariant(false));
    }

    void kosongDanGalat_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<bool>("kalimatKosong");
        QTest::addColumn<QString>("banner");
        // A success without "items" is an empty list: the sentence shows and the banner has no
        // text.
        QTest::newRow("kosong") << QByteArray(R"({"ok": true})") << true << QString();
        QTest::newRow("gagal") << QByteArray(R"({"ok": false})") << false << QStringLiteral("Gagal memuat verifikasi");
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
        QCOMPARE(kosong->text(), QStringLiteral("Tidak ada data."));
        // Polled, because the label may change its visibility just after the loading state ends.
        // The text above is checked in both rows, shown or hidden.
        QTRY_COMPARE(kosong->isVisible(), kalimatKosong);
        QCOMPARE(s.w->findChild<ErrorBanner*>()->teks(), banner);
    }
};

QTEST_MAIN(TestVerifikasiScreen)
#include "test_screen.moc"
