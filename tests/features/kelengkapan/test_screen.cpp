// The completeness-request screen: the own and the full view, their empty sentences and errors, the request
// card, and "Tandai Selesai" with its per-card running set and the reloads it starts.
#include "features/kelengkapan/kelengkapan_provider.h"
#include "features/kelengkapan/kelengkapan_screen.h"
#include "lingkungan_layar.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/spinner.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Bad JSON does not fail here: it becomes a null Json, so a typo in a literal only shows up later,
// as a card or a request body that does not match.
Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// One full row, one with nothing but an id, and one without an id. The full row carries targetNama
// too, yet the own view is expected to leave the name out.
const char* kSaya = R"({"ok": true, "data": [
  {"id": 7, "label": "Request", "refId": "RQ-7", "catatan": "Nota asli", "tanggal": "2025-03-12 09:14",
   "targetNama": "Budi"},
  {"id": 8},
  {"label": "Invoice", "refId": "INV-1"}
]})";
// Request 7 is in both lists, so either view can mark it; 9 is only here, so a visible card 9
// proves the full view is showing. Two rows against the three own ones also tell the views apart
// by count.
const char* kSemua = R"({"ok": true, "data": [
  {"id": 7, "label": "Request", "refId": "RQ-7", "catatan": "Nota asli", "tanggal": "2025-03-12 09:14",
   "targetNama": "Budi"},
  {"id": 9, "label": "Invoice", "refId": "INV-9", "catatan": "Faktur", "tanggal": "2025-03-13"}
]})";

// The screen under test with its server replies, plus the lookups the tests read it through. It
// keeps a reference to the environment, so the LingkunganLayar must be declared before it and so
// be destroyed after it.
struct Layar {
    explicit Layar(LingkunganLayar& l, const char* saya = kSaya)
        : env(l)
    {
        // Both replies are in place before the screen exists, because the own list loads without
        // the test asking for it.
        l.env.server.setel(QStringLiteral("daftar-perlu-dilengkapi-saya"), TestServer::Balasan::json(dari(saya)));
        l.env.server.setel(QStringLiteral("daftar-semua-kelengkapan"), TestServer::Balasan::json(dari(kSemua)));
        w = new KelengkapanScreen(*l.layanan);
        w->resize(760, 2000);
        w->show();
    }
    // The screen was given a reference to the service, so it is deleted here while the environment
    // still holds that service.
    ~Layar() { delete w; }
    // Counts requests since the environment was made, so the first load gives 1 and one reload
    // gives 2.
    int muatSaya() const { return env.env.server.jumlah(QStringLiteral("daftar-perlu-dilengkapi-saya")); }
    int muatSemua() const { return env.env.server.jumlah(QStringLiteral("daftar-semua-kelengkapan")); }
    // Each half covers a gap in the other: the flag alone is also false before any request went
    // out, and the count alone is already 1 while the reply is pending. After the first load only
    // the flag still matters.
    bool dimuat() const { return !w->halaman()->memuat() && muatSaya() > 0; }
    // Cards of the list carry the idKelengkapan property, which leaves out other NeuCards. Hidden
    // cards are skipped too, since the screen keeps cards for refilling.
    QList<NeuCard*> semuaKartu() const
    {
        QList<NeuCard*> out;
        for (NeuCard* k : w->findChildren<NeuCard*>())
            if (k->isVisibleTo(w) && k->property("idKelengkapan").isValid())
                out << k;
        return out;
    }
    // Ids are compared as text, so 7 is found as "7" and the row without an id as the empty
    // string. Gives null when the card is not showing; tests wait for it before using the result.
    NeuCard* kartu(const QString& id) const
    {
        for (NeuCard* k : semuaKartu())
            if (k->property("idKelengkapan").toString() == id)
                return k;
        return nullptr;
    }
    // Label texts in child order, empty when there is no such card. The date line comes last,
    // which gantiTampilan relies on.
    QStringList teks(const QString& id) const
    {
        QStringList out;
        if (NeuCard* k = kartu(id))
            for (QLabel* lb : k->findChildren<QLabel*>())
                if (lb->isVisibleTo(k)) // a card filled again keeps the labels a row lacks, hidden
                    out << lb->text();
        return out;
    }
    // Null when the card is not showing, so a wait must test the pointer before the button's
    // state.
    QPushButton* tombol(const QString& id) const
    {
        NeuCard* k = kartu(id);
        return k ? k->findChild<QPushButton*>(QStringLiteral("tombolTandaiSelesai")) : nullptr;
    }
    // One string per visible message, its text and colour joined by a bar, so that a single
    // comparison checks wording, colour and the number of messages.
    QStringList bar() const
    {
        QStringList out;
        for (const auto& b : MessageBarHost::dari(w)->terlihat())
            out << b.teks + QLatin1Char('|') + b.warna.name();
        return out;
    }
    LingkunganLayar& env;
    KelengkapanScreen* w = nullptr;
};

