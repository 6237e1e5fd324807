// The trainer master (cards, the sheet that keeps what was typed when its check or save fails, the bodies sent)
// and the yearly tax recap (title with the server's year, the fixed note, empty and failed replies).
#include "lingkungan_feetrainer.h"

#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/tombol_melayang.h"

#include <QtTest>

namespace {

// The object is taken by value, so the caller's copy stays as it was. An argument of {"data": []}
// comes back as {"data": [], "ok": true}.
Json ok(Json isi)
{
    isi["ok"] = true;
    return isi;
}

// Gives the widget that the list holds for row i. Callers wait on it with QTRY_VERIFY, because the
// row appears only after the reply has been handled.
QWidget* kartu(HalamanDaftar* h, int i)
{
    return h->daftar()->widgetBaris(i);
}

// False when the screen has no banner, when the banner is hidden, or when no text in it matches.
// The match is against whole entries of a string list, so part of a message is not enough.
bool bannerTampil(QWidget* layar, const QString& teks)
{
    auto* b = layar->findChild<ErrorBanner*>();
    return b && b->isVisible() && tes_fee::teks(b).contains(teks);
}

} // namespace

// Qt Test runs each slot ending in _data before the slot of the same name, then calls that slot
// once per row. The data-driven slots build a new LingkunganFee for every row, so request counts
// start from zero each time.
class TestTrainerRekap : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the theme is in place before a widget is built.
    void initTestCase() { tes_dana::pasangTema(); }

    void kartuTrainer_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("detail");
        QTest::newRow("lengkap") << Json{{"id", 1}, {"nama", "Budi"}, {"rekening", "BCA 1"}, {"npwp", "12.3"}} << "Budi"
                                 << QString::fromUtf8("BCA 1 · NPWP: 12.3");
        QTest::newRow("tanpa npwp") << Json{{"id", 2}, {"nama", "Sari"}, {"rekening", "BRI 2"}, {"npwp", ""}} << "Sari"
                                    << QString::fromUtf8("BRI 2 · NPWP: -");
        // An account that is present but empty stays empty, so the line starts with the separator.
        // The missing npwp key still gives "-".
        QTest::newRow("rekening kosong") << Json{{"id", 3}, {"nama", "Andi"}, {"rekening", ""}} << "Andi"
                                         << QString::fromUtf8(" · NPWP: -");
        // With no account key at all the line starts with "-", unlike the empty account above.
        QTest::newRow("tanpa kunci") << Json{{"id", 4}} << "-" << QString::fromUtf8("- · NPWP: -");
    }
    void kartuTrainer()
    {
        QFETCH(Json, baris);
        QFETCH(QString, judul);
        QFETCH(QString, detail);
        LingkunganFee l;
        QVERIFY(l.siap());
        // The reply is set before the page opens, because the opened page loads its list without a
        // further call.
        l.env.server.setel(QStringLiteral("daftar-trainer"), Balasan::json(ok({{"data", Json::array({baris})}})));
        l.buka(QStringLiteral("/feetrainer/trainer"));
        QTRY_VERIFY(kartu(l.master->halaman(), 0));
        const QStringList t = tes_fee::teks(kartu(l.master->halaman(), 0));
        // QStringList::contains compares whole entries, so one label has to equal the title
        // exactly.
        QVERIFY2(t.contains(judul), qPrintable(t.join(QLatin1Char('|'))));
        QVERIFY2(t.contains(detail), qPrintable(t.join(QLatin1Char('|'))));
        QVERIFY(kartu(l.master->halaman(), 0)->findChild<QPushButton*>(QStringLiteral("tombolUbahTrainer")));
    }

    // A failed load shows the error above the rows it had; the next good load clears it.
    void muatGagalLaluBerhasil()
    {
        LingkunganFee l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("daftar-trainer"), Balasan::json({{"ok", false}}));
        l.buka(QStringLiteral("/feetrainer/trainer"));
        QTRY_VERIFY(bannerTampil(l.master, QStringLiteral("Gagal memuat trainer")));
        auto* kosong = l.master->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QVERIFY(!kosong->isVisible()); // a failure is not an empty list
        // The stored reply is replaced before muatUlang, so the reload is the one that meets the
        // empty list.
        l.env.server.setel(QStringLiteral("daftar-trainer"), Balasan::json(ok({{"data", Json::array()}})));
        l.master->halaman()->muatUlang();
        QTRY_VERIFY(!bannerTampil(l.master, QStringLiteral("Gagal memuat trainer")));
        QVERIFY(!kosong->isVisible() || kosong->text().isEmpty()); // no trainers: no sentence either
        // The extra pair of braces makes data a list holding one object, not the object itself.
        l.env.server.setel(QStringLiteral("daftar-trainer"),
                           Balasan::json(ok({{"data", {{{"id", 1}, {"nama", "Budi"}}}}})));
        l.master->halaman()->muatUlang();
        QTRY_VERIFY(kartu(l.master->halaman(), 0));
        QTRY_VERIFY(!l.master->findChild<ErrorBanner*>()->isVisible());
    }

    // The sheet: a blank name or a refused save keeps it open with everything typed and its message; a save
    // closes it, says "Tersimpan" and reloads.
    void lembar_data()
    {
        // Both rows type the same values into the sheet. The expected body is compared as text, so
        // the order of its keys counts too.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("cadangan");
        QTest::newRow("tambah")
            << false << "tambah-trainer"
            << R"({"form":{"nama":"Rina K","npwp":"","email":"r@x.id","rekening":"BNI 9","rekening2":""}})"
            << "Gagal menambah trainer";
        // Editing sends the id as well, and rekening2 goes out as "Lama 2" because the test never
        // types in that field. In the row for adding, the same field is sent empty.
        QTest::newRow("ubah")
            << true << "ubah-trainer"
            << R"({"id":2,"form":{"nama":"Rina K","npwp":"","email":"r@x.id","rekening":"BNI 9","rekening2":"Lama 2"}})"
            << "Gagal mengubah trainer";
    }
    void lembar()
    {
        QFETCH(bool, edit);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        QFETCH(QString, cadangan);
        LingkunganFee l;
        QVERIFY(l.siap());
        // The values that editing starts from. The test overwrites nama, email and rekening, and
        // leaves npwp and rekening2 as they are.
        const Json lama = {{"id", 2},     {"nama", "Rina"},  {"npwp", ""},
                           {"email", ""}, {"rekening", "X"}, {"rekening2", "Lama 2"}};
        l.env.server.setel(QStringLiteral("daftar-trainer"), Balasan::json(ok({{"data", {lama}}})));
        l.buka(QStringLiteral("/feetrainer/trainer"));
        QTRY_VERIFY(kartu(l.master->halaman(), 0));
        // The two ways into the same form: the button on the row's card for editing, the floating
        // button for adding.
        if (edit)
            kartu(l.master->halaman(), 0)->findChild<QPushButton*>(QStringLiteral("tombolUbahTrainer"))->click();
        else
            l.master->tombolTambah()->tombol()->click();
        QTRY_VERIFY(l.diPanel<FormTrainer>());
        FormTrainer* f = l.diPanel<FormTrainer>();
        // An edit starts with the row's stored account, an addition with an empty field.
        QCOMPARE(f->kolom(QStringLiteral("rekening"))->teks(), edit ? QStringLiteral("X") : QString());
        QVERIFY(tes_fee::teks(dialog_kit::panelTerbuka().back())
                    .contains(edit ? QStringLiteral("Ubah Trainer") : QStringLiteral("Tambah Trainer")));
        // Three spaces count as no name, so the check has to trim before it tests for empty.
        f->kolom(QStringLiteral("nama"))->setTeks(QStringLiteral("   "));
        f->kolom(QStringLiteral("email"))->setTeks(QStringLiteral(" r@x.id "));
        f->kolom(QStringLiteral("rekening"))->setTeks(QStringLiteral("BNI 9"));
        l.diPanel<QPushButton>(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(tes_fee::teks(dialog_kit::panelTerbuka().back()).contains(QStringLiteral("Nama wajib diisi")));
        // The name check has to stop the save before a request is made, so the server has seen
        // none.
        QCOMPARE(l.env.server.jumlah(aksi), 0);

        f->kolom(QStringLiteral("nama"))->setTeks(QStringLiteral(" Rina K "));
        // This refusal carries no error text, so the sheet has to show its own fallback message.
        l.env.server.setel(aksi, Balasan::json({{"ok", false}}));
        l.diPanel<QPushButton>(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(tes_fee::teks(dialog_kit::panelTerbuka().back()).contains(cadangan));
        QCOMPARE(l.body(aksi), QStringList{body});
        // The form is looked up again, which shows that the sheet is still open and still holds
        // the typed account.
        QCOMPARE(l.diPanel<FormTrainer>()->kolom(QStringLiteral("rekening"))->teks(), QStringLiteral("BNI 9"));
        // Still only the load from opening the page: a refused save does not reload the list.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-trainer")), 1);

        // Only the reply changes here. The second press sends what the sheet kept, with nothing
        // typed again.
        l.env.server.setel(aksi, Balasan::json({{"ok", true}}));
        l.diPanel<QPushButton>(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        QTRY_COMPARE(l.pesan(), QStringList{"Tersimpan"});
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-trainer")), 2);
        l.simpanGambar(l.jendela.get(), QStringLiteral("feetrainer_master"));
    }

    void rekap_data()
    {
        // kalimat tells whether the empty-list sentence is expected, an empty galat means no
        // banner is checked, and kartu is the expected number of rows.
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<bool>("kalimat");
        QTest::addColumn<QString>("galat");
        QTest::addColumn<int>("kartu");
        // The second row has none of the known keys, so its card shows the fallback values.
        QTest::newRow("tahun dan baris")
            << ok({{"tahun", 2025},
                   {"data",
                    {{{"namaTrainer", "Budi"}, {"jumlahTransaksi", 14}, {"status", "Aman"}, {"totalPph", 2650000}},
                     {{"x", 1}}}}})
            << "Rekap PPh 21 Trainer 2025" << false << QString() << 2;
        // Without a year in the reply the title ends after "Trainer".
        QTest::newRow("tanpa tahun, kosong")
            << ok({{"data", Json::array()}}) << "Rekap PPh 21 Trainer" << true << QString() << 0;
        QTest::newRow("gagal") << Json{{"ok", false}} << "Rekap PPh 21 Trainer" << false << "Gagal memuat rekap" << 0;
        QTest::newRow("gagal dengan teks")
            << Json{{"ok", false}, {"error", "Server sibuk"}} << "Rekap PPh 21 Trainer" << false << "Server sibuk" << 0;
    }
    void rekap()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, judul);
        QFETCH(bool, kalimat);
        QFETCH(QString, galat);
        // This local hides the helper function of the same name, which is why the calls below are
        // written ::kartu.
        QFETCH(int, kartu);
        LingkunganFee l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("daftar-rekap-kumulatif"), Balasan::json(balasan));
        l.buka(QStringLiteral("/feetrainer/rekap"));
        // Waiting for the request first keeps the next check from passing before the load has
        // begun.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-rekap-kumulatif")), 1);
        QTRY_VERIFY(!l.rekap->halaman()->memuat());
        QCOMPARE(l.rekap->halaman()->appBar()->judul(), judul);
        // The note is expected for every row of the table, failed and empty replies included.
        QVERIFY(l.rekap->catatan()->isVisible());
        QCOMPARE(l.rekap->catatan()->text(),
                 QString::fromUtf8(
                     "Ambang batas: ⚠️ mendekati di atas Rp50jt, 🚨 lewat di atas Rp60jt PPh 21 per tahun."));
        auto* kosong = l.rekap->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QTRY_COMPARE(kosong->isVisible(), kalimat);
        // The label holds its sentence even while it is hidden, so the text is compared in all
        // cases.
        QCOMPARE(kosong->text(), QStringLiteral("Belum ada transaksi kena pajak tahun ini."));
        if (!galat.isEmpty())
            QVERIFY(bannerTampil(l.rekap, galat));
        // QCOMPARE wants both sides to have the same type, hence the cast to int.
        QCOMPARE(static_cast<int>(l.rekap->halaman()->baris().size()), kartu);
        // The card checks below read rows 0 and 1, which exist only in the first case.
        if (kartu == 0)
            return;
        QTRY_VERIFY(::kartu(l.rekap->halaman(), 1));
        const QStringList satu = tes_fee::teks(::kartu(l.rekap->halaman(), 0));
        // The separator is not ASCII, so the literals are decoded as UTF-8. The amount 2650000 is
        // shown with dots as "Rp2.650.000".
        for (const char* t : {"Budi", "14 transaksi · Aman", "Rp2.650.000"})
            QVERIFY2(satu.contains(QString::fromUtf8(t)), t);
        const QStringList dua = tes_fee::teks(::kartu(l.rekap->halaman(), 1));
        for (const char* t : {"-", "0 transaksi · -", "Rp0"})
            QVERIFY2(dua.contains(QString::fromUtf8(t)), t);
        l.simpanGambar(l.jendela.get(), QStringLiteral("feetrainer_rekap"));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestTrainerRekap)
#include "test_trainer_rekap.moc"
