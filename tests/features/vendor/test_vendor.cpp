// The vendor master: cards, loading and its failures, and the add/change sheet with its exact bodies; a refused
// name or save keeps the sheet open with everything typed.
#include "features/vendor/vendor_screen.h"
#include "lingkungan_po.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"

#include <QtTest>

using namespace tes_beli;

namespace {

// Adds to Layar the two steps the tests below share: opening the vendor list on a prepared answer,
// and finding the form inside the open panel. A test prepares the server, opens the screen, acts
// on it through Layar's input helpers and then reads the recorded requests.
struct Vendor : Layar {
    // Sets the answer before opening the route, because the opening screen asks for its list at
    // once. Returns null if the top screen is not a VendorScreen, or if exactly one list request
    // and a quiet state are not reached within 5 seconds, so callers check the result. The count
    // of one makes it fit for the first opening on a fixture, not for a second.
    VendorScreen* bukaLayar(const Json& daftar)
    {
        setel(QStringLiteral("daftar-vendor"), daftar);
        buka(QStringLiteral("/vendor"));
        auto* v = atas<VendorScreen>();
        if (!v || !QTest::qWaitFor([this] { return jumlah(QStringLiteral("daftar-vendor")) == 1 && tenang(); }, 5000))
            return nullptr;
        // Runs the events still queued after the answer, so that the tests read the widgets in
        // their settled state.
        QCoreApplication::processEvents();
        return v;
    }
    // Looks the form up anew on each call and gives null while no panel is open or the panel holds
    // no such form. This lets QTRY_VERIFY poll it, and lets a test assert that no sheet has
    // opened.
    static FormVendor* form() { return panel() ? panel()->findChild<FormVendor*>() : nullptr; }
};

// Row 0 is complete, row 1 has a numeric code, no phone and an empty e-mail, and row 2 has nothing
// but its code. The tests address these rows by index, so a new row belongs at the end.
const char* kDaftar = R"({"ok":true,"data":[
    {"kode":"V-1","nama":"CV Jaya","telepon":"0211234","email":"jaya@contoh.id","alamat":"Jl. Mawar 1",
     "kontakPerson":"Andi","kontakHp":"0812"},
    {"kode":7,"nama":"PT Sinar","email":""},
    {"kode":"V-3"}]})";

} // namespace

class TestVendor : public QObject {
    Q_OBJECT

private slots:
    void kartu_data()
    {
        QTest::addColumn<int>("baris");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("detail");
        QTest::newRow("phone and e-mail") << 0 << "CV Jaya"
                                          << "0211234 · jaya@contoh.id";
        // The missing phone becomes "-" and the empty e-mail becomes "tanpa email". Row 2 lacks
        // the e-mail key altogether and expects the same text, so absent and empty must read
        // alike.
        QTest::newRow("no phone, empty e-mail") << 1 << "PT Sinar"
                                                << "- · tanpa email";
        QTest::newRow("no name") << 2 << "-"
                                 << "- · tanpa email";
    }
    void kartu()
    {
        QFETCH(int, baris);
        QFETCH(QString, judul);
        QFETCH(QString, detail);
        Vendor s;
        QVERIFY(s.siap());
        auto* v = s.bukaLayar(parse(kDaftar));
        QVERIFY(v);
        QWidget* k = v->halaman()->daftar()->widgetBaris(baris);
        QVERIFY(k);
        QCOMPARE(k->findChild<QLabel*>(QStringLiteral("kartuJudul"))->text(), judul);
        QCOMPARE(k->findChild<QLabel*>(QStringLiteral("kartuDetail"))->text(), detail);
    }

