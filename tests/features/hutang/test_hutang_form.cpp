// The payables form: its checks (shown in the banner, nothing typed lost), the form map it sends per kind, the
// edit fill (stored numbers, choices and dates go back unchanged), and the opening reads.
#include "features/hutang/hutang_create_screen.h"
#include "features/hutang/hutang_provider.h"
#include "lingkungan_hutang.h"

#include "shared/widgets/app_bar.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tombol_memuat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using Balasan = TestServer::Balasan;
using tes_hutang::parse;

// Drives the real payables screen through its widgets against a scripted test server, then checks
// the banner, the widget state and the exact JSON that was sent. Form sets the server replies,
// registers the routes, opens the screen with either a null row (new entry) or a stored row
// (edit), and keeps the pending navigation result. A test waits for siap(), picks the kind, fills
// the fields, saves, and then reads the banner or the recorded request bodies. Declaring Json as a
// metatype lets the data tables carry whole rows and expected bodies as columns.
Q_DECLARE_METATYPE(Json)

namespace {

// Comparing dumped text is stricter than comparing values: 1500000 and 1500000.0 are equal as
// numbers but differ as text, so a price sent as an integer would fail the test.
QString teksJson(const Json& j)
{
    return QString::fromStdString(j.dump());
}

// The default replies give two LSPs and a readable rate; a test passes its own to make the opening
// reads fail. The route handler captures this, so a Form has to stay where it was built.
struct Form {
    explicit Form(const Json& baris, const char* lsp = R"({"ok":true,"data":[{"kode":"LSP-A","nama":"Abadi"},
        {"kode":"LSP-B","nama":"Bina"}]})",
                  const char* kurs = R"({"ok":true,"nilai":16250.4})")
    {
        // Replies have to be in place before the push below, because the screen starts its reads
        // when it opens.
        l.env.server.setel(QStringLiteral("daftar-lsp"), Balasan::json(parse(lsp)));
        l.env.server.setel(QStringLiteral("kurs-usd-hari-ini"), Balasan::json(parse(kurs)));
        l.env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json(parse(R"({"ok":true,"data":[]})")));
        // Every save action succeeds by default, so a test replaces only the reply it wants to see
        // refused.
        for (const char* a : {"tambah-hutang-bnsp", "tambah-hutang-kemnaker", "tambah-hutang-usd", "ubah-hutang-bnsp",
                              "ubah-hutang-kemnaker", "ubah-hutang-usd"})
            l.env.server.setel(QString::fromLatin1(a), Balasan::json(parse(R"({"ok":true})")));
        l.nav->daftar(QStringLiteral("/hutang/form"),
                      [this](const QString&, const Json& extra) { return new HutangCreateScreen(*l.layanan, extra); });
        // A plain page at the bottom of the stack gives the form something to return to when it
        // closes.
        l.nav->daftar(QStringLiteral("/"), [](const QString&, const Json&) { return new QWidget; });
        l.buka(QStringLiteral("/"));
        tugas.emplace(l.nav->push(QStringLiteral("/hutang/form"), baris));
        // The cast gives null if the top page is something else; siap() then fails instead of the
        // test crashing.
        w = qobject_cast<HutangCreateScreen*>(l.nav->halamanAtas());
    }
    // The null check comes before the wait because the lambda dereferences w. Waiting until
    // loading ends, for at most 5 seconds, keeps tests from touching fields that the opening reads
    // may still fill.
    bool siap()
    {
        return l.siap() && w && QTest::qWaitFor([this] { return !w->memuat(); }, 5000);
    }
    BarisKegiatan* baris(int i) const { return qobject_cast<BarisKegiatan*>(w->rincian()->baris(i)); }
    // The price goes into whichever price field the row currently shows, so the kind must be
    // chosen before this is called, and row i must already exist.
    void isiBaris(int i, const QString& nama, const QString& peserta, const QString& harga)
    {
        BarisKegiatan* b = baris(i);
        b->nama()->setTeks(nama);
        b->peserta()->setTeks(peserta);
        if (b->hargaDolar()->isVisibleTo(b))
            b->hargaDolar()->setTeks(harga);
        else {
            // Real key events make the line edit report a user edit, which setting its text would
            // not do. Keys insert at the cursor, so the old text is cleared first.
            b->hargaRupiah()->lineEdit()->clear();
            QTest::keyClicks(b->hargaRupiah()->lineEdit(), harga);
        }
    }
    // Selects by the code stored as item data, not by the label. An unknown code gives index -1,
    // which leaves nothing selected.
    void pilih(KolomPilihan* k, const QString& kode) { k->comboBox()->setCurrentIndex(k->comboBox()->findData(kode)); }
    QString galat() const { return w->halaman()->banner()->teks(); }

    // Declared first so that it is destroyed last, after the pending task that came from its
    // navigator.
    LingkunganHutang l;
    // Holds the result of the push until the page closes. It can be awaited once, since periksa
    // moves it out.
    std::optional<QCoro::Task<Json>> tugas;
    // Borrowed from the navigator, which received the page from the route handler. After a
    // successful save the tests look only at the server, the messages and the task, not at this
    // pointer.
    HutangCreateScreen* w = nullptr;
};

} // namespace

