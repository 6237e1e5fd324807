// The settings sheet: the exact bodies of its changes, the sequence line, who sees the deputy controls, a change
// refused in the sheet's banner with what was typed kept, and the outline list refreshed after its page saves.
#include "features/sertifikat/sertifikat_pengaturan.h"
#include "lingkungan_sertifikat.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol_memuat.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using tes_sertifikat::baris;

namespace {

// Builds the server's answer to the settings request. The defaults give the fullest sheet:
// sequence unlocked, the right to manage deputies, one deputy (Rina, 12) and one candidate (Yusuf,
// 15). "geserY" is left out on purpose of the checks in tampilan, which expect its field to read
// "0".
Json pengaturan(bool terkunci = false, bool boleh = true,
                Json calon = Json::array({{{"userId", 15}, {"nama", "Yusuf"}}}))
{
    return Json{{"ok", true},
                {"nomorTerakhir", 147},
                {"nomorTerkunci", terkunci},
                {"bolehAturWakil", boleh},
                {"wakil", Json::array({{{"userId", 12}, {"nama", "Rina"}}})},
                {"calonWakil", calon},
                {"geserX", 0.5}};
}

// Brings the app to the point where the settings sheet is open. Tests keep the Lembar itself,
// since they reach the fake server, the navigator and the opened pages through its environment.
struct Lembar {
    LingkunganSertifikat l;

