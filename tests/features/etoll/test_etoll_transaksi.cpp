// A toll card's page: the period asked for, the header from the card list, the chip's count and usage total,
// write rights from the answer only, the transaction form's bodies (card records keep their time and amount,
// untouched stored values go back unchanged), receipts, deleting, the usage report's checks and PDF, and writes
// kept for later shown in amber.
#include "core/temp_files.h"
#include "lingkungan_etoll.h"
#include "shared/warna.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/sertifikat_pdf.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// The answer most tests start from, parsed anew on each call so that a test can change its copy
// freely. Record 901 was read from the card and has two receipts, 902 is hand-made with an
// operator missing from the offered ones, and 903 is a top-up. Tests address them by row as 0, 1
// and 2.
Json transaksi()
{
    return tes_etoll::ok(Json::parse(R"({"bolehTulis": true,
        "operator": {"JM": {"nama": "Jasa Marga"}, "ASTRA": {"nama": "Astra"}},
        "data": [
          {"id": 901, "tipe": "PEMAKAIAN", "sumber": "KARTU", "waktu": "2026-12-13 06:42:15", "nominal": 47000,
           "gerbang": "Cikupa", "operator": "ASTRA", "operatorNama": "Astra",
           "struk": [{"id": 71, "status": "TERVERIFIKASI", "statusLabel": "Terverifikasi", "diunggahOleh": "Budi",
                      "diunggahAt": "2026-12-13 09:10:44", "urlGambar": "/files/x.jpg"},
                     {"id": 72, "status": "MENUNGGU", "statusLabel": "Menunggu", "diunggahOleh": "Budi",
                      "diunggahAt": "2026-12-13", "urlGambar": "/files/y.jpg"}]},
          {"id": 902, "tipe": "PEMAKAIAN", "sumber": "MANUAL", "waktu": "2026-12-13 08:05:30", "nominal": 21500.5,
           "gerbang": "Cilegon", "operator": "LAMA", "operatorNama": "Operator Lama", "noPettyCash": "PC-31"},
          {"id": 903, "tipe": "TOPUP", "sumber": "KARTU", "waktu": "2026-12-12 10:15", "nominal": 300000}],
        "aktivitas": [{"keterangan": "Top up Innova", "tanggal": "2026-12-12", "tipe": "TOP_UP", "nominal": 300000},
                      {"keterangan": "Lain", "tanggal": "2026-12-13", "tipe": "TOPUP", "nominal": 5000}]})"));
}

// The environment of one test plus shortcuts to the page that bukaDenganKartu opens. The page is
// looked up on every call, so the shortcuts give null until it exists.
struct Halaman {
    LingkunganEtoll l;

    EtollTransaksiScreen* s() const { return l.transaksi; }
    // Null while the page or the row is missing, so a test can wait on it.
    QWidget* kartu(int i) const { return s() ? s()->halaman()->daftar()->widgetBaris(i) : nullptr; }
    // Does not check for null: the row must have been waited for with kartu(i) first. A test that
    // answers the sheet through setNextAnswer has to queue the answers before this call.
    void aksi(int i) { kartu(i)->findChild<QPushButton*>(QStringLiteral("tombolAksiTransaksi"))->click(); }
    // Looks in the last opened panel only. Null means either that no panel is open or that it
    // lacks the button, so a check for a missing button makes sense only once the panel is known
    // to be there.
    QPushButton* tombolSheet(const QString& nama) const
    {
        const auto p = dialog_kit::panelTerbuka();
        return p.isEmpty() ? nullptr : p.back()->findChild<QPushButton*>(nama);
    }
};

} // namespace

// A write started on the page: its button pressed and whatever its sheet asks answered.
using LangkahTulis = std::function<void(Halaman&)>;
// Lets QTest::addColumn and QFETCH carry the steps as test data. The macro specializes a Qt
// template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(LangkahTulis)

