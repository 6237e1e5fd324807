// The pot view against the test server: its figures, the status block, budget caps, ledger cards, receipts
// (also queued without a connection), submit, closing and the approval inbox.
#include "core/antrean/antrean_store.h"
#include "features/pettycash/pettycash_detail_screen.h"
#include "lingkungan_pettycash.h"
#include "platform/folders.h"
#include "shared/widgets/bilah_kemajuan.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/snackbar_hasil.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace pc_tes;

namespace {

// Drives PettyCashDetailScreen with canned server replies and checks what the user sees and which
// requests went out. The builders shape the replies; Layar shows the screen with a test navigator
// and reads its labels, ledger cards and status buttons by object name; termuat tells when a load
// has settled. The replies have to be registered before Layar is created, because the screen
// starts loading by itself. After that a test swaps a reply, sets the answer for the next dialog,
// triggers the action and compares request counts, which keep adding up within one test.
Json transaksi()
{
    // The value types are mixed on purpose of coverage: ids come as numbers and as text ("12"),
    // amounts too ("20000"), and the receipt count is text in row 11, a number in row 13 and
    // absent in row 12. Row 12 also has no category or activity, row 13 belongs to a shared group,
    // and row 14 carries debit instead of kredit.
    return Json::parse(R"([
      {"idBaris": 11, "tanggal": "2025-03-07", "keterangan": "Snack peserta", "tipe": "PENGELUARAN", "kredit": 150000,
       "bukti": "3", "kategori": "KN001", "kategoriNama": "Konsumsi", "kegId": "K1", "kegNama": "Training K3"},
      {"idBaris": "12", "tanggal": "2025-03-08", "keterangan": "Parkir", "tipe": "PENGELUARAN", "kredit": "20000"},
      {"idBaris": 13, "tanggal": "2025-03-09", "keterangan": "Konsumsi gabungan", "tipe": "PENGELUARAN",
       "kredit": 50000, "bukti": 1, "sharedGroup": "G1", "kategoriNama": "Konsumsi", "kegNama": "Rapat"},
      {"idBaris": 14, "tanggal": "2025-03-10", "keterangan": "Top up", "tipe": "TOPUP", "debit": 500000}
    ])");
}

// Builds the reply of a pot load. The extra fields go into the pot object and the rows can be
// replaced, for instance by an empty array for a pot without a ledger. The status must not be
// null, since a std::string is made from it.
Json detail(const char* status, Json tambahan = Json::object(), Json rows = transaksi())
{
    Json pot{
        {"noPettyCash", "PC-01"}, {"saldo", 1250000}, {"deposit", 2000000}, {"picNama", "Sari"}, {"status", status}};
    // Merged after the defaults, so an extra field with the same key replaces the default one
    // instead of being lost.
    for (auto it = tambahan.begin(); it != tambahan.end(); ++it)
        pot[it.key()] = it.value();
    // The flag bisaInput follows the status: exact "Active" gives true, another text such as
    // "Draft" gives false. Tests that expect the spending button to be hidden rely on this.
    return ok(
        Json{{"pot", pot},
             {"transaksi", rows},
             {"bisaInput", std::string(status) == "Active"},
             {"kategori", Json::parse(R"({"Konsumsi": [{"kode": "KN001", "nama": "Snack"}]})")},
             {"kegiatan", Json::parse(R"([{"kode": "K1", "nama": "Training K3"}, {"kode": "K2", "nama": "Rapat"}])")}});
}

