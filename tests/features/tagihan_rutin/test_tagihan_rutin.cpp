// Routine bills: the card texts, grouping with sums of active bills, loading failures, the sheet's exact save
// body for a new and a stored bill (stored values sent back unchanged), and deleting.
#include "features/tagihan_rutin/tagihan_rutin_form.h"
#include "features/tagihan_rutin/tagihan_rutin_screen.h"
#include "lingkungan_po.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/seksi_daftar.h"
#include "tunggu.h"

#include <QComboBox>
#include <QtTest>

using namespace tes_beli;

namespace {

// One group with two categories. tambahBaru() counts on this shape: the category box there shows
// three entries, one more than the two here, and entry 1 reads "Operasional, Internet". A change
// to this reply changes those numbers.
const char* kKategori = R"({"ok":true,"data":{"Operasional":[{"kode":"OP-NET","nama":"Internet"},
    {"kode":"OP-SEWA","nama":"Sewa"}]}})";

// Layar extended with what the routine-bill tests share: opening the screen on a given list reply,
// and finding the form in the open sheet. Each screen test makes its own object, and the exact
// request counts they compare include the load done by bukaLayar().
struct Tagihan : Layar {
    // Both replies are set before the route is opened, so the first load already gets them.
    // Returns null when the screen on top is of another type or does not settle within 5 seconds,
    // so callers check the pointer before using it.
    TagihanRutinScreen* bukaLayar(const Json& daftar, const Json& kategori = parse(kKategori))
    {
        setel(QStringLiteral("daftar-tagihan-rutin"), daftar);
        setel(QStringLiteral("daftar-kategori"), kategori);
        buka(QStringLiteral("/tagihanrutin"));
        auto* t = atas<TagihanRutinScreen>();
        // The category count must be exactly 1: with no request yet the wait goes on, and a second
        // request would make it run out and give null. tenang() must hold at the same moment.
        if (!t || !QTest::qWaitFor([this] { return jumlah(QStringLiteral("daftar-kategori")) == 1 && tenang(); }, 5000))
            return nullptr;
        // Handles events still queued when the wait ended, so the caller looks at the screen after
        // they have taken effect.
        QCoreApplication::processEvents();
        return t;
    }
    // Searches again on every call and gives null while no panel is open or the panel holds no
    // such form. That lets QTRY_VERIFY(Tagihan::form()) serve as the wait for the sheet to appear.
    static FormTagihanRutin* form() { return panel() ? panel()->findChild<FormTagihanRutin*>() : nullptr; }
};

Json baris(const char* isi)
{
    return parse(isi);
}

} // namespace

// teksKartu and kelompok call the text and grouping functions directly on JSON rows. The other
// tests go through the whole path: replies are set on the environment, the screen is opened,
// buttons and fields are used as a user would, and then the posted body, the request counts and
// the messages are compared.
class TestTagihanRutin : public QObject {
    Q_OBJECT

private slots:
    // The month decides the wording: 1 to 12 gives "Tiap tahun" with the month's name, while 0,
    // 13, -1 and an absent month all give "Tiap bulan". Rows 1 and 12 hold the two ends of the
    // yearly range.
    void teksKartu_data()
    {
        QTest::addColumn<QString>("baris");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("detail");
        QTest::newRow("monthly, month 0")
            << R"({"judul":"Internet","nomorTagihan":"12345","tanggalTagih":5,"bulanTagih":0,"sumberDana":"KTR","aktif":true})"
            << "Internet 12345"
            << "Tiap bulan, tgl 5 · KTR";
        QTest::newRow("month absent, inactive") << R"({"judul":"Telepon","tanggalTagih":7,"sumberDana":"WUN"})"
                                                << "Telepon (nonaktif)"
                                                << "Tiap bulan, tgl 7 · WUN";
        QTest::newRow("month 13") << R"({"judul":"A","tanggalTagih":1,"bulanTagih":13,"aktif":true,"sumberDana":"KTR"})"
                                  << "A"
                                  << "Tiap bulan, tgl 1 · KTR";
        // aktif is the number 1 here and the title has no "(nonaktif)", so a number counts as
        // active just as true does. An absent aktif, as in the "Telepon" row, counts as inactive.
        QTest::newRow("month -1") << R"({"judul":"A","tanggalTagih":1,"bulanTagih":-1,"aktif":1,"sumberDana":"KTR"})"
                                  << "A"
                                  << "Tiap bulan, tgl 1 · KTR";
        // Fixes the order of the detail parts: date, vendor, category name, source of funds, last
        // month. Parts a bill lacks leave no empty separator, as the shorter rows show.
        QTest::newRow("January, all parts")
            << R"({"judul":"Domain","tanggalTagih":3,"bulanTagih":1,"vendor":"Niagahoster","namaKategori":"Internet","sumberDana":"JEB","bulanTerakhir":"2026-01","aktif":true})"
            << "Domain"
            << "Tiap tahun, 3 Januari · Niagahoster · Internet · JEB · terakhir 2026-01";
        QTest::newRow("December")
            << R"({"judul":"Pajak","tanggalTagih":28,"bulanTagih":12,"aktif":false,"sumberDana":"KTR"})"
            << "Pajak (nonaktif)"
            << "Tiap tahun, 28 Desember · KTR";
    }
    void teksKartu()
    {
        QFETCH(QString, baris);
        QFETCH(QString, judul);
        QFETCH(QString, detail);
        // The local baris from QFETCH hides the helper function of the same name, so the text is
        // parsed directly. Text that does not parse becomes a default Json and shows up as a
        // failed comparison.
        const Json r = json::parse(baris.toStdString()).value_or(Json());
        QCOMPARE(tagihan_rutin::judulKartu(r), judul);
        QCOMPARE(tagihan_rutin::detailKartu(r), detail);
    }