    // Opens the register with rows and then its settings sheet.
    LembarPengaturan* buka(const Json& setel, const Json& outline = Json::array())
    {
        // QVERIFY cannot be used in a function that returns a value, so each failed step gives
        // null and the caller checks the pointer with QVERIFY.
        if (!l.siap())
            return nullptr;
        l.setelDaftar(Json::array({baris(1, "QOR", "Terbit"), baris(2, "LSP", "Terbit"), baris(3, "QOR", "Terbit")}));
        // Both answers are in place before the click below, because opening the sheet is what asks
        // for them.
        l.env.server.setel(QStringLiteral("pengaturan-sertifikat"), Balasan::json(setel));
        l.env.server.setel(QStringLiteral("daftar-outline-sertifikat"),
                           Balasan::json({{"ok", true}, {"data", outline}}));
        l.buka(QStringLiteral("/sertifikat"));
        // Waits for the three rows set above, so that the sheet opens over a loaded register.
        if (!QTest::qWaitFor([this] { return l.daftar->controller().state().data.size() == 3; }))
            return nullptr;
        l.daftar->findChild<QToolButton*>(QStringLiteral("tombolPengaturan"))->click();
        if (!QTest::qWaitFor([] { return !dialog_kit::panelTerbuka().isEmpty(); }))
            return nullptr;
        // The last panel in the list is taken as the one just opened. findChild gives null if that
        // panel holds no settings sheet, which callers catch like the other failures.
        return dialog_kit::panelTerbuka().back()->findChild<LembarPengaturan*>();
    }
};

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The first tests call the body and text helpers directly; the later ones drive a
// real sheet against the fake server.
class TestSertifikatPengaturan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }
    // QtTest calls this after each test and each data row, passed or failed, so the reset happens
    // before the next one starts.
    void cleanup() { dialog_kit::bersihkanJawaban(); }

    // "nomor" picks the builder under test: true for the sequence number, which reads "a" alone,
    // false for the print offsets, which read "a" as X and "b" as Y.
    void body_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("nomor");
        QTest::addColumn<QString>("body");
        QTest::newRow("nomor dipangkas") << " 12 "
                                         << "" << true << R"({"nomorTerakhir":12})";
        // Trailing letters spoil the whole text: the result is -1, not the 12 at its start.
        QTest::newRow("nomor bukan bilangan") << "12a"
                                              << "" << true << R"({"nomorTerakhir":-1})";
        // A dot before a group of three digits separates thousands, so "1.200" is 1200; in the
        // next row "1.5" has no such group and gives -1.
        QTest::newRow("nomor ribuan") << "1.200"
                                      << "" << true << R"({"nomorTerakhir":1200})";
        QTest::newRow("nomor pecahan") << "1.5"
                                       << "" << true << R"({"nomorTerakhir":-1})";
        // Empty text counts as unreadable and gives -1, which keeps it apart from a typed 0.
        QTest::newRow("nomor kosong") << ""
                                      << "" << true << R"({"nomorTerakhir":-1})";
        // Offsets take a comma as the decimal mark and may be negative. They are sent as
        // floating-point numbers, hence -2.0 for "-2".
        QTest::newRow("geser koma") << "1,5"
                                    << "-2" << false << R"({"geserX":1.5,"geserY":-2.0})";
        // Unlike the sequence number, an unreadable or empty offset becomes 0.0.
        QTest::newRow("geser bukan angka") << "kiri"
                                           << "" << false << R"({"geserX":0.0,"geserY":0.0})";
    }
    void body()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, nomor);
        QFETCH(QString, body);
        const Json j = nomor ? pengaturan_sertifikat::bodyNomor(a) : pengaturan_sertifikat::bodyGeser(a, b);
        // Comparing the dumped text also pins the number type and key order: -2 in place of -2.0
        // would fail.
        QCOMPARE(QString::fromStdString(j.dump()), body);
    }

    void teks_data()
    {
        QTest::addColumn<Json>("setel");
        QTest::addColumn<QString>("teks");
        // The lock flag is absent and counts as unlocked. The number announced is the last one
        // plus one, here 0 + 1 = 1.
        QTest::newRow("awal") << Json{{"nomorTerakhir", 0}}
                              << "Sertifikat pertama yang disetujui akan bernomor 1. Setelah itu nomor ini terkunci.";
        // Locked wording, with the next number again the last plus one: 147 + 1 = 148.
        QTest::newRow("terkunci") << Json{{"nomorTerakhir", 147}, {"nomorTerkunci", true}}
                                  << "Terkunci: sudah ada sertifikat bernomor dari sistem. Nomor berikutnya 148.";
    }
    void teks()
    {
        QFETCH(Json, setel);
        QFETCH(QString, teks);
        QCOMPARE(pengaturan_sertifikat::teksNomor(setel), teks);
    }

    void jumlahMateri_data()
    {
        QTest::addColumn<QString>("materi");
        QTest::addColumn<int>("jumlah");
        // Two line breaks separate three materials.
        QTest::newRow("tiga") << "a\nb\nc" << 3;
        // An empty text still counts as one, just as the material list shows one empty row for it.
        QTest::newRow("kosong") << "" << 1;
    }
    void jumlahMateri()
    {
        QFETCH(QString, materi);
        QFETCH(int, jumlah);
        QCOMPARE(pengaturan_sertifikat::jumlahMateri(Json{{"materi", json::s(materi)}}), jumlah);
    }

    // The sequence field, the deputies' controls and the appoint row by lock, right and candidates.
    void tampilan_data()
    {
        QTest::addColumn<Json>("setel");
        QTest::addColumn<bool>("nomorAktif");
        QTest::addColumn<bool>("cabut");
        QTest::addColumn<bool>("tunjuk");
        QTest::newRow("terbuka, boleh") << pengaturan(false, true) << true << true << true;
        // The lock touches the number field and its save button; the deputy controls stay.
        QTest::newRow("terkunci") << pengaturan(true, true) << false << true << true;
        // Without the right both deputy controls go, although the answer still carries a deputy
        // and a candidate.
        QTest::newRow("tanpa hak") << pengaturan(false, false) << true << false << false;
        // With nobody to appoint the appoint row is hidden, while the existing deputy can still be
        // revoked.
        QTest::newRow("hak tanpa calon") << pengaturan(false, true, Json::array()) << true << true << false;
    }
    void tampilan()
    {
        QFETCH(Json, setel);
        QFETCH(bool, nomorAktif);
        QFETCH(bool, cabut);
        QFETCH(bool, tunjuk);
        Lembar t;
        LembarPengaturan* s = t.buka(setel);
        QVERIFY(s);
        QCOMPARE(s->kolomNomor()->isEnabled(), nomorAktif);
        // isVisible is true only when all parents are shown too, so this also depends on the sheet
        // being open in a shown window.
        QCOMPARE(s->tombolSimpanNomor()->isVisible(), nomorAktif);
        QCOMPARE(s->kolomNomor()->teks(), QStringLiteral("147"));
        QCOMPARE(s->kolomGeserX()->teks(), QStringLiteral("0.5"));
        // The answer has no "geserY"; the missing offset shows as "0" rather than an empty field.
        QCOMPARE(s->kolomGeserY()->teks(), QStringLiteral("0"));
        // The revoke button is absent from the sheet when not allowed, so its existence is tested;
        // the appoint row below exists either way and is tested by visibility.
        QCOMPARE(s->bagianWakil()->findChild<QPushButton*>(QStringLiteral("tombolCabutWakil")) != nullptr, cabut);
        QCOMPARE(s->pilihWakil()->isVisible(), tunjuk);
        // Neither the settings nor the outline list holds a title here, yet one suggestion comes
        // out with three rows in the register.
        QCOMPARE(s->saranJudul(), QStringList{"K3 Umum"});
        QCOMPARE(s->bagianOutline()->findChild<QLabel*>(QStringLiteral("outlineKosong"))->text(),
                 QStringLiteral("Belum ada outline."));
        t.l.simpanGambar(t.l.jendela.get(), QStringLiteral("sertifikat_pengaturan"));
    }

    // A change posts its body, then the settings again; a refusal shows in the banner and keeps what was typed;
    // the next good change clears it. Appointing sends the candidate's id as text.
    void jalan()
    {
        Lembar t;
        LembarPengaturan* s = t.buka(pengaturan());
        QVERIFY(s);
        // No candidate has been picked yet, so there is nobody to appoint.
        QVERIFY(!s->tombolTunjuk()->isEnabled());
        t.l.env.server.setel(QStringLiteral("atur-nomor-sertifikat"),
                             Balasan::json({{"ok", false}, {"error", "Nomor terlalu kecil"}}));
        s->kolomNomor()->lineEdit()->setText(QStringLiteral("9"));
        s->tombolSimpanNomor()->click();
        QTRY_COMPARE(s->banner()->teks(), QStringLiteral("Nomor terlalu kecil"));
        // One request came from opening the sheet and one followed the refused change. That second
        // answer still says 147, so the next check proves the reload does not overwrite the typed
        // 9.
        QCOMPARE(t.l.env.server.jumlah(QStringLiteral("pengaturan-sertifikat")), 2);
        QCOMPARE(s->kolomNomor()->teks(), QStringLiteral("9"));
        QCOMPARE(t.l.body(QStringLiteral("atur-nomor-sertifikat")), QStringList{R"({"nomorTerakhir":9})"});

        // A number the field cannot read is refused there; nothing is sent.
        for (const char* salah : {"abc", "2,5", "12a", "-1"}) {
            s->kolomNomor()->lineEdit()->setText(QString::fromLatin1(salah));
            s->tombolSimpanNomor()->click();
            // Checked without waiting, because the field is judged during the click itself.
            QVERIFY(!s->kolomNomor()->error().isEmpty());
            // The single body is still the 9 sent earlier. bodyNomor would turn "12a" into -1, so
            // the sheet has to stop such text before posting.
            QCOMPARE(t.l.body(QStringLiteral("atur-nomor-sertifikat")).size(), 1);
        }

        t.l.env.server.setel(QStringLiteral("atur-wakil-sertifikat"), Balasan::json({{"ok", true}}));
        QComboBox* calon = s->pilihWakil()->comboBox();
        // If Yusuf were missing, findText would give -1 and clear the selection, and the enabled
        // check below would fail.
        calon->setCurrentIndex(calon->findText(QStringLiteral("Yusuf")));
        QVERIFY(s->tombolTunjuk()->isEnabled());
        s->tombolTunjuk()->click();
        // The banner still holds the refusal from the sequence number, so its emptying shows that
        // the appointment went through before the revoke is clicked.
        QTRY_VERIFY(s->banner()->kosong());
        // The button is looked up only now, after the appointment. The settings answer is
        // unchanged, so the deputy listed is still Rina, 12.
        s->bagianWakil()->findChild<QPushButton*>(QStringLiteral("tombolCabutWakil"))->click();
        QTRY_COMPARE(t.l.body(QStringLiteral("atur-wakil-sertifikat")).size(), 2);
        // Appointing and revoking share one action and differ in "aktif". The candidate's id goes
        // as the text "15", the deputy's as the number 12 it arrived as.
        QCOMPARE(t.l.body(QStringLiteral("atur-wakil-sertifikat")),
                 (QStringList{R"({"userId":"15","aktif":true})", R"({"userId":12,"aktif":false})"}));

        t.l.env.server.setel(QStringLiteral("atur-cetak-sertifikat"), Balasan::json({{"ok", true}}));
        // Only X is edited: "-1,25" is sent as -1.25, and Y goes along as 0.0 from its field
        // showing "0".
        s->kolomGeserX()->lineEdit()->setText(QStringLiteral("-1,25"));
        s->tombolSimpanCetak()->click();
        QTRY_COMPARE(t.l.body(QStringLiteral("atur-cetak-sertifikat")),
                     QStringList{R"({"geserX":-1.25,"geserY":0.0})"});
    }

    // Saving an outline on its page refreshes the list in the sheet, which comes back over the register.
    void outlineDisegarkan()
    {
        Lembar t;
        LembarPengaturan* s =
            t.buka(pengaturan(), Json::array({{{"id", 7}, {"judul", "K3 Umum"}, {"materi", "a\nb\nc"}}}));
        QVERIFY(s);
        auto* tile = s->bagianOutline()->findChild<TileDaftar*>(QStringLiteral("barisOutline"));
        QVERIFY(tile);
        // The subtitle counts the lines of "materi": "a\nb\nc" gives 3.
        QCOMPARE(tile->labelSubjudul()->text(), QStringLiteral("3 materi"));
        t.l.env.server.setel(QStringLiteral("simpan-outline-sertifikat"), Balasan::json({{"ok", true}}));
        // The longer list must be set before saving, since the sheet asks for it once the outline
        // page has closed. The row with id 8 exists only in this answer, so seeing it proves a new
        // request and not a row added locally.
        t.l.env.server.setel(
            QStringLiteral("daftar-outline-sertifikat"),
            Balasan::json({{"ok", true},
                           {"data", Json::array({{{"id", 7}, {"judul", "K3 Umum"}, {"materi", "a\nb\nc"}},
                                                 {{"id", 8}, {"judul", "P3K"}, {"materi", "x"}}})}}));
        s->findChild<QPushButton*>(QStringLiteral("tombolOutlineBaru"))->click();
        QTRY_VERIFY(t.l.outline);
        // A new outline opens with empty texts and id 0. The suggestions hold "K3 Umum" once,
        // although an outline with that title is now listed too.
        QCOMPARE(t.l.nav->extraTerakhir,
                 (Json{{"judul", ""}, {"materi", ""}, {"id", 0}, {"saran", Json::array({"K3 Umum"})}}));
        t.l.outline->kolomJudul()->lineEdit()->setText(QStringLiteral("P3K"));
        t.l.outline->form()->tombolSimpan()->click();
        // Waits for the data first; the tile count below then checks that the section was redrawn
        // from it.
        QTRY_COMPARE(s->outline().size(), size_t(2));
        QCOMPARE(s->bagianOutline()->findChildren<TileDaftar*>(QStringLiteral("barisOutline")).size(), 2);
        QTRY_VERIFY(s->isVisible());
    }

    // A failed outline list says so in red, never "Belum ada outline."; an empty error shows the fallback.
    void outlineGagal_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("dengan teks") << Json{{"ok", false}, {"error", "Server sibuk"}} << "Server sibuk";
        // An empty error text counts as no text at all, so the user still gets a reason.
        QTest::newRow("error kosong") << Json{{"ok", false}, {"error", ""}} << "Gagal memuat outline";
    }
    void outlineGagal()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        // Lembar::buka always wraps the outlines in a successful answer, so this test goes through
        // the same opening steps itself with a failing one.
        Lembar t;
        QVERIFY(t.l.siap());
        t.l.setelDaftar(Json::array({baris(1, "QOR", "Terbit")}));
        t.l.env.server.setel(QStringLiteral("pengaturan-sertifikat"), Balasan::json(pengaturan()));
        t.l.env.server.setel(QStringLiteral("daftar-outline-sertifikat"), Balasan::json(balasan));
        t.l.buka(QStringLiteral("/sertifikat"));
        QTRY_COMPARE(t.l.daftar->controller().state().data.size(), size_t(1));
        t.l.daftar->findChild<QToolButton*>(QStringLiteral("tombolPengaturan"))->click();
        QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
        auto* s = dialog_kit::panelTerbuka().back()->findChild<LembarPengaturan*>();
        QVERIFY(s);
        // These checks do not wait, so they require the failed answer to be already shown when the
        // panel appears.
        QVERIFY(!s->bagianOutline()->findChild<QLabel*>(QStringLiteral("outlineKosong")));
        auto* galat = s->bagianOutline()->findChild<QLabel*>(QStringLiteral("outlineGalat"));
        QVERIFY(galat);
        QCOMPARE(galat->text(), pesan);
        QVERIFY(galat->styleSheet().contains(theme::css(theme::warna::galat)));
    }

    // When the settings themselves are refused, the reason shows as a message and no sheet opens.
    // The outline count of 0 fixes the order: settings first, outlines only after they succeed.
    void gagalMuat()
    {
        LingkunganSertifikat l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("pengaturan-sertifikat"),
                           Balasan::json({{"ok", false}, {"error", "Tidak berhak"}}));
        l.buka(QStringLiteral("/sertifikat"));
        l.daftar->findChild<QToolButton*>(QStringLiteral("tombolPengaturan"))->click();
        // Waiting for the message first gives the two checks after it their meaning; before the
        // refusal arrives they would hold trivially.
        QTRY_VERIFY(l.pesan().contains(QStringLiteral("Tidak berhak")));
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-outline-sertifikat")), 0);
    }
};

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSertifikatPengaturan)
#include "test_pengaturan.moc"
