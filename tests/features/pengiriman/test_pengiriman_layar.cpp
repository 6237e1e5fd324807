// The parcel page: the cards and the actions each status offers, a failed load, the shipment form (a new
// parcel's body, a stored parcel's values, the choice that stays with its row, the reason rule, a refusal
// keeping the entries), the airway bill with its photo, the copied cost note and cancelling.
#include "lingkungan_pengiriman.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_tanggal.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QToolButton>
#include <QtTest>

namespace {

// Wraps the fixture for one test: buka() readies it and opens the page, and the other helpers
// reach a card's buttons or the form behind them. Each test function makes its own Layar, so
// answers, request counts and open panels start afresh. The list loads asynchronously, so a test
// waits for a card before it presses anything on it.
struct Layar {
    LingkunganPengiriman l;
    bool buka()
    {
        if (!l.siap())
            return false;
        l.buka(QStringLiteral("/pengiriman"));
        return true;
    }
    // Gives nullptr both for a missing card and for a card without that button. A check that a
    // button is absent therefore means something only after the card has been waited for.
    QPushButton* tombol(int kartu, const char* nama) const
    {
        return l.kartu(kartu) ? l.kartu(kartu)->findChild<QPushButton*>(QString::fromLatin1(nama)) : nullptr;
    }
    // Waits for the card, presses its change button and waits for the form it opens.
    FormPengiriman* ubahPaket(int kartu)
    {
        // The QTRY macros leave a function with a plain return and cannot be used in one that
        // returns a value, so this polls with qWaitFor and reports a timeout as nullptr. Callers
        // verify the result before using it.
        if (!QTest::qWaitFor([&] { return l.kartu(kartu) != nullptr; }))
            return nullptr;
        // The button is used without a check, so the card must be one that offers it: row 0 or 1
        // of the sample.
        tombol(kartu, "tombolUbahPaket")->click();
        if (!QTest::qWaitFor([this] { return l.formTerbuka<FormPengiriman>() != nullptr; }))
            return nullptr;
        return l.formTerbuka<FormPengiriman>();
    }
    FormPengiriman* bukaForm(int kartu)
    {
        tombol(kartu, "tombolUbahPaket")->click();
        return l.formTerbuka<FormPengiriman>();
    }
};

QStringList judulPilihan(FormPengiriman* f)
{
    QStringList out;
    // The choice buttons share one object name, so the size of this list is also the number of
    // quotes offered.
    for (auto* b : f->daftarPilihan()->findChildren<QPushButton*>(QStringLiteral("pilihPenawaran")))
        out << b->text();
    return out;
}

} // namespace

