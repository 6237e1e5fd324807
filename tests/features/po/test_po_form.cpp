// The PO form: the save body (incomplete rows left out), its checks, the live preview's body and note, editing
// a stored PO (decimals, a vendor the list lacks, the submit switch), and a new PO queued without a connection
// closing the form with true so the list reloads.
#include "features/po/po_form_screen.h"
#include "features/po/po_list_screen.h"
#include "features/po/po_provider.h"
#include "lingkungan_po.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/tombol_memuat.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tes_beli;

namespace {

// Row values stay texts as a person would enter them, so a case can hold what is no number at all:
// "abc" as a quantity, or a blank price.
struct Baris {
    QString deskripsi;
    QString qty;
    QString harga; // typed into the rupiah field
};

// Adds the PO replies and form helpers to the screen fixture. Tests here make their own Form, so
// request counts start from zero and a reply set in one test cannot reach the next.
struct Form : Layar {
    Form()
    {
        // bukaBaru() waits for exactly these two vendors, so adding one here makes it time out.
        // V-9 must stay absent, as edit_data() uses it for the vendor the list lacks.
        setel(QStringLiteral("daftar-vendor"),
              parse(R"({"ok":true,"data":[{"kode":"V-1","nama":"CV Jaya"},{"kode":"V-2","nama":"PT Sinar"}]})"));
        // Default preview reply with an estimated number; pratinjau() later swaps it for one
        // without that flag to get the other note.
        setel(QStringLiteral("pratinjau-po"), parse(R"({"ok":true,"perkiraanNomor":true,"noPo":"PO-2026-0008"})"));
        setel(QStringLiteral("daftar-po"), parse(R"({"ok":true,"data":[]})"));
    }
    // Opens the list first and the form on top of it, which makes the router depth 2. Tests then
    // take a depth of 1 as proof that the form closed. Returns null when the form or its vendors
    // do not come in time, so callers check the pointer before use.
    PoCreateScreen* bukaBaru()
    {
        buka(QStringLiteral("/po"));
        router->push(QStringLiteral("/po/buat"));
        auto* f = atas<PoCreateScreen>();
        // The vendor list arrives after the form opens, and a test may call pilih() straight away.
        // A null form skips the wait and is returned as it is.
        if (f && !QTest::qWaitFor([f] { return f->vendor()->opsi().size() == 2; }, 5000))
            return nullptr;
        return f;
    }
    // Opens the form on the stored PO-7 with the given detail reply, a refusal included. The reply
    // has to be set before the push, because the form asks for it on opening. Null means the load
    // did not settle in 5 seconds.
    PoCreateScreen* bukaEdit(const Json& balasanDetail)
    {
        setel(QStringLiteral("detail-po"), balasanDetail);
        buka(QStringLiteral("/po"));
        Json extra = Json::object();
        // The number travels as the route's extra. It comes back in the page title and in the
        // "noPo" of the update body, so expected texts in the edit tests contain PO-7.
        extra["noPo"] = "PO-7";
        router->push(QStringLiteral("/po/buat"), extra);
        auto* f = atas<PoCreateScreen>();
        // The count shows that the request reached the server, not that the form has taken in the
        // answer, hence tenang() as well. Exactly one request is accepted; a second detail load
        // would make the wait fail.
        if (!f || !QTest::qWaitFor([this] { return jumlah(QStringLiteral("detail-po")) == 1 && tenang(); }, 5000))
            return nullptr;
        return f;
    }
    // Fills the form from the top. It adds missing rows but removes none: four entries on a fresh
    // form with one row add three, while one entry on a form with two rows leaves the second as it
    // was.
    static void isi(PoCreateScreen* f, const QList<Baris>& baris)
    {
        while (f->items()->jumlah() < baris.size())
            f->items()->tambahBaris();
        for (int i = 0; i < baris.size(); ++i) {
            f->item(i)->deskripsi()->setTeks(baris.at(i).deskripsi);
            // The quantity is set with setTeks(), not typed. bodySimpan() expects an "abc" set
            // this way to drop its row, whereas qtyDiketikDitolak() enters it with ketik() and
            // expects a refusal.
            f->item(i)->qty()->setTeks(baris.at(i).qty);
            ketik(f->item(i)->harga(), baris.at(i).harga);
        }
    }
    // Returns right after the click, before a reply can be handled, so callers wait for the result
    // with a QTRY_ macro.
    static void simpan(PoCreateScreen* f) { klik(f->halaman()->tombolSimpan()); }
    // The reply of "detail-po" for a stored PO and its items (JSON texts).
    static Json detail(const QString& po, const QString& items)
    {
        Json r = Json::object();
        r["ok"] = true;
        // Text that does not parse turns into an empty object, and below into an empty array,
        // without failing here. A typing mistake in a data row therefore shows up later as a PO
        // without vendor or items.
        r["po"] = json::parse(po.toStdString()).value_or(Json::object());
        r["items"] = json::parse(items.toStdString()).value_or(Json::array());
        return r;
    }
};

} // namespace

