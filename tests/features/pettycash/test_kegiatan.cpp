// Activities, the allocation "Pilah Dana" and the top-up against the test server: what each sends, their checks
// (the dialog stays open with what was typed), and the activities sheet.
#include "features/pettycash/pettycash_detail_screen.h"
#include "lingkungan_pettycash.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace pc_tes;

namespace {

// Drives the allocation, top-up and activity dialogs of the detail screen against a test server
// with canned replies, then compares the request bodies, the field texts and the bar's messages. A
// test sets its replies on a LingkunganPc, builds a Layar on it, which waits for the opening load,
// and then opens a dialog, types and presses save. A dialog's coroutine runs beside the test, so
// outcomes are awaited with the QTRY macros and a shared flag tells when the coroutine has ended.
// A reply has to be set before the action that asks for it, and request counts include those of
// the opening load.
Json kegiatan()
{
    // The rows are uneven on purpose: the second has a numeric kode and neither peserta nor
    // realisasi, and the third repeats P1. The allocation dialog makes two fields of them, the
    // sheet three cards.
    return Json::parse(R"J([{"kode": "P1", "nama": "Konsumsi", "peserta": 20, "anggaran": 1500000, "realisasi": 250000},
                            {"kode": 2, "nama": "Transport", "anggaran": 700000.6},
                            {"kode": "P1", "nama": "Konsumsi (ulang)", "anggaran": 1}])J");
}

// The detail screen for PC-01, already shown and loaded. Tests declare it after their
// LingkunganPc, so it is destroyed first, while the services it was built on still exist.
struct Layar {
    // The comma operator runs siapkan before the screen is constructed, so the replies are in
    // place whenever loading starts. A test that wants another reply for one of siapkan's three
    // names must set it after building Layar.
    explicit Layar(LingkunganPc& l)
        : w((siapkan(l), *l.layanan), QStringLiteral("PC-01"))
    {
        w.resize(640, 1200);
        w.show();
        // Waiting for both conditions keeps the opening load out of the later steps, which count
        // requests from here on.
        QTRY_VERIFY(!w.memuat() && l.jumlah("cek-pagu") >= 1);
    }
    // Static because it runs while the members are still being initialised. The returned 0 is
    // dropped by the comma operator.
    static int siapkan(LingkunganPc& l)
    {
        l.setel("daftar-transaksi", ok(Json{{"pot", Json{{"status", "Draft"}, {"noPnl", "PNL-1"}}}}));
        l.setel("cek-pagu", ok());
        l.setel("daftar-kegiatan", ok(Json{{"kegiatan", kegiatan()}}));
        return 0;
    }
    PettyCashDetailScreen w;
};

QString form(const Json& body)
{
    return QString::fromStdString(json::objek(body, "form").dump());
}

// Opens a dialog and waits until it shows.
QPointer<dialog_kit::Panel> buka(QCoro::Task<>&& t, std::shared_ptr<bool>& selesai)
{
    // The task is started but not awaited, because it ends only after the dialog has closed; the
    // tests wait on selesai for that.
    selesai = mulai(std::move(t));
    (void)QTest::qWaitFor([] { return panelAtas() != nullptr; }, 5000);
    // The result of the wait is dropped: after five seconds without a dialog this returns null,
    // which the caller catches with QVERIFY(panel).
    return panelAtas();
}

// Awaits the form inside a plain Task<>, the type buka takes, and drops any result. The coroutine
// holds only a pointer, so the screen must live until the form is closed.
QCoro::Task<> bukaForm(PettyCashDetailScreen* w)
{
    co_await w->_bukaFormKegiatan();
}

} // namespace