class TestEtollTransaksi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    void muat()
    {
        Halaman h;
        QVERIFY(h.l.siap());
        // Set before the page is opened, since it asks for its transactions as it opens.
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(transaksi()));
        bukaDenganKartu(h);
        QTRY_VERIFY(h.kartu(2));
        const QDate hariIni = QDate::currentDate();
        // The default period runs from the first day of the current month to today: opened on 14
        // December, the page asks for 1 to 14 December. The card's code is sent as text.
        QCOMPARE(h.l.body("daftar-transaksi-etoll"),
                 (Json{{"kode", "1"},
                       {"dari", json::s(etoll::iso(QDate(hariIni.year(), hariIni.month(), 1)))},
                       {"sampai", json::s(etoll::iso(hariIni))}}));
        const QStringList t = tes_etoll::teks(h.s());
        // The transactions answer holds no balance and no reading time, so this line and the next
        // can only come from the card handed to the page.
        QVERIFY(t.contains(QStringLiteral("Rp487.500")));
        QVERIFY(t.contains(QStringLiteral("Dibaca dari kartu 2026-12-14 17:42 · Budi")));
        QVERIFY(t.contains(QStringLiteral("Top up / pemakaian dari Petty Cash")));
        QVERIFY(h.s()->findChild<QWidget*>(QStringLiteral("aktivitasPettyCash"))->isVisible());
        // The height comes with the layout, which may run after the widget is shown, hence the
        // waiting. A box that is visible but collapsed would fail here.
        QTRY_VERIFY(h.s()->findChild<QWidget*>(QStringLiteral("aktivitasPettyCash"))->height() > 40);
        QCOMPARE(h.s()->findChildren<QWidget*>(QStringLiteral("barisAktivitas")).size(), 2);
        // "TOPUP" is not the petty-cash word for a top-up.
        QVERIFY(t.contains(QStringLiteral("2026-12-12 · Top up")));
        // The second activity is stored as "TOPUP" and so gets the other label, though the same
        // word marks record 903 as a top-up in the transaction list.
        QVERIFY(t.contains(QStringLiteral("2026-12-13 · Pemakaian")));
        auto* chip = h.s()->findChild<QPushButton*>(QStringLiteral("chipPeriode"));
        // The two usages add up to 47000 + 21500.5 = 68500.5, shown rounded as Rp68.501. The
        // top-up of 300000 counts among the 3 records but not in the sum. Only the end of the text
        // is compared, as the period stands before it.
        QVERIFY(chip->text().endsWith(QStringLiteral(" · 3 transaksi · pemakaian Rp68.501")));
        const QStringList satu = tes_etoll::teks(h.kartu(0));
        QVERIFY(satu.contains(QStringLiteral("Cikupa · Astra")));
        // The stored seconds, 06:42:15, are not shown, and the labels of both receipts are listed
        // in their stored order.
        QVERIFY(satu.contains(QStringLiteral("2026-12-13 06:42 · Baca kartu · struk Terverifikasi, Menunggu")));
        // The stored amounts carry no sign; the kind of the record gives it, minus for a usage and
        // plus for a top-up.
        QVERIFY(satu.contains(QStringLiteral("-Rp47.000")));
        QVERIFY(tes_etoll::teks(h.kartu(2)).contains(QStringLiteral("+Rp300.000")));
        // Only "Aksi" reacts to a click: nothing else on a card shows a pointing hand.
        QWidget* kartu = h.kartu(0);
        auto* tombolAksi = kartu->findChild<QPushButton*>(QStringLiteral("tombolAksiTransaksi"));
        QList<QWidget*> bagian = kartu->findChildren<QWidget*>();
        // findChildren leaves out the widget it is called on, so the card itself is added by hand.
        bagian << kartu;
        // The button's own children are skipped too: a widget without a cursor of its own reports
        // that of its parent, so they would show the button's hand.
        for (QWidget* w : bagian)
            if (w != tombolAksi && !tombolAksi->isAncestorOf(w))
                QVERIFY2(w->cursor().shape() != Qt::PointingHandCursor, qPrintable(w->metaObject()->className()));
        QVERIFY(h.s()->findChild<QPushButton*>(QStringLiteral("tombolCatatTol"))->isVisible());
        h.l.simpanGambar(h.l.jendela.get(), QStringLiteral("etoll_transaksi"));
    }

    // A failed answer shows its error, empties the lists and withdraws every write.
    void gagalMuat()
    {
        Halaman h;
        QVERIFY(h.l.siap());
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(transaksi()));
        bukaDenganKartu(h);
        // Starts from a filled page with write rights, so that the emptiness checked below is the
        // work of the failed load and not the state before any load.
        QTRY_VERIFY(h.kartu(2) && h.s()->bolehTulis());
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json({{"ok", false}, {"error", "Kartu diblokir"}}));
        // The returned bool tells whether the call could be made. Within one thread the function
        // runs at once, so the reload has been asked for when the next line is reached.
        QVERIFY(QMetaObject::invokeMethod(h.s()->halaman(), [&h] { h.s()->halaman()->muatUlang(); }));
        auto* banner = h.s()->findChild<ErrorBanner*>();
        QTRY_COMPARE(banner->teks(), QStringLiteral("Kartu diblokir"));
        // The checks below do not wait, so the load has to be over before they run.
        QTRY_VERIFY(!h.s()->halaman()->memuat());
        QVERIFY(h.s()->data().empty());
        QVERIFY(!h.s()->bolehTulis());
        // The button still exists and is only hidden, so its visibility is checked and not its
        // presence.
        QVERIFY(!h.s()->findChild<QPushButton*>(QStringLiteral("tombolCatatTol"))->isVisible());
        QVERIFY(!h.s()->findChild<QWidget*>(QStringLiteral("aktivitasPettyCash"))->isVisible());
    }

    void formBaru()
    {
        Halaman h;
        QVERIFY(h.l.siap());
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(transaksi()));
        // The refusal stays set through the first saves; its wording differs from the form's own
        // errors, so each panel text shows which check stopped the save.
        h.l.env.server.setel("catat-transaksi-etoll", Balasan::json({{"ok", false}, {"error", "Saldo kurang"}}));
        bukaDenganKartu(h);
        QTRY_VERIFY(h.kartu(0));
        h.s()->findChild<QPushButton*>(QStringLiteral("tombolCatatTol"))->click();
        QTRY_VERIFY(h.l.formTerbuka<FormTransaksi>());
        auto* f = h.l.formTerbuka<FormTransaksi>();
        // The lock is for records read from the card; a new record has all its fields open.
        QVERIFY(!f->terkunci());
        QCOMPARE(f->tipe()->kode(), std::optional<QString>(QStringLiteral("PEMAKAIAN")));
        // A new record has no petty-cash field, and accordingly its body below has no noPettyCash.
        QVERIFY(!f->pot());
        // The choices come from the "operator" object of the answer, which names JM and ASTRA.
        QCOMPARE(f->operatorPilihan()->opsi().size(), 2u);
        // An amount with cents is refused at the field (a toll amount is whole rupiah), never cut to another number.
        f->nominal()->setTeks(QStringLiteral("25.000,50"));
        h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(h.l.galatPanel(), QStringLiteral("Nominal (Rp): Nominal ini tanpa sen: tulis seperti 1.500.000"));
        // The dot separates thousands, so this is twenty-five thousand and is sent as "25000".
        f->nominal()->setTeks(QStringLiteral("25.000"));
        f->gerbang()->setTeks(QStringLiteral("  Cikupa "));
        // Made of digits and a colon like a proper time, but out of range, so a check of the shape
        // alone would let it pass.
        f->jam()->setTeks(QStringLiteral("25:99"));
        h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(h.l.galatPanel(), QStringLiteral("Jam tidak valid, tulis JJ:MM (mis. 07:05)"));
        // Covers both refused saves above: neither the amount nor the hour reached the server.
        QCOMPARE(h.l.env.server.jumlah("catat-transaksi-etoll"), 0);
        f->jam()->setTeks(QStringLiteral("07:05"));
        // Changed away from the default kind before the save that is sent, so the body proves that
        // the choice is used.
        f->tipe()->pilih(QStringLiteral("TOPUP"));
        h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        // Refused: the form stays with its entries.
        QTRY_COMPARE(h.l.galatPanel(), QStringLiteral("Saldo kurang"));
        QCOMPARE(h.l.formTerbuka<FormTransaksi>(), f);
        const Json body = h.l.body("catat-transaksi-etoll");
        QCOMPARE(json::teks(body, "kode"), QStringLiteral("1"));
        const Json form = json::objek(body, "form");
        // The gate is trimmed, the amount goes as text without its dot, and the time joins today's
        // date with the typed hour and has no seconds. Fields left empty are sent as empty texts,
        // not left out.
        QCOMPARE(form, (Json{{"gerbang", "Cikupa"},
                             {"operator", ""},
                             {"keterangan", ""},
                             {"waktu", json::s(etoll::iso(QDate::currentDate()) + QStringLiteral(" 07:05"))},
                             {"nominal", "25000"},
                             {"tipe", "TOPUP"}}));
        // The form is still open after the refusal, so only the answer is changed and the same
        // entries are saved again.
        h.l.env.server.setel("catat-transaksi-etoll", Balasan::json(tes_etoll::ok()));
        // Counted just before the save. The page got its card from the test and not from this
        // list, so the one request that follows belongs to the save.
        const int kartuDimuat = h.l.env.server.jumlah("daftar-etoll");
        h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(h.l.pesan().contains(QStringLiteral("Transaksi tol tersimpan")));
        // The page and the card list are both fetched again.
        QTRY_COMPARE(h.l.env.server.jumlah("daftar-etoll"), kartuDimuat + 1);
    }

    void formUbah_data()
    {
        // Row 0 is the record read from the card and row 1 the hand-made one; formUbah takes every
        // difference between them from this index.
        QTest::addColumn<int>("baris");
        QTest::addColumn<Json>("form");
        QTest::newRow("hasil baca kartu: tanpa waktu dan nominal")
            << 0 << Json{{"gerbang", "Cikupa"}, {"operator", "ASTRA"}, {"keterangan", ""}, {"noPettyCash", ""}};
        // The stored time with its seconds, the amount with its decimals and an operator no longer offered go
        // back as they came.
        QTest::newRow("manual tak disentuh")
            << 1 << Json{{"gerbang", "Cilegon"},           {"operator", "LAMA"},   {"keterangan", ""},
                         {"waktu", "2026-12-13 08:05:30"}, {"nominal", "21500.5"}, {"noPettyCash", "PC-31"}};
    }
    void formUbah()
    {
        QFETCH(int, baris);
        QFETCH(Json, form);
        Halaman h;
        QVERIFY(h.l.siap());
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(transaksi()));
        h.l.env.server.setel("ubah-transaksi-etoll", Balasan::json(tes_etoll::ok()));
        bukaDenganKartu(h);
        QTRY_VERIFY(h.kartu(baris));
        h.aksi(baris);
        // The form is reached in two steps, first the sheet of the card's "Aksi" and then its
        // change button, and each is waited for.
        QTRY_VERIFY(h.tombolSheet(QStringLiteral("tombolUbahTransaksi")));
        // Deleting the record is offered for hand-made records only.
        QCOMPARE(h.tombolSheet(QStringLiteral("tombolHapusTransaksi")) != nullptr, baris == 1);
        h.tombolSheet(QStringLiteral("tombolUbahTransaksi"))->click();
        QTRY_VERIFY(h.l.formTerbuka<FormTransaksi>());
        auto* f = h.l.formTerbuka<FormTransaksi>();
        // The kind is fixed once the record exists, so the form has no field for it and the body
        // has no tipe.
        QVERIFY(!f->tipe());
        QCOMPARE(f->terkunci(), baris == 0);
        // The disabled field matches the body: a record read from the card sends neither waktu nor
        // nominal.
        QCOMPARE(f->nominal()->isEnabled(), baris != 0);
        h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(h.l.pesan().contains(QStringLiteral("Transaksi tol tersimpan")));
        // The id goes back as the number it came as, unlike the card's code, which is sent as
        // text.
        QCOMPARE(h.l.body("ubah-transaksi-etoll"), (Json{{"id", baris == 0 ? 901 : 902}, {"form", form}}));
    }

    // A hand-made record with odd stored values saved untouched: the time in another writing, an amount of many
    // decimals or of 0, and a pot number go back exactly as they came.
    void formUbahTersimpanGanjil_data()
    {
        // The first two columns are put into the stored record and the third is the form expected
        // back. The amount is Json so that a number and a text can both be stored.
        QTest::addColumn<Json>("waktu");
        QTest::addColumn<Json>("nominal");
        QTest::addColumn<Json>("form");
        // Builds the expected form; only the time and the amount vary, the rest belongs to record
        // 902.
        const auto form = [](const char* waktu, const char* nominal) {
            return Json{{"gerbang", "Cilegon"}, {"operator", "LAMA"}, {"keterangan", ""},
                        {"waktu", waktu},       {"nominal", nominal}, {"noPettyCash", "PC-31"}};
        };
        // The time has its day first and slashes, so a form that rebuilt it from its date and hour
        // fields in the usual writing would change it.
        QTest::newRow("tanggal tulisan lain")
            << Json("31/01/2024 07:05") << Json(21500.5) << form("31/01/2024 07:05", "21500.5");
        // Ten decimals, to catch an amount that is shortened on its way through the field.
        QTest::newRow("banyak desimal") << Json("2026-12-13 08:05:30") << Json(0.3333333333)
                                        << form("2026-12-13 08:05:30", "0.3333333333");
        // Zero has to go back as "0" and may be taken neither for a missing amount nor for an
        // invalid entry.
        QTest::newRow("nominal nol") << Json("2026-12-13 08:05") << Json(0) << form("2026-12-13 08:05", "0");
        QTest::newRow("nominal teks") << Json("2026-12-13 08:05") << Json("150000.5")
                                      << form("2026-12-13 08:05", "150000.5");
    }
    void formUbahTersimpanGanjil()
    {
        QFETCH(Json, waktu);
        QFETCH(Json, nominal);
        QFETCH(Json, form);
        Halaman h;
        QVERIFY(h.l.siap());
        Json balasan = transaksi();
        // Index 1 is the hand-made record. A record read from the card would not do here, as its
        // form sends neither the time nor the amount.
        balasan["data"][1]["waktu"] = waktu;
        balasan["data"][1]["nominal"] = nominal;
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(balasan));
        h.l.env.server.setel("ubah-transaksi-etoll", Balasan::json(tes_etoll::ok()));
        bukaDenganKartu(h);
        QTRY_VERIFY(h.kartu(1));
        h.aksi(1);
        QTRY_VERIFY(h.tombolSheet(QStringLiteral("tombolUbahTransaksi")));
        h.tombolSheet(QStringLiteral("tombolUbahTransaksi"))->click();
        QTRY_VERIFY(h.l.formTerbuka<FormTransaksi>());
        h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(h.l.pesan().contains(QStringLiteral("Transaksi tol tersimpan")));
        QCOMPARE(h.l.body("ubah-transaksi-etoll"), (Json{{"id", 902}, {"form", form}}));
    }

    // Verified receipts and readers without rights get no delete button; deleting one reloads the page.
    void struk()
    {
        Halaman h;
        QVERIFY(h.l.siap());
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(transaksi()));
        h.l.env.server.setel("hapus-struk-etoll", Balasan::json(tes_etoll::ok()));
        bukaDenganKartu(h);
        QTRY_VERIFY(h.kartu(0));
        h.aksi(0);
        QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
        auto* sheet = dialog_kit::panelTerbuka().back();
        const auto hapus = sheet->findChildren<QToolButton*>(QStringLiteral("tombolHapusStruk"));
        // Record 901 has receipt 71, already verified, and receipt 72, still waiting. Only the
        // latter gets the button, so the first one found belongs to 72.
        QCOMPARE(hapus.size(), 1);
        // Counted before the click, so that the load made by opening the page is left out.
        const int muat = h.l.env.server.jumlah("daftar-transaksi-etoll");
        hapus.front()->click();
        QTRY_VERIFY(h.l.pesan().contains(QStringLiteral("Struk dihapus")));
        QCOMPARE(h.l.body("hapus-struk-etoll"), (Json{{"strukId", 72}}));
        QTRY_COMPARE(h.l.env.server.jumlah("daftar-transaksi-etoll"), muat + 1);
        // Stays at zero because the page was given its card directly and a deleted receipt does
        // not ask for the cards again, whereas a saved transaction does, as in formBaru.
        QCOMPARE(h.l.env.server.jumlah("daftar-etoll"), 0);

        // Without write rights: only the receipts, no actions and no floating button.
        Json tanpaHak = transaksi();
        // The text "true" is not the bool true and grants nothing.
        tanpaHak["bolehTulis"] = "true";
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(tanpaHak));
        QVERIFY(QMetaObject::invokeMethod(h.s()->halaman(), [&h] { h.s()->halaman()->muatUlang(); }));
        // Waits for the rights and the end of the load together, so that the checks below do not
        // read the page between two states.
        QTRY_VERIFY(!h.s()->bolehTulis() && !h.s()->halaman()->memuat());
        QVERIFY(!h.s()->findChild<QPushButton*>(QStringLiteral("tombolCatatTol"))->isVisible());
        // The button on the card still works without write rights, as it also leads to the
        // receipts.
        h.aksi(0);
        // Exactly one panel: the sheet of the deletion above has to be gone, so that the last one
        // is surely the new sheet.
        QTRY_VERIFY(dialog_kit::panelTerbuka().size() == 1);
        sheet = dialog_kit::panelTerbuka().back();
        QVERIFY(sheet->findChildren<QToolButton*>(QStringLiteral("tombolHapusStruk")).isEmpty());
        QVERIFY(!sheet->findChild<QPushButton*>(QStringLiteral("tombolUbahTransaksi")));
        // Looking at receipts needs no right, so both of them keep their button.
        QCOMPARE(sheet->findChildren<QPushButton*>(QStringLiteral("tombolLihatStruk")).size(), 2);
    }

    void unggahStruk()
    {
        Halaman h;
        QVERIFY(h.l.siap());
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(transaksi()));
        h.l.env.server.setel("unggah-struk-etoll", Balasan::json(tes_etoll::ok()));
        bukaDenganKartu(h);
        QTRY_VERIFY(h.kartu(1));
        // A file that is no picture is refused before anything is sent.
        const QString palsu = QDir(h.l.env.rumah.akar()).filePath(QStringLiteral("bukan.jpg"));
        {
            // The file lives in a block of its own, so that it is closed and its bytes are written
            // before the page reads it.
            QFile f(palsu);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Plain text under a .jpg name: the ending alone must not make it pass as a picture.
            f.write("bukan gambar");
        }
        // The answers are taken in the order queued: first the choice on the action sheet, then
        // the file. Both must be there before the card's button is pressed.
        dialog_kit::setNextAnswer(QStringLiteral("unggah"));
        dialog_kit::setNextAnswer(palsu);
        h.aksi(1);
        QTRY_VERIFY(h.l.pesan().contains(
            QStringLiteral("Berkas \"bukan.jpg\" bukan foto JPG, PNG atau WEBP, pilih foto lain")));
        QCOMPARE(h.l.env.server.jumlah("unggah-struk-etoll"), 0);
        const QString foto = h.l.foto(QStringLiteral("struk.jpg"));
        // The first pair of answers was used up by the refused file, so the second attempt needs
        // its own.
        dialog_kit::setNextAnswer(QStringLiteral("unggah"));
        dialog_kit::setNextAnswer(foto);
        h.aksi(1);
        QTRY_VERIFY(h.l.pesan().contains(QStringLiteral("Struk tersimpan")));
        QFile f(foto);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes sent are those of the file itself, so a picture scaled or encoded anew on the
        // way would fail.
        QCOMPARE(h.l.body("unggah-struk-etoll"),
                 (Json{{"id", 902}, {"dataBase64", f.readAll().toBase64().toStdString()}}));
    }

    void hapusCatatan()
    {
        Halaman h;
        QVERIFY(h.l.siap());
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(transaksi()));
        // Without an error text the page has to fall back on its own message.
        h.l.env.server.setel("hapus-transaksi-etoll", Balasan::json({{"ok", false}}));
        bukaDenganKartu(h);
        QTRY_VERIFY(h.kartu(1));
        // First the choice on the sheet, then the yes to the question whether to delete.
        dialog_kit::setNextAnswer(QStringLiteral("hapus"));
        dialog_kit::setNextAnswer(true);
        h.aksi(1);
        QTRY_VERIFY(h.l.pesan().contains(QStringLiteral("Gagal menghapus transaksi")));
        // Checked although the server refused: the request has to name the hand-made record of row
        // 1.
        QCOMPARE(h.l.body("hapus-transaksi-etoll"), (Json{{"id", 902}}));
        // A deletion that failed leaves the cards as they were, so they are not fetched again.
        QCOMPARE(h.l.env.server.jumlah("daftar-etoll"), 0);
    }

    // A reload with other rows fills the cards again: a card's "Aksi" acts on the row it shows now.
    void kartuDiisiUlangBertindakAtasBarisnya()
    {
        Halaman h;
        QVERIFY(h.l.siap());
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(transaksi()));
        h.l.env.server.setel("hapus-transaksi-etoll", Balasan::json({{"ok", false}}));
        bukaDenganKartu(h);
        QTRY_VERIFY(h.kartu(2));
        // The widgets of the first fill are remembered, to find out after the reload whether they
        // were used again.
        const QSet<QWidget*> awal{h.kartu(0), h.kartu(1), h.kartu(2)};
        Json lain = transaksi();
        // A reference into the copied answer, so the two changes below have to be made before the
        // answer is handed to the server.
        Json& baris = lain["data"][1];
        baris["id"] = 904;
        baris["gerbang"] = "Merak";
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(lain));
        QVERIFY(QMetaObject::invokeMethod(h.s()->halaman(), [&h] { h.s()->halaman()->muatUlang(); }));
        // The row exists all along, so it is its new text that tells when the reload has reached
        // it.
        QTRY_VERIFY(h.kartu(1) && tes_etoll::teks(h.kartu(1)).contains(QStringLiteral("Merak · Operator Lama")));
        // Without this the test could pass on a newly built card and prove nothing about a
        // refilled one. Any of the three old widgets will do, as the order in which they are used
        // again does not matter.
        QVERIFY(awal.contains(h.kartu(1)));
        dialog_kit::setNextAnswer(QStringLiteral("hapus"));
        dialog_kit::setNextAnswer(true);
        h.aksi(1);
        QTRY_VERIFY(h.l.pesan().contains(QStringLiteral("Gagal menghapus transaksi")));
        // A button still bound to the row of the first fill would send 902.
        QCOMPARE(h.l.body("hapus-transaksi-etoll"), (Json{{"id", 904}}));
    }

    void laporan()
    {
        Halaman h;
        QVERIFY(h.l.siap());
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(transaksi()));
        h.l.env.server.setel("laporan-etoll-pdf", Balasan::json({{"ok", false}, {"error", "Periode terkunci"}}));
        bukaDenganKartu(h);
        QTRY_VERIFY(h.kartu(0));
        h.s()->findChild<QToolButton*>(QStringLiteral("tombolCetakLaporan"))->click();
        QTRY_VERIFY(h.l.formTerbuka<FormLaporan>());
        auto* f = h.l.formTerbuka<FormLaporan>();
        // Both entries are missing here and the activity is asked for first; the dates come up
        // only once it is filled in.
        h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(h.l.galatPanel(), QStringLiteral("Isi kegiatan dulu"));
        f->kolomKegiatan()->setTeks(QStringLiteral(" Pelatihan K3 "));
        h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(h.l.galatPanel(), QStringLiteral("Pilih minimal 1 tanggal"));
        // Covers both checks above: an incomplete report is never sent.
        QCOMPARE(h.l.env.server.jumlah("laporan-etoll-pdf"), 0);
        // Picked twice, and out of order: one chip each, ascending.
        const QDate hariIni = QDate::currentDate();
        f->pemilih()->setTanggal(hariIni);
        f->pemilih()->setTanggal(hariIni.addDays(-3));
        f->pemilih()->setTanggal(hariIni);
        f->tambahTanggal(QDate(2023, 12, 31)); // before the first day offered
        // Of the four dates given, the repeated one and the one from 2023 are dropped, which
        // leaves today and three days ago.
        QCOMPARE(f->daftarTanggal().size(), 2u);
        QCOMPARE(f->findChildren<QPushButton*>(QStringLiteral("chipTanggal")).size(), 2);
        h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(h.l.galatPanel(), QStringLiteral("Periode terkunci"));
        // The activity is trimmed, and the dates go out in ascending order although today was
        // picked first.
        QCOMPARE(h.l.body("laporan-etoll-pdf"),
                 (Json{{"kode", "1"},
                       {"form",
                        {{"kegiatan", "Pelatihan K3"},
                         {"tanggal",
                          Json::array({json::s(etoll::iso(hariIni.addDays(-3))), json::s(etoll::iso(hariIni))})}}}}));
        // The PDF is saved under a safe name ending in .pdf.
        h.l.env.server.setel("laporan-etoll-pdf", Balasan::json(tes_etoll::ok({{"pdf", tes_dana::pdfBase64()},
                                                                               {"namaFile", "../Laporan:Innova"}})));
        dialog_kit::setNextAnswer(QVariant());
        h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        // The form closes once the PDF has come; after the refusal above it was still open for
        // this second attempt.
        QTRY_VERIFY(!h.l.formTerbuka<FormLaporan>());
        const QString folder = temp_files::direktoriDokumen().value_or(QString());
        // The name sent by the server contains a step to the parent folder and a colon. The
        // expected path uses the same naming function as the certificates, so the test does not
        // settle which characters replace them, only the ending and that the file lies in the
        // documents folder.
        const QString berkas =
            QDir(folder).filePath(sertifikat_pdf::namaBerkasPdf(QStringLiteral("../Laporan:Innova")));
        QVERIFY(berkas.endsWith(QStringLiteral(".pdf")));
        QTRY_VERIFY(QFileInfo::exists(berkas));
    }

    // A write that the server keeps for later is shown as the amber "saved, sent when online" bar, never as the
    // green bar of a write that went through.
    void tulisDiantrekanKuning_data()
    {
        // The name of the server action, used both to set its answer and to count its requests.
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<LangkahTulis>("langkah");
        // The QTRY and QCOMPARE macros leave only the function they stand in, here the lambda. A
        // failed step therefore does not stop the test by itself, and tulisDiantrekanKuning has to
        // ask for it.
        QTest::newRow("catat baru") << QStringLiteral("catat-transaksi-etoll") << LangkahTulis([](Halaman& h) {
            h.s()->findChild<QPushButton*>(QStringLiteral("tombolCatatTol"))->click();
            QTRY_VERIFY(h.l.formTerbuka<FormTransaksi>());
            h.l.formTerbuka<FormTransaksi>()->nominal()->setTeks(QStringLiteral("25.000"));
            h.l.formTerbuka<FormTransaksi>()->jam()->setTeks(QStringLiteral("07:05"));
            h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        });
        // The record is saved untouched, since only the way the answer is shown matters here.
        QTest::newRow("ubah") << QStringLiteral("ubah-transaksi-etoll") << LangkahTulis([](Halaman& h) {
            h.aksi(1);
            QTRY_VERIFY(h.tombolSheet(QStringLiteral("tombolUbahTransaksi")));
            h.tombolSheet(QStringLiteral("tombolUbahTransaksi"))->click();
            QTRY_VERIFY(h.l.formTerbuka<FormTransaksi>());
            h.l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        });
        QTest::newRow("hapus catatan") << QStringLiteral("hapus-transaksi-etoll") << LangkahTulis([](Halaman& h) {
            // Queued before the sheet opens: the choice and then the confirmation.
            dialog_kit::setNextAnswer(QStringLiteral("hapus"));
            dialog_kit::setNextAnswer(true);
            h.aksi(1);
        });
        QTest::newRow("unggah struk") << QStringLiteral("unggah-struk-etoll") << LangkahTulis([](Halaman& h) {
            dialog_kit::setNextAnswer(QStringLiteral("unggah"));
            dialog_kit::setNextAnswer(h.l.foto(QStringLiteral("struk.jpg")));
            h.aksi(1);
        });
        QTest::newRow("hapus struk") << QStringLiteral("hapus-struk-etoll") << LangkahTulis([](Halaman& h) {
            h.aksi(0);
            QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
            const auto hapus =
                dialog_kit::panelTerbuka().back()->findChildren<QToolButton*>(QStringLiteral("tombolHapusStruk"));
            // Only the receipt still waiting for its check can be deleted, so there is one button
            // to press.
            QCOMPARE(hapus.size(), 1);
            hapus.front()->click();
        });
    }
    void tulisDiantrekanKuning()
    {
        QFETCH(QString, aksi);
        QFETCH(LangkahTulis, langkah);
        Halaman h;
        QVERIFY(h.l.siap());
        h.l.env.server.setel("daftar-transaksi-etoll", Balasan::json(transaksi()));
        // The answer is a success with a mark added, so a page that looks at "ok" alone would show
        // the message of a finished write.
        h.l.env.server.setel(aksi, Balasan::json(tes_etoll::ok({{"_diantrekan", true}, {"idAksi", "a-1"}})));
        bukaDenganKartu(h);
        QTRY_VERIFY(h.kartu(1));
        langkah(h);
        // Stops here when a step has failed inside its lambda; otherwise the checks below would
        // add misleading failures of their own.
        if (QTest::currentTestFailed())
            return;
        // One request exactly: a write kept for later must not be sent a second time by the page.
        QTRY_COMPARE(h.l.env.server.jumlah(aksi), 1);
        QTRY_VERIFY(!h.l.pesan().isEmpty());
        // The whole list of messages is compared, so an ordinary success message shown in addition
        // fails too.
        QCOMPARE(h.l.pesan(), QStringList{QStringLiteral("Tersimpan, akan dikirim saat online")});
        QCOMPARE(h.l.warnaPesan().back(), theme::c(theme::warna::antre));
        // A write kept for later closes its form or sheet, unlike a refused one, whose form stays
        // open.
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
    }

private:
    // Opens the transaction page directly on a route of its own, without going through the card
    // list. The environment must be set up and the answer for the transactions given beforehand,
    // since the page loads as it opens.
    static void bukaDenganKartu(Halaman& h)
    {
        Json extra = Json::object();
        extra["kartu"] = LingkunganEtoll::kartuContoh()[0];
        // The page is opened as from one's own cards, and yet the tests find write actions: the
        // right to write comes from the answer's bolehTulis.
        extra["kelola"] = false;
        // The builder takes the card data by value, as this function's local is gone if the route
        // is built again later. The test's Halaman is taken by reference and must outlive the
        // route.
        h.l.nav->daftar(QStringLiteral("/mulai"), [&h, extra](const Json&) {
            // The page is remembered in the environment when it is built, which is where s() and
            // the other shortcuts find it.
            h.l.transaksi = new EtollTransaksiScreen(*h.l.layanan, extra);
            return h.l.transaksi.data();
        });
        h.l.buka(QStringLiteral("/mulai"));
    }
};

// Supplies the main function with the application object that widgets need before the first of
// them is built.
QTEST_MAIN(TestEtollTransaksi)
#include "test_etoll_transaksi.moc"