// Qt Test runs the private slots as tests and calls a slot with the suffix _data first to fill the
// table for the slot of the same name. The tests share no members, so their order does not matter.
class TestPoForm : public QObject {
    Q_OBJECT

private slots:
    void bodySimpan_data()
    {
        QTest::addColumn<QList<Baris>>("baris");
        // Expected "items" array as JSON text; an empty text marks a case where the save must
        // stop.
        QTest::addColumn<QString>("items");
        // Shows three conversions at once: the spaces around the description go, the point in
        // "2.5" is a decimal point, and the point in "55.000" groups thousands, giving 55000.0.
        QTest::newRow("one complete row") << QList<Baris>{{" Kertas A4 ", "2.5", "55.000"}}
                                          << R"([{"deskripsi":"Kertas A4","qty":2.5,"hargaSatuan":55000.0}])";
        QTest::newRow("quantity no number: row left out")
            << QList<Baris>{{"Kertas A4", "2", "55000"}, {"Tinta", "abc", "80000"}}
            << R"([{"deskripsi":"Kertas A4","qty":2.0,"hargaSatuan":55000.0}])";
        // Each of the first three rows fails on one value: quantity 0, a description of spaces
        // only, no price. Only Spidol is left, with "12.500" read as 12500.0.
        QTest::newRow("zero, blank and spaces left out")
            << QList<Baris>{{"Map", "0", "5000"}, {"   ", "1", "5000"}, {"Pena", "3", ""}, {"Spidol", "4", "12.500"}}
            << R"([{"deskripsi":"Spidol","qty":4.0,"hargaSatuan":12500.0}])";
        QTest::newRow("a typed amount is whole rupiah")
            << QList<Baris>{{"Sewa", "1", "1.500.000"}}
            << R"([{"deskripsi":"Sewa","qty":1.0,"hargaSatuan":1500000.0}])";
        QTest::newRow("nothing complete") << QList<Baris>{{"Map", "0", "5000"}, {"  ", "1", "1"}} << QString();
    }
    // The save body holds the complete rows only, in order; with none the save stops with its message.
    void bodySimpan()
    {
        QFETCH(QList<Baris>, baris);
        QFETCH(QString, items);
        Form s;
        QVERIFY(s.siap());
        // The number in this reply is the one expected in the closing message.
        s.setel(QStringLiteral("buat-po"), parse(R"({"ok":true,"noPo":"PO-8"})"));
        auto* f = s.bukaBaru();
        QVERIFY(f);
        f->vendor()->pilih(QStringLiteral("V-1"));
        // The stray spaces here and in the next line must be gone from the body: " REQ-7 " is sent
        // as "REQ-7".
        Layar::ketik(f->requisition(), QStringLiteral(" REQ-7 "));
        Layar::ketik(f->term(), QStringLiteral("30 hari "));
        f->kenaPpn()->setDicentang(true);
        // A new form starts with submit on, as the queued body in the last test shows, so
        // switching it off proves that the body follows the switch.
        f->submit()->setDicentang(false);
        Form::isi(f, baris);
        Form::simpan(f);
        if (items.isEmpty()) {
            // Waiting for the banner first means the save has come to its end before the requests
            // are counted; a count of 0 taken straight after the click would prove nothing.
            QTRY_COMPARE(f->halaman()->banner()->teks(),
                         QStringLiteral("Isi minimal 1 item (deskripsi, qty, dan harga satuan harus valid)"));
            QCOMPARE(s.jumlah(QStringLiteral("buat-po")), 0);
            QCOMPARE(f->items()->jumlah(), baris.size()); // nothing typed is lost
            return;
        }
        QTRY_COMPARE(s.jumlah(QStringLiteral("buat-po")), 1);
        // The comparison is on the text, so key order and number form count too: "items" before
        // "submit", and 2.0 instead of 2.
        QCOMPARE(s.body(QStringLiteral("buat-po")),
                 QStringLiteral(R"({"form":{"kodeVendor":"V-1","requisition":"REQ-7","termPembayaran":"30 hari",)"
                                R"("kenaPpn":true,"items":)") +
                     items + QStringLiteral(R"(,"submit":false}})"));
        // Depth 1 means the form has closed and the list is on top again.
        QTRY_COMPARE(s.router->kedalaman(), 1);
        QCOMPARE(s.pesanTerakhir(), QStringLiteral("PO PO-8 tersimpan"));
    }

