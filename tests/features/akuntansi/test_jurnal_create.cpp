// The journal editor: the balance rule over exactly the lines that will be sent, the refused line without an
// account, the body of a new and of an edited journal (stored amounts with their decimals), the lines' limits,
// and what a failed load or save shows.
#include "lingkungan_akuntansi.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/neu_card.h"
#include "tugas_latar.h"

#include <QCalendarWidget>
#include <QtTest>

using tes_akuntansi::gagal;
using tes_akuntansi::ok;

namespace {

// One line as typed: account code (empty: none chosen), debit and credit as typed.
struct Baris {
    QString kode;
    // Both amounts are kept as typed text and not as numbers, so that a case can also hold
    // writings the field must refuse, such as "abc" or "1,500,000.75".
    QString debit;
    QString kredit;
};
using DaftarBaris = QList<Baris>;

// Types a case into the form row by row. It only adds rows and never removes one, so a list
// shorter than the form leaves the remaining rows as they were; an empty list leaves a new editor
// untouched.
void isi(JurnalCreateScreen* e, const DaftarBaris& baris)
{
    // A new editor starts with two rows, so a case of four lines adds two here and a case of two
    // adds none. Rows must exist before the loop below asks for them by index.
    while (e->editor()->jumlah() < baris.size())
        e->editor()->tambahBaris();
    for (int i = 0; i < baris.size(); ++i) {
        BarisJurnal* b = e->baris(i);
        const Baris& x = baris.at(i);
        // An empty code becomes "no choice" and not a choice of an account whose code is empty;
        // the cases about amounts without an account depend on that difference.
        b->akun()->pilih(x.kode.isEmpty() ? std::nullopt : std::optional<QString>(x.kode));
        b->debit()->setTeks(x.debit);
        b->kredit()->setTeks(x.kredit);
    }
}

// Opens the editor of journal JU-7 over the hub (its detail already set), with its save answered ok; true once
// the stored journal is in the form.
bool bukaEditor(LingkunganAkuntansi& l)
{
    // The answers have to be in place before the editor opens. This one replaces whatever the
    // caller had set for the save, so a test that needs another save answer cannot use this
    // helper.
    l.setel(QStringLiteral("ubah-jurnal"), Json{{"ok", true}});
    l.muatCtrl();
    // The hub goes in first and the editor is pushed on top of it, so that a successful save has a
    // screen to return to when the editor closes.
    l.nav->go(QStringLiteral("/akuntansi"));
    l.nav->push(QStringLiteral("/akuntansi/jurnal"), Json{{"noJurnal", "JU-7"}});
    l.jendela->show();
    // The lambda reads l.editor again on each pass, because the editor is not there until the
    // route has built it. Loading also ends after a failed answer, so the result says that the
    // wait is over and not that the journal was good.
    return QTest::qWaitFor([&l] { return l.editor && !l.editor->memuat(); });
}

// Builds the JSON text of one sent line. The amounts come in as text so that a case states the
// exact spelling it expects, "100.0" and not "100". The note is fixed as empty, which fits because
// isi() never types one.
QString barisBody(const char* kode, const char* debit, const char* kredit)
{
    return QStringLiteral(R"({"kodeAkun":"%1","debit":%2,"kredit":%3,"keterangan":""})")
        .arg(QLatin1String(kode), QLatin1String(debit), QLatin1String(kredit));
}

} // namespace

// Makes DaftarBaris usable as a column of test data: once the element type is declared, Qt knows a
// QList of it as well. The macro specialises a Qt template, so it has to stand outside the unnamed
// namespace and after the type is complete.
Q_DECLARE_METATYPE(Baris)

class TestJurnalCreate : public QObject {
    Q_OBJECT
private:
    // A new editor over the loaded chart, opened from the hub.
    static void bukaBaru(LingkunganAkuntansi& l)
    {
        // The chart is loaded before the route opens, so the account fields have their choices
        // when isi() picks by code. The route is opened without a journal number, which makes it a
        // new journal and not an edit.
        l.muatCtrl();
        l.nav->go(QStringLiteral("/akuntansi/jurnal"));
        l.jendela->show();
        QVERIFY(l.editor);
    }

private slots:
    // Qt Test calls this once before the first test function, so the theme is in place before a
    // screen is built.
    void initTestCase() { tes_dana::pasangTema(); }