class TestPengirimanLayar : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test function builds any widget.
    void initTestCase() { tes_dana::pasangTema(); }

    void kartu()
    {
        Layar d;
        QVERIFY(d.buka());
        // Waiting for the last of the four cards means the checks of the cards before it need no
        // waits of their own.
        QTRY_VERIFY(d.l.kartu(3));
        const QStringList satu = tes_kirim::teks(d.l.kartu(0));
        // contains() on the string list compares whole label texts, so a changed space or
        // separator fails too. The sample has pilihan 1 and rekomendasi 2, hence "(dipilih)" on
        // JNE and "(saran)" on SiCepat. The card writes the weight as 1.5, while the form writes
        // 1,5.
        for (const char* t : {"PT Sinar Baja", "Belum pilih kurir", "KRM-55 · Attn Ibu Maya, 0254-391234",
                              "Jl. Anyer 12 42435", "Dokumen 1.5 kg · sampai paling lambat 20/12/2026 · dicatat Sari",
                              "TIKI REG: Rp25.000 · 3 hari", "JNE YES: Rp38.000 · 1 hari  (dipilih)",
                              "SiCepat BEST: Rp22.000 · 2 hari  (saran)", "Beda dari saran: Perlu besok"})
            QVERIFY2(satu.contains(QString::fromUtf8(t)), t);
        QVERIFY(d.tombol(0, "tombolUbahPaket") && d.tombol(0, "tombolBatalkanPaket"));
        // The same button has two captions: a draft asks for prices and a courier, while a parcel
        // ready to send just says "Ubah".
        QCOMPARE(d.tombol(0, "tombolUbahPaket")->text(), QStringLiteral("Isi ongkir & pilih kurir"));
        QVERIFY(!d.tombol(0, "tombolIsiResi"));
        // Without a company the recipient is the title; no telephone, no postal code.
        const QStringList dua = tes_kirim::teks(d.l.kartu(1));
        for (const char* t :
             {"Pak Hendra", "Siap kirim", "KRM-54 · Attn Pak Hendra", "Jl. Gatot 5", "Barang 3 kg · dicatat Rina"})
            QVERIFY2(dua.contains(QString::fromUtf8(t)), t);
        QCOMPARE(d.tombol(1, "tombolUbahPaket")->text(), QStringLiteral("Ubah"));
        QVERIFY(d.tombol(1, "tombolIsiResi"));
        // Sent and cancelled parcels offer nothing.
        QVERIFY(tes_kirim::teks(d.l.kartu(2)).contains(QStringLiteral("Resi TK03 · dikirim 07/12/2026")));
        for (int i : {2, 3}) {
            QVERIFY(!d.tombol(i, "tombolUbahPaket"));
            QVERIFY(!d.tombol(i, "tombolBatalkanPaket"));
        }
        d.l.simpanGambar(d.l.jendela.get(), QStringLiteral("pengiriman_daftar"));
    }

    void salinBiaya()
    {
        Layar d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.l.kartu(2));
        // The clipboard outlives a single test, so it is emptied first; otherwise text left from
        // before could pass the check.
        QGuiApplication::clipboard()->clear();
        d.l.kartu(2)->findChild<QToolButton*>(QStringLiteral("tombolSalinBiaya"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Ongkir TIKI REG KRM-53 Rp21.000"));
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Tersalin")));
    }

    void gagalMuat()
    {
        Layar d;
        // Uses siap() and the fixture's buka() separately, so that the failing answer is in place
        // before the page opens and loads.
        QVERIFY(d.l.siap());
        // The refusal carries no error text, so the banner must fall back to the page's own
        // message.
        d.l.env.server.setel("daftar-pengiriman", Balasan::json({{"ok", false}}));
        d.l.buka(QStringLiteral("/pengiriman"));
        // layar is filled by the page factory, so this waits until the page exists before its
        // banner is looked up.
        QTRY_VERIFY(d.l.layar);
        auto* banner = d.l.layar->findChild<ErrorBanner*>();
        QTRY_COMPARE(banner->teks(), QStringLiteral("Gagal memuat"));
        QVERIFY(d.l.layar->halaman()->baris().empty());
    }

    // A new parcel: one TIKI / REG row, weight 1, documents, no deadline; without a price nothing counts.
    void paketBaru()
    {
        Layar d;
        QVERIFY(d.buka());
        // Set before the save button is pressed, because the request goes out from that click.
        d.l.env.server.setel("simpan-pengiriman", Balasan::json({{"ok", true}, {"noKirim", "KRM-60"}}));
        QTRY_VERIFY(d.l.kartu(0));
        d.l.layar->findChild<QPushButton*>(QStringLiteral("tombolPaketBaru"))->click();
        QTRY_VERIFY(d.l.formTerbuka<FormPengiriman>());
        auto* f = d.l.formTerbuka<FormPengiriman>();
        QCOMPARE(f->editor()->jumlah(), 1);
        QCOMPARE(f->barisPenawaran(0)->kurir()->teks(), QStringLiteral("TIKI"));
        // The starting row has no price, so there is nothing to choose from and the list is
        // hidden.
        QVERIFY(f->daftarPilihan()->isHidden());
        f->penerima()->setTeks(QStringLiteral(" Ibu Maya "));
        // Counted before saving, so that the reload after a successful save shows as exactly one
        // more request.
        const int muat = d.l.env.server.jumlah("daftar-pengiriman");
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Tersimpan: KRM-60")));
        // Fixes the whole body, so an added or missing key fails as well. The recipient goes out
        // with its spaces as typed, the weight goes as text, and the one unpriced row leaves an
        // empty quote array with a null choice.
        QCOMPARE(d.l.body("simpan-pengiriman"), (Json{{"form",
                                                       {{"id", ""},
                                                        {"penerima", " Ibu Maya "},
                                                        {"perusahaan", ""},
                                                        {"alamat", ""},
                                                        {"kodePos", ""},
                                                        {"telepon", ""},
                                                        {"isi", "DOKUMEN"},
                                                        {"keteranganIsi", ""},
                                                        {"beratKg", "1"},
                                                        {"tenggat", ""},
                                                        {"alasanPilihan", ""},
                                                        {"penawaran", Json::array()},
                                                        {"pilihan", nullptr}}}}));
        // The reload follows the save's answer asynchronously, so the count is polled.
        QTRY_COMPARE(d.l.env.server.jumlah("daftar-pengiriman"), muat + 1);
    }

    // A stored deadline is shown and sent back as it came, also in another writing or with a time, while the user
    // leaves it as it is.
    void tenggatTersimpanUtuh_data()
    {
        QTest::addColumn<QString>("tenggat");
        QTest::addColumn<QString>("tampil");
        // Both rows show the same date, so only the sent value tells whether the stored writing
        // survived.
        QTest::newRow("tulisan lain") << "20/12/2026"
                                      << "20/12/2026";
        QTest::newRow("dengan jam") << "2026-12-20 17:00:00"
                                    << "20/12/2026";
    }
    void tenggatTersimpanUtuh()
    {
        QFETCH(QString, tenggat);
        QFETCH(QString, tampil);
        Layar d;
        Json rows = LingkunganPengiriman::contoh();
        // contoh() returns a fresh value, so changing this row does not reach other tests. The
        // changed list has to be set before buka(), which starts the load.
        rows[0]["tenggat"] = json::s(tenggat);
        d.l.setelDaftar(rows);
        QVERIFY(d.buka());
        d.l.env.server.setel("simpan-pengiriman", Balasan::json({{"ok", true}, {"noKirim", "KRM-55"}}));
        QTRY_VERIFY(d.l.kartu(0));
        d.tombol(0, "tombolUbahPaket")->click();
        FormPengiriman* f = nullptr;
        // The assignment inside the condition keeps the pointer found by the poll that succeeded.
        QTRY_VERIFY((f = d.l.formTerbuka<FormPengiriman>()));
        QCOMPARE(f->tenggat()->teks(), tampil);
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        // The body is read only once the request has arrived; before that, body() would give a
        // null Json.
        QTRY_COMPARE(d.l.env.server.jumlah("simpan-pengiriman"), 1);
        QCOMPARE(json::objek(d.l.body("simpan-pengiriman"), "form").at("tenggat"), json::s(tenggat));
    }

    // A stored parcel with odd values saved untouched: the quotes' days and prices, the weight, the deadline and the
    // choice go back as they came (a stored days count written as text goes as the number it says).
    void simpanUtuh_data()
    {
        QTest::addColumn<Json>("penawaran");
        QTest::addColumn<Json>("kirim");
        // Zero stays 0, the text "1" becomes the number 1, the fraction 2.5 is kept and a missing
        // days value is sent as 0.
        QTest::newRow("hari nol, kosong, teks dan pecahan")
            << Json::parse(R"([{"kurir": "TIKI", "layanan": "REG", "ongkir": 25000, "hari": 0},
                               {"kurir": "JNE", "layanan": "YES", "ongkir": 38000, "hari": "1"},
                               {"kurir": "SiCepat", "layanan": "BEST", "ongkir": 22000, "hari": 2.5},
                               {"kurir": "POS", "layanan": "KILAT", "ongkir": 19000}])")
            << Json::parse(R"([{"kurir": "TIKI", "layanan": "REG", "ongkir": 25000, "hari": 0},
                               {"kurir": "JNE", "layanan": "YES", "ongkir": 38000, "hari": 1},
                               {"kurir": "SiCepat", "layanan": "BEST", "ongkir": 22000, "hari": 2.5},
                               {"kurir": "POS", "layanan": "KILAT", "ongkir": 19000, "hari": 0}])");
        // A stored 25000.5 goes back unrounded, although the same characters typed as a price are
        // refused and count as 0. The price stored as text goes back as a number.
        QTest::newRow("ongkir bersen dan teks")
            << Json::parse(R"([{"kurir": "TIKI", "layanan": "REG", "ongkir": 25000.5, "hari": 3},
                               {"kurir": "JNE", "layanan": "YES", "ongkir": "38000", "hari": 1}])")
            << Json::parse(R"([{"kurir": "TIKI", "layanan": "REG", "ongkir": 25000.5, "hari": 3},
                               {"kurir": "JNE", "layanan": "YES", "ongkir": 38000, "hari": 1}])");
        // A days count of four digits must not change through grouping or a limit of the field.
        QTest::newRow("hari besar")
            << Json::parse(R"([{"kurir": "TIKI", "layanan": "REG", "ongkir": 1, "hari": 1200}])")
            << Json::parse(R"([{"kurir": "TIKI", "layanan": "REG", "ongkir": 1, "hari": 1200}])");
    }
    void simpanUtuh()
    {
        QFETCH(Json, penawaran);
        QFETCH(Json, kirim);
        Layar d;
        Json rows = LingkunganPengiriman::contoh();
        rows[0]["penawaran"] = penawaran;
        rows[0]["tenggat"] = "31/01/2027";
        // The sample's choice of 1 would point past the end in the case with a single quote; 0 is
        // valid in each case.
        rows[0]["pilihan"] = 0;
        d.l.setelDaftar(rows);
        QVERIFY(d.buka());
        d.l.env.server.setel("simpan-pengiriman", Balasan::json({{"ok", true}, {"noKirim", "KRM-55"}}));
        FormPengiriman* f = d.ubahPaket(0);
        QVERIFY(f);
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(d.l.env.server.jumlah("simpan-pengiriman"), 1);
        const Json form = json::objek(d.l.body("simpan-pengiriman"), "form");
        // Compares the array as a whole, so the order and number of quotes count as well as their
        // values.
        QCOMPARE(form.at("penawaran"), kirim);
        QCOMPARE(form.at("tenggat"), Json("31/01/2027"));
        // The stored number 1.5 is shown with a comma and sent as that text.
        QCOMPARE(form.at("beratKg"), Json("1,5"));
        QCOMPARE(form.at("pilihan"), Json(0));
    }

    // Days typed that are not a whole number are refused at the field with the reason; nothing is sent.
    void hariDiketikDitolak_data()
    {
        QTest::addColumn<QString>("hari");
        QTest::newRow("rentang") << "2-3";
        QTest::newRow("kata") << "dua";
        QTest::newRow("dengan satuan") << "3 hari";
        // A typed fraction is refused here, while a stored 2.5 that nobody touched is sent back as
        // it is; the check is about what the user enters.
        QTest::newRow("pecahan") << "1,5";
    }
    void hariDiketikDitolak()
    {
        QFETCH(QString, hari);
        Layar d;
        QVERIFY(d.buka());
        // The server would accept this save, so a count of zero requests below shows that the form
        // itself stopped it.
        d.l.env.server.setel("simpan-pengiriman", Balasan::json({{"ok", true}, {"noKirim", "KRM-55"}}));
        FormPengiriman* f = d.ubahPaket(0);
        QVERIFY(f);
        f->barisPenawaran(0)->hari()->setTeks(hari);
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        // The banner names the field before the reason, and the field must carry its own error
        // too. Waiting for the banner also makes sure the save attempt is over before the requests
        // are counted.
        QTRY_VERIFY2(d.l.galatPanel().startsWith(QStringLiteral("Hari: ")), qPrintable(d.l.galatPanel()));
        QVERIFY(!f->barisPenawaran(0)->hari()->error().isEmpty());
        QCOMPARE(d.l.env.server.jumlah("simpan-pengiriman"), 0);
    }

    // The stored parcel fills the form; the choice stays with its row whatever another row's price does, and
    // pilihan is that row's place among the counted quotes at the moment of saving.
    void pilihanTetapDenganBarisnya()
    {
        Layar d;
        QVERIFY(d.buka());
        d.l.env.server.setel("simpan-pengiriman", Balasan::json({{"ok", false}, {"error", "Alasan terlalu pendek"}}));
        FormPengiriman* f = d.ubahPaket(0);
        QVERIFY(f);
        QCOMPARE(f->berat()->teks(), QStringLiteral("1,5"));
        QCOMPARE(f->tenggat()->iso(), QStringLiteral("2026-12-20"));
        // pilihan() is a place among the counted quotes, not a row number. The two agree here only
        // because all three rows have a price.
        QCOMPARE(f->pilihan(), std::optional<int>(1));
        QCOMPARE(f->barisPenawaran(1)->ongkir()->teks(), QStringLiteral("38.000"));
        QVERIFY(judulPilihan(f).contains(QStringLiteral("SiCepat BEST: Rp22.000 · 2 hari  (saran)")));
        // Choice 1 differs from the suggestion, so a reason is asked for. isVisibleTo(f) tells
        // whether the field would show within the form, whatever the state of the window.
        QVERIFY(f->alasan()->isVisibleTo(f));

        // Zeroing the first row's price: the JNE row stays chosen, now at place 0.
        f->barisPenawaran(0)->ongkir()->setTeks(QStringLiteral("0"));
        QCOMPARE(f->pilihan(), std::optional<int>(0));
        // The row priced 0 stays in the editor under its old row number but is no longer offered,
        // leaving two buttons.
        QCOMPARE(judulPilihan(f).size(), 2);
        // Changing another row's price never moves it either.
        f->barisPenawaran(2)->ongkir()->setTeks(QStringLiteral("40.000"));
        QCOMPARE(f->pilihan(), std::optional<int>(0));
        // Left are JNE at 38000 with 1 day and SiCepat at 40000 with 2 days. JNE is cheaper and
        // faster, so the suggestion moves to place 0, meets the choice, and the reason field
        // hides.
        QCOMPARE(f->saran(), std::optional<int>(0));
        QVERIFY(!f->alasan()->isVisibleTo(f));
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        // The server's refusal text appears in the panel, and its arrival proves that the request
        // read below was sent.
        QTRY_COMPARE(d.l.galatPanel(), QStringLiteral("Alasan terlalu pendek"));
        const Json form = json::objek(d.l.body("simpan-pengiriman"), "form");
        QCOMPARE(form.at("id"), Json(57));
        QCOMPARE(form.at("pilihan"), Json(0));
        QCOMPARE(form.at("beratKg"), Json("1,5"));
        // Hiding the reason field does not erase it: its text is still sent although the choice
        // now equals the suggestion.
        QCOMPARE(form.at("alasanPilihan"), Json("Perlu besok"));
        QCOMPARE(form.at("penawaran"), Json::parse(R"([{"kurir": "JNE", "layanan": "YES", "ongkir": 38000, "hari": 1},
                                 {"kurir": "SiCepat", "layanan": "BEST", "ongkir": 40000, "hari": 2}])"));
        // Refused: the form is still there with what was typed.
        QCOMPARE(d.l.formTerbuka<FormPengiriman>(), f);
        QCOMPARE(f->barisPenawaran(2)->ongkir()->nilai(), std::optional<qint64>(40000));

        // Zeroing the chosen row itself: nothing is chosen any more.
        f->barisPenawaran(1)->ongkir()->setTeks(QString());
        // Without a price the chosen row has no place among the quotes, so the choice becomes
        // empty and does not slide to a neighbour. The body then carries null.
        QCOMPARE(f->pilihan(), std::nullopt);
        QCOMPARE(f->form().at("pilihan"), Json(nullptr));
    }

    void aturanAlasan()
    {
        Layar d;
        QVERIFY(d.buka());
        FormPengiriman* f = d.ubahPaket(0);
        QVERIFY(f);
        f->pilih(2); // the suggestion
        QVERIFY(!f->alasan()->isVisibleTo(f));
        // Any choice other than the suggestion asks for a reason, and with no choice at all the
        // field is hidden again.
        f->pilih(0);
        QVERIFY(f->alasan()->isVisibleTo(f));
        f->kosongkanPilihan();
        QVERIFY(!f->alasan()->isVisibleTo(f));
        f->pilih(0);
        // Removing any row clears the choice.
        QVERIFY(f->editor()->hapusBaris(2));
        QCOMPARE(f->pilihan(), std::nullopt);
        QVERIFY(!f->alasan()->isVisibleTo(f));
        // Picking through the buttons.
        auto tombol = f->daftarPilihan()->findChildren<QPushButton*>(QStringLiteral("pilihPenawaran"));
        // The buttons are looked up after the removal, so they match the two quotes that are left
        // and the second one means place 1.
        QCOMPARE(tombol.size(), 2);
        tombol[1]->click();
        QCOMPARE(f->pilihan(), std::optional<int>(1));
    }

    void resi()
    {
        Layar d;
        QVERIFY(d.buka());
        d.l.env.server.setel("kirim-pengiriman", Balasan::json(Json{{"ok", true}}));
        QTRY_VERIFY(d.l.kartu(1));
        d.tombol(1, "tombolIsiResi")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormResi>());
        auto* f = d.l.formTerbuka<FormResi>();
        // The send date starts at today, so it need not be entered for a parcel sent the same day.
        QCOMPARE(f->tanggalKirim(), QDate::currentDate().toString(Qt::ISODate));
        // The send date can be changed but never cleared: no clear button, whatever is picked.
        QToolButton* kosongkan = nullptr;
        // The clear button carries no name used here, so it is found by its tooltip. It must exist
        // and be hidden: without the check that it was found, a changed tooltip could not be told
        // from a hidden button.
        for (QToolButton* t : f->tanggal()->findChildren<QToolButton*>())
            if (t->toolTip() == QStringLiteral("Kosongkan tanggal"))
                kosongkan = t;
        QVERIFY(kosongkan);
        QVERIFY(!kosongkan->isVisibleTo(f));
        // Emitting the calendar's own signal acts as a click on a day without opening the popup.
        // Picking a date is the moment when a clear button could reappear, so it is checked again
        // afterwards.
        emit f->tanggal()->kalender()->clicked(QDate::currentDate().addDays(-1));
        QVERIFY(!kosongkan->isVisibleTo(f));
        QCOMPARE(f->tanggalKirim(), QDate::currentDate().addDays(-1).toString(Qt::ISODate));
        // Back to today, which is the date the sent body is compared with further down.
        emit f->tanggal()->kalender()->clicked(QDate::currentDate());
        f->nomor()->setTeks(QStringLiteral(" tk0301 "));
        // Number and date are filled in, so the missing photo is the one thing that can stop this
        // save, and it does so before any request.
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(d.l.galatPanel(), QStringLiteral("Foto resi wajib diunggah"));
        QCOMPARE(d.l.env.server.jumlah("kirim-pengiriman"), 0);

        // A PNG under a .jpg name: its real type is told from its bytes.
        const QString path = QDir(d.l.env.rumah.akar()).filePath(QStringLiteral("resi.jpg"));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(path, "PNG"));
        // The answer for the file chooser has to be queued before the click that asks for it.
        dialog_kit::setNextAnswer(path);
        f->tombolFoto()->click();
        // The form keeps the path of the picked file, and the button's caption then tells the user
        // that a photo is set.
        QTRY_COMPARE(f->foto(), path);
        QCOMPARE(f->tombolFoto()->text(), QStringLiteral("Foto resi terpilih"));
        const int muat = d.l.env.server.jumlah("daftar-pengiriman");
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Resi tersimpan")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The airway bill number is trimmed, unlike the recipient in the shipment form, and keeps
        // its lower case. The id stays the text "S-56", and the photo is the file's exact bytes in
        // base64, with neither name nor type beside it.
        QCOMPARE(d.l.body("kirim-pengiriman"),
                 (Json{{"form",
                        {{"id", "S-56"},
                         {"noResi", "tk0301"},
                         {"tanggalKirim", json::s(QDate::currentDate().toString(Qt::ISODate))},
                         {"foto", {{"dataBase64", file.readAll().toBase64().toStdString()}}}}}}));
        QTRY_COMPARE(d.l.env.server.jumlah("daftar-pengiriman"), muat + 1);
    }

    void resiFotoBukanGambar()
    {
        Layar d;
        QVERIFY(d.buka());
        QTRY_VERIFY(d.l.kartu(1));
        d.tombol(1, "tombolIsiResi")->click();
        QTRY_VERIFY(d.l.formTerbuka<FormResi>());
        auto* f = d.l.formTerbuka<FormResi>();
        const QString path = QDir(d.l.env.rumah.akar()).filePath(QStringLiteral("resi.png"));
        QFile palsu(path);
        QVERIFY(palsu.open(QIODevice::WriteOnly));
        // The name ends in .png but the bytes are plain text, so a check by extension would let it
        // through. Closing the file writes the bytes out before the form reads them.
        palsu.write("bukan gambar");
        palsu.close();
        // Sets the path directly, without the chooser, since the test is about what happens when
        // saving.
        f->setFoto(path);
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(d.l.galatPanel(), QStringLiteral("Foto resi harus JPG, PNG atau WEBP"));
        // The file vanishes between two saves. The second attempt gives a different message, which
        // shows that the photo is read anew at each save and not kept from the first.
        QVERIFY(QFile::remove(path));
        d.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(d.l.galatPanel(), QStringLiteral("Foto resi tidak bisa dibaca, pilih ulang"));
        QCOMPARE(d.l.env.server.jumlah("kirim-pengiriman"), 0);
    }

    void batal_data()
    {
        QTest::addColumn<bool>("ya");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        // The message column is not used in this row, because the test ends before looking for
        // one.
        QTest::newRow("tidak") << false << Json{{"ok", true}} << "";
        QTest::newRow("dibatalkan") << true << Json{{"ok", true}} << "Dibatalkan";
        QTest::newRow("ditolak") << true << Json{{"ok", false}, {"error", "Sudah dikirim"}} << "Sudah dikirim";
        // A refusal without an error text still has to tell the user something, here the general
        // "Gagal".
        QTest::newRow("ditolak tanpa galat") << true << Json{{"ok", false}} << "Gagal";
    }
    void batal()
    {
        QFETCH(bool, ya);
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        Layar d;
        QVERIFY(d.buka());
        d.l.env.server.setel("batal-pengiriman", Balasan::json(balasan));
        QTRY_VERIFY(d.l.kartu(0));
        const int muat = d.l.env.server.jumlah("daftar-pengiriman");
        // Answers the confirmation in advance; it must be set before the click, which asks the
        // question.
        dialog_kit::setNextAnswer(ya);
        d.tombol(0, "tombolBatalkanPaket")->click();
        // Declining gives no message to wait for, so the test lets things settle with tenang()
        // before it counts that no request was sent.
        if (!ya) {
            QVERIFY(d.l.tenang());
            QCOMPARE(d.l.env.server.jumlah("batal-pengiriman"), 0);
            return;
        }
        QTRY_VERIFY(d.l.pesan().contains(pesan));
        // The body holds nothing but the id, as the number it was stored with.
        QCOMPARE(d.l.body("batal-pengiriman"), (Json{{"id", 57}}));
        QVERIFY(d.l.tenang());
        // A successful cancel reloads the list once and a refused one not at all. The unchanged
        // count would already be true right after the click, so it is read only after tenang(),
        // when a wrong reload would have had time to show.
        QCOMPARE(d.l.env.server.jumlah("daftar-pengiriman"), muat + (json::benar(balasan, "ok") ? 1 : 0));
    }
};

QTEST_MAIN(TestPengirimanLayar)
#include "test_pengiriman_layar.moc"