// Every test, and every data row, builds its own LingkunganPc, so request counts start afresh and
// no reply carries over.
class TestKegiatan : public QObject {
    Q_OBJECT
private slots:
    // Allocation amounts are read by the kit's amount field; one field per code, in order.
    void pilahDana_data()
    {
        QTest::addColumn<QString>("satu");
        QTest::addColumn<QString>("dua");
        QTest::addColumn<QString>("items");
        // An empty satu or dua leaves that field untouched, so this row sends the stored budgets.
        QTest::newRow("awal") << ""
                              << ""
                              << R"([{"kode":"P1","nominal":1500000.0},{"kode":"2","nominal":700000.6}])";
        // The currency prefix and the ",-" ending are accepted: "Rp 2.000,-" is sent as 2000.0.
        QTest::newRow("titik ribuan") << "1.500.000"
                                      << "Rp 2.000,-"
                                      << R"([{"kode":"P1","nominal":1500000.0},{"kode":"2","nominal":2000.0}])";
        // The marker "<kosong>" means clear the field, as an empty string already means leave it
        // alone. A cleared field and a typed 0 both go out as 0.0; neither drops its item.
        QTest::newRow("kosong dan nol") << "<kosong>"
                                        << "0"
                                        << R"([{"kode":"P1","nominal":0.0},{"kode":"2","nominal":0.0}])";
    }
    void pilahDana()
    {
        QFETCH(QString, satu);
        QFETCH(QString, dua);
        QFETCH(QString, items);
        LingkunganPc l;
        QVERIFY(l.siap());
        // This total is not the sum of any row's amounts (the first gives 2200000.6), so the
        // message checked below must take its figure from the reply.
        l.setel("pilah-dana-pot", ok(Json{{"total", 3500000}}));
        Layar s(l);
        std::shared_ptr<bool> selesai;
        QPointer<dialog_kit::Panel> panel = buka(s.w._bukaPilahDana(), selesai);
        QVERIFY(panel);
        const auto kolom = panel->findChildren<KolomTeks*>(QStringLiteral("kolomPilah"));
        // Three activities give two fields, since the repeated P1 gets none. The first P1 row
        // supplies the label and the amount, not "Konsumsi (ulang)" with its 1.
        QCOMPARE(kolom.size(), 2);
        QCOMPARE(kolom[0]->label(), QStringLiteral("Konsumsi"));
        QCOMPARE(kolom[0]->teks(), QStringLiteral("1.500.000"));
        // A stored budget shows with its cents and, untouched, goes back as it came.
        QCOMPARE(kolom[1]->teks(), QStringLiteral("700.000,6"));
        if (!satu.isEmpty())
            ketik(kolom[0], satu == QLatin1String("<kosong>") ? QString() : satu);
        if (!dua.isEmpty())
            ketik(kolom[1], dua);
        if (satu.isEmpty())
            QVERIFY(simpanGambar(panel->window(), QStringLiteral("dialog_pilah_dana")));
        tekanSimpan(panel);
        QTRY_VERIFY(*selesai);
        const Json body = l.body("pilah-dana-pot").front();
        QCOMPARE(json::teks(body, "noPC"), QStringLiteral("PC-01"));
        // The numeric kode 2 from the list must come back as the text "2".
        QCOMPARE(QString::fromStdString(json::larik(body, "items").dump()), items);
        QVERIFY(bar(&s.w).contains(QStringLiteral("Dana Rp3.500.000 diteruskan ke Direktur Operasional")));
        // One request from the opening load and one reload after the save. No waiting is needed,
        // as the task that reloads has already ended.
        QCOMPARE(l.jumlah("daftar-transaksi"), 2);
    }

    void pilahDanaTanpaKegiatanDanGagal()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        Layar s(l);
        // Replaces the reply set by siapkan with one that has no activities; the dialog reads the
        // list when it opens.
        l.setel("daftar-kegiatan", ok());
        l.setel("pilah-dana-pot", Json{{"ok", false}});
        std::shared_ptr<bool> selesai;
        QPointer<dialog_kit::Panel> panel = buka(s.w._bukaPilahDana(), selesai);
        QVERIFY(panel);
        QVERIFY(panel->findChildren<KolomTeks*>().isEmpty());
        tekanSimpan(panel);
        // The refusal carries no message, so the banner falls back to "Gagal". The dialog stays
        // open, and the test has to close it before the task can end.
        QTRY_COMPARE(panel->banner()->teks(), QStringLiteral("Gagal"));
        QCOMPARE(QString::fromStdString(l.body("pilah-dana-pot").front().dump()),
                 QStringLiteral(R"({"noPC":"PC-01","items":[]})"));
        panel->tutup(QVariant());
        QTRY_VERIFY(*selesai);