    // Without a vendor nothing is sent; a refused save keeps everything typed and shows the server's text.
    void pemeriksaanDanPenolakan()
    {
        Form s;
        QVERIFY(s.siap());
        auto* f = s.bukaBaru();
        QVERIFY(f);
        // The row is complete, which leaves the vendor as the only reason to stop.
        Form::isi(f, {{"Kertas", "1", "1000"}});
        Form::simpan(f);
        QTRY_COMPARE(f->halaman()->banner()->teks(), QStringLiteral("Vendor wajib dipilih"));
        QCOMPARE(s.jumlah(QStringLiteral("buat-po")), 0);

        // The refusal carries no error text, and the banner is expected to show the general
        // message.
        s.setel(QStringLiteral("buat-po"), parse(R"({"ok":false})"));
        f->vendor()->pilih(QStringLiteral("V-2"));
        Form::simpan(f);
        QTRY_COMPARE(f->halaman()->banner()->teks(), QStringLiteral("Gagal menyimpan PO"));
        // Comparing the pointer proves that the very same form is still open, not a new one filled
        // again.
        QCOMPARE(s.atas<PoCreateScreen>(), f);
        QCOMPARE(f->vendor()->kode(), std::optional<QString>(QStringLiteral("V-2")));
        QCOMPARE(f->item(0)->deskripsi()->teks(), QStringLiteral("Kertas"));
        // "1000" was typed; the field shows it grouped.
        QCOMPARE(f->item(0)->harga()->teks(), QStringLiteral("1.000"));
    }

    // The remove button of the only row is disabled; with two rows both are enabled.
    void tombolHapusBaris()
    {
        Form s;
        QVERIFY(s.siap());
        auto* f = s.bukaBaru();
        QVERIFY(f);
        QCOMPARE(f->items()->jumlah(), 1);
        QVERIFY(!f->items()->tombolHapus(0)->isEnabled());
        f->items()->tambahBaris();
        // Row 0 is looked at again because its button has to change when a second row arrives.
        QVERIFY(f->items()->tombolHapus(0)->isEnabled());
        QVERIFY(f->items()->tombolHapus(1)->isEnabled());
    }

    // The preview of a fresh form is asked for once with the empty vendor and one default row, and notes the
    // estimated number; a later change asks again with the new body.
    void pratinjau()
    {
        Form s;
        QVERIFY(s.siap());
        auto* f = s.bukaBaru();
        QVERIFY(f);
        QTRY_COMPARE(s.jumlah(QStringLiteral("pratinjau-po")), 1);
        // Unlike a save, the preview keeps the incomplete row, here with an empty description and
        // price 0.0. The body has no "submit", and an empty "noPo" stands beside "form" for a PO
        // that has no number yet.
        QCOMPARE(s.body(QStringLiteral("pratinjau-po")),
                 QStringLiteral(R"({"form":{"kodeVendor":"","requisition":"","termPembayaran":"","kenaPpn":false,)"
                                R"("items":[{"deskripsi":"","qty":1.0,"hargaSatuan":0.0}]},"noPo":""})"));
        QTRY_COMPARE(f->pratinjau()->keterangan().value_or(QString()),
                     QStringLiteral("(perkiraan nomor PO-2026-0008, nomor pasti dibuat saat Simpan)"));

        // Without "perkiraanNomor" the note must change to the one about the unsaved form. The
        // reply has to be in place before the changes below start a new request.
        s.setel(QStringLiteral("pratinjau-po"), parse(R"({"ok":true})"));
        f->vendor()->pilih(QStringLiteral("V-2"));
        Layar::ketik(f->item(0)->deskripsi(), QStringLiteral("Tinta"));
        // Two changes in a row lead to one more request, not two: the count goes from 1 to 2 and
        // the body at index 1 already holds both V-2 and Tinta.
        QTRY_COMPARE(s.jumlah(QStringLiteral("pratinjau-po")), 2);
        QCOMPARE(s.body(QStringLiteral("pratinjau-po"), 1),
                 QStringLiteral(R"({"form":{"kodeVendor":"V-2","requisition":"","termPembayaran":"","kenaPpn":false,)"
                                R"("items":[{"deskripsi":"Tinta","qty":1.0,"hargaSatuan":0.0}]},"noPo":""})"));
        QTRY_COMPARE(f->pratinjau()->keterangan().value_or(QString()),
                     QStringLiteral("(belum tersimpan sampai klik Simpan)"));
    }