// Put through name() just as bar() does, so both sides have the same #rrggbb form.
const QString kHijau = QColor::fromRgba(theme::warna::sukses).name();
const QString kMerah = QColor::fromRgba(theme::warna::galat).name();

} // namespace

// Each test builds its own environment and Layar, so request counts start at zero and can be
// compared as totals. Screen changes arrive through the event loop, hence the QTRY_ waits before
// the plain checks.
class TestKelengkapanScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::pasangPadaAplikasi(); }

    // A missing label, number or note shows as "-", and a missing date as "Diminta: -". The empty
    // id in the last row picks the card whose request has none.
    void kartuSaya_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("teks");
        QTest::addColumn<bool>("tombolAktif");
        QTest::newRow("lengkap") << "7" << QStringList{"Request", "RQ-7", "Nota asli", "Diminta: 2025-03-12 09:14"}
                                 << true;
        QTest::newRow("kunci hilang") << "8" << QStringList{"-", "-", "-", "Diminta: -"} << true;
        // Without a whole-number id the request cannot be marked.
        QTest::newRow("tanpa id") << "" << QStringList{"Invoice", "INV-1", "-", "Diminta: -"} << false;
    }
    void kartuSaya()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, teks);
        QFETCH(bool, tombolAktif);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        // A finished load does not prove that the card is already there, and the lines below
        // dereference it.
        QTRY_VERIFY(s.kartu(id));
        QCOMPARE(s.teks(id), teks);
        QCOMPARE(s.kartu(id)->findChild<PilStatus*>()->warna(), QColor(0xEF, 0x6C, 0x00));
        QCOMPARE(s.tombol(id)->isEnabled(), tombolAktif);
        QCOMPARE(s.tombol(id)->text(), QStringLiteral("Tandai Selesai"));
    }

    // The full list is loaded when its view is opened and not before; going back shows the own
    // list again from what was loaded at the start.
    void gantiTampilan()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        QCOMPARE(s.w->tombolLihat()->toolTip(), QStringLiteral("Lihat semua (Finance/Admin)"));
        QCOMPARE(s.muatSemua(), 0);
        s.w->tombolLihat()->click();
        QVERIFY(s.w->lihatSemua());
        QCOMPARE(s.w->tombolLihat()->toolTip(), QStringLiteral("Lihat punya saya"));
        QTRY_VERIFY(s.kartu(QStringLiteral("9")));
        QCOMPARE(s.muatSemua(), 1);
        // Only the two rows of the full list count: the three own cards must no longer show.
        QCOMPARE(s.semuaKartu().size(), 2);
        QCOMPARE(s.teks(QStringLiteral("7")).last(), QStringLiteral("Diminta: 2025-03-12 09:14 · Untuk: Budi"));
        // Row 9 has no targetNama; the full view still writes the "Untuk" part, with "-" in place
        // of the name.
        QCOMPARE(s.teks(QStringLiteral("9")).last(), QStringLiteral("Diminta: 2025-03-13 · Untuk: -"));
        // Back to the own view: the controller's list shows and nothing is loaded.
        s.w->tombolLihat()->click();
        QVERIFY(!s.w->lihatSemua());
        QTRY_COMPARE(s.semuaKartu().size(), 3);
        QCOMPARE(s.muatSemua(), 1);
        QCOMPARE(s.muatSaya(), 1);
    }

    void kosong_data()
    {
        QTest::addColumn<bool>("semua");
        QTest::addColumn<QString>("kalimat");
        QTest::newRow("saya") << false << QStringLiteral("Tidak ada dokumen yang perlu dilengkapi. 🎉");
        QTest::newRow("semua") << true << QStringLiteral("Tidak ada permintaan kelengkapan aktif.");
    }
    // An empty data array and a good reply with no data key at all both count as an empty list,
    // not as an error.
    void kosong()
    {
        QFETCH(bool, semua);
        QFETCH(QString, kalimat);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l, R"({"ok": true, "data": []})");
        // Replaces the reply Layar has just set. This is in time, because the full list is first
        // requested by the click below.
        l.env.server.setel(QStringLiteral("daftar-semua-kelengkapan"),
                           TestServer::Balasan::json(dari(R"({"ok": true})")));
        QTRY_VERIFY(s.dimuat());
        if (semua) {
            s.w->tombolLihat()->click();
            QTRY_COMPARE(s.muatSemua(), 1);
        }
        auto* k = s.w->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QTRY_VERIFY(k->isVisible());
        QCOMPARE(k->text(), kalimat);
    }

    // A failed full load after a successful one keeps the earlier rows under the error.
    void semuaGagalSetelahBerhasil()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        s.w->tombolLihat()->click();
        QTRY_VERIFY(s.kartu(QStringLiteral("9")));
        // The reply names no error, so the banner has to show the screen's own sentence.
        l.env.server.setel(QStringLiteral("daftar-semua-kelengkapan"),
                           TestServer::Balasan::json(dari(R"({"ok": false})")));
        // Waiting for the load itself means the failure has been handled by the time the banner is
        // read.
        tes::tunggu(s.w->_muatSemua());
        QCOMPARE(s.w->findChild<ErrorBanner*>()->teks(), QStringLiteral("Gagal memuat, khusus Finance/Admin"));
        QTRY_COMPARE(s.semuaKartu().size(), 2);
    }

    // Of two overlapping full loads the newer one is shown, also when the older answers last.
    void semuaTerbaruMenang()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        s.w->tombolLihat()->click();
        QTRY_VERIFY(s.kartu(QStringLiteral("9")));
        // Queued replies are used in request order: the older load gets id 1 after 400 ms, the
        // newer one gets id 2 at once and overtakes it.
        l.env.server.antrekan(
            QStringLiteral("daftar-semua-kelengkapan"),
            TestServer::Balasan::json(dari(R"({"ok": true, "data": [{"id": 1}]})")).denganTunda(400ms));
        l.env.server.antrekan(QStringLiteral("daftar-semua-kelengkapan"),
                              TestServer::Balasan::json(dari(R"({"ok": true, "data": [{"id": 2}]})")));
        bool lamaSelesai = false;
        s.w->_muatSemua().then([&lamaSelesai] { lamaSelesai = true; });
        // The older request must reach the server first, or the newer load could take the delayed
        // reply. The total is 2 because opening the view already made one.
        QTRY_COMPARE(s.muatSemua(), 2);
        tes::tunggu(s.w->_muatSemua());
        QTRY_VERIFY(s.kartu(QStringLiteral("2")));
        // Only after the late answer has come in do the checks below prove that it neither
        // replaced card 2 nor left the loading flag set.
        QTRY_VERIFY(lamaSelesai);
        QVERIFY(!s.w->halaman()->memuat());
        QCOMPARE(s.semuaKartu().size(), 1);
        QVERIFY(s.kartu(QStringLiteral("2")));
    }

    // The two counts are totals at the end, including the first load of each view. A success in
    // the full view reloads both lists, giving 2 and 2; one in the own view gives 2 and 0. A
    // refusal reloads nothing, so the counts stay at 1 and 0, or 1 and 1.
    void tandaiSelesai_data()
    {
        QTest::addColumn<bool>("semua");
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<int>("muatSaya");
        QTest::addColumn<int>("muatSemua");
        QTest::newRow("saya berhasil") << false << QByteArray(R"({"ok": true})")
                                       << QStringLiteral("Ditandai selesai|") + kHijau << 2 << 0;
        QTest::newRow("semua berhasil") << true << QByteArray(R"({"ok": true})")
                                        << QStringLiteral("Ditandai selesai|") + kHijau << 2 << 2;
        QTest::newRow("gagal") << false << QByteArray(R"({"ok": false, "error": "Dokumen belum lengkap"})")
                               << QStringLiteral("Dokumen belum lengkap|") + kMerah << 1 << 0;
        QTest::newRow("gagal tanpa pesan")
            << true << QByteArray(R"({"ok": false})") << QStringLiteral("Gagal menandai selesai|") + kMerah << 1 << 1;
    }
    // A reload fills the cards made before with the new rows: no card is made, and a press acts on the row the
    // card shows now, not on the one it was made for.
    void kartuDiisiUlang()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_VERIFY(s.dimuat() && s.kartu(QStringLiteral("7")) && s.kartu(QStringLiteral("8")));
        // The cards made by the first load; after the reload every visible card must be one of
        // these pointers.
        const QList<NeuCard*> awal = s.semuaKartu();
        // The order is swapped and the rows have other fields, so a card that still held its old
        // id or texts would be caught.
        l.env.server.setel(QStringLiteral("daftar-perlu-dilengkapi-saya"),
                           TestServer::Balasan::json(dari(R"({"ok": true, "data": [
                               {"id": 8, "label": "PO", "refId": "PO-8", "catatan": "Faktur pajak"},
                               {"id": 7, "label": "Request", "refId": "RQ-7"}]})")));
        l.env.server.setel(QStringLiteral("tandai-dilengkapi"), TestServer::Balasan::json(dari(R"({"ok": true})")));
        tes::tunggu(s.w->halaman()->muatUlang());
        // Card 8 existed before the reload too, so its new number is what shows that the new rows
        // are in.
        QTRY_VERIFY(s.kartu(QStringLiteral("8")) && s.teks(QStringLiteral("8")).contains(QStringLiteral("PO-8")));
        for (NeuCard* k : s.semuaKartu())
            QVERIFY(awal.contains(k));
        QCOMPARE(s.semuaKartu().size(), 2);
        QCOMPARE(s.teks(QStringLiteral("8")), (QStringList{"PO", "PO-8", "Faktur pajak", "Diminta: -"}));
        const int muat = s.muatSaya();
        s.tombol(QStringLiteral("8"))->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("tandai-dilengkapi")), 1);
        // The body must carry the id of the row now shown.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("tandai-dilengkapi")).at(0).json(), dari(R"({"id": 8})"));
        QTRY_COMPARE(s.muatSaya(), muat + 1);
        // Lets the reload started by the mark finish before the screen and the server are torn
        // down.
        QTRY_VERIFY(s.dimuat());
    }

    // While one card's mark runs its button is disabled with a spinner and a second press posts nothing;
    // the other cards stay usable.
    void tandaiSelesai()
    {
        QFETCH(bool, semua);
        QFETCH(QByteArray, balasan);
        QFETCH(QString, pesan);
        QFETCH(int, muatSaya);
        QFETCH(int, muatSemua);
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The delay keeps the mark running long enough to look at the disabled button and its
        // spinner.
        l.env.server.setel(QStringLiteral("tandai-dilengkapi"),
                           TestServer::Balasan::json(*json::parse(balasan)).denganTunda(300ms));
        Layar s(l);
        QTRY_VERIFY(s.dimuat());
        if (semua) {
            s.w->tombolLihat()->click();
            QTRY_VERIFY(s.kartu(QStringLiteral("9")));
        }
        QTRY_VERIFY(s.tombol(QStringLiteral("7")));
        s.tombol(QStringLiteral("7"))->click();
        // The button is looked up anew on each try, so the wait does not hang on to one pointer
        // across a refill.
        QTRY_VERIFY(s.tombol(QStringLiteral("7")) && !s.tombol(QStringLiteral("7"))->isEnabled());
        QVERIFY(s.tombol(QStringLiteral("7"))->findChild<Spinner*>());
        QVERIFY(s.tombol(QStringLiteral("7"))->icon().isNull());
        // A neighbour that exists in the view being tested: 9 only in the full list, 8 only in the
        // own one.
        const QString lain = semua ? QStringLiteral("9") : QStringLiteral("8");
        QVERIFY(s.tombol(lain)->isEnabled());
        QVERIFY(!s.tombol(lain)->findChild<Spinner*>());
        tes::tunggu(s.w->_tandaiSelesai(7)); // a second mark of the same request while the first runs
        // Exactly one message: the ignored second mark must not add its own.
        QTRY_COMPARE(s.bar(), QStringList{pesan});
        QCOMPARE(l.env.server.jumlah(QStringLiteral("tandai-dilengkapi")), 1);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("tandai-dilengkapi")).at(0).json(), dari(R"({"id": 7})"));
        QTRY_COMPARE(s.muatSaya(), muatSaya);
        QTRY_COMPARE(s.muatSemua(), muatSemua);
        // The server still lists request 7 after the reload, so its card stays and must be usable
        // again.
        QTRY_VERIFY(s.tombol(QStringLiteral("7")) && s.tombol(QStringLiteral("7"))->isEnabled());
        QVERIFY(!s.tombol(QStringLiteral("7"))->findChild<Spinner*>());
    }
};

QTEST_MAIN(TestKelengkapanScreen)
#include "test_screen.moc"
