// The trainer-fee form: the body of a new fee, a stored record filled and sent back as it was (its status and
// category kept, its tax flag read from true or 1, its numbers with their own decimals), the checks in order,
// a refused save keeping everything, the proof upload with the picture's real type, name suggestions and the
// receipt preview.
#include "lingkungan_feetrainer.h"

#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_saran.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/tombol_ikon_memuat.h"

#include "shared/widgets/app_bar.h"
#include "shared/widgets/tombol_memuat.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// One form under test with its own environment. l is held by value, so a test that makes a new
// Form starts with a fresh fake server, list and form. The helpers reach the form through l.form,
// so f(), simpan() and banner() may be called only after buka() has returned true and while the
// form is still open.
struct Form {
    LingkunganFee l;

    // Opens the list, then the form on top of it (with a record to edit, or none).
    bool buka(const Json& record = nullptr)
    {
        // A false here ends the calling test at its QVERIFY, before any pointer is used. pratinjau
        // calls siap() itself, sets a permission and a reply, and then comes here, so a second
        // call has to keep what was set in between.
        if (!l.siap())
            return false;
        // The list comes first because the next line calls _bukaForm on l.daftar.
        l.buka(QStringLiteral("/feetrainer"));
        l.daftar->_bukaForm(record); // as the list's "Tambah" and pencil buttons do
        // Checked with no wait: _bukaForm has to have set l.form by the time it returns.
        return l.form != nullptr;
    }
    // Reads l.form anew at each call. It is null once the form has closed, which is why bodyBaru
    // looks at t.l.form itself after the save.
    FeeTrainerCreateScreen* f() const { return l.form; }
    // Goes through the real button: click() on a disabled button does nothing, so a save button
    // that stays locked after a refusal makes the next request fail to appear.
    void simpan() const { f()->halaman()->tombolSimpan()->click(); }
    // Empty while the banner is hidden, otherwise its texts joined with "|". Comparing the result
    // with one sentence therefore also fails when a second text stands in the banner.
    QString banner() const
    {
        auto* b = f()->halaman()->banner();
        return b->isVisible() ? tes_fee::teks(b).join(QLatin1Char('|')) : QString();
    }
    // Types key by key, so the line edit handles the text as a user's input, unlike setTeks, which
    // puts a value in directly. The field is emptied first because keyClicks inserts at the cursor
    // and would otherwise mix with a stored value.
    static void ketik(KolomTeks* k, const QString& s)
    {
        k->setTeks(QString());
        QTest::keyClicks(k->lineEdit(), s);
    }
};