    void edit_data()
    {
        QTest::addColumn<QString>("po");
        // Whether the submit switch is to be shown.
        QTest::addColumn<bool>("saklar");
        // Expected "form" object of the update body; an empty text marks a save that must be
        // refused.
        QTest::addColumn<QString>("form");
        // V-9 is not among the two vendors of the list, yet it must stay chosen and be sent back.
        // Dropping it would turn an untouched save into one without a vendor.
        QTest::newRow("draft, stored decimals, vendor the list lacks")
            << R"({"kodeVendor":"V-9","vendorNama":"CV Lama","requisition":"R-1","termPembayaran":"COD","kenaPpn":true,"status":"Draft"})"
            << true
            << R"({"kodeVendor":"V-9","requisition":"R-1","termPembayaran":"COD","kenaPpn":true,"items":[{"deskripsi":"Kertas","qty":2.5,"hargaSatuan":1500.4}],"submit":true})";
        // The stored PO lacks three fields; they go back as empty texts and false. With the switch
        // hidden the user cannot set submit, and the body still carries true.
        QTest::newRow("waiting approval hides the switch, submit stays true")
            << R"({"kodeVendor":"V-1","status":"Waiting Approval"})" << false
            << R"({"kodeVendor":"V-1","requisition":"","termPembayaran":"","kenaPpn":false,"items":[{"deskripsi":"Kertas","qty":2.5,"hargaSatuan":1500.4}],"submit":true})";
        QTest::newRow("no stored vendor is refused") << R"({"status":"Draft"})" << true << QString();
    }
    // An edited PO shows its stored values (decimals kept) and an untouched save sends them back unchanged.
    void edit()
    {
        QFETCH(QString, po);
        QFETCH(bool, saklar);
        QFETCH(QString, form);
        Form s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("ubah-po"), parse(R"({"ok":true})"));
        // The stored "total" (2.5 x 1500.4 = 3751) is not among the fields expected back.
        const Json r =
            Form::detail(po, QStringLiteral(R"([{"deskripsi":"Kertas","qty":2.5,"hargaSatuan":1500.4,"total":3751}])"));
        auto* f = s.bukaEdit(r);
        QVERIFY(f);
        QVERIFY(f->modeEdit());
        QCOMPARE(f->halaman()->appBar()->judul(), QStringLiteral("Edit PO PO-7"));
        // The two fields write numbers differently: the quantity has a decimal point, while the
        // price below groups thousands with a point and puts a comma before the decimals, so
        // 1500.4 reads "1.500,4".
        QCOMPARE(f->item(0)->qty()->teks(), QStringLiteral("2.5"));
        QCOMPARE(f->item(0)->harga()->teks(), QStringLiteral("1.500,4"));
        // isVisibleTo() asks whether the switch would show if the form itself were shown, so the
        // result does not depend on the state of the window around it.
        QCOMPARE(f->submit()->isVisibleTo(f), saklar);
        Form::simpan(f);
        if (form.isEmpty()) {
            QTRY_COMPARE(f->halaman()->banner()->teks(), QStringLiteral("Vendor wajib dipilih"));
            QCOMPARE(s.jumlah(QStringLiteral("ubah-po")), 0);
            return;
        }
        QTRY_COMPARE(s.jumlah(QStringLiteral("ubah-po")), 1);
        QCOMPARE(s.body(QStringLiteral("ubah-po")),
                 QStringLiteral(R"({"noPo":"PO-7","form":)") + form + QLatin1Char('}'));
        QTRY_COMPARE(s.router->kedalaman(), 1);
        // The update reply has no number, and neither does this message; a create names the number
        // from its reply.
        QCOMPARE(s.pesanTerakhir(), QStringLiteral("PO tersimpan"));
    }

    // A stored item with unit price 0 goes back with an untouched save; once its price is typed again it counts as
    // a new entry and a zero price leaves the row out as for any typed row.
    void editHargaNol_data()
    {
        // The test asks isNull(), not isEmpty(): an empty but non-null text would be typed and
        // would count as touching the price.
        QTest::addColumn<QString>("ketikHarga"); // typed into the zero-price row; null: untouched
        QTest::addColumn<QString>("items");
        const QString kertas = QStringLiteral(R"({"deskripsi":"Kertas","qty":2.5,"hargaSatuan":1500.4})");
        QTest::newRow("tidak disentuh") << QString()
                                        << QLatin1Char('[') + kertas +
                                               QStringLiteral(
                                                   R"(,{"deskripsi":"Bonus map","qty":3.0,"hargaSatuan":0.0}])");
        // The stored price was already 0 and "0" is typed over it. The value is the same, but the
        // row now counts as typed, so only Kertas remains.
        QTest::newRow("diketik nol") << QStringLiteral("0") << QLatin1Char('[') + kertas + QLatin1Char(']');
        QTest::newRow("diketik harga") << QStringLiteral("2.000")
                                       << QLatin1Char('[') + kertas +
                                              QStringLiteral(
                                                  R"(,{"deskripsi":"Bonus map","qty":3.0,"hargaSatuan":2000.0}])");
    }
    void editHargaNol()
    {
        QFETCH(QString, ketikHarga);
        QFETCH(QString, items);
        Form s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("ubah-po"), parse(R"({"ok":true})"));
        const Json r = parse(R"({"ok":true,"po":{"kodeVendor":"V-1","status":"Draft"},"items":[
            {"deskripsi":"Kertas","qty":2.5,"hargaSatuan":1500.4},{"deskripsi":"Bonus map","qty":3,"hargaSatuan":0}]})");
        auto* f = s.bukaEdit(r);
        QVERIFY(f);
        QCOMPARE(f->items()->jumlah(), 2);
        if (!ketikHarga.isNull())
            Form::ketik(f->item(1)->harga(), ketikHarga);
        Form::simpan(f);
        QTRY_COMPARE(s.jumlah(QStringLiteral("ubah-po")), 1);
        // Only the items are taken out of the body and compared, which keeps the vendor and the
        // other header fields out of the cases.
        const Json body = parse(s.body(QStringLiteral("ubah-po")).toUtf8());
        QCOMPARE(QString::fromStdString(json::larik(json::objek(body, "form"), "items").dump()), items);
    }

    // A stored PO with odd values saved untouched: every stored value goes back unchanged, as the numbers and flags
    // the form map names (quantities and prices as reals, VAT as a bool), zero lines included.
    void simpanUtuh_data()
    {
        QTest::addColumn<QString>("po");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("form");
        // Values that would change if the save read them back from a rounded display: ten decimals
        // in 0.3333333333, and 12345678901.25, which is also too large for a 32-bit integer.
        QTest::newRow("banyak desimal")
            << R"({"kodeVendor":"V-1","requisition":"R-9","termPembayaran":"Net 30","kenaPpn":false,"status":"Approved"})"
            << R"([{"deskripsi":"Jasa","qty":0.3333333333,"hargaSatuan":150000.5},)"
               R"({"deskripsi":"Sewa","qty":1.125,"hargaSatuan":12345678901.25}])"
            << R"({"kodeVendor":"V-1","requisition":"R-9","termPembayaran":"Net 30","kenaPpn":false,"items":[)"
               R"({"deskripsi":"Jasa","qty":0.3333333333,"hargaSatuan":150000.5},)"
               R"({"deskripsi":"Sewa","qty":1.125,"hargaSatuan":12345678901.25}],"submit":true})";
        // The Sampel row has quantity 0 and price 0. Typed into a new form it would be left out,
        // but as a stored row it must survive. Whole numbers go back as reals (2 becomes 2.0) and
        // a VAT of 1 becomes true.
        QTest::newRow("baris nol tetap, PPN 1")
            << R"({"kodeVendor":"V-2","kenaPpn":1,"status":"Draft"})"
            << R"([{"deskripsi":"Kertas","qty":2,"hargaSatuan":55000},{"deskripsi":"Sampel","qty":0,"hargaSatuan":0},)"
               R"({"deskripsi":"Bonus","qty":3,"hargaSatuan":0}])"
            << R"({"kodeVendor":"V-2","requisition":"","termPembayaran":"","kenaPpn":true,"items":[)"
               R"({"deskripsi":"Kertas","qty":2.0,"hargaSatuan":55000.0},{"deskripsi":"Sampel","qty":0.0,"hargaSatuan":0.0},)"
               R"({"deskripsi":"Bonus","qty":3.0,"hargaSatuan":0.0}],"submit":true})";
        // Numbers stored as texts are sent as numbers: "2.5" becomes 2.5, and the VAT text "1"
        // becomes true.
        QTest::newRow("angka sebagai teks, PPN \"1\"")
            << R"({"kodeVendor":"V-1","kenaPpn":"1","status":"Draft"})"
            << R"([{"deskripsi":"Tinta","qty":"2.5","hargaSatuan":"80000.75"}])"
            << R"({"kodeVendor":"V-1","requisition":"","termPembayaran":"","kenaPpn":true,"items":[)"
               R"({"deskripsi":"Tinta","qty":2.5,"hargaSatuan":80000.75}],"submit":true})";
    }
    void simpanUtuh()
    {
        QFETCH(QString, po);
        QFETCH(QString, items);
        QFETCH(QString, form);
        Form s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("ubah-po"), parse(R"({"ok":true})"));
        const Json r = Form::detail(po, items);
        auto* f = s.bukaEdit(r);
        QVERIFY(f);
        // The row count equals the stored items, so the empty row of a fresh form is not left
        // among them.
        QCOMPARE(f->items()->jumlah(), static_cast<int>(json::larik(r, "items").size()));
        Form::simpan(f);
        QTRY_COMPARE(s.jumlah(QStringLiteral("ubah-po")), 1);
        QCOMPARE(s.body(QStringLiteral("ubah-po")),
                 QStringLiteral(R"({"noPo":"PO-7","form":)") + form + QLatin1Char('}'));
    }

    // A quantity typed by people that cannot be read is refused at its field with the reason; nothing is sent.
    void qtyDiketikDitolak_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::newRow("dengan satuan") << "2 pcs";
        QTest::newRow("huruf") << "abc";
        // The text could mean 1500 or 1.5, so it is refused instead of guessed. Stored quantities
        // with three decimals, such as 1.125 in simpanUtuh_data(), still pass untouched.
        QTest::newRow("ribuan atau desimal") << "1.500";
    }
    void qtyDiketikDitolak()
    {
        QFETCH(QString, qty);
        Form s;
        QVERIFY(s.siap());
        s.setel(QStringLiteral("ubah-po"), parse(R"({"ok":true})"));
        auto* f = s.bukaEdit(parse(R"({"ok":true,"po":{"kodeVendor":"V-1","status":"Draft"},)"
                                   R"("items":[{"deskripsi":"Kertas","qty":2,"hargaSatuan":55000}]})"));
        QVERIFY(f);
        QTRY_VERIFY(f->item(0)->qty()->isVisibleTo(f)); // the stored row is shown once the event loop runs
        Form::ketik(f->item(0)->qty(), qty);
        Form::simpan(f);
        // Only the start of the banner is fixed, since the reason after it may differ per case; a
        // failure prints the whole text.
        QTRY_VERIFY2(f->halaman()->banner()->teks().startsWith(QStringLiteral("Qty: ")),
                     qPrintable(f->halaman()->banner()->teks()));
        QVERIFY(!f->item(0)->qty()->error().isEmpty());
        QCOMPARE(s.jumlah(QStringLiteral("ubah-po")), 0);
    }

    // An edit that cannot load its PO shows the error and leaves an empty, usable form.
    void editGagalMuat()
    {
        Form s;
        QVERIFY(s.siap());
        // bukaEdit() waits for the request and for quiet, not for success, so it returns the form
        // after a refused load too. That is why the banner can be compared below without waiting.
        auto* f = s.bukaEdit(parse(R"({"ok":false})"));
        QVERIFY(f);
        QCOMPARE(f->halaman()->banner()->teks(), QStringLiteral("Gagal memuat PO"));
        QVERIFY(f->halaman()->tombolSimpan()->isEnabled());
        QCOMPARE(f->items()->jumlah(), 1);
        // A form that does not show the stored PO never replaces it, however complete it is made.
        s.setel(QStringLiteral("ubah-po"), parse(R"({"ok":true})"));
        f->vendor()->pilih(QStringLiteral("V-1"));
        Form::isi(f, {{QStringLiteral("Kertas"), QStringLiteral("2"), QStringLiteral("50000")}});
        Form::simpan(f);
        QTRY_COMPARE(f->halaman()->banner()->teks(), QStringLiteral("Gagal memuat PO"));
        // The banner already had this text before the click, so the comparison above can pass at
        // once. The pause gives a wrongly sent request time to reach the server before the counts
        // are read.
        QTest::qWait(50);
        QCOMPARE(s.jumlah(QStringLiteral("ubah-po")), 0);
        // The save must not fall back to creating a second PO either.
        QCOMPARE(s.jumlah(QStringLiteral("buat-po")), 0);
    }

    // Without a connection a new PO is queued: the amber notice shows, the form closes with true and the list
    // that opened it loads again.
    void antreDanDaftarDimuatUlang()
    {
        Form s;
        QVERIFY(s.siap());
        s.buka(QStringLiteral("/po"));
        auto* list = s.atas<PoListScreen>();
        QVERIFY(list);
        // The first load has to be over before the form opens, or its signals could be taken for
        // the reload checked at the end.
        QTRY_COMPARE(s.jumlah(QStringLiteral("daftar-po")), 1);
        // The form is opened with the list's own button, not with bukaBaru(), because the list has
        // to be the one that receives the form's result.
        Layar::klik(list->tombolBuat());
        QTRY_VERIFY(s.atas<PoCreateScreen>());
        auto* f = s.atas<PoCreateScreen>();
        QTRY_COMPARE(f->vendor()->opsi().size(), std::size_t(2));
        f->vendor()->pilih(QStringLiteral("V-1"));
        Form::isi(f, {{"Kertas", "2", "50.000"}});
        // Pending requests, such as the preview, must end before the server stops, so that the
        // save is what meets the lost connection.
        QVERIFY(s.tenang());
        // Created only now, so changes from the list's first load are not counted.
        QSignalSpy berubah(&poControllerProvider(*s.l.layanan), &PoController::berubah);
        s.l.env.server.hentikan();
        Form::simpan(f);
        QTRY_COMPARE(s.router->kedalaman(), 1);
        QCOMPARE(s.atas<PoListScreen>(), list);
        QCOMPARE(s.pesanTerakhir(), QStringLiteral("Tersimpan, akan dikirim saat online"));
        QCOMPARE(s.warnaTerakhir(), theme::c(theme::warna::antre));
        // The server is still down, so the reload cannot bring new rows. The test asks only that
        // it started and ended: two changes, and loading false afterwards.
        QTRY_VERIFY(berubah.size() >= 2); // the list's reload: loading, then its answer
        QVERIFY(!poControllerProvider(*s.l.layanan).state().loading);
        const auto antre = s.l.store->semua();
        // One entry means that the save alone was queued; no preview or list request was stored
        // with it.
        QCOMPARE(static_cast<int>(antre.size()), 1);
        QCOMPARE(antre.front().endpoint, QStringLiteral("buat-po"));
        // The queued body has the shape of a direct create: "50.000" is stored as 50000.0 and
        // submit keeps its default true.
        QCOMPARE(teks(antre.front().body),
                 QStringLiteral(R"({"form":{"kodeVendor":"V-1","requisition":"","termPembayaran":"","kenaPpn":false,)"
                                R"("items":[{"deskripsi":"Kertas","qty":2.0,"hargaSatuan":50000.0}],"submit":true}})"));
    }
};

// Supplies main() with the application object that widgets need. The include below brings in the
// moc output, required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPoForm)
#include "test_po_form.moc"