        l.setel("daftar-kegiatan", Json{{"ok", false}});
        // Awaited directly, since a list that cannot be read ends the task with a message on the
        // bar and no dialog.
        tes::tunggu(s.w._bukaPilahDana());
        QVERIFY(bar(&s.w).contains(QStringLiteral("Gagal memuat pos")));
    }

    // Top-up amounts use the kit's amount field: "1.500.000" is one and a half million; what it cannot read is
    // refused at the field.
    void topUp_data()
    {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("keterangan");
        QTest::addColumn<QString>("kirim"); // empty: refused with pesan
        QTest::addColumn<QString>("pesan");
        const QString nol = QStringLiteral("Nominal harus lebih dari 0");
        QTest::newRow("titik ribuan") << "1.500.000"
                                      << ""
                                      << R"({"noPettyCash":"PC-01","nominal":1500000.0,"keterangan":""})" << QString();
        // The note is trimmed at both ends before it is sent.
        QTest::newRow("dengan keterangan")
            << "250000"
            << "  dari kas kecil "
            << R"({"noPettyCash":"PC-01","nominal":250000.0,"keterangan":"dari kas kecil"})" << QString();
        // The field can read 0, so the dialog's own check refuses it; that is why this message
        // lacks the "Nominal:" prefix of the two rows below.
        QTest::newRow("nol") << "0"
                             << ""
                             << "" << nol;
        QTest::newRow("huruf") << "abc"
                               << ""
                               << ""
                               << "Nominal: Tulis nominal seperti 1.500.000 (tanpa sen)";
        // A dot groups thousands, so ".5" is not a valid group and the text is refused, neither
        // rounded nor read as 1500005.
        QTest::newRow("titik desimal") << "150000.5"
                                       << ""
                                       << ""
                                       << "Nominal: Tulis nominal seperti 1.500.000 (tanpa sen)";
    }
    void topUp()
    {
        QFETCH(QString, nominal);
        QFETCH(QString, keterangan);
        QFETCH(QString, kirim);
        QFETCH(QString, pesan);
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("top-up", ok());
        Layar s(l);
        std::shared_ptr<bool> selesai;
        QPointer<dialog_kit::Panel> panel = buka(s.w._bukaTopUp(), selesai);
        QVERIFY(panel);
        ketik(panel->findChild<KolomRupiah*>(QStringLiteral("kolomNominalTopUp")), nominal);
        ketik(panel->findChild<KolomTeks*>(QStringLiteral("kolomKeteranganTopUp")), keterangan);
        tekanSimpan(panel);
        if (kirim.isEmpty()) {
            QTRY_COMPARE(panel->banner()->teks(), pesan);
            // The note is compared as typed, spaces included, so trimming must not write back into
            // the field.
            QCOMPARE(panel->findChild<KolomTeks*>(QStringLiteral("kolomKeteranganTopUp"))->teks(), keterangan);
            QCOMPARE(l.jumlah("top-up"), 0);
            QVERIFY(simpanGambar(panel->window(), QStringLiteral("dialog_top_up")));
            // The coroutine still works on s.w, so it is closed and awaited before the return
            // destroys the screen.
            panel->tutup(QVariant());
            QTRY_VERIFY(*selesai);
            return;
        }
        QTRY_VERIFY(*selesai);
        QCOMPARE(form(l.body("top-up").front()), kirim);
        QVERIFY(bar(&s.w).contains(QStringLiteral("Top up berhasil")));
        QCOMPARE(l.jumlah("daftar-transaksi"), 2);
    }

    // The activity form: the checks, whole quantities, and a budget that may be left empty.
    void formKegiatan_data()
    {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("peserta");
        QTest::addColumn<QString>("anggaran");
        QTest::addColumn<QString>("kirim");
        // The name is trimmed, and the quantity goes out as a whole number (20) while the budget
        // goes out as a decimal (2500000.0).
        QTest::newRow("biasa")
            << " Training K3 "
            << "20"
            << "2.500.000"
            << R"({"noPettyCash":"PC-01","nama":"Training K3","jumlahPeserta":20,"anggaran":2500000.0})";
        QTest::newRow("anggaran kosong")
            << "Rapat"
            << "1"
            << ""
            << R"({"noPettyCash":"PC-01","nama":"Rapat","jumlahPeserta":1,"anggaran":0.0})";
        // An empty kirim marks a refusal by the form's own check. A quantity of 0 is readable but
        // counts as not filled in, so it shares its message with the blank name.
        QTest::newRow("qty nol") << "Rapat"
                                 << "0"
                                 << "100"
                                 << "";
        // A quantity the field cannot read is refused there ("!" and the banner's text), never read as 0.
        QTest::newRow("qty pecahan") << "Rapat"
                                     << "2.5"
                                     << "100"
                                     << "!Qty / Jumlah Peserta: Harus bilangan bulat, tanpa desimal: tulis seperti 25 "
                                        "atau 1.200";
        QTest::newRow("qty dengan kata") << "Rapat"
                                         << "25 orang"
                                         << "100"
                                         << "!Qty / Jumlah Peserta: Tulis bilangan bulat seperti 25 atau 1.200";
        // Two spaces are nothing once trimmed, so this name counts as empty.
        QTest::newRow("nama kosong") << "  "
                                     << "3"
                                     << "100"
                                     << "";
    }
    void formKegiatan()
    {
        QFETCH(QString, nama);
        QFETCH(QString, peserta);
        QFETCH(QString, anggaran);
        QFETCH(QString, kirim);
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("tambah-kegiatan", ok());
        Layar s(l);
        std::shared_ptr<bool> selesai;
        QPointer<dialog_kit::Panel> panel = buka(bukaForm(&s.w), selesai);
        QVERIFY(panel);
        ketik(panel->findChild<KolomTeks*>(QStringLiteral("kolomNamaKegiatan")), nama);
        ketik(panel->findChild<KolomTeks*>(QStringLiteral("kolomPeserta")), peserta);
        ketik(panel->findChild<KolomRupiah*>(QStringLiteral("kolomAnggaran")), anggaran);
        tekanSimpan(panel);
        // The column kirim encodes three outcomes: JSON is the body to be sent, an empty text
        // means the form's check refuses, and "!" means the field refuses with the text after the
        // mark, which mid(1) cuts free.
        if (kirim.isEmpty() || kirim.startsWith(QLatin1Char('!'))) {
            QTRY_COMPARE(panel->banner()->teks(),
                         kirim.isEmpty() ? QStringLiteral("Nama & jumlah peserta wajib diisi") : kirim.mid(1));
            QCOMPARE(panel->findChild<KolomTeks*>(QStringLiteral("kolomPeserta"))->teks(), peserta);
            QCOMPARE(l.jumlah("tambah-kegiatan"), 0);
            panel->tutup(QVariant());
            QTRY_VERIFY(*selesai);
            return;
        }
        QTRY_VERIFY(*selesai);
        QCOMPARE(form(l.body("tambah-kegiatan").front()), kirim);
        QVERIFY(bar(&s.w).contains(QStringLiteral("Tersimpan")));
    }

    // The sheet: its cards, an edit that is cancelled still reads the list again, a deletion trims the list.
    void lembarKegiatan()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("hapus-kegiatan", ok());
        Layar s(l);
        s.w.tombolKegiatan()->click();
        QTRY_VERIFY(panelAtas());
        QPointer<dialog_kit::Panel> lembar = panelAtas();
        // The sheet keeps the repeated P1 as a card of its own, unlike the allocation dialog.
        QCOMPARE(lembar->findChildren<QWidget*>(QStringLiteral("kartuKegiatan")).size(), 3);
        QStringList sub;
        for (QLabel* lb : lembar->findChildren<QLabel*>(QStringLiteral("subKegiatan")))
            sub << lb->text();
        QVERIFY(sub.contains(QStringLiteral("20 peserta · Rencana Rp1.500.000 · Terpakai Rp250.000")));
        // Missing peserta and realisasi read as 0, and 700000.6 is rounded to Rp700.001 for
        // display; the edit form below still shows 700.000,6.
        QVERIFY(sub.contains(QStringLiteral("0 peserta · Rencana Rp700.001 · Terpakai Rp0")));
        QVERIFY(simpanGambar(lembar->window(), QStringLiteral("lembar_kelola_kegiatan")));

        // Edit, cancelled: the form starts from the row; the sheet's list is read again afterwards.
        lembar->findChildren<QToolButton*>(QStringLiteral("tombolUbahKegiatan")).at(1)->click();
        // The sheet stays open beneath the form, so the wait is for a different top panel, not
        // just for any panel.
        QTRY_VERIFY(panelAtas() != lembar);
        QPointer<dialog_kit::Panel> ubah = panelAtas();
        QCOMPARE(ubah->findChild<KolomTeks*>(QStringLiteral("kolomNamaKegiatan"))->teks(), QStringLiteral("Transport"));
        QCOMPARE(ubah->findChild<KolomTeks*>(QStringLiteral("kolomPeserta"))->teks(), QStringLiteral("0"));
        QCOMPARE(ubah->findChild<KolomRupiah*>(QStringLiteral("kolomAnggaran"))->teks(), QStringLiteral("700.000,6"));
        // Set before the form closes, so that the drop from three cards to one can only come from
        // reading the list again.
        l.setel("daftar-kegiatan", ok(Json{{"kegiatan", Json::array({kegiatan().at(0)})}}));
        ubah->tutup(QVariant());
        QTRY_COMPARE(l.jumlah("daftar-kegiatan"), 2);
        QTRY_COMPARE(lembar->findChildren<QWidget*>(QStringLiteral("kartuKegiatan")).size(), 1);

        // The answer to the confirmation is stored before the click that asks for it.
        dialog_kit::setNextAnswer(true);
        lembar->findChild<QToolButton*>(QStringLiteral("tombolHapusKegiatan"))->click();
        QTRY_COMPARE(l.jumlah("hapus-kegiatan"), 1);
        QCOMPARE(QString::fromStdString(l.body("hapus-kegiatan").front().dump()), QStringLiteral(R"({"kode":"P1"})"));
        // The server would still list P1 at this point, so the empty notice shows that the sheet
        // removes the row itself.
        QTRY_VERIFY(lembar->findChild<QLabel*>(QStringLiteral("kosongKegiatan")));
        QVERIFY(!lembar->tertutup());
        QTRY_COMPARE(l.jumlah("daftar-transaksi"), 2);
    }
};

// QTEST_MAIN supplies main with the application object that widgets need. The moc file is included
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestKegiatan)
#include "test_kegiatan.moc"