    // Groups by category name in character order, "Tanpa kategori" last; a group counts all its bills and
    // sums its active ones.
    void kelompok()
    {
        // The input is out of order so that sorting shows. Internet has three bills of 300, 200
        // and 100.5; the 200 is inactive, so the header counts 3 but sums 300 + 100.5 = 400.5.
        // "atk" comes after "Sewa" because lowercase letters follow uppercase ones in character
        // order.
        const std::vector<Json> rows{
            baris(R"({"id":1,"namaKategori":"Sewa","nominal":1000,"aktif":true})"),
            baris(R"({"id":2,"namaKategori":"atk","nominal":10,"aktif":true})"),
            baris(R"({"id":3,"nominal":7,"aktif":true})"),
            baris(R"({"id":4,"namaKategori":"Internet","nominal":300,"aktif":true})"),
            baris(R"({"id":5,"namaKategori":"Internet","nominal":200,"aktif":false})"),
            baris(R"({"id":6,"namaKategori":"Internet","nominal":100.5,"aktif":true})"),
        };
        QStringList urutan;
        // The result is one flat list in which each header row is followed by its bills. Headers
        // are flattened to "name(count)=sum" and bills to their id, so a single comparison covers
        // both the order and the totals.
        for (const Json& r : tagihan_rutin::kelompok(rows)) {
            if (seksi_daftar::kepala(r))
                urutan << QStringLiteral("%1(%2)=%3")
                              .arg(json::teks(r, "_seksi"))
                              .arg(json::bulat(r, "_banyak"))
                              .arg(json::angka(r, "_jumlah"));
            else
                urutan << json::teks(r, "id");
        }
        // Inside a group the bills keep their input order, as 4, 5, 6 under Internet shows.
        QCOMPARE(urutan, (QStringList{"Internet(3)=400.5", "4", "5", "6", "Sewa(1)=1000", "1", "atk(1)=10", "2",
                                      "Tanpa kategori(1)=7", "3"}));
    }

    // An estimated amount shows "≈ " and "perkiraan"; a failed reload shows its error over the bills of the last
    // good load; a failed first load shows its error and no cards, not the empty sentence.
    void layarDanGagal()
    {
        {
            Tagihan s;
            QVERIFY(s.siap());
            auto* t = s.bukaLayar(parse(R"({"ok":true,"data":[{"id":1,"judul":"Listrik","nominal":750000,
                "nominalBerubah":true,"aktif":true,"tanggalTagih":20,"sumberDana":"KTR"}]})"));
            QVERIFY(t);
            // Row 0 is the group header, so the first bill is row 1. The same index is used
            // wherever these tests press a button on a card.
            QWidget* k = t->halaman()->daftar()->widgetBaris(1);
            QVERIFY(k);
            QCOMPARE(k->findChild<QLabel*>(QStringLiteral("nominalTagihan"))->text(), QStringLiteral("≈ Rp750.000"));
            QVERIFY(k->findChild<QLabel*>(QStringLiteral("perkiraanTagihan")));