    // Each row ends in one of two ways. With an empty pesan the save must succeed and barisDikirim
    // is compared with the body; with a message the save must be refused, and barisDikirim stays
    // empty because simpan() returns before reading it.
    void simpan_data()
    {
        QTest::addColumn<QString>("keterangan");
        QTest::addColumn<bool>("adaTanggal");
        QTest::addColumn<DaftarBaris>("baris");
        QTest::addColumn<QString>("pesan"); // empty: saved
        QTest::addColumn<QString>("barisDikirim");
        const QString ket = QStringLiteral("Honor trainer");
        // The plain balanced pair, used again by the cases that vary only the note or the date, so
        // that a refusal there cannot come from the lines.
        const DaftarBaris seimbang{{"5-1000", "100", ""}, {"1-1000", "", "100"}};
        QTest::newRow("dua baris seimbang")
            << ket << true << seimbang << QString()
            << barisBody("5-1000", "100.0", "0.0") + "," + barisBody("1-1000", "0.0", "100.0");
        // Dots only group thousands: "1.500.000" and "1500000" are the same amount, so the two
        // sides balance and both go out as 1500000.0.
        QTest::newRow("titik ribuan") << ket << true
                                      << DaftarBaris{{"5-1000", "1.500.000", ""}, {"1-1000", "", "1500000"}}
                                      << QString()
                                      << barisBody("5-1000", "1500000.0", "0.0") + "," +
                                             barisBody("1-1000", "0.0", "1500000.0");
        // Four rows are typed and two are sent. The second has nothing in it and the third has an
        // account but no amount; neither may reach the server or count as a line.
        QTest::newRow("baris kosong dan akun tanpa jumlah dilewati")
            << ket << true
            << DaftarBaris{{"5-1000", "100", ""}, {"", "", ""}, {"1-1100", "", ""}, {"1-1000", "", "100"}} << QString()
            << barisBody("5-1000", "100.0", "0.0") + "," + barisBody("1-1000", "0.0", "100.0");
        // The first two rows balance at 100 against 100, so if the third were merely skipped, the
        // journal would be saved and the 50 lost without a word. The message counts rows from one,
        // so index 2 is "Baris 3".
        QTest::newRow("jumlah tanpa akun ditolak")
            << ket << true << DaftarBaris{{"5-1000", "100", ""}, {"1-1000", "", "100"}, {"", "50", ""}}
            << "Baris 3: pilih akun untuk jumlah yang diisi" << QString();
        // The smallest whole difference, 100 against 99, is enough to refuse; there is no
        // tolerance for rounding.
        QTest::newRow("selisih satu ditolak") << ket << true << DaftarBaris{{"5-1000", "100", ""}, {"1-1000", "", "99"}}
                                              << "Total Debit harus sama dengan total Kredit" << QString();
        // Debit and credit are both 100, so the balance rule alone would let this pass. The empty
        // second row is dropped, one line is left, and the minimum of two lines refuses it.
        QTest::newRow("satu baris dua sisi") << ket << true << DaftarBaris{{"5-1000", "100", "100"}, {"", "", ""}}
                                             << "Jurnal minimal 2 baris (1 Debit + 1 Kredit)" << QString();
        // Amounts the field cannot read are refused at the field, never counted as another number.
        QTest::newRow("huruf ditolak di kolom")
            << ket << true << DaftarBaris{{"5-1000", "abc", ""}, {"1-1000", "", "xyz"}}
            << "Debit: Tulis nominal seperti 1.500.000 atau 1.500.000,50" << QString();
        // The comma is the decimal sign here, so this writing has two of them and cannot be read.
        // Both sides hold the same text, so a lenient reading would balance and be saved; the
        // refusal has to come from the field. The message names Debit, the first unreadable field,
        // although the credit is unreadable too.
        QTest::newRow("koma ribuan ditolak")
            << ket << true << DaftarBaris{{"5-1000", "1,500,000.75", ""}, {"1-1000", "", "1,500,000.75"}}
            << "Debit: Tulis nominal seperti 1.500.000 atau 1.500.000,50" << QString();
        // 100,50 against 100 differs by half a rupiah. Comparing whole rupiah only could miss it,
        // so the decimals must take part in the balance.
        QTest::newRow("sen tidak seimbang ditolak")
            << ket << true << DaftarBaris{{"5-1000", "100,50", ""}, {"1-1000", "", "100"}}
            << "Total Debit harus sama dengan total Kredit" << QString();
        // One amount in two writings, with and without dots. On the way out the dots disappear and
        // the comma becomes a point: "1.500.000,75" is sent as 1500000.75.
        QTest::newRow("sen seimbang dikirim tepat")
            << ket << true << DaftarBaris{{"5-1000", "1.500.000,75", ""}, {"1-1000", "", "1500000,75"}} << QString()
            << barisBody("5-1000", "1500000.75", "0.0") + "," + barisBody("1-1000", "0.0", "1500000.75");
        // Cents add up exactly: 0,10 + 0,20 balances 0,30, which adding doubles would not.
        QTest::newRow("sen dijumlah tepat")
            << ket << true << DaftarBaris{{"5-1000", "0,10", ""}, {"1-1100", "0,20", ""}, {"1-1000", "", "0,30"}}
            << QString()
            << barisBody("5-1000", "0.1", "0.0") + "," + barisBody("1-1100", "0.2", "0.0") + "," +
                   barisBody("1-1000", "0.0", "0.3");
        // A note of spaces only counts as empty. simpan() then checks that the three spaces are
        // still in the field, so the check must not trim what was typed.
        QTest::newRow("keterangan kosong")
            << QStringLiteral("   ") << true << seimbang << "Belum diisi: Keterangan" << QString();
        QTest::newRow("tanpa tanggal") << ket << false << seimbang << "Belum diisi: Tanggal" << QString();
        // Missing fields are collected into one message, note first and date second, instead of
        // stopping at the first one.
        QTest::newRow("keterangan dan tanggal kosong")
            << QString() << false << seimbang << "Belum diisi: Keterangan, Tanggal" << QString();
    }
    // Runs one case from typing to the request. The note, the date and the lines go in first, the
    // save is awaited, and then either the banner or the sent body is checked.
    void simpan()
    {
        QFETCH(QString, keterangan);
        QFETCH(bool, adaTanggal);
        QFETCH(DaftarBaris, baris);
        QFETCH(QString, pesan);
        QFETCH(QString, barisDikirim);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        // Answers the request with success in the refused cases as well, so a save that wrongly
        // got through would show up as a success and not be hidden by a server error.
        l.setel(QStringLiteral("buat-jurnal"), Json{{"ok", true}, {"noJurnal", "JU-9"}});
        bukaBaru(l);
        JurnalCreateScreen* e = l.editor;
        e->keterangan()->setTeks(keterangan);
        // A new form already carries a date: simpanDitolakServer() sets none and still gets as far
        // as the server. The case without a date therefore has to clear it here.
        e->tanggal()->setTanggal(adaTanggal ? std::optional<QDate>(QDate(2025, 3, 5)) : std::nullopt);
        isi(e, baris);
        const bool jadi = tes::tunggu(e->halaman()->simpan());
        // The result of the save and the expected message must agree: true exactly when the case
        // has no message.
        QCOMPARE(jadi, pesan.isEmpty());
        if (!pesan.isEmpty()) {
            QCOMPARE(e->halaman()->banner()->teks(), pesan);
            // A refusal has to happen before anything is sent. The row count checked next is at
            // least two, since the form never has fewer rows, and three for a case of three typed
            // lines.
            QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-jurnal")), 0);
            // Everything typed stays.
            QCOMPARE(e->editor()->jumlah(), std::max<int>(2, static_cast<int>(baris.size())));
            // Compared as typed and not trimmed, which matters for the case with a note of spaces.
            QCOMPARE(e->keterangan()->teks(), keterangan);
            return;
        }
        // The body is compared as text, so the order of the keys, the ISO date and the ".0" on
        // whole amounts are part of the check. %1 takes the lines already joined by commas.
        QCOMPARE(l.bodyTerakhir(QStringLiteral("buat-jurnal")),
                 QStringLiteral(R"({"form":{"tanggal":"2025-03-05","keterangan":"Honor trainer","baris":[%1]}})")
                     .arg(barisDikirim));
        QVERIFY(l.pesan().contains(QStringLiteral("Jurnal tersimpan")));
    }