// Two budget caps, one exceeded and one not. In the second, 125000 of 500000 would be 25 %, but
// the reply says 25.5, so a test that finds "25.5%" proves that the view shows the server's
// percentage and does not work it out again.
Json pagu()
{
    return ok(Json{{"data", Json::parse(R"([
      {"grup": "Konsumsi", "pagu": 1000000, "realisasi": 1300000, "persen": 130, "lewat": true},
      {"grup": "Transport", "pagu": 500000, "realisasi": 125000, "persen": 25.5, "lewat": false}])")}});
}

// One opened pot view for PC-01 plus readers of its widgets. Declare the LingkunganPc before it,
// as the tests do, so that the services are still there when the screen is destroyed.
struct Layar {
    explicit Layar(LingkunganPc& l)
        : w(*l.layanan, QStringLiteral("PC-01"))
    {
        // The navigator is installed before the window is shown, so a push made by the screen
        // lands in nav, where the test can read it.
        navigasi::pasang(&w, &nav);
        w.resize(640, 1700);
        // The window has to be shown for real: the isVisible() checks in the tests are false for a
        // child of a hidden window.
        w.show();
    }
    QStringList teks() const
    {
        QStringList out;
        // Labels hidden inside the screen are left out, so a text that is built but not shown does
        // not count as seen. The order is that of the widget tree, which angkaPot uses to compare
        // positions.
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->isVisibleTo(&w))
                out << l->text();
        return out;
    }
    QWidget* kartu(const QString& id) const
    {
        // Ids are compared as text, so "11" finds the row whose id came as a number and "12" the
        // one whose id came as text. The result is null when there is no such card; do not keep
        // the pointer across a reload, because the cards may be made again.
        for (QWidget* k : w.findChildren<QWidget*>(QStringLiteral("kartuTransaksi")))
            if (k->property("idBaris").toString() == id)
                return k;
        return nullptr;
    }
    QStringList tombol() const
    {
        // The status block is used without a null check, so call this after termuat has returned
        // true for a load without an error.
        QStringList out;
        for (QPushButton* b : w.findChild<QWidget*>(QStringLiteral("blokStatus"))->findChildren<QPushButton*>())
            out << b->text();
        return out;
    }
    // Declared before the screen, so it is constructed first and destroyed last; the pointer
    // installed in the screen stays valid for the screen's whole life.
    NavigatorTes nav;
    PettyCashDetailScreen w;
};

bool termuat(LingkunganPc& l, Layar& s, int kali = 1)
{
    // A load settles in two ways. With an error it is done at once, as no cap check follows a
    // failed pot load; otherwise the cap request must have arrived and the status block must
    // exist. The counts run from the start of the server, not of the view, so a second view on the
    // same environment has to pass 2.
    return l.jumlah("daftar-transaksi") >= kali && !s.w.memuat() &&
           (s.w.error() || (l.jumlah("cek-pagu") >= kali && s.w.findChild<QWidget*>(QStringLiteral("blokStatus"))));
}

} // namespace