            // The reply has no error text, so the banner must show the fallback "Gagal memuat".
            // The second block sends a text of its own, which must appear unchanged.
            s.setel(QStringLiteral("daftar-tagihan-rutin"), parse(R"({"ok":false})"));
            tes::tunggu(t->_muat());
            QCOMPARE(t->findChild<ErrorBanner*>()->teks(), QStringLiteral("Gagal memuat"));
            // Two rows are the header and its one bill, both still there after the failed reload.
            QCOMPARE(t->halaman()->baris().size(), std::size_t{2});
            QCOMPARE(json::teks(t->halaman()->baris()[1], "judul"), QStringLiteral("Listrik"));
        }
        {
            // A separate environment, because the case needs a screen that has never loaded a
            // bill; the one above would still hold its earlier rows.
            Tagihan g;
            QVERIFY(g.siap());
            auto* gagal = g.bukaLayar(parse(R"({"ok":false,"error":"Server sibuk"})"));
            QVERIFY(gagal);
            QCOMPARE(gagal->findChild<ErrorBanner*>()->teks(), QStringLiteral("Server sibuk"));
            QVERIFY(gagal->halaman()->baris().empty());
            // isVisibleTo() asks whether the label would show if the screen did, so the check does
            // not depend on the window itself being on display.
            QVERIFY(!gagal->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->isVisibleTo(gagal));
        }
    }

    // A new bill goes with id 0, month 0, "KTR", active and not estimated; an empty amount goes as 0. A day the
    // field cannot read is refused there, never sent as 0.
    void tambahBaru()
    {
        Tagihan s;
        QVERIFY(s.siap());
        auto* t = s.bukaLayar(parse(R"({"ok":true,"data":[]})"));
        QVERIFY(t);
        s.setel(QStringLiteral("simpan-tagihan-rutin"), parse(R"({"ok":true})"));
        Layar::klik(t->tombolTambah());
        QTRY_VERIFY(Tagihan::form());
        FormTagihanRutin* f = Tagihan::form();
        // Three entries are the two categories of kKategori plus one more at index 0. The new bill
        // keeps that first entry, and its kodeKategori goes out as an empty string.
        QCOMPARE(f->kategori()->comboBox()->count(), 3);
        QCOMPARE(f->kategori()->comboBox()->itemText(1), QStringLiteral("Operasional, Internet"));
        // The spaces at both ends are deliberate input: the expected body below contains them, so
        // the title must be sent untrimmed.
        Layar::ketik(f->judul(), QStringLiteral(" Internet kantor "));
        // Each text is refused at the field (never read as day 0), the days past the 28th and before the 1st too.
        for (const char* salah : {"abc", "15,5", "15.5", "15a", "0", "29", "1.200", "-1", "99999999999999999999"}) {
            Layar::ketik(f->tanggal(), QString::fromLatin1(salah));
            Layar::simpanPanel();
            // Only the field's label is compared, which leaves the wording of the reason after it
            // free to differ between the refused texts.
            QTRY_VERIFY(Layar::panel()->banner()->teks().startsWith(QStringLiteral("Tanggal tagih (1-28): ")));
            QCOMPARE(f->tanggal()->teks(), QString::fromLatin1(salah));
            // Checked after the banner has appeared, when the refusal has been handled. The count
            // must still be 0 in every round, since one request would carry over into the next.
            QCOMPARE(s.jumlah(QStringLiteral("simpan-tagihan-rutin")), 0);
        }
        Layar::ketik(f->tanggal(), QStringLiteral("15"));
        Layar::simpanPanel();
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Tersimpan"));
        // The body is compared as text, so the order of the keys and the form of the numbers count
        // too: the day is the integer 15, while the empty amount is written as 0.0.
        QCOMPARE(
            s.body(QStringLiteral("simpan-tagihan-rutin")),
            QStringLiteral(R"({"form":{"id":0,"judul":" Internet kantor ","vendor":"","nomorTagihan":"",)"
                           R"("kodeKategori":"","sumberDana":"KTR","tanggalTagih":15,"bulanTagih":0,"nominal":0.0,)"
                           R"("aktif":true,"nominalBerubah":false}})"));
        // One request from opening the screen and one from the reload that follows a successful
        // save.
        QTRY_COMPARE(s.jumlah(QStringLiteral("daftar-tagihan-rutin")), 2);
    }

    // "baris" is the bill as the list returns it and "form" the inner object expected in the save.
    // Absent texts go out as "", absent flags as false, and the amount is written as a decimal, so
    // 2500000 becomes 2500000.0. A flag that is present keeps its stored type.
    void ubahTanpaSentuh_data()
    {
        QTest::addColumn<QString>("baris");
        QTest::addColumn<QString>("form");
        QTest::newRow("decimals, absent aktif stays inactive")
            << R"({"id":12,"judul":"Listrik","nomorTagihan":"5501","vendor":"PLN","kodeKategori":"OP-NET","sumberDana":"WUN","tanggalTagih":20,"bulanTagih":3,"nominal":750000.5,"nominalBerubah":true})"
            << R"({"id":12,"judul":"Listrik","vendor":"PLN","nomorTagihan":"5501","kodeKategori":"OP-NET","sumberDana":"WUN","tanggalTagih":20,"bulanTagih":3,"nominal":750000.5,"aktif":false,"nominalBerubah":true})";
        // Neither LAMA-1 nor month 13 is among the choices the form can offer, yet both must come
        // back. The id stays the text "13", and namaKategori is only for display, so it is not
        // part of the body.
        QTest::newRow("category and month the lists lack are kept")
            << R"({"id":"13","judul":"Sewa","kodeKategori":"LAMA-1","namaKategori":"Lama","sumberDana":"JEB","tanggalTagih":1,"bulanTagih":13,"nominal":2500000,"aktif":1})"
            << R"({"id":"13","judul":"Sewa","vendor":"","nomorTagihan":"","kodeKategori":"LAMA-1","sumberDana":"JEB","tanggalTagih":1,"bulanTagih":13,"nominal":2500000.0,"aktif":1,"nominalBerubah":false})";
        // The day and the flags are treated differently: the text "15" goes out as the number 15,
        // while aktif stays the text "1" and nominalBerubah the number 1.
        QTest::newRow("flags as 1 and \"1\", a day as text, cents")
            << R"({"id":14,"judul":"Air","kodeKategori":"OP-NET","sumberDana":"KTR","tanggalTagih":"15","bulanTagih":0,"nominal":120000.25,"aktif":"1","nominalBerubah":1})"
            << R"({"id":14,"judul":"Air","vendor":"","nomorTagihan":"","kodeKategori":"OP-NET","sumberDana":"KTR","tanggalTagih":15,"bulanTagih":0,"nominal":120000.25,"aktif":"1","nominalBerubah":1})";
        // A day the field would refuse if typed is the user's to change, not the form's.
        QTest::newRow("stored days outside 1-28")
            << R"({"id":15,"judul":"Gaji","kodeKategori":"OP-NET","sumberDana":"KTR","tanggalTagih":31,"bulanTagih":0,"nominal":0.5,"aktif":true})"
            << R"({"id":15,"judul":"Gaji","vendor":"","nomorTagihan":"","kodeKategori":"OP-NET","sumberDana":"KTR","tanggalTagih":31,"bulanTagih":0,"nominal":0.5,"aktif":true,"nominalBerubah":false})";
        QTest::newRow("stored day 0")
            << R"({"id":16,"judul":"Pajak","kodeKategori":"OP-NET","sumberDana":"KTR","tanggalTagih":0,"bulanTagih":12,"nominal":0,"aktif":true})"
            << R"({"id":16,"judul":"Pajak","vendor":"","nomorTagihan":"","kodeKategori":"OP-NET","sumberDana":"KTR","tanggalTagih":0,"bulanTagih":12,"nominal":0.0,"aktif":true,"nominalBerubah":false})";
    }
    // A stored bill saved untouched goes back as stored.
    void ubahTanpaSentuh()
    {
        QFETCH(QString, baris);
        QFETCH(QString, form);
        Tagihan s;
        QVERIFY(s.siap());
        Json daftar = parse(R"({"ok":true})");
        // Wraps the one stored row in a list, so its card lands at row 1 below the group header.
        daftar["data"] = Json::array({json::parse(baris.toStdString()).value_or(Json())});
        auto* t = s.bukaLayar(daftar);
        QVERIFY(t);
        s.setel(QStringLiteral("simpan-tagihan-rutin"), parse(R"({"ok":true})"));
        QWidget* k = t->halaman()->daftar()->widgetBaris(1);
        QVERIFY(k);
        Layar::klik(k->findChild<QPushButton*>(QStringLiteral("tombolUbahTagihan")));
        QTRY_VERIFY(Tagihan::form());
        // Saved without a keystroke, so each value in the body comes from the stored row. Days 31
        // and 0 pass here, although tambahBaru() shows that 29 and 0 are refused when typed.
        Layar::simpanPanel();
        // The post happens after the click returns, so the body is read only once the request has
        // been counted.
        QTRY_COMPARE(s.jumlah(QStringLiteral("simpan-tagihan-rutin")), 1);
        QCOMPARE(s.body(QStringLiteral("simpan-tagihan-rutin")),
                 QStringLiteral(R"({"form":)") + form + QLatin1Char('}'));
    }

    // A refused save keeps the sheet open with what was entered.
    void simpanDitolak()
    {
        Tagihan s;
        QVERIFY(s.siap());
        auto* t = s.bukaLayar(parse(R"({"ok":true,"data":[]})"));
        QVERIFY(t);
        s.setel(QStringLiteral("simpan-tagihan-rutin"), parse(R"({"ok":false,"error":"Judul sudah dipakai"})"));
        Layar::klik(t->tombolTambah());
        QTRY_VERIFY(Tagihan::form());
        Layar::ketik(Tagihan::form()->tanggal(), QStringLiteral("28"));
        Layar::ketik(Tagihan::form()->nominal(), QStringLiteral("150000"));
        Layar::simpanPanel();
        QTRY_COMPARE(Layar::panel()->banner()->teks(), QStringLiteral("Judul sudah dipakai"));
        QCOMPARE(Tagihan::form()->tanggal()->teks(), QStringLiteral("28"));
        // The amount was typed as 150000 and the field shows it grouped as 150.000. Finding that
        // text after the refusal shows that the form was neither rebuilt nor cleared.
        QCOMPARE(Tagihan::form()->nominal()->teks(), QStringLiteral("150.000"));
        // Still only the opening load: a refused save does not reload the list.
        QCOMPARE(s.jumlah(QStringLiteral("daftar-tagihan-rutin")), 1);
    }

    // "pesan" is the last message expected after the delete: none on success, the server's text
    // when refused, and "Gagal" when the refusal has no text.
    void hapus_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("done, no message") << parse(R"({"ok":true})") << QString();
        QTest::newRow("refused") << parse(R"({"ok":false,"error":"Dipakai"})") << "Dipakai";
        QTest::newRow("refused, no text") << parse(R"({"ok":false})") << "Gagal";
    }
    // Deleting posts the row's id and reloads whatever the outcome.
    void hapus()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        Tagihan s;
        QVERIFY(s.siap());
        auto* t = s.bukaLayar(parse(R"({"ok":true,"data":[{"id":31,"judul":"Air","aktif":true}]})"));
        QVERIFY(t);
        s.setel(QStringLiteral("hapus-tagihan-rutin"), balasan);
        // Sets the answer before the click, because the click is what raises the question; an
        // answer set afterwards would come too late for it.
        dialog_kit::setNextAnswer(true);
        Layar::klik(
            t->halaman()->daftar()->widgetBaris(1)->findChild<QPushButton*>(QStringLiteral("tombolHapusTagihan")));
        // The second request is the reload, expected for all three replies. Waiting for it also
        // ensures that the delete has been answered before its body and message are read.
        QTRY_COMPARE(s.jumlah(QStringLiteral("daftar-tagihan-rutin")), 2);
        QCOMPARE(s.body(QStringLiteral("hapus-tagihan-rutin")), QStringLiteral(R"({"id":31})"));
        QCOMPARE(s.pesanTerakhir(), pesan);
    }
};

// Provides main() and runs the private slots as tests. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTagihanRutin)
#include "test_tagihan_rutin.moc"