    // The card counts exactly the lines that will be sent: an amount without an account is not in it.
    void kartuBalance_data()
    {
        // The last column, pas, only selects the expected colour: green when true, the warning
        // colour otherwise. The status text is given in full for each row.
        QTest::addColumn<DaftarBaris>("baris");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("kredit");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("pas");
        QTest::newRow("seimbang") << DaftarBaris{{"5-1000", "100", ""}, {"1-1000", "", "100"}} << "Debit: Rp100"
                                  << "Kredit: Rp100"
                                  << "Balance ✓" << true;
        // The difference is shown as an amount: 100 less 99 gives "Selisih Rp1".
        QTest::newRow("selisih") << DaftarBaris{{"5-1000", "100", ""}, {"1-1000", "", "99"}} << "Debit: Rp100"
                                 << "Kredit: Rp99"
                                 << "Selisih Rp1" << false;
        // An amount on a line without an account is not in the sums, and the card says so instead of turning green.
        QTest::newRow("tanpa akun disebut")
            << DaftarBaris{{"5-1000", "100", ""}, {"", "50", ""}, {"1-1000", "", "100"}} << "Debit: Rp100"
            << "Kredit: Rp100"
            << "1 baris belum memilih akun" << false;
        // The sums are equal here, but only because neither line is counted. Equal zeros must not
        // turn the card green while two typed amounts are left out.
        QTest::newRow("semua tanpa akun") << DaftarBaris{{"", "100.000", ""}, {"", "", "100.000"}} << "Debit: Rp0"
                                          << "Kredit: Rp0"
                                          << "2 baris belum memilih akun" << false;
        // The total shows two decimals when there are any, Rp100,50, and none for a whole amount,
        // Rp100. The difference of fifty sen appears as Rp0,50.
        QTest::newRow("selisih sen") << DaftarBaris{{"5-1000", "100,50", ""}, {"1-1000", "", "100"}}
                                     << "Debit: Rp100,50"
                                     << "Kredit: Rp100"
                                     << "Selisih Rp0,50" << false;
        // A dot groups thousands, so "150000.5" cannot be read; the readable writing would be
        // 150.000,5. Neither amount enters the sums, and the card reports two unreadable lines
        // instead of a balance of zero.
        QTest::newRow("tak terbaca disebut")
            << DaftarBaris{{"5-1000", "150000.5", ""}, {"1-1000", "", "150000.5"}} << "Debit: Rp0"
            << "Kredit: Rp0"
            << "2 baris nominalnya tidak terbaca" << false;
        // Nothing is typed, so the two starting rows stay empty and 0 equals 0: the card is green.
        // That does not mean the form can be saved, since the save also asks for two lines with
        // amounts.
        QTest::newRow("kosong") << DaftarBaris{} << "Debit: Rp0"
                                << "Kredit: Rp0"
                                << "Balance ✓" << true;
    }
    // No save takes place here: the card has to follow the typing by itself, and the labels are
    // read straight after isi().
    void kartuBalance()
    {
        QFETCH(DaftarBaris, baris);
        QFETCH(QString, debit);
        QFETCH(QString, kredit);
        QFETCH(QString, status);
        QFETCH(bool, pas);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        bukaBaru(l);
        JurnalCreateScreen* e = l.editor;
        isi(e, baris);
        // The two totals are looked up by object name, so those names belong to what the screen
        // must keep.
        QCOMPARE(e->findChild<QLabel*>(QStringLiteral("totalDebit"))->text(), debit);
        QCOMPARE(e->findChild<QLabel*>(QStringLiteral("totalKredit"))->text(), kredit);
        QCOMPARE(e->teksBalance()->text(), status);
        // The text alone would not show a wrong colour, so the style sheet is searched for the
        // colour that goes with the status.
        const QRgb warna = pas ? theme::warna::statusHijau : theme::warna::peringatan;
        QVERIFY(e->teksBalance()->styleSheet().contains(theme::css(warna)));
    }