// A stored record with mixed types on purpose: transport is a number written as text, flagPajak is
// 1 instead of true, tglAkhir carries a time. The month disagrees with tanggal, so a body shows
// whether the month was worked out from the date ("Maret 2025") or kept from the record ("Desember
// 1999").
Json simpanan()
{
    return Json{{"id", 77},
                {"nama", "Sari Wulandari"},
                {"kegiatan", "Operator Forklift"},
                {"klien", "PT Sinar"},
                {"noPnl", "PNL-9"},
                {"kategori", "Konsumsi"},
                {"status", "Selesai"},
                {"tanggal", "2025-03-05"},
                {"tglAkhir", "2025-03-07T00:00:00"},
                {"tanggalBayar", "2025-03-20"},
                {"day", 2.5},
                {"qty", 1},
                {"fee", 1750000.75},
                {"transport", "125000"},
                {"flagPajak", 1},
                {"sumberDana", "BNK"},
                {"bukti", "https://x/bukti.jpg"},
                {"bulan", "Desember 1999"}};
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table for the slot of
// the same name, which then runs once per row with a new Form. The replies arrive through the
// event loop, so results are awaited with the QTRY macros; a count of 0 is read after something
// visible has shown that the attempt is over.
class TestFeeTrainerForm : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the theme is in place before any widget is built.
    void initTestCase() { tes_dana::pasangTema(); }

    // A new fee: today's date and month, numbers read as real numbers ("1,5" is 1.5), the fund
    // source and payment date only while the status is "Selesai".
    void bodyBaru()
    {
        Form t;
        QVERIFY(t.buka());
        FeeTrainerCreateScreen* f = t.f();
        QCOMPARE(f->halaman()->appBar()->judul(), QStringLiteral("Tambah Fee Trainer"));
        QCOMPARE(f->tanggal()->tanggal(), QDate::currentDate());
        // The spaces around the name are typed on purpose: the body below expects "Budi Hartono"
        // without them.
        Form::ketik(f->nama(), QStringLiteral("  Budi Hartono "));
        Form::ketik(f->kegiatan(), QStringLiteral("Ahli K3"));
        // Dots group thousands in this field: "1.250.000" has to arrive as 1250000.0.
        Form::ketik(f->fee(), QStringLiteral("1.250.000"));
        Form::ketik(f->day(), QStringLiteral("2"));
        Form::ketik(f->qty(), QStringLiteral("1,5"));
        f->pajak()->setChecked(true);
        // "Selesai" is picked first so that the fund source and the payment date hold real values.
        // Without that, the empty texts expected in the body would prove nothing about leaving
        // them out.
        f->status()->pilih(QStringLiteral("Selesai"));
        f->sumberDana()->pilih(QStringLiteral("WUN"));
        f->tanggalBayar()->setTanggal(QDate(2025, 3, 9));
        f->status()->pilih(QStringLiteral("Proses")); // back: the payment details are not sent
        t.l.env.server.setel(QStringLiteral("tambah-feetrainer"), Balasan::json({{"ok", true}}));
        t.simpan();
        QTRY_COMPARE(t.l.env.server.jumlah(QStringLiteral("tambah-feetrainer")), 1);
        const QDate hari = QDate::currentDate();
        // The body is compared as one text, so the order of the keys and the writing of the
        // numbers count too: a day of "2" goes out as 2.0 and the untouched transport as 0.0. A
        // key added to the form data has to be added here in its place.
        const QString harap =
            QStringLiteral(R"({"form":{"nama":"Budi Hartono","kegiatan":"Ahli K3","klien":"","noPnl":"",)"
                           R"("kategori":"Fee Trainer","status":"Proses","bulan":"%1","tanggal":"%2","day":2.0,)"
                           R"("qty":1.5,"fee":1250000.0,"transport":0.0,"flagPajak":true,"bukti":"","tglAkhir":"",)"
                           R"("sumberDana":"","tanggalBayar":""}})")
                .arg(feetrainer::namaBulan(hari), hari.toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(t.l.bodyTerakhir(QStringLiteral("tambah-feetrainer")), harap);
        // Saved: the form closes with true, the list reloads (inside the save and after it) and says so.
        QTRY_VERIFY(!t.l.form);
        // Three loads: one when the list opened, then the two that follow the save.
        QTRY_COMPARE(t.l.env.server.jumlah(QStringLiteral("daftar-feetrainer")), 3);
        QVERIFY(t.l.pesan().contains(QStringLiteral("Fee Trainer tersimpan")));
    }

    // A stored record saved untouched goes back as it was: a status and a category the form does not offer, the
    // numbers with their decimals, the stored date texts and the fund-source code.
    void editTanpaPerubahan()
    {
        Form t;
        // No field is touched between this line and the save, so each difference from simpanan()
        // in the body comes from the form's own reading and writing.
        QVERIFY(t.buka(simpanan()));
        FeeTrainerCreateScreen* f = t.f();
        QCOMPARE(f->halaman()->appBar()->judul(), QStringLiteral("Edit Fee Trainer"));
        QCOMPARE(f->status()->kode(), std::optional<QString>(QStringLiteral("Selesai")));
        QCOMPARE(f->kategori()->kode(), std::optional<QString>(QStringLiteral("Konsumsi")));
        // The two kinds of number field show a stored value differently: the amount 1750000.75
        // gets grouping dots and a decimal comma, while the day count 2.5 keeps its decimal point.
        // The text "125000" is shown like a number, as "125.000".
        QCOMPARE(f->fee()->teks(), QStringLiteral("1.750.000,75"));
        QCOMPARE(f->day()->teks(), QStringLiteral("2.5"));
        QCOMPARE(f->transport()->teks(), QStringLiteral("125.000"));
        // isVisibleTo asks whether the field would show if the form did, so the answer rests on
        // the form's own hiding of rows and not on the state of the window.
        QVERIFY(f->sumberDana()->isVisibleTo(f));
        QVERIFY(!f->tanggalAkhir()->isVisibleTo(f)); // not a trainer fee
        QCOMPARE(f->tombolBukti()->text(), QStringLiteral("Bukti Pembayaran terpasang, ganti?"));
        t.l.env.server.setel(QStringLiteral("ubah-feetrainer"), Balasan::json({{"ok", true}}));
        t.simpan();
        QTRY_COMPARE(t.l.env.server.jumlah(QStringLiteral("ubah-feetrainer")), 1);
        // The month follows the date: 2025-03-05 gives "Maret 2025" and the stored "Desember 1999"
        // is dropped. tglAkhir keeps its "T00:00:00" although its field is hidden, the text
        // "125000" becomes 125000.0 and the flag 1 becomes true.
        QCOMPARE(t.l.bodyTerakhir(QStringLiteral("ubah-feetrainer")),
                 QStringLiteral(R"({"id":77,"form":{"nama":"Sari Wulandari","kegiatan":"Operator Forklift",)"
                                R"("klien":"PT Sinar","noPnl":"PNL-9","kategori":"Konsumsi","status":"Selesai",)"
                                R"("bulan":"Maret 2025","tanggal":"2025-03-05","day":2.5,"qty":1.0,)"
                                R"("fee":1750000.75,"transport":125000.0,"flagPajak":true,)"
                                R"("bukti":"https://x/bukti.jpg","tglAkhir":"2025-03-07T00:00:00",)"
                                R"("sumberDana":"BNK","tanggalBayar":"2025-03-20"}})"));
    }

    // The status and tax flag of a stored record as the form shows and sends them.
    void isiStatusDanPajak_data()
    {
        QTest::addColumn<Json>("status");
        QTest::addColumn<Json>("flag");
        QTest::addColumn<QString>("harapStatus");
        QTest::addColumn<bool>("centang");
        QTest::newRow("proses, true") << Json("Proses") << Json(true) << "Proses" << true;
        QTest::newRow("diajukan, 1") << Json("Diajukan") << Json(1) << "Diajukan" << true;
        QTest::newRow("waiting approval, 1.0") << Json("Waiting Approval") << Json(1.0) << "Waiting Approval" << true;
        QTest::newRow("cancel, 0") << Json("Cancel") << Json(0) << "Cancel" << false;
        // Json() is null, which the test below turns into a record with no status key at all; the
        // form then starts at "Proses".
        QTest::newRow("tanpa status, false") << Json() << Json(false) << "Proses" << false;
        // An empty status counts as none, and the text "1" ticks the box like the number 1.
        QTest::newRow("kosong, teks 1") << Json("") << Json("1") << "Proses" << true;
        // The flag is not a test for "not zero": 2 leaves the box unticked.
        QTest::newRow("selesai, 2") << Json("Selesai") << Json(2) << "Selesai" << false;
    }
    void isiStatusDanPajak()
    {
        QFETCH(Json, status);
        QFETCH(Json, flag);
        QFETCH(QString, harapStatus);
        QFETCH(bool, centang);
        Json r = {{"id", 5},
                  {"nama", "A"},
                  {"kegiatan", "B"},
                  {"fee", 100},
                  {"tanggal", "2025-03-05"},
                  {"tanggalBayar", "2025-03-06"}};
        // Leaves the key out instead of storing a null, so the row tests a missing status.
        if (!status.is_null())
            r["status"] = status;
        r["flagPajak"] = flag;
        Form t;
        QVERIFY(t.buka(r));
        // value_or turns "nothing chosen" into an empty text, which matches no row and so fails
        // with a readable difference.
        QCOMPARE(t.f()->status()->kode().value_or(QString()), harapStatus);
        // The code and the shown text are checked apart: a status kept in the data but missing
        // from the box would mislead the user, and the reverse would change the record on saving.
        QCOMPARE(t.f()->status()->comboBox()->currentText(), harapStatus);
        QCOMPARE(t.f()->pajak()->isChecked(), centang);
        // _formData() is the same data a save sends, read here without a request.
        const Json form = t.f()->_formData();
        QCOMPARE(json::teks(form, "status"), harapStatus);
        QCOMPARE(json::benar(form, "flagPajak"), centang);
    }

    // Every empty required field is named at once by its label, then the amount; nothing is sent and every value
    // stays.
    void periksa_data()
    {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("kegiatan");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<bool>("tanpaTanggal");
        QTest::addColumn<bool>("selesaiTanpaBayar");
        QTest::addColumn<QString>("pesan");
        // A single space counts as empty. The fee is empty too, yet the message leaves it out: the
        // amount is checked only once no required field is missing.
        QTest::newRow("tanpa nama") << " "
                                    << "K"
                                    << "" << true << true << "Belum diisi: Nama Trainer, Tanggal, Tanggal Bayar";
        QTest::newRow("semua kosong") << ""
                                      << ""
                                      << "" << true << true
                                      << "Belum diisi: Nama Trainer, Kegiatan, Tanggal, Tanggal Bayar";
        QTest::newRow("tanpa kegiatan") << "A"
                                        << "  "
                                        << "100" << false << false << "Belum diisi: Kegiatan";
        // An empty fee and a typed "0" end in the same message, since both amount to 0.
        QTest::newRow("fee kosong") << "A"
                                    << "K"
                                    << "" << false << false << "Fee harus lebih dari 0";
        QTest::newRow("fee nol") << "A"
                                 << "K"
                                 << "0" << false << false << "Fee harus lebih dari 0";
        QTest::newRow("tanpa tanggal") << "A"
                                       << "K"
                                       << "100" << true << true << "Belum diisi: Tanggal, Tanggal Bayar";
        QTest::newRow("selesai tanpa tanggal bayar") << "A"
                                                     << "K"
                                                     << "100" << false << true << "Belum diisi: Tanggal Bayar";
    }
    // Each row fills a new form, tries to save it and expects one sentence in the banner.
    void periksa()
    {
        QFETCH(QString, nama);
        QFETCH(QString, kegiatan);
        QFETCH(QString, fee);
        QFETCH(bool, tanpaTanggal);
        QFETCH(bool, selesaiTanpaBayar);
        QFETCH(QString, pesan);
        Form t;
        QVERIFY(t.buka());
        FeeTrainerCreateScreen* f = t.f();
        f->nama()->setTeks(nama);
        f->kegiatan()->setTeks(kegiatan);
        f->fee()->setTeks(fee);
        // A new form starts with today's date, so it has to be cleared to count as missing.
        if (tanpaTanggal)
            f->tanggal()->setTanggal(std::nullopt);
        // Picking "Selesai" makes the payment date required, and a new form has none, so this
        // alone is enough to bring "Tanggal Bayar" into the message.
        if (selesaiTanpaBayar)
            f->status()->pilih(QStringLiteral("Selesai"));
        t.simpan();
        QTRY_COMPARE(t.banner(), pesan);
        // Read after the banner has appeared. Straight after the click the count would be 0 even
        // for a form that was about to send.
        QCOMPARE(t.l.env.server.jumlah(QStringLiteral("tambah-feetrainer")), 0);
        QCOMPARE(f->nama()->teks(), nama);
        QCOMPARE(f->fee()->teks(), fee);
        // The form is still open, so the user can complete it.
        QVERIFY(t.l.form);
    }

    // A stored record with odd values saved untouched: numbers with many decimals or of 0 as real numbers, dates in
    // another writing (and the month stored with them) as they came, the tax flag as a bool.
    void simpanUtuh_data()
    {
        QTest::addColumn<Json>("ubah"); // replaces keys of the stored record
        QTest::addColumn<QString>("form");
        // The start of the body that all rows share; the overrides below leave these fields alone.
        // The rows add the rest from "bulan" on.
        const QString awal =
            QStringLiteral(R"({"id":77,"form":{"nama":"Sari Wulandari","kegiatan":"Operator Forklift",)"
                           R"("klien":"PT Sinar","noPnl":"PNL-9","kategori":"Konsumsi",)"
                           R"("status":"Selesai",)");
        // None of these texts is read as a date. With no date to work from, the stored month
        // "Desember 1999" stays, where the other rows get "Maret 2025". "kemarin" also passes the
        // check for a required payment date, because the field is not empty.
        QTest::newRow("tanggal tulisan lain")
            << Json{{"tanggal", "31/01/2024"}, {"tglAkhir", "07/03/2025"}, {"tanggalBayar", "kemarin"}}
            << awal + QStringLiteral(R"("bulan":"Desember 1999","tanggal":"31/01/2024","day":2.5,"qty":1.0,)"
                                     R"("fee":1750000.75,"transport":125000.0,"flagPajak":true,)"
                                     R"("bukti":"https://x/bukti.jpg","tglAkhir":"07/03/2025",)"
                                     R"("sumberDana":"BNK","tanggalBayar":"kemarin"}})");
        // All ten decimals of the day count have to survive, so the value cannot be rounded for
        // display and then read back. A quantity and a transport of 0 go out as 0.0 and do not
        // stop the save; the amount is the one that has to be above 0.
        QTest::newRow("banyak desimal dan nol")
            << Json{{"day", 0.3333333333}, {"qty", 0}, {"fee", 150000.5}, {"transport", 0}, {"flagPajak", "1"}}
            << awal + QStringLiteral(R"("bulan":"Maret 2025","tanggal":"2025-03-05","day":0.3333333333,"qty":0.0,)"
                                     R"("fee":150000.5,"transport":0.0,"flagPajak":true,)"
                                     R"("bukti":"https://x/bukti.jpg","tglAkhir":"2025-03-07T00:00:00",)"
                                     R"("sumberDana":"BNK","tanggalBayar":"2025-03-20"}})");
        // The stored "1.125" goes back as 1.125, although a typed "1.500" is refused in
        // angkaDiketikDitolak. The difference is that this one was not typed: an untouched field
        // sends its stored value.
        QTest::newRow("angka sebagai teks")
            << Json{{"day", "1.125"}, {"qty", "3"}, {"flagPajak", 0}}
            << awal + QStringLiteral(R"("bulan":"Maret 2025","tanggal":"2025-03-05","day":1.125,"qty":3.0,)"
                                     R"("fee":1750000.75,"transport":125000.0,"flagPajak":false,)"
                                     R"("bukti":"https://x/bukti.jpg","tglAkhir":"2025-03-07T00:00:00",)"
                                     R"("sumberDana":"BNK","tanggalBayar":"2025-03-20"}})");
    }
    void simpanUtuh()
    {
        QFETCH(Json, ubah);
        QFETCH(QString, form);
        Json r = simpanan();
        // update() replaces the keys named in the row and leaves the rest of the record as it is.
        r.update(ubah);
        Form t;
        QVERIFY(t.buka(r));
        t.l.env.server.setel(QStringLiteral("ubah-feetrainer"), Balasan::json({{"ok", true}}));
        t.simpan();
        QTRY_COMPARE(t.l.env.server.jumlah(QStringLiteral("ubah-feetrainer")), 1);
        QCOMPARE(t.l.bodyTerakhir(QStringLiteral("ubah-feetrainer")), form);
    }

    // A stored date in another writing is shown as it came; a date picked replaces it, with its month.
    void tanggalTulisanLain()
    {
        Json r = simpanan();
        r["tanggal"] = "31/01/2024";
        Form t;
        QVERIFY(t.buka(r));
        // The field has no date for this text but still shows it, so the two are checked apart: no
        // date must not be taken for an empty field.
        QCOMPARE(t.f()->tanggal()->tanggal(), std::nullopt);
        QCOMPARE(t.f()->tanggal()->teks(), QStringLiteral("31/01/2024"));
        t.f()->tanggal()->setTanggal(QDate(2025, 4, 2));
        // The picked day now decides the month: 2 April 2025 gives "April 2025" in place of the
        // stored "Desember 1999".
        QCOMPARE(json::teks(t.f()->_formData(), "bulan"), QStringLiteral("April 2025"));
        QCOMPARE(json::teks(t.f()->_formData(), "tanggal"), QStringLiteral("2025-04-02"));
    }

    // A day count or quantity typed that cannot be read is refused at its field with the reason; nothing is sent.
    void angkaDiketikDitolak_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("pesan");
        // Only the start of the message is fixed here: the field's label. The reason after it may
        // be reworded without touching the test.
        QTest::newRow("qty huruf") << "2"
                                   << "dua"
                                   << "Qty: ";
        // The text begins with a readable number but is refused as a whole, not cut down to 3.
        QTest::newRow("day dengan kata") << "3 hari"
                                         << "1"
                                         << "Day: ";
        // "1.500" could be one and a half or fifteen hundred, so it is refused instead of guessed.
        QTest::newRow("qty ribuan atau desimal") << "1"
                                                 << "1.500"
                                                 << "Qty: ";
    }
    void angkaDiketikDitolak()
    {
        QFETCH(QString, day);
        QFETCH(QString, qty);
        QFETCH(QString, pesan);
        Form t;
        QVERIFY(t.buka(simpanan()));
        // Both fields are typed in each row, one of them readable, so the label in the banner
        // shows that the right field was blamed.
        Form::ketik(t.f()->day(), day);
        Form::ketik(t.f()->qty(), qty);
        t.simpan();
        // The banner's text is printed on failure, since a failed startsWith alone would not show
        // what stood there.
        QTRY_VERIFY2(t.banner().startsWith(pesan), qPrintable(t.banner()));
        QCOMPARE(t.l.env.server.jumlah(QStringLiteral("ubah-feetrainer")), 0);
    }

    // Two refusals in a row on the same open form: the first brings its own error text, which is
    // shown word for word; the second brings none and gets the general sentence.
    void simpanDitolak()
    {
        Form t;
        QVERIFY(t.buka(simpanan()));
        t.l.env.server.setel(QStringLiteral("ubah-feetrainer"), Balasan::json({{"ok", false}, {"error", "Terkunci"}}));
        // A change to lose: if the refusal reloaded or reset the form, the stored "Operator
        // Forklift" would be back.
        Form::ketik(t.f()->kegiatan(), QStringLiteral("Rigger"));
        t.simpan();
        QTRY_COMPARE(t.banner(), QStringLiteral("Terkunci"));
        QVERIFY(t.l.form);
        QCOMPARE(t.f()->kegiatan()->teks(), QStringLiteral("Rigger"));
        QCOMPARE(t.f()->status()->kode(), std::optional<QString>(QStringLiteral("Selesai")));
        // The button has to be usable again, or the second save below would send nothing.
        QVERIFY(t.f()->halaman()->tombolSimpan()->isEnabled());
        t.l.env.server.setel(QStringLiteral("ubah-feetrainer"), Balasan::json({{"ok", false}}));
        t.simpan();
        // The new sentence replaces "Terkunci"; with both in the banner the joined text would not
        // match.
        QTRY_COMPARE(t.banner(), QStringLiteral("Gagal menyimpan"));
    }

    // The proof goes up with its real type; a failed upload keeps the earlier proof and says so.
    void unggahBukti_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("mime");
        QTest::newRow("png") << "PNG"
                             << "image/png";
        QTest::newRow("jpeg") << "JPG"
                              << "image/jpeg";
    }
    void unggahBukti()
    {
        QFETCH(QString, format);
        QFETCH(QString, mime);
        Form t;
        QVERIFY(t.buka());
        // A PNG named .jpg: the type comes from the bytes, not the name.
        const QString path = QDir(t.l.env.rumah.akar()).filePath(QStringLiteral("bukti.jpg"));
        // A small picture made on the spot in the test's own folder, so no picture file has to be
        // kept beside the tests.
        QImage img(16, 12, QImage::Format_RGB32);
        img.fill(Qt::green);
        // The format is passed explicitly, because without it QImage::save would choose by the
        // ending .jpg and the PNG row would write a JPEG.
        QVERIFY(img.save(path, format.toLatin1().constData()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Kept to compare with the upload: the bytes have to go up as they are, not as a picture
        // encoded again.
        const QByteArray isi = file.readAll();

        // The delay holds the upload open long enough to see the busy state. With an instant reply
        // mengunggah() could be false again before the first look.
        t.l.env.server.setel(QStringLiteral("upload-bukti-feetrainer"),
                             Balasan::json({{"ok", true}, {"url", "https://x/b1.png"}}).denganTunda(200ms));
        // The answer for the file dialog has to be queued before the click that opens it.
        dialog_kit::setNextAnswer(path);
        t.f()->tombolBukti()->click();
        QTRY_VERIFY(t.f()->mengunggah());
        QVERIFY(t.f()->tombolBukti()->memuat());
        QVERIFY(!t.f()->tombolBukti()->isEnabled());
        QTRY_VERIFY(!t.f()->mengunggah());
        const Json body = *json::parse(t.l.bodyTerakhir(QStringLiteral("upload-bukti-feetrainer")).toUtf8());
        QCOMPARE(json::teks(body, "mimeType"), mime);
        QCOMPARE(json::teks(body, "dataBase64"), QString::fromLatin1(isi.toBase64()));
        QCOMPARE(t.f()->buktiUrl(), std::optional<QString>(QStringLiteral("https://x/b1.png")));
        QCOMPARE(t.f()->tombolBukti()->text(), QStringLiteral("Bukti Pembayaran terpasang, ganti?"));
        QVERIFY(t.f()->tombolBukti()->isEnabled());

        // The refusal has no error text, so the form's own sentence is expected. The button is
        // used again here, which also needs it to have been freed after the first upload.
        t.l.env.server.setel(QStringLiteral("upload-bukti-feetrainer"), Balasan::json({{"ok", false}}));
        dialog_kit::setNextAnswer(path);
        t.f()->tombolBukti()->click();
        QTRY_COMPARE(t.l.pesan(), QStringList{"Gagal mengunggah bukti"});
        QCOMPARE(t.f()->buktiUrl(), std::optional<QString>(QStringLiteral("https://x/b1.png")));
        // The next save would still send the earlier address.
        QCOMPARE(json::teks(t.f()->_formData(), "bukti"), QStringLiteral("https://x/b1.png"));
    }

    // The reverse of the case above: a picture's name on bytes that are no picture. It is refused
    // before anything is uploaded.
    void buktiBukanFoto()
    {
        Form t;
        QVERIFY(t.buka());
        const QString path = QDir(t.l.env.rumah.akar()).filePath(QStringLiteral("palsu.png"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("bukan gambar");
        // Closing writes the buffered text to disk; the form reads the file through its path.
        f.close();
        dialog_kit::setNextAnswer(path);
        t.f()->tombolBukti()->click();
        QTRY_COMPARE(t.l.pesan(), QStringList{"Berkas ini bukan foto JPG, PNG atau WEBP"});
        QCOMPARE(t.l.env.server.jumlah(QStringLiteral("upload-bukti-feetrainer")), 0);
    }

    // The three names come from the environment's reply. An empty text gives no suggestion at all,
    // not the whole list.
    void saranNama_data()
    {
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QStringList>("harap");
        QTest::newRow("kosong") << "" << QStringList{};
        // Upper or lower case makes no difference to the match, and the name is shown as the
        // server wrote it.
        QTest::newRow("huruf besar") << "SARI" << QStringList{"sari wulandari"};
        QTest::newRow("huruf kecil") << "budi" << QStringList{"Budi Hartono"};
        // "i" is found inside all three names. Sorted by letter "Andi Wijaya" would come first;
        // the expected order is the one the server sent.
        QTest::newRow("di tengah, urutan server")
            << "i" << QStringList{"Budi Hartono", "sari wulandari", "Andi Wijaya"};
        QTest::newRow("tidak ada") << "zz" << QStringList{};
    }
    void saranNama()
    {
        QFETCH(QString, ketik);
        QFETCH(QStringList, harap);
        Form t;
        QVERIFY(t.buka());
        // The names are loaded after the form opens, so a match tried earlier would search an
        // empty list.
        QTRY_COMPARE(t.f()->saranNama().size(), 3);
        QCOMPARE(t.f()->saranUntuk(ketik), harap);
        // With no text there are no keys to type, so the second half has nothing to check.
        if (ketik.isEmpty())
            return;
        t.f()->nama()->lineEdit()->setFocus();
        QTest::keyClicks(t.f()->nama()->lineEdit(), ketik);
        // The same answer, now through the field itself: what it offers has to agree with
        // saranUntuk().
        QTRY_COMPARE(t.f()->nama()->saran(), harap);
    }

    // A refused list of names is said under the field, so that no suggestion does not read as no match.
    void saranNamaGagal()
    {
        // The steps of Form::buka are taken apart here, because the refusal has to be set after
        // siap() and before the form opens and asks for the names.
        Form t;
        QVERIFY(t.l.siap());
        t.l.env.server.setel(QStringLiteral("daftar-nama-trainer-unik"),
                             Balasan::json({{"ok", false}, {"error", "Daftar trainer sedang dikunci"}}));
        t.l.buka(QStringLiteral("/feetrainer"));
        t.l.daftar->_bukaForm(nullptr);
        QVERIFY(t.f());
        QTRY_VERIFY(t.f()->nama()->gagalSaran());
        // Zero-width spaces (U+200B) are taken out, so that the comparison is about the words that
        // can be read.
        QCOMPARE(t.f()->nama()->gagalSaran()->remove(QChar(0x200B)),
                 QStringLiteral("Saran tidak bisa dimuat: Daftar trainer sedang dikunci"));
        QVERIFY(t.f()->saranNama().isEmpty());
    }

    // The preview only for "FEETRAINER_EDIT": its body carries the form and the record's id (0 for a new one).
    void pratinjau_data()
    {
        QTest::addColumn<bool>("boleh");
        QTest::addColumn<bool>("edit");
        QTest::newRow("tanpa izin") << false << false;
        QTest::newRow("baru") << true << false;
        QTest::newRow("edit") << true << true;
    }
    void pratinjau()
    {
        QFETCH(bool, boleh);
        QFETCH(bool, edit);
        Form t;
        // The permission and the reply have to be there before the form opens, so siap() is called
        // here ahead of buka().
        QVERIFY(t.l.siap());
        if (boleh)
            t.l.izin({QStringLiteral("FEETRAINER_EDIT")});
        t.l.env.server.setel(QStringLiteral("pratinjau-kwitansi-feetrainer"),
                             Balasan::json({{"ok", true}, {"pdf", tes_dana::pdfBase64()}, {"noKwitansi", "KW-5"}}));
        // A null record opens an empty form, as the "Tambah" button does.
        QVERIFY(t.buka(edit ? simpanan() : Json()));
        if (!boleh) {
            // Without the permission there is no preview widget at all, not a hidden one.
            QVERIFY(!t.f()->pratinjau());
            QVERIFY(t.l.tenang());
            QCOMPARE(t.l.env.server.jumlah(QStringLiteral("pratinjau-kwitansi-feetrainer")), 0);
            return;
        }
        QVERIFY(t.f()->pratinjau());
        QTRY_COMPARE(t.l.env.server.jumlah(QStringLiteral("pratinjau-kwitansi-feetrainer")), 1);
        const Json body = *json::parse(t.l.bodyTerakhir(QStringLiteral("pratinjau-kwitansi-feetrainer")).toUtf8());
        QCOMPARE(json::bulat(body, "id"), edit ? 77 : 0);
        // The preview is asked with the same data a save would send, so the receipt shown matches
        // the record that would be stored.
        QCOMPARE(json::objek(body, "form"), t.f()->_formData());
        // The reply has neither an estimate mark nor a row count, so the caption is just the
        // number KW-5.
        QTRY_COMPARE(t.f()->pratinjau()->keterangan(), std::optional<QString>(QStringLiteral("(kwitansi KW-5)")));
        // A typed change asks again after the pause.
        Form::ketik(t.f()->kegiatan(), QStringLiteral("Scaffolding"));
        // The whole word is expected to bring the count from 1 to 2; a request for each key could
        // run past 2 between two looks.
        QTRY_COMPARE_WITH_TIMEOUT(t.l.env.server.jumlah(QStringLiteral("pratinjau-kwitansi-feetrainer")), 2, 5000);
        // Each of the two rows saves its picture under its own name, so the later one does not
        // replace the earlier.
        t.l.simpanGambar(t.l.jendela.get(),
                         edit ? QStringLiteral("feetrainer_form_edit") : QStringLiteral("feetrainer_form_baru"));
    }

    void keterangan_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("harap");
        // jumlahBaris includes this record: 3 rows mean 3 - 1 = 2 others.
        QTest::newRow("perkiraan digabung") << Json{{"perkiraanNomor", true}, {"noKwitansi", "12"}, {"jumlahBaris", 3}}
                                            << "(perkiraan nomor 12, nomor dibuat saat Generate Kwitansi; digabung "
                                               "dengan 2 transaksi lain trainer ini)";
        // Without a row count the part about joining is left out.
        QTest::newRow("perkiraan tanpa jumlah") << Json{{"perkiraanNomor", true}, {"noKwitansi", "12"}}
                                                << "(perkiraan nomor 12, nomor dibuat saat Generate Kwitansi)";
        // One row is this record alone, so there are no others to mention.
        QTest::newRow("nomor tetap satu baris")
            << Json{{"noKwitansi", "KW-7"}, {"jumlahBaris", 1}} << "(kwitansi KW-7)";
        // A false estimate mark reads like a missing one; 2 rows leave 1 other.
        QTest::newRow("nomor tetap digabung")
            << Json{{"perkiraanNomor", false}, {"noKwitansi", "KW-7"}, {"jumlahBaris", 2}}
            << "(kwitansi KW-7; digabung dengan 1 transaksi lain trainer ini)";
    }
    // keteranganPratinjau works on the reply alone, so no form or server is needed.
    void keterangan()
    {
        QFETCH(Json, reply);
        QFETCH(QString, harap);
        QCOMPARE(feetrainer::keteranganPratinjau(reply), harap);
    }

    // Rows come and go with the category and the status, on a new form that starts as a trainer
    // fee: the end date is shown and the fund source is not.
    void barisMunculHilang()
    {
        Form t;
        QVERIFY(t.buka());
        FeeTrainerCreateScreen* f = t.f();
        QVERIFY(f->tanggalAkhir()->isVisibleTo(f));
        QVERIFY(!f->sumberDana()->isVisibleTo(f));
        // Set before the category changes, to show that hiding the row does not clear its value.
        f->tanggalAkhir()->setTanggal(QDate(2025, 5, 1));
        f->kategori()->pilih(QStringLiteral("Refund"));
        QVERIFY(!f->tanggalAkhir()->isVisibleTo(f));
        QCOMPARE(json::teks(f->_formData(), "tglAkhir"), QStringLiteral("2025-05-01")); // still sent
        f->status()->pilih(QStringLiteral("Selesai"));
        QVERIFY(f->sumberDana()->isVisibleTo(f) && f->tanggalBayar()->isVisibleTo(f));
        // With no choice made, "Selesai" sends the fund source "KTR".
        QCOMPARE(json::teks(f->_formData(), "sumberDana"), QStringLiteral("KTR"));
        // The calendar runs from 1 January of last year to 1 January two years ahead: in 2025 that
        // is 2024-01-01 to 2027-01-01.
        const int tahun = QDate::currentDate().year();
        QCOMPARE(f->tanggal()->kalender()->minimumDate(), QDate(tahun - 1, 1, 1));
        QCOMPARE(f->tanggal()->kalender()->maximumDate(), QDate(tahun + 2, 1, 1));
    }
};

// The .moc include after this line has to stay: the Q_OBJECT class is defined in this .cpp, so its
// generated code must be compiled here.
QTEST_MAIN(TestFeeTrainerForm)
#include "test_feetrainer_form.moc"