class TestPotView : public QObject {
    Q_OBJECT
private slots:
    void angkaPot()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        // No permissions at all: the three buttons expected at the end of this test for an active
        // pot do not depend on one.
        l.izin({});
        l.setel("daftar-transaksi", detail("Active"));
        l.setel("cek-pagu", pagu());
        Layar s(l);
        QTRY_VERIFY(termuat(l, s));
        // termuat sees that the cap request arrived, not that its answer has been drawn, so the
        // heading is waited for separately before the texts are read.
        QTRY_VERIFY(s.w.findChild<QWidget*>(QStringLiteral("judulPagu")));
        QCOMPARE(l.body("daftar-transaksi").front().dump(), std::string(R"({"noPC":"PC-01"})"));
        const QStringList t = s.teks();
        QVERIFY(t.contains(QStringLiteral("Saldo: Rp1.250.000")));
        QVERIFY(t.contains(QStringLiteral("Deposit: Rp2.000.000")));
        QVERIFY(t.contains(QStringLiteral("PIC: Sari · Status: Active")));
        QVERIFY(t.contains(QStringLiteral("Anggaran per Pos (dari Request)")));
        // The heading was found just above, so its index is not -1 here; without that check a
        // missing heading would pass as "before" the ledger.
        QVERIFY(t.indexOf(QStringLiteral("Anggaran per Pos (dari Request)")) < t.indexOf(QStringLiteral("Transaksi")));
        // Over the cap: 130 %, a full red bar and the excess after ", LEWAT Rp".
        QVERIFY(t.contains(QStringLiteral("130%")));
        // The excess is realisation minus cap: 1300000 - 1000000 = 300000. The second cap, still
        // within its limit, must end without that part.
        QVERIFY(t.contains(QStringLiteral("Realisasi Rp1.300.000 dari pagu Rp1.000.000, LEWAT Rp300.000")));
        QVERIFY(t.contains(QStringLiteral("25.5%")));
        QVERIFY(t.contains(QStringLiteral("Realisasi Rp125.000 dari pagu Rp500.000")));
        const auto bilah = s.w.findChildren<BilahKemajuan*>(QStringLiteral("bilahPagu"));
        QCOMPARE(bilah.size(), 2);
        // 130 % would be 1.3, but the bar's value stops at 1.0.
        QCOMPARE(bilah[0]->nilai(), 1.0);
        QCOMPARE(bilah[0]->warna(), theme::c(theme::warna::galat));
        // Here the percentage is just divided by 100: 25.5 becomes 0.255.
        QCOMPARE(bilah[1]->nilai(), 0.255);
        QCOMPARE(bilah[1]->warna(), theme::c(theme::warna::primer));
        // Ledger: spending in red with its receipt chip, money in green without one.
        QVERIFY(t.contains(QStringLiteral("2025-03-07 · Konsumsi · Training K3")));
        // Row 12 has neither category nor activity, so a single dash stands after the date and no
        // empty separators are left.
        QVERIFY(t.contains(QStringLiteral("2025-03-08 · -")));
        // The receipt count arrived as the text "3" and still counts as three.
        QCOMPARE(s.kartu(QStringLiteral("11"))->findChild<QPushButton*>(QStringLiteral("chipBukti"))->text(),
                 QStringLiteral("3 bukti"));
        // Without a receipt count the chip turns into an invitation to add one, rather than saying
        // "0 bukti".
        QCOMPARE(s.kartu(QStringLiteral("12"))->findChild<QPushButton*>(QStringLiteral("chipBukti"))->text(),
                 QStringLiteral("Tambah bukti"));
        QCOMPARE(s.kartu(QStringLiteral("12"))->findChild<QLabel*>(QStringLiteral("jumlahTransaksi"))->text(),
                 QStringLiteral("Rp20.000"));
        // Row 14 is a top-up, so its amount is taken from debit. It has no receipt chip and no
        // edit button, as it is not a purchase.
        QWidget* masuk = s.kartu(QStringLiteral("14"));
        QCOMPARE(masuk->findChild<QLabel*>(QStringLiteral("jumlahTransaksi"))->text(), QStringLiteral("Rp500.000"));
        QVERIFY(!masuk->findChild<QPushButton*>(QStringLiteral("chipBukti")));
        QVERIFY(!masuk->findChild<QToolButton*>(QStringLiteral("tombolUbahBelanja")));
        // A part of a combined purchase keeps its chip but cannot be edited from the row.
        QWidget* gabungan = s.kartu(QStringLiteral("13"));
        QVERIFY(gabungan->findChild<QPushButton*>(QStringLiteral("chipBukti")));
        QVERIFY(!gabungan->findChild<QToolButton*>(QStringLiteral("tombolUbahBelanja")));
        QVERIFY(s.kartu(QStringLiteral("11"))->findChild<QToolButton*>(QStringLiteral("tombolHapusBelanja")));
        QVERIFY(s.w.tombolBelanja()->isVisible());
        // The list is compared whole, so an extra button or another order fails as well.
        QCOMPARE(s.tombol(), (QStringList{QStringLiteral("Top Up"), QStringLiteral("Belanja Gabungan"),
                                          QStringLiteral("Ajukan Closing")}));
        QVERIFY(simpanGambar(&s.w, QStringLiteral("pot_view_active")));
    }

    void jumlahBukti_data()
    {
        // The column holds JSON source text, not the value itself, so that a number, a quoted text
        // and null can be told apart in one table.
        QTest::addColumn<QString>("bukti");
        QTest::addColumn<int>("n");
        QTest::newRow("tidak ada") << "" << 0;
        QTest::newRow("angka") << "2" << 2;
        QTest::newRow("teks") << "\"3\"" << 3;
        QTest::newRow("teks bukan angka") << "\"tiga\"" << 0;
        // A fraction counts as no receipts; it is not rounded down to 1.
        QTest::newRow("pecahan") << "1.5" << 0;
        QTest::newRow("null") << "null" << 0;
    }
    void jumlahBukti()
    {
        QFETCH(QString, bukti);
        QFETCH(int, n);
        Json baris = Json::object();
        // An empty cell leaves the key out of the row, which is a different case from the null
        // row, where the key exists with a null value. The other cells must be valid JSON, since
        // the parse result is used unchecked.
        if (!bukti.isEmpty())
            baris["bukti"] = *json::parse(bukti.toStdString());
        QCOMPARE(pettycash::jumlahBukti(baris), n);
    }

    // Which buttons the status and the user's permissions allow.
    void blokStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("noPnl");
        QTest::addColumn<bool>("bolehUbah");
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<QStringList>("tombol");
        QTest::addColumn<bool>("catatan");
        // Both permissions together. Rows that use this list and still expect no button show that
        // permissions alone do not open an action.
        const QStringList semua{QStringLiteral("PETTYCASH_APPROVE"), QStringLiteral("PERMINTAAN_DANA_FINANCE")};
        // The approver gets the approval button even though the pot may not be edited; the next
        // row is the reverse, where the right to edit does not help without the permission.
        QTest::newRow("menunggu, penyetuju")
            << "Waiting Approval"
            << "" << false << semua << QStringList{QStringLiteral("Setujui / Tolak")} << false;
        QTest::newRow("menunggu, bukan penyetuju") << "Waiting Approval"
                                                   << "" << true << QStringList{} << QStringList{} << false;
        // A draft that comes from a PNL may be editable and still must not offer the submit
        // button: the funds are split first, by someone with the finance permission.
        QTest::newRow("draft PNL, finance")
            << "Draft"
            << "PNL-3" << true << semua << QStringList{QStringLiteral("Pilah Dana")} << false;
        // The one row that expects the note: the user cannot split the funds and is told whom the
        // pot is waiting for.
        QTest::newRow("draft PNL, bukan finance") << "Draft"
                                                  << "PNL-3" << true << QStringList{} << QStringList{} << true;
        QTest::newRow("draft boleh ubah")
            << "Draft"
            << "" << true << QStringList{} << QStringList{QStringLiteral("Ajukan untuk Disetujui")} << false;
        // Submitting a draft hangs on bolehUbah; even both permissions do not replace it.
        QTest::newRow("draft tidak boleh ubah") << "Draft"
                                                << "" << false << semua << QStringList{} << false;
        QTest::newRow("closing") << "Closing"
                                 << "" << true << semua << QStringList{} << false;
    }
    void blokStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, noPnl);
        QFETCH(bool, bolehUbah);
        QFETCH(QStringList, izin);
        QFETCH(QStringList, tombol);
        QFETCH(bool, catatan);
        LingkunganPc l;
        QVERIFY(l.siap());
        l.izin(izin);
        // The pointer from constData() is valid until the end of this statement, which is enough
        // because detail copies the text into the reply.
        l.setel("daftar-transaksi", detail(status.toUtf8().constData(),
                                           Json{{"noPnl", json::s(noPnl)}, {"bolehUbah", bolehUbah}}, Json::array()));
        l.setel("cek-pagu", ok(Json{{"data", Json::array()}}));
        Layar s(l);
        QTRY_VERIFY(termuat(l, s));
        QCOMPARE(s.tombol(), tombol);
        // Compared with the expected flag instead of only verified, so the note must also be
        // absent in the rows that do not ask for it.
        QCOMPARE(
            s.teks().contains(QStringLiteral("Menunggu Finance memilah dana, lalu persetujuan Direktur Operasional.")),
            catatan);
        // No ledger rows, no caps heading for an empty cap list.
        QVERIFY(s.teks().contains(QStringLiteral("Belum ada transaksi.")));
        QVERIFY(!s.teks().contains(QStringLiteral("Anggaran per Pos (dari Request)")));
        // None of the statuses in the table is "Active", so bisaInput is false in each row and
        // spending cannot be entered.
        QVERIFY(!s.w.tombolBelanja()->isVisible());
        if (status == QLatin1String("Draft") && noPnl.isEmpty() && bolehUbah)
            QVERIFY(simpanGambar(&s.w, QStringLiteral("pot_view_draft")));
    }

    // A failed load shows only its text; the next good one shows the pot again; a failed cap check says so above
    // the caps it keeps, and the next good one clears it.
    void gagalLaluBerhasil()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        // A refusal without an error text, so the view has to fall back on its own fixed message.
        l.setel("daftar-transaksi", Json{{"ok", false}});
        l.setel("cek-pagu", pagu());
        Layar s(l);
        QTRY_VERIFY(termuat(l, s));
        QCOMPARE(s.w.error(), std::optional<QString>(QStringLiteral("Gagal memuat data")));
        QVERIFY(s.w.findChild<QLabel*>(QStringLiteral("errorPot"))->isVisible());
        // The caps are not asked for when the pot itself could not be loaded.
        QCOMPARE(l.jumlah("cek-pagu"), 0);

        l.setel("daftar-transaksi", detail("Active"));
        // Calling the load directly and waiting for it means the error and the caps can be
        // compared right after, without polling.
        tes::tunggu(s.w._muat());
        QCOMPARE(s.w.error(), std::nullopt);
        QVERIFY(!s.w.findChild<QLabel*>(QStringLiteral("errorPot"))->isVisible());
        QCOMPARE(s.w.pagu()->size(), std::size_t(2));

        l.setel("cek-pagu", gagal("x"));
        tes::tunggu(s.w._muat());
        // The failed cap check keeps the two caps of the last good answer, so the figures stay on
        // screen next to the error text.
        QCOMPARE(s.w.pagu()->size(), std::size_t(2));
        QVERIFY(s.teks().contains(QStringLiteral("130%")));
        QTRY_VERIFY(s.w.findChild<QLabel*>(QStringLiteral("galatPagu")));
        QCOMPARE(s.w.findChild<QLabel*>(QStringLiteral("galatPagu"))->text(), QStringLiteral("x"));
        l.setel("cek-pagu", pagu());
        tes::tunggu(s.w._muat());
        // The label is rebuilt or removed after the load has finished, so its absence is waited
        // for.
        QTRY_VERIFY(!s.w.findChild<QLabel*>(QStringLiteral("galatPagu")));
    }

    void setujuiMembukaInboxLaluMuatUlang()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        l.izin({QStringLiteral("PETTYCASH_APPROVE")});
        l.setel("daftar-transaksi", detail("Waiting Approval"));
        l.setel("cek-pagu", pagu());
        Layar s(l);
        QTRY_VERIFY(termuat(l, s));
        s.w.findChild<QPushButton*>(QStringLiteral("tombolSetujui"))->click();
        QCOMPARE(s.nav.didorong, QStringList{QStringLiteral("/approval")});
        // Opening the inbox does not reload by itself; the count must still be the first load
        // alone.
        QCOMPARE(l.jumlah("daftar-transaksi"), 1);
        // Returning from the inbox is what triggers the reload, also with a null result, because
        // the pot may have been approved or rejected there.
        s.nav.pop(nullptr);
        QTRY_COMPARE(l.jumlah("daftar-transaksi"), 2);
    }

    void submitDanClosing()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("daftar-transaksi", detail("Draft", Json{{"bolehUbah", true}}));
        l.setel("cek-pagu", pagu());
        // A successful submit also reads the pot list again, so that request needs an answer of
        // its own.
        l.setel("daftar-pot", ok());
        l.setel("submit-pot", ok());
        Layar s(l);
        QTRY_VERIFY(termuat(l, s));
        s.w.findChild<QPushButton*>(QStringLiteral("tombolAjukan"))->click();
        QTRY_VERIFY(bar(&s.w).contains(QStringLiteral("Pot diajukan untuk disetujui")));
        QCOMPARE(l.body("submit-pot").front().dump(), std::string(R"({"noPC":"PC-01"})"));
        // The first load plus the reload after the submit; the counts below build on this 2.
        QTRY_COMPARE(l.jumlah("daftar-transaksi"), 2);
        QCOMPARE(l.jumlah("daftar-pot"), 1); // the pot list is read again too

        // Saying no to the confirmation must end the action before a request is made.
        dialog_kit::setNextAnswer(false);
        tes::tunggu(s.w._ajukanClosing());
        QCOMPARE(l.jumlah("ajukan-closing"), 0);
        l.setel("ajukan-closing", gagal("Masih ada bukti yang kurang"));
        dialog_kit::setNextAnswer(true);
        tes::tunggu(s.w._ajukanClosing());
        QVERIFY(bar(&s.w).contains(QStringLiteral("Masih ada bukti yang kurang")));
        // A refused closing shows the server's text and leaves the pot as it is: still 2 loads.
        // The accepted one below brings the count to 3.
        QCOMPARE(l.jumlah("daftar-transaksi"), 2);
        l.setel("ajukan-closing", ok());
        dialog_kit::setNextAnswer(true);
        tes::tunggu(s.w._ajukanClosing());
        QVERIFY(bar(&s.w).contains(QStringLiteral("Closing diajukan")));
        QCOMPARE(l.jumlah("daftar-transaksi"), 3);
    }

    // The receipts sheet: its photos, deleting one (the sheet stays), and adding one from there.
    void lembarBukti()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("daftar-transaksi", detail("Active"));
        l.setel("cek-pagu", pagu());
        l.setel("daftar-bukti", ok(Json{{"data", Json::parse(R"([{"id": 5, "url": "/files/a.jpg"},
                                                                 {"id": 6, "url": "/files/b.jpg"}])")}}));
        l.setel("hapus-bukti", ok());
        Layar s(l);
        QTRY_VERIFY(termuat(l, s));
        s.kartu(QStringLiteral("11"))->findChild<QPushButton*>(QStringLiteral("chipBukti"))->click();
        QTRY_VERIFY(panelAtas());
        // Held in a QPointer because the sheet may be deleted once it closes; the later check
        // accepts both a deleted and a closed sheet.
        QPointer<dialog_kit::Panel> lembar = panelAtas();
        // The row id is sent as text even though this row's id came as the number 11.
        QCOMPARE(l.body("daftar-bukti").front().dump(), std::string(R"({"idBaris":"11"})"));
        QTRY_COMPARE(lembar->findChildren<QWidget*>(QStringLiteral("barisBukti")).size(), 2);
        // Each photo has to leave its loading state, whether it loaded or failed, before the
        // picture is taken; otherwise the picture would depend on timing.
        for (FotoTerproteksi* f : lembar->findChildren<FotoTerproteksi*>())
            QTRY_VERIFY(f->keadaan() != FotoTerproteksi::Keadaan::Memuat);
        QVERIFY(simpanGambar(lembar->window(), QStringLiteral("lembar_foto_bukti")));

        dialog_kit::setNextAnswer(true);
        // The first delete button belongs to the first photo, id 5, which the request body below
        // confirms.
        lembar->findChildren<QToolButton*>(QStringLiteral("tombolHapusBukti")).front()->click();
        QTRY_COMPARE(l.jumlah("hapus-bukti"), 1);
        QCOMPARE(l.body("hapus-bukti").front().dump(), std::string(R"({"idReceipt":"5"})"));
        QTRY_COMPARE(l.jumlah("daftar-transaksi"), 2);
        QVERIFY(lembar && !lembar->tertutup());
        // The server's photo list still has two entries here, so a count of 1 shows that the sheet
        // removes the row itself and does not read the list again.
        QTRY_COMPARE(lembar->findChildren<QWidget*>(QStringLiteral("barisBukti")).size(), 1);

        // "Tambah Foto Baru" closes the sheet and asks for a photo; choosing none sends nothing.
        dialog_kit::setNextAnswer(QVariant());
        lembar->findChild<QPushButton*>(QStringLiteral("tombolTambahFoto"))->click();
        QTRY_VERIFY(!lembar || lembar->tertutup());
        QCOMPARE(l.jumlah("upload-bukti"), 0);

        l.setel("daftar-bukti", gagal("Baris tidak ditemukan"));
        tes::tunggu(s.w._bukaDaftarBukti(QStringLiteral("99")));
        QVERIFY(bar(&s.w).contains(QStringLiteral("Baris tidak ditemukan")));
        // An empty row id must stop before the server is asked. The total of 2 below is the sheet
        // opened from the chip and the failed attempt for row 99.
        tes::tunggu(s.w._bukaDaftarBukti(QString()));
        QCOMPARE(l.jumlah("daftar-bukti"), 2);
    }

    // Online: sent, success message, reload. Without a connection: queued with a copy of the photo, the amber
    // message, and the pot read again from the stored copy.
    void unggahBukti()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("daftar-transaksi", detail("Active"));
        l.setel("cek-pagu", pagu());
        l.setel("upload-bukti", ok());
        Layar s(l);
        QTRY_VERIFY(termuat(l, s));
        // JPEG bytes under another name: what is sent is read from the bytes, and a file that is no picture is
        // refused before anything is sent.
        const QString foto = l.berkas(QStringLiteral("nota.webp"));
        // The name ends in .jpg but the content is just the four letters WEBP, so a check by file
        // name would let it through.
        dialog_kit::setNextAnswer(l.berkas(QStringLiteral("palsu.jpg"), QByteArrayLiteral("WEBP")));
        tes::tunggu(s.w._tambahBukti(QStringLiteral("11")));
        QVERIFY(
            bar(&s.w).contains(QStringLiteral("Berkas \"palsu.jpg\" bukan foto JPG, PNG atau WEBP, pilih foto lain")));
        QCOMPARE(l.jumlah("upload-bukti"), 0);
        dialog_kit::setNextAnswer(foto);
        tes::tunggu(s.w._tambahBukti(QStringLiteral("11")));
        QVERIFY(bar(&s.w).contains(QStringLiteral("Bukti berhasil diunggah")));
        QCOMPARE(l.jumlah("upload-bukti"), 1);
        // The picked file is called nota.webp, yet the type sent is image/jpeg, because the bytes
        // decide.
        QCOMPARE(json::teks(json::objek(l.body("upload-bukti").front(), "form"), "mimeType"),
                 QStringLiteral("image/jpeg"));
        QCOMPARE(l.jumlah("daftar-transaksi"), 2);

        // From here on the server is gone for good in this test, so what follows runs through the
        // queue and the stored replies.
        l.env.server.hentikan();
        dialog_kit::setNextAnswer(foto);
        tes::tunggu(s.w._tambahBukti(QStringLiteral("11")));
        QVERIFY(bar(&s.w).contains(QString::fromUtf8(snackbar_hasil::kTeksDiantrekan)));
        const auto items = l.store->milikUser(QStringLiteral("budi"));
        QCOMPARE(items.size(), std::size_t(1));
        QCOMPARE(items.front().endpoint, QStringLiteral("upload-bukti"));
        QCOMPARE(items.front().lampiran.size(), 1);
        // The copy in the queue gets its ending from the real content too: .jpg, not the .webp of
        // the picked file.
        QVERIFY(items.front().lampiran.front().endsWith(QStringLiteral(".jpg")));
        // The reload is answered from the stored copy of the last reply.
        QCOMPARE(s.w.error(), std::nullopt);
        QVERIFY(s.teks().contains(QStringLiteral("Saldo: Rp1.250.000")));

        // A photo that cannot be read sends and queues nothing.
        dialog_kit::setNextAnswer(QDir(l.env.rumah.akar()).filePath(QStringLiteral("hilang.jpg")));
        tes::tunggu(s.w._tambahBukti(QStringLiteral("11")));
        QVERIFY(bar(&s.w).contains(QStringLiteral("Foto \"hilang.jpg\" tidak bisa dibaca lagi, pilih foto lain")));
        QCOMPARE(l.store->milikUser(QStringLiteral("budi")).size(), std::size_t(1));

        // A readable photo that cannot be written into the queue says so, not that the photo is unreadable.
        const QString folderAntrean = QDir(folders::dukunganAplikasi()).filePath(QStringLiteral("antrean"));
        // Takes the folder away so that a plain file can stand in its place; with a file of that
        // name there, the folder cannot be made again and copying the photo fails.
        QVERIFY(QDir(folderAntrean).removeRecursively());
        QFile penghalang(folderAntrean);
        QVERIFY(penghalang.open(QIODevice::WriteOnly));
        // Opening the file for writing has already created it, empty; it only has to exist and may
        // be closed.
        penghalang.close();
        dialog_kit::setNextAnswer(foto);
        tes::tunggu(s.w._tambahBukti(QStringLiteral("11")));
        const QStringList pesan = bar(&s.w);
        QVERIFY2(pesan.contains(QStringLiteral("Bukti gagal disimpan ke antrean offline, coba lagi nanti")),
                 qPrintable(pesan.join(QStringLiteral(" | "))));
        // The failed copy must not leave an entry behind that points to a photo which is not
        // there; the earlier entry remains.
        QCOMPARE(l.store->milikUser(QStringLiteral("budi")).size(), std::size_t(1));
    }

    // Every write of the view in every status that shows it: while its answer waits, a second press and the view
    // closed and opened again send nothing; the buttons come back once it is in.
    void sekaliKirim_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("aksi");
        QTest::newRow("ajukan (draft)") << "Draft"
                                        << "tombolAjukan"
                                        << "submit-pot";
        QTest::newRow("ajukan closing (aktif)") << "Active"
                                                << "tombolAjukanClosing"
                                                << "ajukan-closing";
        QTest::newRow("hapus belanja (aktif)") << "Active"
                                               << "tombolHapusBelanja"
                                               << "hapus-belanja";
        // "DraftPnl" is a marker of this table, not a server status; the test turns it into
        // "Draft" plus a PNL number.
        QTest::newRow("pilah dana (draft dari PNL)") << "DraftPnl"
                                                     << "tombolPilahDana"
                                                     << "pilah-dana-pot";
        QTest::newRow("unggah bukti (aktif)") << "Active"
                                              << "chipBukti"
                                              << "upload-bukti";
    }
    void sekaliKirim()
    {
        QFETCH(QString, status);
        QFETCH(QString, tombol);
        QFETCH(QString, aksi);
        LingkunganPc l;
        QVERIFY(l.siap());
        // Needed for the fund-splitting row, whose button is shown only to a user with this
        // permission.
        l.izin({QStringLiteral("PERMINTAAN_DANA_FINANCE")});
        const bool dariPnl = status == QLatin1String("DraftPnl");
        // Kept in a named variable so that the pointer handed to detail stays valid, unlike one
        // into a temporary that has already gone.
        const QByteArray st = (dariPnl ? QStringLiteral("Draft") : status).toUtf8();
        l.setel("daftar-transaksi",
                detail(st.constData(), dariPnl ? Json{{"noPnl", "PNL-1"}} : Json{{"bolehUbah", true}}));
        l.setel("cek-pagu", pagu());
        l.setel("daftar-kegiatan", ok(Json{{"kegiatan", Json::parse(R"([{"kode": "K1", "nama": "Training K3"}])")}}));
        l.setel("daftar-bukti", ok(Json{{"data", Json::array()}}));
        const QByteArray a = aksi.toUtf8();
        // The write's answer is held back until the view has been opened again and pressed, however slow the machine.
        TestServer::Balasan tahan = TestServer::Balasan::json(ok());
        // The request is received and counted, but its answer stays back until lepasTertahan is
        // called, so the write is reliably pending in between.
        tahan.perilaku = TestServer::Balasan::Perilaku::Tahan;
        l.env.server.setel(aksi, tahan);
        const QString foto = l.berkas(QStringLiteral("nota.jpg"));
        auto jawab = [&] {
            // A confirmation says yes, a form saves as filled, the receipts sheet asks for a new photo.
            if (aksi == QLatin1String("upload-bukti")) {
                // The two answers are used up in order: the first goes to the receipts sheet, the
                // second to the photo chooser that follows it. Swapping them would hand the sheet
                // a file path.
                dialog_kit::setNextAnswer(QStringLiteral("tambah"));
                dialog_kit::setNextAnswer(foto);
            } else if (aksi != QLatin1String("submit-pot")) {
                dialog_kit::setNextAnswer(true);
            }
        };
        // Held by pointer so the first view can be destroyed in the middle of the test while the
        // environment and the pending write live on.
        auto s = std::make_unique<Layar>(l);
        QTRY_VERIFY(termuat(l, *s));
        // A row's button is looked for on the same row each time: the list may make its rows again in another
        // order, and another row's button (another key) is rightly usable.
        const bool tombolBaris = tombol == QLatin1String("tombolHapusBelanja") || tombol == QLatin1String("chipBukti");
        // Looks the button up afresh on each call and returns null when the row is absent, since a
        // reload can replace the widgets behind an older pointer.
        auto cari = [&](Layar& layar) -> QAbstractButton* {
            QWidget* akar = tombolBaris ? layar.kartu(QStringLiteral("11")) : &layar.w;
            return akar ? akar->findChild<QAbstractButton*>(tombol) : nullptr;
        };
        QVERIFY(cari(*s));
        jawab();
        cari(*s)->click();
        QTRY_COMPARE(l.jumlah(a.constData()), 1);
        QVERIFY(!cari(*s)->isEnabled());
        // A real mouse press, going through event delivery, in contrast to click() used for the
        // first press.
        QTest::mouseClick(cari(*s), Qt::LeftButton);

        // The view goes away while its write is still unanswered, so the lock must live outside
        // the view for the next one to see it.
        s.reset();
        dialog_kit::bersihkanJawaban();
        s = std::make_unique<Layar>(l);
        // Waits for the second load: the counts still include the one made by the first view.
        QTRY_VERIFY(termuat(l, *s, 2));
        QVERIFY(cari(*s));
        QVERIFY2(!cari(*s)->isEnabled(), "usable on the view opened again while the write waits");
        // Dialog answers are prepared for this press too. If the button wrongly worked, the action
        // would run through and show up as a second request instead of stopping at a dialog.
        jawab();
        cari(*s)->click();
        // Gives a wrongly sent request time to reach the server before the counts are read.
        QTest::qWait(100);
        // The press was ignored, so the prepared answers are still waiting and are cleared before
        // they can reach a later dialog.
        dialog_kit::bersihkanJawaban();
        // The number of released answers is also a check: exactly one write was being held.
        QCOMPARE(l.env.server.lepasTertahan(), 1);
        // The button is looked up on each try and may be missing for a moment while the list is
        // made again after the write's answer.
        QTRY_VERIFY_WITH_TIMEOUT(cari(*s) && cari(*s)->isEnabled(), 10000);
        QCOMPARE(l.jumlah(a.constData()), 1);
    }
};

QTEST_MAIN(TestPotView)
#include "test_pot_view.moc"