    // Input is in sen, a hundredth of a rupiah, as a 64-bit integer: 150000000 sen is Rp1.500.000.
    void rupiahTepat_data()
    {
        QTest::addColumn<qint64>("sen");
        QTest::addColumn<QString>("teks");
        QTest::newRow("bulat") << qint64(150000000) << "Rp1.500.000";
        // 15000050 sen is 150000 rupiah and 50 sen. The decimals have two digits here, ",50",
        // whereas the editor's field shows a stored 150000.5 as "150.000,5".
        QTest::newRow("desimal") << qint64(15000050) << "Rp150.000,50";
        // Below one rupiah the whole part is written as 0 and not left out.
        QTest::newRow("sen") << qint64(40) << "Rp0,40";
        // The minus sign goes before "Rp": -200 sen is "-Rp2".
        QTest::newRow("minus") << qint64(-200) << "-Rp2";
    }
    void rupiahTepat()
    {
        QFETCH(qint64, sen);
        QFETCH(QString, teks);
        QCOMPARE(akuntansi::rupiahTepat(sen), teks);
    }

    // Walks the row count from two to three and back, because the remove buttons depend on it:
    // they work only while more than two rows are left.
    void batasBaris()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        bukaBaru(l);
        EditorBaris* ed = l.editor->editor();
        QCOMPARE(ed->jumlah(), 2);
        // At the minimum of two rows neither can be removed, so the form always has room for a
        // debit and a credit line.
        QVERIFY(!ed->tombolHapus(0)->isEnabled());
        QVERIFY(!ed->tombolHapus(1)->isEnabled());
        ed->tombolTambah()->click();
        QCOMPARE(ed->jumlah(), 3);
        // With a third row the buttons of the two starting rows become active as well, not just
        // that of the new one.
        for (int i = 0; i < 3; ++i)
            QVERIFY(ed->tombolHapus(i)->isEnabled());
        ed->tombolHapus(1)->click();
        // The row may go only after the click has returned, so the count is waited for; the
        // buttons are read after that.
        QTRY_COMPARE(ed->jumlah(), 2);
        QVERIFY(!ed->tombolHapus(0)->isEnabled());
        // The choices are the active accounts only; the date picker offers 2015 to 1 January 2035.
        QCOMPARE(l.editor->baris(0)->akun()->opsi().size(), std::size_t(3));
        QCOMPARE(l.editor->tanggal()->kalender()->minimumDate(), QDate(2015, 1, 1));
        QCOMPARE(l.editor->tanggal()->kalender()->maximumDate(), QDate(2035, 1, 1));
        QCOMPARE(l.editor->halaman()->appBar()->judul(), QStringLiteral("Buat Jurnal"));
    }

    // An edited journal keeps its stored amounts with their decimals and an account that is no longer active;
    // saved untouched, every line goes back as it was.
    void editMenjagaDesimalDanAkun()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        Json d = Json{{"noJurnal", "JU-7"}, {"status", "Draft"}, {"keterangan", "Koreksi"}, {"tanggal", "2025-03-14"}};
        // The stored lines leave keys out on purpose: the first has no note and the second no
        // debit. They must come back as an empty note and as 0.0.
        d["baris"] = Json::array(
            {Json{{"kodeAkun", "5-9000"}, {"namaAkun", "Beban Lama"}, {"debit", 150000.5}, {"kredit", 0}},
             Json{{"kodeAkun", "1-1000"}, {"namaAkun", "Kas Kantor"}, {"kredit", 150000.5}, {"keterangan", "Tunai"}}});
        l.setel(QStringLiteral("detail-jurnal"), ok(d));
        QVERIFY(bukaEditor(l));
        JurnalCreateScreen* e = l.editor;
        QCOMPARE(e->halaman()->appBar()->judul(), QStringLiteral("Edit Jurnal JU-7"));
        QCOMPARE(e->keterangan()->teks(), QStringLiteral("Koreksi"));
        QCOMPARE(e->tanggal()->iso(), QStringLiteral("2025-03-14"));
        // The stored 150000.5 is shown in the form's own writing, with a dot for thousands and a
        // comma for the decimal, and no zero added at the end.
        QCOMPARE(e->baris(0)->debit()->teks(), QStringLiteral("150.000,5"));
        // A stored zero is shown as an empty field and not as "0", yet it is sent again as 0.0.
        QCOMPARE(e->baris(0)->kredit()->teks(), QString());
        QCOMPARE(e->baris(0)->akun()->kode(), std::optional<QString>(QStringLiteral("5-9000")));
        QCOMPARE(e->teksBalance()->text(), QStringLiteral("Balance ✓"));
        QVERIFY(tes::tunggu(e->halaman()->simpan()));
        // An edit wraps the same form under the journal number. The note "Tunai" comes back too,
        // although this test never typed into or read that field.
        QCOMPARE(l.bodyTerakhir(QStringLiteral("ubah-jurnal")),
                 QStringLiteral(R"({"noJurnal":"JU-7","form":{"tanggal":"2025-03-14","keterangan":"Koreksi","baris":[)"
                                R"({"kodeAkun":"5-9000","debit":150000.5,"kredit":0.0,"keterangan":""},)"
                                R"({"kodeAkun":"1-1000","debit":0.0,"kredit":150000.5,"keterangan":"Tunai"}]}})"));
        // Closing follows the answer to the save and takes some turns of the event loop, so it is
        // waited for.
        QTRY_VERIFY(!l.editor);
    }

    // A stored journal with odd values saved untouched: the date as stored, every amount with its own decimals as a
    // real number, and lines of zero amounts kept.
    void simpanUtuh_data()
    {
        // data is the stored journal as raw JSON text and form is the part of the body expected
        // back. Raw text allows values such as null, or numbers written as strings, just as a
        // server may send them.
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("form");
        // 0.3333333333 has more decimals than sen can hold, so an untouched amount must go back
        // from its stored value and not from a rounded one. The last line has an account and zero
        // on both sides: typed in a new journal it would be skipped, but a stored one is kept with
        // its note.
        QTest::newRow("tanggal tulisan lain, baris nol")
            << R"({"keterangan":"Koreksi","tanggal":"31/01/2024","baris":[)"
               R"({"kodeAkun":"5-9000","debit":0.3333333333,"kredit":0},)"
               R"({"kodeAkun":"1-1000","debit":0,"kredit":0.3333333333,"keterangan":"Tunai"},)"
               R"({"kodeAkun":"1-1000","debit":0,"kredit":0,"keterangan":"Pembulatan"}]})"
            << R"({"tanggal":"31/01/2024","keterangan":"Koreksi","baris":[)"
               R"({"kodeAkun":"5-9000","debit":0.3333333333,"kredit":0.0,"keterangan":""},)"
               R"({"kodeAkun":"1-1000","debit":0.0,"kredit":0.3333333333,"keterangan":"Tunai"},)"
               R"({"kodeAkun":"1-1000","debit":0.0,"kredit":0.0,"keterangan":"Pembulatan"}]})";
        // Amounts stored as text return as numbers, and null returns as 0.0. In sen 12345678901.25
        // is 1234567890125, far beyond 32 bits. The time in the date and the account 9-9999, which
        // the chart does not have, must also survive.
        QTest::newRow("besar bersen, akun di luar daftar, angka sebagai teks")
            << R"({"keterangan":"Aset","tanggal":"2024-01-31T07:00:00","baris":[)"
               R"({"kodeAkun":"9-9999","namaAkun":"Lama","debit":"12345678901.25","kredit":"0"},)"
               R"({"kodeAkun":"1-1000","debit":null,"kredit":12345678901.25}]})"
            << R"({"tanggal":"2024-01-31T07:00:00","keterangan":"Aset","baris":[)"
               R"({"kodeAkun":"9-9999","debit":12345678901.25,"kredit":0.0,"keterangan":""},)"
               R"({"kodeAkun":"1-1000","debit":0.0,"kredit":12345678901.25,"keterangan":""}]})";
    }
    void simpanUtuh()
    {
        QFETCH(QString, data);
        QFETCH(QString, form);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("detail-jurnal"), ok(json::parse(data.toUtf8()).value_or(Json())));
        QVERIFY(bukaEditor(l));
        // Nothing is touched between loading and saving, so a difference in the body can only come
        // from the form's own reading and writing.
        QVERIFY(tes::tunggu(l.editor->halaman()->simpan()));
        QCOMPARE(l.bodyTerakhir(QStringLiteral("ubah-jurnal")),
                 QStringLiteral(R"({"noJurnal":"JU-7","form":)") + form + QLatin1Char('}'));
    }

    // The editor closed and opened again for the same journal while its save waits for the answer: its save is
    // disabled and pressing it sends nothing; once the answer is in it can save again.
    void simpanSaatDibukaUlang()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        Json d = Json{{"noJurnal", "JU-7"}, {"status", "Draft"}, {"keterangan", "Koreksi"}, {"tanggal", "2025-03-14"}};
        d["baris"] = Json::array({Json{{"kodeAkun", "1-1000"}, {"debit", 1000}, {"kredit", 0}},
                                  Json{{"kodeAkun", "1-1000"}, {"debit", 0}, {"kredit", 1000}}});
        // The detail is answered the same way both times the editor opens, so the second editor
        // differs from the first only by the save still waiting.
        l.setel(QStringLiteral("detail-jurnal"), ok(d));
        Balasan tahan = Balasan::json(Json{{"ok", true}});
        tahan.perilaku = Balasan::Perilaku::Tahan; // answered once the editor was opened again and pressed
        // Set directly on the server, since it is a held answer and not plain JSON. bukaEditor()
        // is not used in this test because it would replace this with an immediate success.
        l.env.server.setel(QStringLiteral("ubah-jurnal"), tahan);
        l.muatCtrl();
        l.nav->go(QStringLiteral("/akuntansi"));
        auto buka = [&] {
            l.nav->push(QStringLiteral("/akuntansi/jurnal"), Json{{"noJurnal", "JU-7"}});
            l.jendela->show();
        };
        buka();
        QTRY_VERIFY(l.editor && !l.editor->memuat());
        // Started without waiting: the answer is held, so waiting for the result here would never
        // get to the release further down.
        auto pertama = tes::mulai(l.editor->halaman()->simpan());
        // The request must have reached the server before the editor is closed; otherwise the test
        // would not cover a save under way.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("ubah-jurnal")), 1);
        l.nav->pop(Json());
        // The first editor has to be gone before the second opens, or the next wait would be met
        // by the old one, which is already loaded.
        QTRY_VERIFY(!l.editor);
        buka();
        QTRY_VERIFY(l.editor && !l.editor->memuat());
        QVERIFY(!l.editor->halaman()->tombolSimpan()->isEnabled());
        // save is also called directly, past the disabled button, and must return false by itself.
        QVERIFY(!tes::tunggu(l.editor->halaman()->simpan()));
        // Exactly one answer was being held, which shows that the second editor sent no request of
        // its own.
        QCOMPARE(l.env.server.lepasTertahan(), 1);
        // The first save has to finish although its editor is closed, because its end is what lets
        // the second editor save again.
        QTRY_VERIFY_WITH_TIMEOUT(pertama->selesai, 10000);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("ubah-jurnal")), 1);
        QTRY_VERIFY(l.editor->halaman()->tombolSimpan()->isEnabled());
    }

    // Two messages per row: banner is what shows after loading and pesanSimpan what shows after
    // pressing save. jumlahBaris is 2 throughout, as a journal without lines and a failed load
    // both give two empty rows.
    void editBeda_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<int>("jumlahBaris");
        QTest::addColumn<QString>("pesanSimpan");
        const Json tanpaBaris = ok(Json{{"keterangan", "A"}, {"tanggal", "2025-03-14"}});
        QTest::newRow("tanpa baris") << tanpaBaris << QString() << 2 << "Jurnal minimal 2 baris (1 Debit + 1 Kredit)";
        // A stored date in another writing is kept as it came, so the save goes on to the lines.
        QTest::newRow("tanggal tulisan lain tetap") << ok(Json{{"keterangan", "A"}, {"tanggal", "kemarin"}})
                                                    << QString() << 2 << "Jurnal minimal 2 baris (1 Debit + 1 Kredit)";
        Json kodeKosong = Json{{"keterangan", "A"}, {"tanggal", "2025-03-14"}};
        // An empty stored code counts as no account chosen. Its 100 is refused as in a new
        // journal, although the two sides would balance.
        kodeKosong["baris"] =
            Json::array({Json{{"kodeAkun", ""}, {"debit", 100}}, Json{{"kodeAkun", "1-1000"}, {"kredit", 100}}});
        QTest::newRow("kode kosong dengan jumlah")
            << ok(kodeKosong) << QString() << 2 << "Baris 1: pilih akun untuk jumlah yang diisi";
        // A journal the form does not show is never replaced: the save names the failed load, not the empty fields.
        QTest::newRow("gagal dimuat") << gagal(nullptr) << "Gagal memuat jurnal" << 2 << "Gagal memuat jurnal";
    }
    void editBeda()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, banner);
        QFETCH(int, jumlahBaris);
        QFETCH(QString, pesanSimpan);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("detail-jurnal"), balasan);
        l.muatCtrl();
        l.nav->go(QStringLiteral("/akuntansi"));
        l.jendela->show();
        l.nav->push(QStringLiteral("/akuntansi/jurnal"), Json{{"noJurnal", "JU-7"}});
        // Waits for loading to end, whichever way it ends, so that the failed load can use the
        // same path as the others.
        QTRY_VERIFY(l.editor && !l.editor->memuat());
        QCOMPARE(l.editor->halaman()->banner()->teks(), banner);
        QCOMPARE(l.editor->editor()->jumlah(), jumlahBaris);
        QVERIFY(!tes::tunggu(l.editor->halaman()->simpan()));
        QCOMPARE(l.editor->halaman()->banner()->teks(), pesanSimpan);
        // None of these journals may reach the server; the refusal comes from the form.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("ubah-jurnal")), 0);
    }

    // The server's own error text is shown when there is one; an answer without one gets the
    // editor's general message.
    void simpanDitolakServer_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("dengan error") << gagal("Periode sudah ditutup") << "Periode sudah ditutup";
        QTest::newRow("tanpa error") << gagal(nullptr) << "Gagal menyimpan jurnal";
    }
    void simpanDitolakServer()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("buat-jurnal"), balasan);
        bukaBaru(l);
        JurnalCreateScreen* e = l.editor;
        e->keterangan()->setTeks(QStringLiteral("Honor"));
        isi(e, {{"5-1000", "100", ""}, {"1-1000", "", "100"}});
        QVERIFY(!tes::tunggu(e->halaman()->simpan()));
        QCOMPARE(e->halaman()->banner()->teks(), pesan);
        // After a refusal by the server the form stays open with its input, so the user can
        // correct it and save again.
        QCOMPARE(e->baris(0)->debit()->teks(), QStringLiteral("100"));
        QCOMPARE(e->baris(1)->akun()->kode(), std::optional<QString>(QStringLiteral("1-1000")));
        // The one request is the chart loaded at the start: a refused save must not reload the
        // accounts.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-akun")), 1);
    }

    // A saved new journal closes the editor with true, and the hub loads again.
    void simpanMenutupDanHubMemuat()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        l.setel(QStringLiteral("buat-jurnal"), Json{{"ok", true}});
        l.buka(QStringLiteral("/akuntansi"));
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-akun")), 1);
        // Waits for the first load to finish, so that it cannot be mistaken for the reload
        // expected after the save.
        QTRY_VERIFY(!l.ctrl().state().loading);
        l.hub->tab()->setCurrentIndex(AkuntansiScreen::kJurnal);
        l.hub->findChild<QPushButton*>(QStringLiteral("tombolMelayangAkuntansi"))->click();
        QTRY_VERIFY(l.editor);
        l.editor->keterangan()->setTeks(QStringLiteral("Honor"));
        isi(l.editor, {{"5-1000", "100", ""}, {"1-1000", "", "100"}});
        // The real button is pressed here instead of calling the save directly, so its connection
        // is tested as well.
        l.editor->halaman()->tombolSimpan()->click();
        QTRY_VERIFY(!l.editor);
        // One request came from opening the hub; two more must have followed by the time the
        // editor has closed and the hub has loaded again.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-akun")), 3);
    }
};

// Builds the program's main with a Qt application around this one class. The .moc include after it
// is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestJurnalCreate)
#include "test_jurnal_create.moc"