// Each private slot builds its own Form, so no typed value, reply or request count carries over
// between tests or data rows.
class TestHutangForm : public QObject {
    Q_OBJECT

private slots:
    // A refused row has a text in galat and leaves aksi and body empty; a saved row has an empty
    // galat and names the action and the body it must receive.
    void periksa_data()
    {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("noInvoice");
        QTest::addColumn<QString>("lsp");
        QTest::addColumn<QStringList>("baris"); // "nama|peserta|harga" per activity row
        QTest::addColumn<QString>("galat");     // "" when it saves
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<Json>("body");

        const QString kosong = QStringLiteral("Isi minimal 1 baris kegiatan (nama, peserta, harga satuan)");
        // Two spaces count as an empty invoice number. The LSP is chosen, so the message names one
        // field only.
        QTest::newRow("tanpa nomor invoice") << "BNSP"
                                             << "  "
                                             << "LSP-A" << QStringList{"K3|2|1000"} << "Belum diisi: No. Invoice"
                                             << "" << Json();
        // Missing fields are reported together in one message, Mitra before No. Invoice.
        QTest::newRow("BNSP kosong semua") << "BNSP"
                                           << ""
                                           << "" << QStringList{"K3|2|1000"} << "Belum diisi: Mitra, No. Invoice"
                                           << "" << Json();
        QTest::newRow("BNSP tanpa LSP") << "BNSP"
                                        << "INV-1"
                                        << "" << QStringList{"K3|2|1000"} << "Belum diisi: Mitra"
                                        << "" << Json();
        // A count of participants that cannot be read is refused at its field, never read as 0 (which would
        // drop the line without a word).
        QTest::newRow("peserta 2.5 ditolak")
            << "KEMNAKER"
            << "K-1"
            << "" << QStringList{"K3|2.5|1000"}
            << "Peserta: Harus bilangan bulat, tanpa desimal: tulis seperti 25 atau 1.200"
            << "" << Json();
        // Text that is no number at all gets a different message from 2.5, which is a number but
        // not a whole one.
        QTest::newRow("peserta dengan kata ditolak")
            << "KEMNAKER"
            << "K-1"
            << "" << QStringList{"K3|3 org|1000"} << "Peserta: Tulis bilangan bulat seperti 25 atau 1.200"
            << "" << Json();
        // A price that cannot be read is refused at its field, never taken as an empty line.
        QTest::newRow("harga huruf") << "KEMNAKER"
                                     << "K-1"
                                     << "" << QStringList{"K3|1|abc"}
                                     << "Harga Satuan: Tulis nominal seperti 1.500.000 atau 1.500.000,50"
                                     << "" << Json();
        // Zero is readable, so no field complains, but the line does not count as filled. With no
        // other line left, the form asks for at least one.
        QTest::newRow("peserta 0") << "IVRO"
                                   << "IV-1"
                                   << "" << QStringList{"Rigging|0|12.5"} << kosong << "" << Json();
        // The second line has no name, so it is dropped and the save still goes through. The first
        // is trimmed, and its dots are read as thousands separators: 1.500.000 becomes 1500000.0.
        QTest::newRow("BNSP baris kosong dibuang diam-diam")
            << "BNSP"
            << " INV-1 "
            << "LSP-B" << QStringList{"  K3 Umum |2|1.500.000", "|3|1000"} << ""
            << "tambah-hutang-bnsp"
            << parse(R"({"form":{"noInvoice":"INV-1","kodeSIP":"SIP-1","kegiatanList":[{"kegiatan":"K3 Umum",
                "peserta":2,"hargaSatuan":1500000.0}],"tanggalInvoice":"2025-03-05","jatuhTempo":"","kodeLSP":"LSP-B",
                "noVA":"VA-9","ppn":true,"pph23":false}})");
        // noVA and ppn are filled in for this row too, yet the expected body has neither;
        // kodeBilling appears in their place.
        QTest::newRow("KEMNAKER tanpa kunci BNSP")
            << "KEMNAKER"
            << "K-1"
            << "" << QStringList{"Ahli K3|3|750000"} << ""
            << "tambah-hutang-kemnaker"
            << parse(R"({"form":{"noInvoice":"K-1","kodeSIP":"SIP-1","kegiatanList":[{"kegiatan":"Ahli K3",
                "peserta":3,"hargaSatuan":750000.0}],"tanggalInvoice":"2025-03-05","jatuhTempo":"",
                "kodeBilling":"BILL-7"}})");
        // In a dollar price the dot is a decimal point, so 12.5 stays 12.5. The kind travels as
        // provider, next to the form map and not inside it.
        QTest::newRow("dolar desimal apa adanya")
            << "VESTRA_RCA"
            << "V-1"
            << "" << QStringList{"Rigging|1|12.5"} << ""
            << "tambah-hutang-usd"
            << parse(R"({"provider":"VESTRA_RCA","form":{"noInvoice":"V-1","kodeSIP":"SIP-1","kegiatanList":[
                {"kegiatan":"Rigging","peserta":1,"hargaSatuan":12.5}],"tanggalInvoice":"2025-03-05","jatuhTempo":""}})");
    }
    void periksa()
    {
        QFETCH(QString, jenis);
        QFETCH(QString, noInvoice);
        QFETCH(QString, lsp);
        QFETCH(QStringList, baris);
        QFETCH(QString, galat);
        QFETCH(QString, aksi);
        QFETCH(Json, body);
        Form f(Json(nullptr));
        QVERIFY(f.siap());
        QCOMPARE(f.w->halaman()->appBar()->judul(), QStringLiteral("Tambah Hutang"));
        // Fields of BNSP are typed first; switching away hides them and sends none of them.
        f.w->noVa()->setTeks(QStringLiteral("VA-9"));
        f.w->ppn()->setChecked(true);
        f.w->kodeBilling()->setTeks(QStringLiteral("BILL-7"));
        // The partner is picked while the form still stands at BNSP, the kind that shows this
        // field.
        if (!lsp.isEmpty())
            f.pilih(f.w->mitra(), lsp);
        // Must come before the rows are filled, because isiBaris looks at which price field is
        // visible.
        f.pilih(f.w->jenis(), jenis);
        f.w->noInvoice()->setTeks(noInvoice);
        // The surrounding spaces check trimming: the expected bodies hold SIP-1.
        f.w->kodeSip()->setTeks(QStringLiteral(" SIP-1 "));
        f.w->tanggalInvoice()->setTanggal(QDate(2025, 3, 5));
        // Starts at 1 because a new form already opens with one row; two lines of data need one
        // added row.
        for (int i = 1; i < baris.size(); ++i)
            f.w->rincian()->tambahBaris();
        for (int i = 0; i < baris.size(); ++i) {
            // Empty parts are kept by the split, so "|3|1000" still gives three parts, the first
            // an empty name.
            const QStringList b = baris.at(i).split(QLatin1Char('|'));
            f.isiBaris(i, b.at(0), b.at(1), b.at(2));
        }
        const bool ok = tes::tunggu(f.w->halaman()->simpan());
        if (!galat.isEmpty()) {
            QVERIFY(!ok);
            QCOMPARE(f.galat(), galat);
            // The raw text is compared, spaces included: a refused save must not trim or clear
            // what was typed.
            QCOMPARE(f.w->noInvoice()->teks(), noInvoice);
            QCOMPARE(f.w->rincian()->jumlah(), baris.size());
            // Summed over the three create actions, so a request sent to the wrong one is caught
            // as well.
            QCOMPARE(f.l.env.server.jumlah(QStringLiteral("tambah-hutang-bnsp")) +
                         f.l.env.server.jumlah(QStringLiteral("tambah-hutang-kemnaker")) +
                         f.l.env.server.jumlah(QStringLiteral("tambah-hutang-usd")),
                     0);
            return;
        }
        QVERIFY(ok);
        QCOMPARE(f.l.body(aksi).size(), 1);
        QCOMPARE(teksJson(f.l.body(aksi).front()), teksJson(body));
        // The page closes with true, which is how the caller that opened it learns that something
        // was saved.
        const Json hasil = tes::tunggu(std::move(*f.tugas));
        QCOMPARE(hasil, Json(true));
        QVERIFY(f.l.pesan().contains(QStringLiteral("Hutang tersimpan")));
    }

    void tampilanPerJenis()
    {
        Form f(Json(nullptr));
        QVERIFY(f.siap());
        QCOMPARE(f.w->jenis()->kode(), std::optional<QString>(QStringLiteral("BNSP")));
        QVERIFY(f.w->jenis()->isEnabled());
        // Visibility is asked relative to the form, so the answer does not depend on the window
        // itself being on screen.
        QVERIFY(f.w->mitra()->isVisibleTo(f.w));
        QVERIFY(!f.w->labelKurs()->isVisibleTo(f.w));
        QCOMPARE(f.w->judulRincian()->text(), QStringLiteral("Rincian Kegiatan"));
        // The only row cannot be removed.
        QVERIFY(!f.w->rincian()->tombolHapus(0)->isEnabled());
        f.pilih(f.w->jenis(), QStringLiteral("IVRO"));
        QVERIFY(!f.w->mitra()->isVisibleTo(f.w));
        QVERIFY(f.w->labelKurs()->isVisibleTo(f.w));
        // The rate 16250.4 is shown without decimals and with a dot for thousands.
        QCOMPARE(f.w->labelKurs()->text(), QStringLiteral("Kurs USD hari ini: Rp16.250"));
        QCOMPARE(f.w->judulRincian()->text(), QStringLiteral("Rincian Kegiatan (harga dalam USD)"));
        QVERIFY(f.baris(0)->hargaDolar()->isVisibleTo(f.baris(0)));
        QVERIFY(f.w->kodeBilling()->isHidden());
        // Going from a dollar kind back to a rupiah one must also switch the price field of a row
        // that already exists.
        f.pilih(f.w->jenis(), QStringLiteral("KEMNAKER"));
        QVERIFY(!f.w->kodeBilling()->isHidden());
        QVERIFY(f.baris(0)->hargaRupiah()->isVisibleTo(f.baris(0)));
        // The reads at opening, one after the other.
        QCOMPARE(f.l.env.server.jumlah(QStringLiteral("daftar-lsp")), 1);
        // Still one read each after two changes of kind, so switching does not load again.
        QCOMPARE(f.l.env.server.jumlah(QStringLiteral("kurs-usd-hari-ini")), 1);
    }

    // Both opening reads fail: the LSP reply carries an error text, the rate reply has none and so
    // falls back to a default message. siap() must still succeed, since a failed read also ends
    // the loading.
    void bacaanGagal()
    {
        Form f(Json(nullptr), R"({"ok":false,"error":"x"})", R"({"ok":false})");
        QVERIFY(f.siap());
        QVERIFY(f.w->mitra()->opsi().empty());
        f.pilih(f.w->jenis(), QStringLiteral("IVRO"));
        // A dollar kind without the day's rate says why where the rate would stand.
        QVERIFY(f.w->labelKurs()->isVisibleTo(f.w));
        QCOMPARE(f.w->labelKurs()->text(), QStringLiteral("Kurs USD hari ini tidak bisa dimuat: Gagal memuat kurs"));
        f.pilih(f.w->jenis(), QStringLiteral("BNSP"));
        // The invoice number and the line are filled in, so the partner is all that can stop this
        // save.
        f.w->noInvoice()->setTeks(QStringLiteral("INV-1"));
        f.isiBaris(0, QStringLiteral("K3"), QStringLiteral("1"), QStringLiteral("1000"));
        QVERIFY(!tes::tunggu(f.w->halaman()->simpan()));
        // The save names the failed load, which the field shows with a way to try again.
        QCOMPARE(f.galat(), QStringLiteral("Gagal memuat daftar LSP: x"));
        // The field keeps the bare server text; the banner puts its own words in front of it.
        QCOMPARE(f.w->mitra()->gagalMuat(), std::optional<QString>(QStringLiteral("x")));
        QVERIFY(f.w->mitra()->findChild<QPushButton*>(QStringLiteral("tombolCobaLagi"))->isVisibleTo(f.w));
    }

    void simpanDitolakServer()
    {
        Form f(Json(nullptr));
        QVERIFY(f.siap());
        // Replaces the success reply set by Form. KEMNAKER is used because it saves without a
        // partner.
        f.l.env.server.setel(QStringLiteral("tambah-hutang-kemnaker"),
                             Balasan::json(parse(R"({"ok":false,"error":"Invoice ganda"})")));
        f.pilih(f.w->jenis(), QStringLiteral("KEMNAKER"));
        f.w->noInvoice()->setTeks(QStringLiteral("K-1"));
        f.isiBaris(0, QStringLiteral("K3"), QStringLiteral("1"), QStringLiteral("1000"));
        QVERIFY(!tes::tunggu(f.w->halaman()->simpan()));
        QCOMPARE(f.galat(), QStringLiteral("Invoice ganda"));
        // A refused save must not lead to a read of the payables list.
        QCOMPARE(f.l.env.server.jumlah(QStringLiteral("daftar-hutang")), 0);
        // Saving again without retyping shows that the values survived the first refusal. This
        // reply has no error text, so the default message is expected.
        f.l.env.server.setel(QStringLiteral("tambah-hutang-kemnaker"), Balasan::json(parse(R"({"ok":false})")));
        QVERIFY(!tes::tunggu(f.w->halaman()->simpan()));
        QCOMPARE(f.galat(), QStringLiteral("Gagal menyimpan hutang"));
        QCOMPARE(f.baris(0)->nama()->teks(), QStringLiteral("K3"));
        // The button has to be usable again after a failure, or the user could not retry.
        QVERIFY(f.w->halaman()->tombolSimpan()->isEnabled());
    }

    // baris is a row as the server stores it, and body is what saving it untouched must send.
    void editMengisiDanMengirimKembali_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<Json>("body");
        // LSP-LAMA is not among the loaded choices but must still be sent. Loose stored values are
        // normalised: pph23 1 becomes true, the price "250000" becomes 250000.0 and a missing
        // peserta becomes 1. Both dates go back in their stored writing, the time part included.
        QTest::newRow("BNSP: LSP di luar daftar, harga berdesimal, tanggal tak terbaca tetap")
            << parse(R"({"jenis":"BNSP","noInvoice":"INV-7","kodeLSP":"LSP-LAMA","namaLSP":"Lama","kodeSIP":"SIP-2",
                "noVA":"VA-1","ppn":true,"pph23":1,"tanggalInvoice":"2025-03-05T00:00:00","jatuhTempo":"30/04/2025",
                "rincian":[{"kegiatan":"K3","peserta":2,"hargaSatuan":1500000.5},{"kegiatan":"Listrik",
                "hargaSatuan":"250000"}]})")
            << "ubah-hutang-bnsp"
            << parse(R"({"noInvoiceLama":"INV-7","form":{"noInvoice":"INV-7","kodeSIP":"SIP-2","kegiatanList":[
                {"kegiatan":"K3","peserta":2,"hargaSatuan":1500000.5},{"kegiatan":"Listrik","peserta":1,
                "hargaSatuan":250000.0}],"tanggalInvoice":"2025-03-05T00:00:00","jatuhTempo":"30/04/2025","kodeLSP":"LSP-LAMA",
                "noVA":"VA-1","ppn":true,"pph23":true}})");
        // Unlike a new dollar entry, an edit sends no provider. The participant count stored as
        // "3" is sent as the number 3, and absent fields go out as empty strings.
        QTest::newRow("dolar 12.50 tetap 12.5, tanpa provider")
            << parse(R"({"jenis":"IVRO","noInvoice":"IV-3","rincian":[{"kegiatan":"Rigging","peserta":"3",
                "hargaSatuan":12.50}]})")
            << "ubah-hutang-usd"
            << parse(R"({"noInvoiceLama":"IV-3","form":{"noInvoice":"IV-3","kodeSIP":"","kegiatanList":[
                {"kegiatan":"Rigging","peserta":3,"hargaSatuan":12.5}],"tanggalInvoice":"","jatuhTempo":""}})");
        QTest::newRow("baris tersimpan berharga nol tetap")
            << parse(R"({"jenis":"KEMNAKER","noInvoice":"K-4","kodeBilling":"B-2","rincian":[{"kegiatan":"Ahli",
                "peserta":1,"hargaSatuan":100},{"kegiatan":"Gratis","peserta":2,"hargaSatuan":0}]})")
            << "ubah-hutang-kemnaker"
            << parse(R"({"noInvoiceLama":"K-4","form":{"noInvoice":"K-4","kodeSIP":"","kegiatanList":[
                {"kegiatan":"Ahli","peserta":1,"hargaSatuan":100.0},{"kegiatan":"Gratis","peserta":2,
                "hargaSatuan":0.0}],"tanggalInvoice":"","jatuhTempo":"","kodeBilling":"B-2"}})");
        // The only line has price zero, and the edit must still save instead of asking for at
        // least one line.
        QTest::newRow("dolar berharga nol tetap")
            << parse(R"({"jenis":"IVRO","noInvoice":"IV-4","rincian":[{"kegiatan":"Rigging","peserta":1,
                "hargaSatuan":0}]})")
            << "ubah-hutang-usd"
            << parse(R"({"noInvoiceLama":"IV-4","form":{"noInvoice":"IV-4","kodeSIP":"","kegiatanList":[
                {"kegiatan":"Rigging","peserta":1,"hargaSatuan":0.0}],"tanggalInvoice":"","jatuhTempo":""}})");
        QTest::newRow("KEMNAKER")
            << parse(R"({"jenis":"KEMNAKER","noInvoice":"K-3","kodeBilling":"B-1","rincian":[{"kegiatan":"Ahli",
                "peserta":1,"hargaSatuan":100}]})")
            << "ubah-hutang-kemnaker"
            << parse(R"({"noInvoiceLama":"K-3","form":{"noInvoice":"K-3","kodeSIP":"","kegiatanList":[
                {"kegiatan":"Ahli","peserta":1,"hargaSatuan":100.0}],"tanggalInvoice":"","jatuhTempo":"",
                "kodeBilling":"B-1"}})");
    }
    // Saves without touching a field, so any difference in the body comes from filling the form or
    // reading it back.
    void editMengisiDanMengirimKembali()
    {
        QFETCH(Json, baris);
        QFETCH(QString, aksi);
        QFETCH(Json, body);
        Form f(baris);
        QVERIFY(f.siap());
        QCOMPARE(f.w->halaman()->appBar()->judul(), QStringLiteral("Edit Hutang ") + json::teks(baris, "noInvoice"));
        QVERIFY(f.w->_modeEdit());
        // Kind and invoice number are locked in an edit; the body names the stored record through
        // noInvoiceLama.
        QVERIFY(!f.w->jenis()->isEnabled());
        QVERIFY(!f.w->noInvoice()->isEnabled());
        // One form row per stored line, so nothing is lost on filling and no blank row is added.
        QCOMPARE(f.w->rincian()->jumlah(), static_cast<int>(json::larik(baris, "rincian").size()));
        QVERIFY(tes::tunggu(f.w->halaman()->simpan()));
        QCOMPARE(f.l.body(aksi).size(), 1);
        QCOMPARE(teksJson(f.l.body(aksi).front()), teksJson(body));
    }

    // Checks what the user sees, where the test above checks what is sent: 1500000.5 appears as
    // 1.500.000,5 and the ISO date as 05/03/2025.
    void editMenampilkanAngkaTersimpan()
    {
        Form f(parse(R"({"jenis":"BNSP","noInvoice":"INV-7","kodeLSP":"LSP-B","tanggalInvoice":"2025-03-05",
            "jatuhTempo":"31/01/2024","rincian":[{"kegiatan":"K3","peserta":2,"hargaSatuan":1500000.5}]})"));
        QVERIFY(f.siap());
        QCOMPARE(f.baris(0)->hargaRupiah()->teks(), QStringLiteral("1.500.000,5"));
        QCOMPARE(f.baris(0)->peserta()->teks(), QStringLiteral("2"));
        QCOMPARE(f.w->mitra()->kode(), std::optional<QString>(QStringLiteral("LSP-B")));
        QCOMPARE(f.w->mitra()->nama(), QStringLiteral("Bina"));
        QCOMPARE(f.w->tanggalInvoice()->tanggal(), std::optional<QDate>(QDate(2025, 3, 5)));
        QCOMPARE(f.w->tanggalInvoice()->teks(), QStringLiteral("05/03/2025"));
        QCOMPARE(f.w->jatuhTempo()->teks(), QStringLiteral("31/01/2024")); // another writing shows as stored
        // A price the user changes is read as typed.
        f.baris(0)->hargaRupiah()->lineEdit()->clear();
        QTest::keyClicks(f.baris(0)->hargaRupiah()->lineEdit(), QStringLiteral("1.750.000"));
        // The typed value wins completely: 1.750.000 gives 1750000.0, with nothing left of the
        // stored 1500000.5.
        QCOMPARE(f.baris(0)->harga(), 1750000.0);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestHutangForm)
#include "test_hutang_form.moc"
