// The price lookup: the controller's search and note, and the screen's summary, record cards, empty search and
// the note dialog that searches again after a saved note.
#include "features/riwayat_harga/cek_harga_provider.h"
#include "features/riwayat_harga/cek_harga_screen.h"
#include "lingkungan_po.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/tile_daftar.h"
#include "tunggu.h"

#include <QtTest>

using namespace tes_beli;
using namespace std::chrono_literals;

namespace {

// Shared reply for most tests, and its gaps are load-bearing. The second record has no keterangan
// and no qty, an empty catatan and a numeric ref, so layarHasil expects "-", "x1" and no note line
// for it, and catatan expects the ref to be posted as the string "17". Changing a value here means
// changing the expected texts in those tests.
const char* kHasil = R"({"ok":true,"ditemukan":2,"ringkasan":{"termurah":45000,"ratarata":50000.4,"termahal":55000},
    "data":[{"keterangan":"Kertas A4 80g","sumber":"PO-2026-0003","tanggal":"2026-03-02","hargaSatuan":45000,"qty":10,
             "catatan":"Harga grosir","ref":"PO-2026-0003#1"},
            {"sumber":"RQ-9","tanggal":"2026-05-01","hargaSatuan":55000,"catatan":"","ref":17}]})";

struct Cek : Layar {
    // Goes through the route and returns whichever CekHargaScreen is then on top. Calling it
    // again, as catatanDibukaUlang does, gives the pointer to use from then on.
    CekHargaScreen* bukaLayar()
    {
        buka(QStringLiteral("/cekharga"));
        return atas<CekHargaScreen>();
    }
    // The controller comes from the same services the screen runs on, so a test can search on the
    // screen and read the state here, or search here before the screen is opened.
    CekHargaController& c() const { return cekHargaControllerProvider(*l.layanan); }
    static QWidget* kartu(CekHargaScreen* s, int i)
    {
        // Looks the cards up afresh on each call and gives nullptr past the end. Waiting for
        // kartu(l, 1) therefore waits for at least two cards, and a null kartu(l, 0) means there
        // are none.
        const auto k = s->hasil()->findChildren<QWidget*>(QStringLiteral("kartuHarga"));
        return i < k.size() ? k.at(i) : nullptr;
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot with a _data twin runs once per row. Each
// run builds its own Cek, so replies, request counts and controller state are set up again inside
// the test.
class TestCekHarga : public QObject {
    Q_OBJECT

private slots:
    // An empty string in the error column stands for no error, because cari() reads the optional
    // error with value_or(QString()). The last row has no text from the server and pins the
    // controller's own fallback sentence.
    void cari_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<qint64>("ditemukan");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("ringkasan");
        QTest::addColumn<QString>("error");
        QTest::newRow("found") << parse(kHasil) << qint64(2) << 2 << true << QString();
        QTest::newRow("ok, nothing else") << parse(R"({"ok":true})") << qint64(0) << 0 << false << QString();
        QTest::newRow("refused") << parse(R"({"ok":false,"error":"Kata kunci terlalu pendek"})") << qint64(0) << 0
                                 << false << "Kata kunci terlalu pendek";
        QTest::newRow("refused, no text")
            << parse(R"({"ok":false})") << qint64(0) << 0 << false << "Gagal mencari histori harga";
    }
    // A search drops the previous result at once and the reply replaces the state; a failure holds no results.
    void cari()
    {
        QFETCH(Json, balasan);
        QFETCH(qint64, ditemukan);
        QFETCH(int, rows);
        QFETCH(bool, ringkasan);
        QFETCH(QString, error);
        Cek s;
        QVERIFY(s.siap());
        // This first search fills the state with two records. Without it the checks that the next
        // search empties the state would pass on a state that was never filled.
        s.setel(QStringLiteral("cari-histori-harga"), parse(kHasil));
        tes::tunggu(s.c().cari(QStringLiteral("kertas")));
        // The 200 ms delay keeps the second reply away while the loading state is checked. Those
        // checks run with no event loop in between, so cari() has to set loading and clear the old
        // result before it first waits.
        s.setel(QStringLiteral("cari-histori-harga"), balasan, 200ms);
        auto tugas = s.c().cari(QStringLiteral("kertas a4"));
        QVERIFY(s.c().state().loading);
        QVERIFY(s.c().state().rows.empty());
        QCOMPARE(s.c().state().ditemukan, qint64(0));
        tes::tunggu(std::move(tugas));
        const CekHargaState& st = s.c().state();
        QVERIFY(!st.loading);
        QCOMPARE(st.ditemukan, ditemukan);
        QCOMPARE(static_cast<int>(st.rows.size()), rows);
        QCOMPARE(!st.ringkasan.empty(), ringkasan);
        QCOMPARE(st.error.value_or(QString()), error);
        // Index 1 is the second request, since the filling search took index 0. The whole body is
        // compared, so an extra key would fail too.
        QCOMPARE(s.body(QStringLiteral("cari-histori-harga"), 1), QStringLiteral(R"({"keyword":"kertas a4"})"));
    }

    // Searches that overlap: the newest one decides, whatever order the replies come in ("tinta" typed while
    // "kertas" was still being looked up never shows the paper's records).
    void cariTerbaruMenang()
    {
        Cek s;
        QVERIFY(s.siap());
        Json kertas = parse(kHasil);
        Json tinta = parse(R"({"ok":true,"ditemukan":1,"data":[{"keterangan":"Tinta hitam","ref":"T-1"}]})");
        // Queued replies are handed out in order of arrival: the first request gets the paper
        // after 300 ms, the second gets the ink at once, so the older answer lands last.
        s.l.env.server.antrekan(QStringLiteral("cari-histori-harga"),
                                TestServer::Balasan::json(kertas).denganTunda(300ms));
        s.l.env.server.antrekan(QStringLiteral("cari-histori-harga"), TestServer::Balasan::json(tinta));
        bool lamaSelesai = false;
        s.c().cari(QStringLiteral("kertas")).then([&lamaSelesai] { lamaSelesai = true; });
        // The first request must have reached the server before the second is sent, or the ink
        // search could take the delayed paper reply.
        QTRY_COMPARE(s.l.env.server.jumlah(QStringLiteral("cari-histori-harga")), 1);
        tes::tunggu(s.c().cari(QStringLiteral("tinta")));
        // Waits until the older search has finished as well. Checked any earlier, the state would
        // be right simply because the late reply had not yet had its chance to overwrite it.
        QTRY_VERIFY(lamaSelesai);
        const CekHargaState& st = s.c().state();
        QVERIFY(!st.loading);
        QCOMPARE(st.ditemukan, qint64(1));
        QCOMPARE(static_cast<int>(st.rows.size()), 1);
        QCOMPARE(json::teks(st.rows.front(), "keterangan"), QStringLiteral("Tinta hitam"));
    }

    // simpanCatatan answers with an optional text: nothing when the note is saved, the error
    // otherwise. The empty jawaban in the first row stands for nothing.
    void simpanCatatan_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("jawaban");
        QTest::newRow("saved") << parse(R"({"ok":true})") << QString();
        QTest::newRow("refused") << parse(R"({"ok":false,"error":"Ref tidak dikenal"})") << "Ref tidak dikenal";
        QTest::newRow("refused, no text") << parse(R"({"ok":false})") << "Gagal menyimpan catatan";
    }
    void simpanCatatan()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, jawaban);
        Cek s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("simpan-catatan-harga"), balasan);
        const auto hasil = tes::tunggu(s.c().simpanCatatan(QStringLiteral("17"), QStringLiteral("Naik")));
        QCOMPARE(hasil.value_or(QString()), jawaban);
        QCOMPARE(s.body(QStringLiteral("simpan-catatan-harga")), QStringLiteral(R"({"ref":"17","catatan":"Naik"})"));
    }

    // An empty or blank search posts nothing; a search shows the summary and one card per record.
    void layarHasil()
    {
        Cek s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("cari-histori-harga"), parse(kHasil));
        auto* l = s.bukaLayar();
        QVERIFY(l);
        // Both ways to submit are tried: the button with an untouched field, then Return with
        // three blanks.
        Layar::klik(l->tombolCari());
        Layar::ketik(l->kolomCari(), QStringLiteral("   "));
        QTest::keyClick(l->kolomCari()->lineEdit(), Qt::Key_Return);
        // The zero count is read only after tenang(), as a count read straight away could miss a
        // request still on its way.
        QVERIFY(s.tenang());
        QCOMPARE(s.jumlah(QStringLiteral("cari-histori-harga")), 0);
        QVERIFY(!l->sudahCari());

        // The blanks around the word are cut before posting: "  kertas " goes out as "kertas".
        Layar::ketik(l->kolomCari(), QStringLiteral("  kertas "));
        QTest::keyClick(l->kolomCari()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(Cek::kartu(l, 1));
        QCOMPARE(s.body(QStringLiteral("cari-histori-harga")), QStringLiteral(R"({"keyword":"kertas"})"));
        // Amounts are shown in whole rupiah with dots between thousands, so the average 50000.4
        // becomes "Rp50.000".
        QCOMPARE(l->hasil()->findChild<QLabel*>(QStringLiteral("ringkasan_termurah"))->text(),
                 QStringLiteral("Rp45.000"));
        QCOMPARE(l->hasil()->findChild<QLabel*>(QStringLiteral("ringkasan_ratarata"))->text(),
                 QStringLiteral("Rp50.000"));
        QCOMPARE(l->hasil()->findChild<QLabel*>(QStringLiteral("ringkasan_termahal"))->text(),
                 QStringLiteral("Rp55.000"));
        const QStringList satu = Layar::label(Cek::kartu(l, 0));
        QVERIFY(satu.contains(QStringLiteral("Kertas A4 80g")));
        QVERIFY(satu.contains(QStringLiteral("PO-2026-0003 · 2026-03-02\nCatatan: Harga grosir")));
        QVERIFY(satu.contains(QStringLiteral("Rp45.000\nx10")));
        // The sparse record: a missing keterangan shows as "-", a missing qty counts as 1, and an
        // empty catatan leaves the source and date without a second line.
        const QStringList dua = Layar::label(Cek::kartu(l, 1));
        QVERIFY(dua.contains(QStringLiteral("-")));
        QVERIFY(dua.contains(QStringLiteral("RQ-9 · 2026-05-01")));
        QVERIFY(dua.contains(QStringLiteral("Rp55.000\nx1")));
        QVERIFY(!l->hasil()->findChild<QLabel*>(QStringLiteral("kosongCekHarga")));
    }

    void tidakDitemukanAtauGagal_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<bool>("kosong");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing found") << parse(R"({"ok":true,"ditemukan":0,"ringkasan":{},"data":[]})") << true
                                       << QString();
        QTest::newRow("refused") << parse(R"({"ok":false,"error":"Server sibuk"})") << false << "Server sibuk";
    }
    // Nothing found shows only its sentence; a failure shows its error and no results.
    void tidakDitemukanAtauGagal()
    {
        QFETCH(Json, balasan);
        QFETCH(bool, kosong);
        QFETCH(QString, error);
        Cek s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("cari-histori-harga"), balasan);
        auto* l = s.bukaLayar();
        QVERIFY(l);
        Layar::ketik(l->kolomCari(), QStringLiteral("zzz"));
        Layar::klik(l->tombolCari());
        // Both halves are needed: loading is also false before the search starts, and the request
        // is already counted while its reply is still pending.
        QTRY_VERIFY(!s.c().state().loading && s.jumlah(QStringLiteral("cari-histori-harga")) == 1);
        // Gives queued screen updates a turn, because the checks below look once and do not wait.
        QCoreApplication::processEvents();
        QCOMPARE(l->hasil()->findChild<QLabel*>(QStringLiteral("kosongCekHarga")) != nullptr, kosong);
        QVERIFY(!l->hasil()->findChild<QWidget*>(QStringLiteral("ringkasanHarga")));
        QVERIFY(!Cek::kartu(l, 0));
        auto* banner = l->hasil()->findChild<ErrorBanner*>();
        QCOMPARE(banner ? banner->teks() : QString(), error);
    }

    // A saved note shows "Catatan tersimpan" and searches again with the text now in the field; a refused note
    // keeps the dialog open with the note typed and does not search again.
    void catatan()
    {
        Cek s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("cari-histori-harga"), parse(kHasil));
        auto* l = s.bukaLayar();
        QVERIFY(l);
        Layar::ketik(l->kolomCari(), QStringLiteral("kertas"));
        Layar::klik(l->tombolCari());
        QTRY_VERIFY(Cek::kartu(l, 1));

        s.setel(QStringLiteral("simpan-catatan-harga"), parse(R"({"ok":false,"error":"Ditolak"})"));
        // Clicking a label inside the card is enough to open the note dialog. This is the second
        // record, whose empty catatan makes the field start empty.
        Layar::klik(Cek::kartu(l, 1)->findChild<QLabel*>());
        QTRY_VERIFY(Layar::panel());
        auto* kolom = Layar::panel()->findChild<KolomTeks*>(QStringLiteral("kolomCatatan"));
        QVERIFY(kolom);
        QCOMPARE(kolom->teks(), QString());
        Layar::ketik(kolom, QStringLiteral("  harga naik  "));
        Layar::simpanPanel();
        QTRY_COMPARE(Layar::panel()->banner()->teks(), QStringLiteral("Ditolak"));
        // The field keeps the blanks as typed. They are cut only in the posted body, where "
        // harga naik  " becomes "harga naik".
        QCOMPARE(kolom->teks(), QStringLiteral("  harga naik  "));
        QCOMPARE(s.jumlah(QStringLiteral("cari-histori-harga")), 1);

        s.setel(QStringLiteral("simpan-catatan-harga"), parse(R"({"ok":true})"));
        // Changes the search field while the dialog is still open, so the repeated search can be
        // told apart: it must send "kertas a4", not the "kertas" that produced the cards.
        Layar::ketik(l->kolomCari(), QStringLiteral("kertas a4"));
        Layar::simpanPanel();
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Catatan tersimpan"));
        // Index 1 again, since the refused attempt was the first post.
        QCOMPARE(s.body(QStringLiteral("simpan-catatan-harga"), 1),
                 QStringLiteral(R"({"ref":"17","catatan":"harga naik"})"));
        QTRY_COMPARE(s.jumlah(QStringLiteral("cari-histori-harga")), 2);
        QCOMPARE(s.body(QStringLiteral("cari-histori-harga"), 1), QStringLiteral(R"({"keyword":"kertas a4"})"));
    }

    // The screen closed and opened again while a note is being saved, the same search made: that record's card
    // opens no second form until the answer is in, another record's card still does, and the note is sent once.
    void catatanDibukaUlang()
    {
        Cek s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("cari-histori-harga"), parse(kHasil));
        TestServer::Balasan tahan = TestServer::Balasan::json(parse(R"({"ok":true})"));
        // The server takes the request but holds its reply until lepasTertahan(), which keeps the
        // save pending for as long as the test needs.
        tahan.perilaku = TestServer::Balasan::Perilaku::Tahan;
        s.l.env.server.setel(QStringLiteral("simpan-catatan-harga"), tahan);
        const auto cari = [&s] {
            auto* l = s.bukaLayar();
            Layar::ketik(l->kolomCari(), QStringLiteral("kertas"));
            Layar::klik(l->tombolCari());
            return l;
        };
        auto* l = cari();
        QTRY_VERIFY(Cek::kartu(l, 1));
        // Sets the answer for the next dialog in advance, so the click on the card leads straight
        // to the post without a form to fill in.
        dialog_kit::setNextAnswer(true);
        Layar::klik(Cek::kartu(l, 1)->findChild<QLabel*>());
        QTRY_COMPARE(s.jumlah(QStringLiteral("simpan-catatan-harga")), 1);

        l = cari();
        QTRY_VERIFY(Cek::kartu(l, 1));
        QVERIFY(!Cek::kartu(l, 1)->findChild<TileDaftar*>()->isEnabled());
        QVERIFY(Cek::kartu(l, 0)->findChild<TileDaftar*>()->isEnabled());
        // Another ready answer makes the check strict: if the click did open a second form, it
        // would be accepted at once and show up as a second post.
        dialog_kit::setNextAnswer(true);
        Layar::klik(Cek::kartu(l, 1)->findChild<QLabel*>());
        // Something that must not happen cannot be waited for, so the click gets a fixed 100 ms to
        // cause a post.
        QTest::qWait(100);
        // The answer is expected to be unused, and left in place it would be given to the next
        // dialog that opens.
        dialog_kit::bersihkanJawaban();
        // Exactly one held reply is released, which also shows that only one save was waiting.
        QCOMPARE(s.l.env.server.lepasTertahan(), 1);
        QVERIFY(s.tenang());
        QCOMPARE(s.jumlah(QStringLiteral("simpan-catatan-harga")), 1);
        // The card is looked up on every try and tested for null first, so a moment without cards
        // counts as not yet instead of being dereferenced.
        QTRY_VERIFY(Cek::kartu(l, 1) && Cek::kartu(l, 1)->findChild<TileDaftar*>()->isEnabled());
    }

    // Opened again after a search, the screen hides the held results until the next search.
    void dibukaLagi()
    {
        Cek s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("cari-histori-harga"), parse(kHasil));
        // Searches through the controller before any screen exists, so the results are already
        // held when the screen opens.
        tes::tunggu(s.c().cari(QStringLiteral("kertas")));
        auto* l = s.bukaLayar();
        QVERIFY(l);
        QVERIFY(!Cek::kartu(l, 0));
        QVERIFY(!l->hasil()->findChild<QWidget*>(QStringLiteral("ringkasanHarga")));
        QCOMPARE(l->kolomCari()->teks(), QString());
    }
};

// The test class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestCekHarga)
#include "test_cek_harga.moc"