    void muat_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("kosongTerlihat");
        // A success without "data" counts as an empty list, not as a failure: no error, and the
        // empty sentence visible.
        QTest::newRow("ok without data") << parse(R"({"ok":true})") << QString() << true;
        QTest::newRow("refused") << parse(R"({"ok":false,"error":"Akses ditolak"})") << "Akses ditolak" << false;
        QTest::newRow("refused, no text") << parse(R"({"ok":false})") << "Gagal memuat vendor" << false;
    }
    // An empty list shows its sentence; a failed load shows its error, not the empty sentence alone.
    void muat()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, error);
        QFETCH(bool, kosongTerlihat);
        Vendor s;
        QVERIFY(s.siap());
        auto* v = s.bukaLayar(balasan);
        QVERIFY(v);
        auto* banner = v->findChild<ErrorBanner*>();
        // QCOMPARE treats a null QString and an empty one as equal, so the success row simply
        // requires a banner without text.
        QCOMPARE(banner->teks(), error);
        auto* kosong = v->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QCOMPARE(kosong->text(), QStringLiteral("Belum ada vendor."));
        // isVisibleTo asks whether the label would show once v itself is shown, so the result does
        // not depend on the state of the window. The text above is checked in the failure rows
        // too, where the label is hidden.
        QCOMPARE(kosong->isVisibleTo(v), kosongTerlihat);
    }

    // A new vendor: a name of spaces is refused inside the sheet (nothing sent, nothing lost); then all six
    // fields go trimmed, "Tersimpan" shows and the list reloads.
    void tambah()
    {
        Vendor s;
        QVERIFY(s.siap());
        auto* v = s.bukaLayar(parse(R"({"ok":true,"data":[]})"));
        QVERIFY(v);
        Layar::klik(v->tombolTambah());
        QTRY_VERIFY(Vendor::form());
        // This pointer is used through both refusals, so the test also relies on the sheet keeping
        // the same form object rather than building a new one.
        FormVendor* f = Vendor::form();
        Layar::ketik(f->nama(), QStringLiteral("   "));
        Layar::ketik(f->email(), QStringLiteral(" a@b.id "));
        Layar::simpanPanel();
        QTRY_COMPARE(Layar::panel()->banner()->teks(), QStringLiteral("Nama vendor wajib diisi"));
        // Read after the banner text has appeared, when the refusal has already been handled;
        // checked earlier, a count of 0 would prove nothing.
        QCOMPARE(s.jumlah(QStringLiteral("tambah-vendor")), 0);
        // The field keeps its spaces. Trimming applies to the body that is sent, not to what the
        // user sees.
        QCOMPARE(f->email()->teks(), QStringLiteral(" a@b.id "));

        s.setel(QStringLiteral("tambah-vendor"), parse(R"({"ok":false,"error":"Nama sudah ada"})"));
        Layar::ketik(f->nama(), QStringLiteral(" CV Baru "));
        Layar::simpanPanel();
        QTRY_COMPARE(Layar::panel()->banner()->teks(), QStringLiteral("Nama sudah ada"));
        QCOMPARE(f->nama()->teks(), QStringLiteral(" CV Baru "));

        // Nothing is typed again before this third save, so the body checked below comes from the
        // text that survived the refusal.
        s.setel(QStringLiteral("tambah-vendor"), parse(R"({"ok":true})"));
        Layar::simpanPanel();
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Tersimpan"));
        // Index 1 is the second request: index 0 was the one answered with "Nama sudah ada", and
        // the blank name sent none. Fields left untouched go as empty strings instead of being
        // left out.
        QCOMPARE(s.body(QStringLiteral("tambah-vendor"), 1),
                 QStringLiteral(R"({"form":{"nama":"CV Baru","alamat":"","telepon":"","kontakPerson":"","kontakHp":"",)"
                                R"("email":"a@b.id"}})"));
        // One load from the opening plus one after the accepted save makes 2; the two refusals
        // must not add a reload.
        QTRY_COMPARE(s.jumlah(QStringLiteral("daftar-vendor")), 2);
        QVERIFY(!Layar::panel());
    }

    void ubah_data()
    {
        QTest::addColumn<int>("baris");
        QTest::addColumn<QString>("body");
        // The expected bodies are compared as text, so the order of the keys counts, and so does
        // the difference between 7 and "7".
        QTest::newRow("all six fields and the code outside the form")
            << 0
            << R"({"kode":"V-1","form":{"nama":"CV Jaya Abadi","alamat":"Jl. Mawar 1","telepon":"0211234","kontakPerson":"Andi","kontakHp":"0812","email":"jaya@contoh.id"}})";
        QTest::newRow("a numeric code goes as it came")
            << 1
            << R"({"kode":7,"form":{"nama":"CV Jaya Abadi","alamat":"","telepon":"","kontakPerson":"","kontakHp":"","email":""}})";
    }
    // Changing a vendor sends every field, changed or not, with the vendor's code.
    void ubah()
    {
        QFETCH(int, baris);
        QFETCH(QString, body);
        Vendor s;
        QVERIFY(s.siap());
        auto* v = s.bukaLayar(parse(kDaftar));
        QVERIFY(v);
        s.setel(QStringLiteral("ubah-vendor"), parse(R"({"ok":true})"));
        Layar::klik(
            v->halaman()->daftar()->widgetBaris(baris)->findChild<QPushButton*>(QStringLiteral("tombolUbahVendor")));
        QTRY_VERIFY(Vendor::form());
        QCOMPARE(Layar::panel()->findChild<QLabel*>(QStringLiteral("dialogJudul"))->text(),
                 QStringLiteral("Ubah Vendor"));
        // ketik replaces the stored text rather than adding to it: "PT Sinar" in row 1 also has to
        // end up as "CV Jaya Abadi".
        Layar::ketik(Vendor::form()->nama(), QStringLiteral("CV Jaya Abadi"));
        Layar::simpanPanel();
        QTRY_COMPARE(s.jumlah(QStringLiteral("ubah-vendor")), 1);
        QCOMPARE(s.body(QStringLiteral("ubah-vendor")), body);
    }

    // A stored vendor saved untouched sends its six stored values back (numbers the server stored as texts of
    // their digits, a text past a field's limit whole) with its code as it came.
    void simpanUtuh_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("body");
        const QString panjang(300, QLatin1Char('a'));
        // The phone 0 must become "0", not be taken for a missing value. The number 6281234567890
        // does not fit in 32 bits and must come out with all its digits, without an exponent.
        QTest::newRow("nomor sebagai angka")
            << R"({"kode":12,"nama":"CV Nol","telepon":0,"kontakHp":6281234567890,"alamat":"","kontakPerson":"B"})"
            << R"({"kode":12,"form":{"nama":"CV Nol","alamat":"","telepon":"0","kontakPerson":"B","kontakHp":"6281234567890","email":""}})";
        QTest::newRow("teks panjang")
            << QStringLiteral(R"({"kode":"V-9","nama":"CV Panjang","alamat":"%1"})").arg(panjang)
            << QStringLiteral(
                   R"({"kode":"V-9","form":{"nama":"CV Panjang","alamat":"%1","telepon":"","kontakPerson":"",)"
                   R"("kontakHp":"","email":""}})")
                   .arg(panjang);
    }
    void simpanUtuh()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, body);
        Vendor s;
        QVERIFY(s.siap());
        Json daftar = parse(R"({"ok":true})");
        // The vendor goes in as parsed JSON, so a code of 12 is still a number when the screen
        // receives it.
        daftar["data"] = Json::array({parse(vendor.toUtf8())});
        auto* v = s.bukaLayar(daftar);
        QVERIFY(v);
        s.setel(QStringLiteral("ubah-vendor"), parse(R"({"ok":true})"));
        Layar::klik(
            v->halaman()->daftar()->widgetBaris(0)->findChild<QPushButton*>(QStringLiteral("tombolUbahVendor")));
        QTRY_VERIFY(Vendor::form());
        Layar::simpanPanel();
        QTRY_COMPARE(s.jumlah(QStringLiteral("ubah-vendor")), 1);
        QCOMPARE(s.body(QStringLiteral("ubah-vendor")), body);
    }

    void dibukaUlangSaatMenyimpan_data()
    {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<bool>("baru");
        QTest::newRow("a vendor changed") << "ubah-vendor" << false;
        QTest::newRow("a new vendor") << "tambah-vendor" << true;
    }
    // The list closed and opened again while a save runs: the control of that vendor (or the add button) stays
    // disabled until the answer is in and opens nothing, the other vendors' controls work, and one save is sent.
    void dibukaUlangSaatMenyimpan()
    {
        QFETCH(QString, aksi);
        QFETCH(bool, baru);
        Vendor s;
        QVERIFY(s.siap());
        auto* v = s.bukaLayar(parse(kDaftar));
        QVERIFY(v);
        // Late enough for a loaded machine to open the list again before it; the client waits for it.
        s.l.env.api->setOpsi(LingkunganApi::opsiKirimanBesar());
        // The delay must outlast the reopening and the checks up to the click on the disabled
        // control; an earlier answer would enable that control too soon.
        s.setel(aksi, parse(R"({"ok":true})"), std::chrono::milliseconds(4000));
        // Takes the screen as an argument because the test needs the button first on the old
        // screen and then on the reopened one.
        auto tombolDi = [](VendorScreen* layar, int baris) {
            return layar->halaman()->daftar()->widgetBaris(baris)->findChild<QPushButton*>(
                QStringLiteral("tombolUbahVendor"));
        };
        auto kontrol = [&](VendorScreen* layar) {
            return baru ? layar->tombolTambah() : tombolDi(layar, 0);
        };
        Layar::klik(kontrol(v));
        QTRY_VERIFY(Vendor::form());
        Layar::ketik(Vendor::form()->nama(), QStringLiteral("CV Jaya Abadi"));
        Layar::simpanPanel();
        QTRY_COMPARE(s.jumlah(aksi), 1);

        // Goes through buka directly, since bukaLayar accepts exactly one list request and this is
        // the second opening.
        s.buka(QStringLiteral("/vendor"));
        // QPointer turns null if the screen is destroyed while the waits below run the event loop.
        QPointer<VendorScreen> lagi = s.atas<VendorScreen>();
        QVERIFY(lagi);
        QTRY_VERIFY(lagi->halaman()->daftar()->widgetBaris(1));
        QVERIFY(!kontrol(lagi)->isEnabled());
        QVERIFY(tombolDi(lagi, 1)->isEnabled());
        // click() on a disabled button does nothing in Qt. The short wait gives a sheet that
        // opened wrongly the time to appear before its absence is checked.
        kontrol(lagi)->click();
        QTest::qWait(50);
        QVERIFY(!Vendor::form());
        // The default QTRY limit of 5 seconds would leave little room above the 4 second answer,
        // hence the longer one.
        QTRY_VERIFY_WITH_TIMEOUT(kontrol(lagi)->isEnabled(), 15000);
        QCOMPARE(s.jumlah(aksi), 1);
    }
};

QTEST_MAIN(TestVendor)
#include "test_vendor.moc"
