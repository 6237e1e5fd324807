// The accounting hub: its loads, the chart of accounts with its action sheet and account form, the journal list
// with its detail sheet (post, delete, reverse), the error of a failed journal read, and the floating button.
#include "features/akuntansi/akuntansi_dialog.h"
#include "lingkungan_akuntansi.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol_melayang.h"
#include "tugas_latar.h"

#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

using tes_akuntansi::gagal;
using tes_akuntansi::ok;
using tes_akuntansi::teks;

namespace {

// Gives null while row i has no widget yet, so QTRY_VERIFY(baris(h, i)) also serves as the wait
// for that card. A caller must wait like this before using the pointer.
TileDaftar* baris(HalamanDaftar* h, int i)
{
    QWidget* w = h->daftar()->widgetBaris(i);
    return w ? w->findChild<TileDaftar*>() : nullptr;
}

} // namespace

// Each test that needs the hub builds its own LingkunganAkuntansi, so replies and request counts
// start fresh. The order matters: replies that differ from the usual ones are set before buka,
// because opening the hub loads at once, and dialog answers are queued before the click that opens
// the dialog. The checks then read the server's request counts and last bodies, the messages shown
// and the panels still open. The form tests without a server build FormAkun directly.
class TestAkuntansiScreen : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { tes_dana::pasangTema(); }

    // Uses the environment's usual replies: four accounts, of which the last, in row 3, is
    // inactive.
    void bukaMemuatDanMenampilkanAkun()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.buka(QStringLiteral("/akuntansi"));
        HalamanDaftar* coa = l.hub->halaman(AkuntansiScreen::kCoa);
        QTRY_COMPARE(coa->daftar()->jumlah(), 4);
        // Opening the hub asks for everything in one go, one request for each action.
        for (const char* aksi : {"daftar-akun", "trial-balance", "neraca", "laba-rugi", "daftar-jurnal"})
            QCOMPARE(l.env.server.jumlah(QString::fromLatin1(aksi)), 1);
        // The right count does not prove that the cards exist, so the last card read below is
        // waited for.
        QTRY_VERIFY(baris(coa, 3));
        QCOMPARE(baris(coa, 0)->labelJudul()->text(), QStringLiteral("1-1000, Kas Kantor"));
        QCOMPARE(baris(coa, 0)->labelSubjudul()->text(), QStringLiteral("ASET · Saldo Normal DEBIT"));
        // Both directions are checked: the mark must be absent on an active account and present on
        // an inactive one.
        QVERIFY(!teks(coa->daftar()->widgetBaris(0)).contains(QStringLiteral("Nonaktif")));
        QVERIFY(teks(coa->daftar()->widgetBaris(3)).contains(QStringLiteral("Nonaktif")));
        // Switching tabs loads nothing more.
        l.hub->tab()->setCurrentIndex(AkuntansiScreen::kJurnal);
        l.hub->tab()->setCurrentIndex(AkuntansiScreen::kLabaRugi);
        // The hub has to settle before the count is read; otherwise a request started by the tab
        // change could arrive after the check.
        QVERIFY(l.tenang());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-akun")), 1);
        auto* kosong = l.hub->halaman(AkuntansiScreen::kLabaRugi)->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QTRY_VERIFY(kosong->isVisible());
        QCOMPARE(kosong->text(), QStringLiteral("Belum ada data laba rugi."));
    }

    void kosongMenampilkanKalimat()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // Has to be set before buka, since the first load starts there.
        l.setel(QStringLiteral("daftar-akun"), ok(Json::array()));
        l.buka(QStringLiteral("/akuntansi"));
        auto* kosong = l.hub->halaman(AkuntansiScreen::kCoa)->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QTRY_VERIFY(kosong->isVisible());
        QCOMPARE(kosong->text(), QStringLiteral("Belum ada akun."));
        // No reply is set for the journals: the environment's usual one already leads to the empty
        // sentence.
        l.hub->tab()->setCurrentIndex(AkuntansiScreen::kJurnal);
        auto* kosongJurnal =
            l.hub->halaman(AkuntansiScreen::kJurnal)->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QTRY_VERIFY(kosongJurnal->isVisible());
        QCOMPARE(kosongJurnal->text(), QStringLiteral("Belum ada jurnal."));
    }

    // A report that fails keeps the accounts on screen under the banner.
    void laporanGagalMenjagaData()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.buka(QStringLiteral("/akuntansi"));
        HalamanDaftar* coa = l.hub->halaman(AkuntansiScreen::kCoa);
        // The first load must have arrived before the failing reply is set. If that failed
        // instead, there would be no accounts to keep.
        QTRY_COMPARE(coa->daftar()->jumlah(), 4);
        l.setel(QStringLiteral("trial-balance"), gagal("Server sibuk"));
        // Reloads through the app bar's button, the way a user would.
        l.hub->appBar()->findChild<QToolButton*>(QStringLiteral("tombolMuatUlang"))->click();
        QTRY_COMPARE(l.hub->banner()->teks(), QStringLiteral("Server sibuk"));
        QVERIFY(l.hub->banner()->isVisible());
        // Checked after the banner shows, so the failed load has already been handled when the
        // rows are counted.
        QCOMPARE(coa->daftar()->jumlah(), 4);
    }

    // A failed journal read says so on the journal tab, never only "Belum ada jurnal.".
    void jurnalGagalMenampilkanGalat()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // Here the very first read fails, so the journal tab has no older rows to show.
        l.setel(QStringLiteral("daftar-jurnal"), gagal("Tabel jurnal terkunci"));
        l.buka(QStringLiteral("/akuntansi"));
        l.hub->tab()->setCurrentIndex(AkuntansiScreen::kJurnal);
        HalamanDaftar* j = l.hub->halaman(AkuntansiScreen::kJurnal);
        // Loading may also be false before the load begins; the count of 1 tells that the request
        // was really made.
        QTRY_VERIFY(!l.ctrl().state().loading && l.env.server.jumlah(QStringLiteral("daftar-jurnal")) == 1);
        auto* banner = j->findChild<ErrorBanner*>();
        QTRY_COMPARE(banner->teks(), QStringLiteral("Tabel jurnal terkunci"));
        QVERIFY(banner->isVisible());
        // An empty sentence next to the error would claim that there are no journals, which a
        // failed read cannot know.
        QVERIFY(!j->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->isVisible());
        // The error stays on the journal tab's own banner. This differs from a failed report,
        // which shows on the hub's banner.
        QVERIFY(l.hub->banner()->kosong());
    }

    void kartuJurnal_data()
    {
        QTest::addColumn<Json>("jurnal");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("subjudul");
        QTest::addColumn<QString>("total");
        Json lengkap = tes_akuntansi::jurnal("JU-1", "Posted", 1500000);
        QTest::newRow("lengkap") << lengkap << "JU-1, Honor trainer"
                                 << "2025-03-14 · MANUAL"
                                 << "Rp1.500.000";
        // Only number and status are given. The missing note becomes "-", the missing source
        // becomes MANUAL, the missing date leaves nothing before the separator and the missing
        // total is Rp0.
        Json polos = Json{{"noJurnal", "JO-2"}, {"status", "Draft"}};
        QTest::newRow("tanpa keterangan dan sumber") << polos << "JO-2, -"
                                                     << " · MANUAL"
                                                     << "Rp0";
        // The total comes as text with a fraction; it is read as a number and shown as whole
        // rupiah, Rp250.000.
        Json sumber = tes_akuntansi::jurnal("JO-3", "Posted", "250000.4");
        sumber["sumberModul"] = "INVOICE";
        QTest::newRow("sumber invoice") << sumber << "JO-3, Honor trainer"
                                        << "2025-03-14 · INVOICE"
                                        << "Rp250.000";
    }
    void kartuJurnal()
    {
        QFETCH(Json, jurnal);
        QFETCH(QString, judul);
        QFETCH(QString, subjudul);
        QFETCH(QString, total);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // The list holds just this one journal, so its card is row 0.
        l.setel(QStringLiteral("daftar-jurnal"), ok(Json::array({jurnal})));
        l.buka(QStringLiteral("/akuntansi"));
        l.hub->tab()->setCurrentIndex(AkuntansiScreen::kJurnal);
        HalamanDaftar* j = l.hub->halaman(AkuntansiScreen::kJurnal);
        QTRY_VERIFY(baris(j, 0));
        QCOMPARE(baris(j, 0)->labelJudul()->text(), judul);
        QCOMPARE(baris(j, 0)->labelSubjudul()->text(), subjudul);
        QCOMPARE(j->daftar()->widgetBaris(0)->findChild<QLabel*>(QStringLiteral("totalJurnal"))->text(), total);
    }

    // The account's sheet offers the opposite of its state and sends it.
    void aktifNonaktif_data()
    {
        QTest::addColumn<int>("baris");
        QTest::addColumn<QString>("aksi");
        // The numbers are rows of the usual account list: 0 is active, 3 is inactive.
        QTest::newRow("aktif dinonaktifkan") << 0 << "nonaktifkan-akun";
        QTest::newRow("nonaktif diaktifkan") << 3 << "aktifkan-akun";
    }
    void aktifNonaktif()
    {
        QFETCH(int, baris);
        QFETCH(QString, aksi);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(aksi, Json{{"ok", true}});
        l.buka(QStringLiteral("/akuntansi"));
        HalamanDaftar* coa = l.hub->halaman(AkuntansiScreen::kCoa);
        // The fetched column hides the helper of the same name, so the helper is called with a
        // leading ::.
        QTRY_VERIFY(::baris(coa, baris));
        // Answers the sheet that the click opens, so it is queued first. Choice 0 edits the
        // account, 1 opens its ledger and 2 changes its state. Both data rows use 2, so which
        // action is sent depends on the account alone.
        dialog_kit::setNextAnswer(2);
        ::baris(coa, baris)->click();
        QTRY_COMPARE(l.env.server.jumlah(aksi), 1);
        // Only the code is sent; the new state is told by the action's name.
        const QString kode = baris == 0 ? QStringLiteral("1-1000") : QStringLiteral("5-9000");
        QCOMPARE(l.bodyTerakhir(aksi), QStringLiteral(R"({"kodeAkun":"%1"})").arg(kode));
        QTRY_VERIFY(l.pesan().contains(QStringLiteral("Status akun diubah")));
        // One load from opening and one after the change, which makes 2.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-akun")), 2);
    }

    // A reload with the accounts in another order fills the cards again: a card shows its account's mark, and a
    // click acts on the account it shows.
    void kartuDiisiUlangBertindakAtasAkunnya()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("aktifkan-akun"), Json{{"ok", true}});
        l.buka(QStringLiteral("/akuntansi"));
        HalamanDaftar* coa = l.hub->halaman(AkuntansiScreen::kCoa);
        QTRY_VERIFY(::baris(coa, 3));
        // Remembers the card widgets of the first load, to tell later whether the reload used them
        // again.
        QSet<QWidget*> awal;
        for (int i = 0; i < 4; ++i)
            awal << coa->daftar()->widgetBaris(i);
        // Reversing puts the inactive 5-9000 in row 0 and the active 1-1000 in row 3, so the mark
        // has to move both onto a card and off one.
        Json akun = tes_akuntansi::daftarAkun();
        std::reverse(akun.begin(), akun.end());
        l.setel(QStringLiteral("daftar-akun"), ok(akun));
        // The lambda drops whatever muatUlang returns; the test waits for the effects instead.
        QVERIFY(QMetaObject::invokeMethod(coa, [coa] { coa->muatUlang(); }));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-akun")), 2);
        // The request count can rise before the cards are filled again, so the new title is waited
        // for as well.
        QTRY_VERIFY(::baris(coa, 0) && ::baris(coa, 0)->labelJudul()->text().startsWith(QStringLiteral("5-9000")));
        // Without a reused widget the checks below would say nothing about refilling a card.
        QVERIFY(awal.contains(coa->daftar()->widgetBaris(0)));
        QVERIFY(teks(coa->daftar()->widgetBaris(0)).contains(QStringLiteral("Nonaktif")));
        QTRY_VERIFY(::baris(coa, 3));
        QVERIFY(!teks(coa->daftar()->widgetBaris(3)).contains(QStringLiteral("Nonaktif")));
        // The click must use the account now shown. If the card still held an account from the
        // first load, the request would carry another code or go to the other action.
        dialog_kit::setNextAnswer(2);
        ::baris(coa, 0)->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("aktifkan-akun")), 1);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("aktifkan-akun")), QStringLiteral(R"({"kodeAkun":"5-9000"})"));
    }

    // A missing `isAktif` is inactive: the sheet offers "Aktifkan Akun".
    void isAktifHilangDianggapNonaktif()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // The null is the account's active state; the other values are ordinary.
        l.setel(QStringLiteral("daftar-akun"), ok(Json::array({tes_akuntansi::akun("1-1", "Tanpa Status", nullptr)})));
        l.setel(QStringLiteral("aktifkan-akun"), Json{{"ok", true}});
        l.buka(QStringLiteral("/akuntansi"));
        HalamanDaftar* coa = l.hub->halaman(AkuntansiScreen::kCoa);
        QTRY_VERIFY(baris(coa, 0));
        QVERIFY(teks(coa->daftar()->widgetBaris(0)).contains(QStringLiteral("Nonaktif")));
        // The sheet's wording is not read. That choice 2 sends aktifkan-akun shows which of the
        // two it offered.
        dialog_kit::setNextAnswer(2);
        baris(coa, 0)->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("aktifkan-akun")), 1);
    }

    // The new-account form checks code and name in the sheet and keeps what was typed; a good save closes it.
    void formAkunBaru()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // Set ahead for the second press; the first press is stopped in the form and never reaches
        // the server.
        l.setel(QStringLiteral("tambah-akun"), gagal("Kode sudah dipakai"));
        l.buka(QStringLiteral("/akuntansi"));
        QTRY_VERIFY(!l.ctrl().state().loading);
        l.hub->tombolMelayang()->tombol()->click();
        // Filled inside the wait below, because the panel opens some time after the click and
        // panelAtas gives null until then.
        FormAkun* f = nullptr;
        QTRY_VERIFY((f = l.panelAtas() ? l.panelAtas()->findChild<FormAkun*>() : nullptr));
        // Only the name is filled in, so the message must list the code alone.
        f->nama()->setTeks(QStringLiteral("Kas Cabang"));
        l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(l.panelAtas()->banner()->teks(), QStringLiteral("Belum diisi: Kode Akun"));
        // The refused field also gets the focus, so the user can type there at once.
        QCOMPARE(f->window()->focusWidget(), f->kode()->lineEdit());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("tambah-akun")), 0);

        // The spaces around the code are there on purpose: the body below must carry it trimmed,
        // as 1-1300.
        f->kode()->setTeks(QStringLiteral(" 1-1300 "));
        f->induk()->setTeks(QStringLiteral("1-1000"));
        f->urutan()->setTeks(QStringLiteral("12"));
        // Both choices differ from ASET and DEBIT, which the form falls back on, so the body
        // proves that the picks are sent.
        f->tipe()->pilih(QStringLiteral("KEWAJIBAN"));
        f->saldoNormal()->pilih(QStringLiteral("KREDIT"));
        l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        // If the sheet had closed, panelAtas would be null; the check keeps the repeated wait from
        // using it and lets the comparison fail with an empty text.
        QTRY_COMPARE(l.panelAtas() ? l.panelAtas()->banner()->teks() : QString(), QStringLiteral("Kode sudah dipakai"));
        // The whole text is compared, so the order of the keys and the position as a number, 12
        // and not "12", are fixed too.
        QCOMPARE(l.bodyTerakhir(QStringLiteral("tambah-akun")),
                 QStringLiteral(R"({"form":{"kodeAkun":"1-1300","namaAkun":"Kas Cabang","tipeAkun":"KEWAJIBAN",)"
                                R"("saldoNormal":"KREDIT","kodeInduk":"1-1000","urutan":12,"keterangan":""}})"));
        QCOMPARE(f->nama()->teks(), QStringLiteral("Kas Cabang"));

        // The second press repeats the save without any new typing, which works only because the
        // form kept its contents.
        l.setel(QStringLiteral("tambah-akun"), Json{{"ok", true}});
        l.tombolPanel(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(l.pesan().contains(QStringLiteral("Tersimpan")));
        // Read right after the message appears: by then the sheet must already be closed.
        QVERIFY(!l.panelAtas());
    }

    // Editing sends the stored code as the key, and a stored type or side the lists lack goes back unchanged; the
    // sort position is a whole number or 0.
    void formUbahAkun_data()
    {
        QTest::addColumn<Json>("akun");
        QTest::addColumn<QString>("urutan");
        QTest::addColumn<QString>("form");
        // Neither the type nor the side is among the form's choices, yet both must come back as
        // stored and not be replaced by a default.
        Json aneh = tes_akuntansi::akun("1-1000", "Kas", true, "ASET_LAIN", "ENTAH");
        QTest::newRow("tipe tak dikenal") << aneh << "12"
                                          << R"({"kodeAkun":"1-1000","namaAkun":"Kas","tipeAkun":"ASET_LAIN",)"
                                             R"("saldoNormal":"ENTAH","kodeInduk":"","urutan":12,"keterangan":""})";
        Json biasa = tes_akuntansi::akun("2-1000", "Hutang", true, "KEWAJIBAN", "KREDIT");
        // A copy without the two keys. Missing values are filled with ASET and DEBIT, unlike
        // unknown ones, which are kept.
        Json tanpaTipe = biasa;
        tanpaTipe.erase("tipeAkun");
        tanpaTipe.erase("saldoNormal");
        QTest::newRow("urutan kosong tanpa tipe")
            << tanpaTipe << ""
            << R"({"kodeAkun":"2-1000","namaAkun":"Hutang","tipeAkun":"ASET",)"
               R"("saldoNormal":"DEBIT","kodeInduk":"","urutan":0,"keterangan":""})";
    }
    void formUbahAkun()
    {
        QFETCH(Json, akun);
        QFETCH(QString, urutan);
        QFETCH(QString, form);
        // Giving the form an account puts it in edit mode; no hub or server is needed.
        FormAkun f(akun);
        QVERIFY(f.edit());
        // Type and side are locked while editing, but form() still includes them.
        QVERIFY(!f.tipe()->isEnabled());
        QVERIFY(!f.saldoNormal()->isEnabled());
        // The sample account is stored with position 10. Checking it first shows that the text set
        // below really replaces something.
        QCOMPARE(f.urutan()->teks(), QStringLiteral("10"));
        f.urutan()->setTeks(urutan);
        // A false result means no complaint. An emptied position must pass here, and it is sent as
        // 0.
        QVERIFY(!f.periksa());
        QCOMPARE(QString::fromStdString(json::dump(f.form())), form);
        // The stored code is kept apart from the form's fields because the server finds the
        // account by it.
        QCOMPARE(f.kodeTersimpan(), json::teks(akun, "kodeAkun"));
    }

    // A typed sort position that is not a whole number is refused at its field with the reason, never sent as 0.
    void urutanDiketikDitolak_data()
    {
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QString>("pesan");
        // The dot in 1.200 groups thousands, so the hint shows two whole numbers.
        QTest::newRow("huruf") << "abc"
                               << "Urutan: Tulis bilangan bulat seperti 25 atau 1.200";
        // The comma makes this a decimal number, which gets its own message naming the real
        // problem.
        QTest::newRow("pecahan") << "2,5"
                                 << "Urutan: Harus bilangan bulat, tanpa desimal: tulis seperti 25 atau 1.200";
        // The leading 12 must not be picked out and used; the whole text is refused.
        QTest::newRow("dengan kata") << "12 urutan"
                                     << "Urutan: Tulis bilangan bulat seperti 25 atau 1.200";
    }
    void urutanDiketikDitolak()
    {
        QFETCH(QString, ketik);
        QFETCH(QString, pesan);
        FormAkun f(tes_akuntansi::akun("2-1000", "Hutang", true, "KEWAJIBAN", "KREDIT"));
        f.show();
        f.urutan()->setTeks(ketik);
        // When nothing is refused the result becomes an empty text, which differs from the
        // expected message and fails the test.
        QCOMPARE(kolom_teks::periksaSemua(&f).value_or(QString()), pesan);
    }

    // A stored sort position goes back as it came while its text is left as shown; a typed one is a whole number.
    void formUrutanTersimpan_data()
    {
        QTest::addColumn<Json>("urutan"); // the stored value
        QTest::addColumn<QString>("tampil");
        QTest::addColumn<QString>("ketik"); // null: untouched
        QTest::addColumn<QString>("kirim"); // the value sent, as JSON
        // 10.5 would be refused if it were typed, but a stored value that nobody touched must
        // survive an edit of other fields.
        QTest::newRow("pecahan tetap") << Json(10.5) << "10.5" << QString() << "10.5";
        // The stored text "7" leaves as the number 7. The difference shows in the comparison,
        // because a text would be dumped with quotes.
        QTest::newRow("teks bulat sebagai bilangan") << Json("7") << "7" << QString() << "7";
        QTest::newRow("bulat tetap") << Json(3) << "3" << QString() << "3";
        // Once the text is changed, the typed number replaces the stored fraction.
        QTest::newRow("pecahan diketik ulang") << Json(10.5) << "10.5" << QStringLiteral("11") << "11";
    }
    void formUrutanTersimpan()
    {
        QFETCH(Json, urutan);
        QFETCH(QString, tampil);
        QFETCH(QString, ketik);
        QFETCH(QString, kirim);
        Json akun = tes_akuntansi::akun("1-1000", "Kas", true, "ASET", "DEBIT");
        // Replaces the sample account's own position with the value under test, keeping its JSON
        // type.
        akun["urutan"] = urutan;
        FormAkun f(akun);
        QCOMPARE(f.urutan()->teks(), tampil);
        // Null means untouched and is not the same as empty: an empty text would be set and so
        // count as a change.
        if (!ketik.isNull())
            f.urutan()->setTeks(ketik);
        const Json form = f.form();
        QCOMPARE(QString::fromStdString(json::dump(form.at("urutan"))), kirim);
    }

    void formUbahDariSheet()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("ubah-akun"), Json{{"ok", true}});
        l.buka(QStringLiteral("/akuntansi"));
        HalamanDaftar* coa = l.hub->halaman(AkuntansiScreen::kCoa);
        QTRY_VERIFY(baris(coa, 1));
        // Two answers are queued, and they are used in the order the dialogs open: first the
        // account's sheet, then the form.
        dialog_kit::setNextAnswer(0); // "Ubah Akun"
        // Accepts the form without changing anything, so the body below shows what an untouched
        // edit sends.
        dialog_kit::setNextAnswer(true);
        baris(coa, 1)->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("ubah-akun")), 1);
        // The code appears twice: outside as the key of the account to change, and inside as part
        // of the form.
        QCOMPARE(
            l.bodyTerakhir(QStringLiteral("ubah-akun")),
            QStringLiteral(R"({"kodeAkun":"1-1100","form":{"kodeAkun":"1-1100","namaAkun":"Bank BCA",)"
                           R"("tipeAkun":"ASET","saldoNormal":"DEBIT","kodeInduk":"","urutan":10,"keterangan":""}})"));
        QTRY_VERIFY(l.pesan().contains(QStringLiteral("Tersimpan")));
    }

    void bukuBesarDariSheet()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // An empty object is enough, since only the opening and its request are checked.
        l.setel(QStringLiteral("buku-besar"), ok(Json::object()));
        l.buka(QStringLiteral("/akuntansi"));
        HalamanDaftar* coa = l.hub->halaman(AkuntansiScreen::kCoa);
        QTRY_VERIFY(baris(coa, 0));
        // Choice 1 of the account's sheet opens the ledger.
        dialog_kit::setNextAnswer(1);
        baris(coa, 0)->click();
        QTRY_VERIFY(l.bukuBesar);
        // The ledger gets both code and name from the card's account, and nothing else.
        QCOMPARE(l.nav->extraTerakhir, (Json{{"kodeAkun", "1-1000"}, {"namaAkun", "Kas Kantor"}}));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("buku-besar")), 1);
    }

    // The detail sheet of a Draft journal offers edit, post and delete; of a Posted one only the reversal.
    void detailSheet_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("ada");
        QTest::addColumn<QStringList>("tidakAda");
        // Each list of names serves as the expected one for its own status and as the forbidden
        // one for the other, so a stray button also fails.
        const QStringList draft{"tombolEditJurnal", "tombolPostingJurnal", "tombolHapusJurnal"};
        const QStringList posted{"tombolJurnalPembalik"};
        QTest::newRow("draft") << "Draft" << draft << posted;
        QTest::newRow("posted") << "Posted" << posted << draft;
        // Only Draft can be changed. A status the app does not know is treated like Posted and
        // offers the reversal alone.
        QTest::newRow("status lain") << "Void" << posted << draft;
    }
    void detailSheet()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, ada);
        QFETCH(QStringList, tidakAda);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        Json d = Json{{"noJurnal", "JU-1"}, {"status", json::s(status)}, {"keterangan", "Honor"}};
        // Each line has just one of the two sides, and the amounts are a decimal and a whole
        // number. Both must read Rp150.000, with D or K taken from the side that is present.
        d["baris"] = Json::array({Json{{"kodeAkun", "5-1000"}, {"namaAkun", "Beban"}, {"debit", 150000.0}},
                                  Json{{"kodeAkun", "1-1000"}, {"namaAkun", "Kas"}, {"kredit", 150000}}});
        l.setel(QStringLiteral("detail-jurnal"), ok(d));
        l.buka(QStringLiteral("/akuntansi"));
        QTRY_VERIFY(!l.ctrl().state().loading);
        // Starts the opening and goes on at once, because the test still has to look at the sheet
        // while it is open. Calling the hub directly saves having the journal in the list.
        tes::mulaiVoid(l.hub->_bukaDetailJurnal(Json{{"noJurnal", "JU-1"}}));
        QTRY_VERIFY(l.panelAtas());
        QCOMPARE(l.bodyTerakhir(QStringLiteral("detail-jurnal")), QStringLiteral(R"({"noJurnal":"JU-1"})"));
        const QStringList isi = teks(l.panelAtas());
        // Number and status stand together in one label, so the status is checked as the sheet
        // shows it.
        QVERIFY(isi.contains(QStringLiteral("JU-1, ") + status));
        QVERIFY(isi.contains(QStringLiteral("D Rp150.000")));
        QVERIFY(isi.contains(QStringLiteral("K Rp150.000")));
        for (const QString& n : ada)
            QVERIFY2(l.tombolPanel(n), qPrintable(n));
        for (const QString& n : tidakAda)
            QVERIFY2(!l.tombolPanel(n), qPrintable(n));
    }

    void detailGagal_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("dengan error") << gagal("Jurnal tidak ditemukan") << "Jurnal tidak ditemukan";
        // A refusal without a text of its own must still say something, so the app's sentence is
        // expected.
        QTest::newRow("tanpa error") << gagal(nullptr) << "Gagal memuat jurnal";
    }
    void detailGagal()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // This test goes through the card, so the list needs the journal.
        l.setel(QStringLiteral("daftar-jurnal"), ok(Json::array({tes_akuntansi::jurnal("JU-1", "Draft")})));
        l.setel(QStringLiteral("detail-jurnal"), balasan);
        l.buka(QStringLiteral("/akuntansi"));
        l.hub->tab()->setCurrentIndex(AkuntansiScreen::kJurnal);
        HalamanDaftar* j = l.hub->halaman(AkuntansiScreen::kJurnal);
        QTRY_VERIFY(baris(j, 0));
        baris(j, 0)->click();
        QTRY_VERIFY(l.pesan().contains(pesan));
        // The message alone is shown; no empty sheet may open for a journal that could not be
        // read.
        QVERIFY(!l.panelAtas());
    }

    // Posting, deleting and reversing from the sheet: the body, the message, the sheet closed after the answer.
    void aksiSheet_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tombol");
        // An invalid variant means that the action asks nothing, as with posting.
        QTest::addColumn<QVariant>("jawaban");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("pesan");
        const Json oke = Json{{"ok", true}};
        QTest::newRow("posting") << "Draft"
                                 << "tombolPostingJurnal" << QVariant() << "posting-jurnal" << oke
                                 << R"({"noJurnal":"JU-1"})"
                                 << "Jurnal diposting";
        // A refused posting closes the sheet too and shows the server's reason as the message.
        QTest::newRow("posting gagal") << "Draft"
                                       << "tombolPostingJurnal" << QVariant() << "posting-jurnal"
                                       << gagal("Periode ditutup") << R"({"noJurnal":"JU-1"})"
                                       << "Periode ditutup";
        QTest::newRow("hapus") << "Draft"
                               << "tombolHapusJurnal" << QVariant(true) << "hapus-jurnal" << oke
                               << R"({"noJurnal":"JU-1"})"
                               << "Jurnal dihapus";
        // The note is trimmed before it is sent, and the number in the message is the new
        // journal's, taken from the reply.
        QTest::newRow("pembalik") << "Posted"
                                  << "tombolJurnalPembalik" << QVariant(QStringLiteral("  Salah akun "))
                                  << "jurnal-pembalik" << Json{{"ok", true}, {"noJurnal", "JU-9"}}
                                  << R"({"noJurnal":"JU-1","keterangan":"Salah akun"})"
                                  << "Jurnal pembalik JU-9 dibuat";
        // The note may be left out: blanks alone are trimmed to an empty text, and the reversal is
        // still made.
        QTest::newRow("pembalik tanpa keterangan")
            << "Posted"
            << "tombolJurnalPembalik" << QVariant(QStringLiteral("  ")) << "jurnal-pembalik"
            << Json{{"ok", true}, {"noJurnal", "JU-10"}} << R"({"noJurnal":"JU-1","keterangan":""})"
            << "Jurnal pembalik JU-10 dibuat";
    }
    void aksiSheet()
    {
        QFETCH(QString, status);
        QFETCH(QString, tombol);
        QFETCH(QVariant, jawaban);
        QFETCH(QString, aksi);
        QFETCH(Json, balasan);
        QFETCH(QString, body);
        QFETCH(QString, pesan);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // Number and status are enough for the sheet; the status decides which buttons it has.
        l.setel(QStringLiteral("detail-jurnal"), ok(Json{{"noJurnal", "JU-1"}, {"status", json::s(status)}}));
        l.setel(aksi, balasan);
        l.buka(QStringLiteral("/akuntansi"));
        QTRY_VERIFY(!l.ctrl().state().loading);
        tes::mulaiVoid(l.hub->_bukaDetailJurnal(Json{{"noJurnal", "JU-1"}}));
        QTRY_VERIFY(l.tombolPanel(tombol));
        // Posting opens no dialog, so no answer is queued for it. Deleting expects a yes or no,
        // the reversal its note.
        if (jawaban.isValid())
            dialog_kit::setNextAnswer(jawaban);
        l.tombolPanel(tombol)->click();
        QTRY_COMPARE(l.env.server.jumlah(aksi), 1);
        QCOMPARE(l.bodyTerakhir(aksi), body);
        QTRY_VERIFY(l.pesan().contains(pesan));
        // The sheet must be gone in every case here, whether the server accepted or refused.
        QVERIFY(!l.panelAtas());
        // Only an accepted action reloads the hub: 1 + 1 = 2 requests after success, and still 1
        // after the refused posting.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-akun")), json::benar(balasan, "ok") ? 2 : 1);
    }

    // A refused reversal keeps its dialog open over the sheet with the note as typed and the message; pressing
    // "Buat" again once the server takes it closes both.
    void pembalikDitolak_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("dengan error") << gagal("Periode ditutup") << "Periode ditutup";
        QTest::newRow("tanpa error") << gagal(nullptr) << "Gagal membuat jurnal pembalik";
    }
    void pembalikDitolak()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("detail-jurnal"), ok(Json{{"noJurnal", "JU-1"}, {"status", "Posted"}}));
        l.setel(QStringLiteral("jurnal-pembalik"), balasan);
        l.buka(QStringLiteral("/akuntansi"));
        QTRY_VERIFY(!l.ctrl().state().loading);
        tes::mulaiVoid(l.hub->_bukaDetailJurnal(Json{{"noJurnal", "JU-1"}}));
        QTRY_VERIFY(l.tombolPanel(QStringLiteral("tombolJurnalPembalik")));
        // Kept so that the dialog opened over the sheet can be told apart from it.
        dialog_kit::Panel* sheet = l.panelAtas();
        // The leading space tests two things: the dialog must keep the note as typed, while the
        // body sent must have it trimmed.
        dialog_kit::setNextAnswer(QStringLiteral(" Salah akun"));
        l.tombolPanel(QStringLiteral("tombolJurnalPembalik"))->click();
        // All three conditions are needed: some panel is open, it is not the sheet, and the
        // refusal has already reached its banner.
        QTRY_VERIFY(l.panelAtas() && l.panelAtas() != sheet && !l.panelAtas()->banner()->kosong());
        dialog_kit::Panel* dialog = l.panelAtas();
        QCOMPARE(dialog->banner()->teks(), pesan);
        QCOMPARE(dialog->findChild<KolomTeks*>()->teks(), QStringLiteral(" Salah akun"));
        QCOMPARE(dialog_kit::panelTerbuka().size(), 2); // the sheet stays under it
        // The reason belongs in the dialog, beside the note it concerns, and must not also come up
        // as a passing message.
        QVERIFY(!l.pesan().contains(pesan));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("jurnal-pembalik")), 1);

        l.setel(QStringLiteral("jurnal-pembalik"), Json{{"ok", true}, {"noJurnal", "JU-9"}});
        // The button is looked up by its caption, within this dialog only, so the sheet's own
        // buttons cannot be taken by mistake.
        QPushButton* buat = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Buat"))
                buat = b;
        // Stops the test here if no button has that caption, before the null pointer is used.
        QVERIFY(buat);
        buat->click();
        QTRY_VERIFY(l.pesan().contains(QStringLiteral("Jurnal pembalik JU-9 dibuat")));
        QVERIFY(!l.panelAtas());
        // One refused and one accepted request make 2; the second press must not send more than
        // once.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("jurnal-pembalik")), 2);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("jurnal-pembalik")), R"({"noJurnal":"JU-1","keterangan":"Salah akun"})");
    }

    // Declining the delete or the reversal sends nothing and keeps the sheet.
    void batalMenjagaSheet_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QVariant>("jawaban");
        // Deleting is declined with an explicit no.
        QTest::newRow("hapus") << "Draft"
                               << "tombolHapusJurnal" << QVariant(false);
        // The reversal asks for a text, so declining is an invalid variant. An empty text would
        // count as an accepted note.
        QTest::newRow("pembalik") << "Posted"
                                  << "tombolJurnalPembalik" << QVariant();
    }
    void batalMenjagaSheet()
    {
        QFETCH(QString, status);
        QFETCH(QString, tombol);
        QFETCH(QVariant, jawaban);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("detail-jurnal"), ok(Json{{"noJurnal", "JU-1"}, {"status", json::s(status)}}));
        l.buka(QStringLiteral("/akuntansi"));
        QTRY_VERIFY(!l.ctrl().state().loading);
        tes::mulaiVoid(l.hub->_bukaDetailJurnal(Json{{"noJurnal", "JU-1"}}));
        QTRY_VERIFY(l.tombolPanel(tombol));
        // Queued even when invalid, unlike in aksiSheet, because here the invalid variant is
        // itself the answer.
        dialog_kit::setNextAnswer(jawaban);
        l.tombolPanel(tombol)->click();
        // Waits until nothing is pending; a zero read straight after the click would prove
        // nothing.
        QVERIFY(l.tenang());
        QVERIFY(l.tombolPanel(tombol));
        // Adding both counts lets one check serve both data rows.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("hapus-jurnal")) +
                     l.env.server.jumlah(QStringLiteral("jurnal-pembalik")),
                 0);
    }

    // "Edit" opens the editor on that journal; a save there reloads the hub.
    void editDariSheet()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("detail-jurnal"), ok(Json{{"noJurnal", "JU-1"}, {"status", "Draft"}}));
        l.buka(QStringLiteral("/akuntansi"));
        QTRY_VERIFY(!l.ctrl().state().loading);
        tes::mulaiVoid(l.hub->_bukaDetailJurnal(Json{{"noJurnal", "JU-1"}}));
        QTRY_VERIFY(l.tombolPanel(QStringLiteral("tombolEditJurnal")));
        l.tombolPanel(QStringLiteral("tombolEditJurnal"))->click();
        QTRY_VERIFY(l.editor);
        // The editor gets only the number, so what it shows of the journal does not come from the
        // sheet.
        QCOMPARE(l.nav->extraTerakhir, (Json{{"noJurnal", "JU-1"}}));
        QVERIFY(l.editor->_modeEdit());
        // Taken just before the return, so the check below measures only the reload that the save
        // causes.
        const int sebelum = l.env.server.jumlah(QStringLiteral("daftar-akun"));
        // Leaves the editor with true as its result, which the hub takes as saved.
        l.nav->pop(true);
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-akun")), sebelum + 1);
    }

    // The floating button follows the tab: an account on COA, a journal on Jurnal, nothing on the reports.
    void tombolMelayangIkutTab()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.buka(QStringLiteral("/akuntansi"));
        // The same button serves all tabs, so the pointer stays good while its text and visibility
        // change.
        QPushButton* fab = l.hub->tombolMelayang()->tombol();
        QTRY_VERIFY(!l.ctrl().state().loading);
        QVERIFY(fab->isVisible());
        QCOMPARE(fab->text(), QStringLiteral("Akun"));
        l.hub->tab()->setCurrentIndex(AkuntansiScreen::kJurnal);
        QCOMPARE(fab->text(), QStringLiteral("Jurnal"));
        fab->click();
        QTRY_VERIFY(l.editor);
        // Opened from the button, the editor starts a new journal instead of editing one.
        QVERIFY(!l.editor->_modeEdit());
        // A null result leaves the editor without a save.
        l.nav->pop(Json());
        // A widget also counts as not visible while its window or parent is hidden, so the editor
        // must be gone before the checks below can mean anything.
        QTRY_VERIFY(!l.editor);
        for (int t : {AkuntansiScreen::kTrialBalance, AkuntansiScreen::kNeraca, AkuntansiScreen::kLabaRugi}) {
            l.hub->tab()->setCurrentIndex(t);
            QVERIFY(!fab->isVisible());
        }
    }

    void jurnalOtomatisDariAppBar()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.buka(QStringLiteral("/akuntansi"));
        // Found by its object name, since the tooltip is itself one of the things checked.
        auto* b = l.hub->findChild<QToolButton*>(QStringLiteral("tombolJurnalOtomatis"));
        QVERIFY(b);
        QCOMPARE(b->toolTip(), QStringLiteral("Jurnal Otomatis"));
        b->click();
        // The screen is created some time after the click, so its appearance is waited for.
        QTRY_VERIFY(l.otomatis);
    }
};

// Supplies main with the application object that widgets need. The moc output follows because the
// class is declared in this .cpp.
QTEST_MAIN(TestAkuntansiScreen)
#include "test_akuntansi_screen.moc"
