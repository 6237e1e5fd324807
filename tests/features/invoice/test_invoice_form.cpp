// The invoice form: the body it sends for a new and an edited invoice, its checks, filling from a stored invoice,
// the extra-item limit and total, the live preview's request, and a failed save that keeps everything typed.
#include "features/invoice/invoice_create_screen.h"
#include "features/invoice/invoice_provider.h"
#include "lingkungan_invoice.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/tombol_memuat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using Balasan = TestServer::Balasan;
using tes_invoice::parse;

// The preview test uses Json as a data column type, and addColumn and QFETCH need a registered
// metatype for it. The macro has to stay at global scope, before its first use.
Q_DECLARE_METATYPE(Json)

namespace {

// Bodies are compared as dumped text, so a failing QCOMPARE prints both JSON documents in full
// instead of only saying that they differ.
QString teks(const Json& j)
{
    return QString::fromStdString(j.dump());
}

// A stored invoice: price 900 with two extra items of 300 and 200, two participants.
Json detailTersimpan(const char* pajak = R"("1")", const char* tipe = "Public")
{
    // Only the first row of "data" carries the invoice fields; the second adds just a participant.
    // %1 goes inside quotes, but %2 is pasted bare, so pajak must be a complete JSON literal: "1"
    // with its quotes, 1 or true. Item one stores jumlah 300 although 2 x 150.25 is 300.50, which
    // lets the edit test tell which of the two the form subtracts.
    const QString s = QStringLiteral(
                          R"({"ok":true,"data":[
        {"kode_sip":"SIP-7","kegiatan":"Ahli K3","perusahaan":"PT Maju","alamat":"Jl. A","lsp":"LSP K3","harga":900,
         "term":"Net 30","marketing":"Rina","no_po":"PO-9","tipe":"%1","pajak":%2,"nama_peserta":"Andi",
         "tgl_mulai":"2025-03-03","tgl_selesai":"2025-03-07","jatuh_tempo":"2025-04-07T00:00:00","dp":125000.5},
        {"kode_sip":"SIP-7","nama_peserta":"Siti"}],
      "itemTambahan":[{"kegiatan":"Sewa ruang","unit":2,"hargaSatuan":150.25,"jumlah":300},
                      {"kegiatan":"Konsumsi","unit":"1","hargaSatuan":200,"jumlah":200}]})")
                          .arg(QString::fromLatin1(tipe), QString::fromLatin1(pajak));
    // A template that no longer parses gives a null Json here rather than an error, so the edit
    // tests would then fail later, on what the form shows.
    return json::parse(s.toUtf8()).value_or(Json());
}

} // namespace

// The slots drive the real form against a scripted server: set the answer for an endpoint, open
// the form, fill or click, then wait for the request count, the banner or the navigation to
// change. Answers must be set before the action that asks for them, and anything that depends on
// an answer is checked with a QTRY_ macro because it arrives through the event loop.
class TestInvoiceForm : public QObject {
    Q_OBJECT

    std::unique_ptr<LingkunganInvoice> l;
    // Set by the route builder in buka(). The test does not own the screen, and a QPointer turns
    // null when the screen is destroyed, for instance after a pop, instead of dangling.
    QPointer<InvoiceCreateScreen> s;

    // Opens the form on top of a plain start page, so the navigation depth is 2 while it is open
    // and 1 after a successful save pops it. A null extra means a new invoice; one with noInvoice
    // means an edit.
    void buka(const Json& extra = nullptr)
    {
        l->nav->daftar(QStringLiteral("/awal"), [](const QString&, const Json&) { return new QWidget; });
        l->nav->daftar(QStringLiteral("/invoice/form"), [this](const QString&, const Json& e) {
            s = new InvoiceCreateScreen(*l->layanan, e);
            return s.data();
        });
        l->buka(QStringLiteral("/awal"));
        l->nav->push(QStringLiteral("/invoice/form"), extra);
        QVERIFY(s);
        // An edit fetches the stored invoice first. Without this wait the tests would read fields
        // that are not filled yet. The wait ends on a failed load too, which editGagalMemuat
        // relies on.
        if (!extra.is_null())
            QTRY_VERIFY(!s->memuat());
    }
    // Looks a widget up by object name and type through the whole screen. findChild gives null if
    // either does not match, and callers use the result unchecked, so renaming an object in the
    // form means renaming it here.
    template <class T = KolomTeks> T* k(const char* nama) const { return s->findChild<T*>(QString::fromLatin1(nama)); }
    // setText replaces the whole content and emits textChanged but not textEdited, unlike real
    // typing.
    void isi(const char* nama, const QString& t) const { k(nama)->lineEdit()->setText(t); }
    EditorBaris* peserta() const { return k<EditorBaris>("editorPeserta"); }
    EditorBaris* item() const { return k<EditorBaris>("editorItem"); }
    // Row i must already exist: a new form starts with one participant row, and further ones need
    // tambahBaris() first.
    void isiPeserta(int i, const QString& t) const
    {
        qobject_cast<KolomTeks*>(peserta()->baris(i))->lineEdit()->setText(t);
    }
    BarisItemInvoice* barisItem(int i) const { return qobject_cast<BarisItemInvoice*>(item()->baris(i)); }

    // A new invoice with every required field.
    void isiLengkap()
    {
        // The spaces around the code are deliberate: the body must carry "SIP-1", while the field
        // must still show the untrimmed text after a failed save.
        isi("kolomKodeSip", QStringLiteral("  SIP-1 "));
        isi("kolomKegiatan", QStringLiteral("Ahli K3 Umum"));
        isi("kolomPerusahaan", QStringLiteral("PT Maju Bersama"));
        isi("kolomAlamat", QStringLiteral("Jl. Gatot Subroto 12"));
        isiPeserta(0, QStringLiteral(" Andi "));
        // Two rows are added but only rows 0 and 2 are filled. The blank row 1 checks that the
        // sent pesertaList skips it and holds just Andi and Siti.
        peserta()->tambahBaris();
        peserta()->tambahBaris();
        isiPeserta(2, QStringLiteral("Siti"));
        isi("kolomHarga", QStringLiteral("15.000.000"));
        // Only the start date is set. The expected body has 2025-03-03 for tglSelesai as well, so
        // this also covers the end date following the start date.
        k<KolomTanggal>("tanggalMulai")->setTanggal(QDate(2025, 3, 3));
        isi("kolomTerm", QStringLiteral("Net 30"));
        isi("kolomMarketing", QStringLiteral("Rina"));
        isi("kolomNoPo", QStringLiteral("PO-MB-1"));
        k<KolomTanggal>("tanggalJatuhTempo")->setTanggal(QDate(2025, 4, 7));
    }
    // Clicks the real button, so a disabled button would send nothing. It returns before the
    // answer arrives; callers wait for the effect themselves.
    void simpan() { s->halaman()->tombolSimpan()->click(); }

private slots:
    void init()
    {
        // Runs before each test function and each data row, so request counts, messages and
        // navigation history start afresh and the tests can compare them with exact numbers.
        l = std::make_unique<LingkunganInvoice>();
        QVERIFY(l->siap());
        // The form asks for a preview by itself once it is open, so this endpoint gets a default
        // answer here. The preview test replaces it with its own.
        l->env.server.setel(QStringLiteral("pratinjau-invoice"), Balasan::json({{"ok", false}, {"error", "x"}}));
        l->env.server.setel(QStringLiteral("daftar-invoice"), Balasan::json({{"ok", true}, {"data", Json::array()}}));
    }
    void cleanup() { l.reset(); }

    void invoiceBaruMengirimBodyLengkap()
    {
        buka();
        QCOMPARE(s->halaman()
                     ->findChild<QWidget*>(QStringLiteral("kasoraAppBar"))
                     ->findChild<QLabel*>(QStringLiteral("kasoraAppBarJudul"))
                     ->text(),
                 QStringLiteral("Buat Invoice"));
        isiLengkap();
        item()->tambahBaris();
        barisItem(0)->nama()->lineEdit()->setText(QStringLiteral(" Sewa ruang "));
        barisItem(0)->unit()->lineEdit()->setText(QStringLiteral("2"));
        barisItem(0)->hargaSatuan()->lineEdit()->setText(QStringLiteral("1.500.000"));
        item()->tambahBaris(); // an empty row is sent too
        k<QCheckBox>("centangPpn")->setChecked(true);
        isi("kolomDp", QStringLiteral("2.500.000"));
        // The number in the answer is what the success message must quote, so INV/9 here and in
        // the message check below belong together.
        l->env.server.setel(QStringLiteral("tambah-invoice"),
                            Balasan::json(parse(R"({"ok":true,"noInvoice":"INV/9"})")));
        simpan();
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("tambah-invoice")), 1);
        // What the form turns the typed text into: "15.000.000" becomes 15000000.0, and the blank
        // item row gets unit 1 and price 0.0. The harga sent is the typed price alone; the 2 x
        // 1.500.000 of the extra item is not added to it.
        const Json harap = parse(R"({"form":{"kodeSIP":"SIP-1","kegiatan":"Ahli K3 Umum","pesertaList":["Andi","Siti"],
            "itemTambahan":[{"kegiatan":"Sewa ruang","unit":2,"hargaSatuan":1500000.0},
                            {"kegiatan":"","unit":1,"hargaSatuan":0.0}],
            "perusahaan":"PT Maju Bersama","alamat":"Jl. Gatot Subroto 12","lsp":"","harga":15000000.0,
            "tglMulai":"2025-03-03","tglSelesai":"2025-03-03","term":"Net 30","marketing":"Rina",
            "jatuhTempo":"2025-04-07","noPO":"PO-MB-1","jenisKegiatan":"Inhouse","ppn":true,"dp":2500000.0}})");
        QCOMPARE(teks(l->body(QStringLiteral("tambah-invoice")).front()), teks(harap));
        // The form closes itself only after the server has accepted the invoice: depth goes from 2
        // back to 1, and the last navigation step is a pop.
        QTRY_COMPARE(l->nav->kedalaman(), 1);
        QCOMPARE(l->nav->riwayat.last(), QStringLiteral("pop"));
        QVERIFY(l->pesan().contains(QStringLiteral("Invoice INV/9 tersimpan")));
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), 1); // the list reloads before the answer
    }

    void pemeriksaan_data()
    {
        // kolom is normally the object name of the field to spoil, but "peserta", "kodeDanPeserta"
        // and "semua" are keywords that pemeriksaan() handles in branches of their own. nilai is
        // written only into plain text fields; the date and keyword rows ignore it.
        QTest::addColumn<QString>("kolom");
        QTest::addColumn<QString>("nilai");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("kode sip kosong") << "kolomKodeSip"
                                         << "  "
                                         << "Belum diisi: Kode SIP";
        QTest::newRow("perusahaan kosong") << "kolomPerusahaan"
                                           << ""
                                           << "Belum diisi: Perusahaan";
        QTest::newRow("tanpa peserta") << "peserta"
                                       << ""
                                       << "Minimal 1 nama peserta harus diisi";
        // The field is filled but not acceptable, so the message does not start with "Belum diisi:
        // " and the focus check at the end of pemeriksaan() is skipped for this row.
        QTest::newRow("harga 0") << "kolomHarga"
                                 << "0"
                                 << "Harga harus lebih dari 0";
        QTest::newRow("tanpa tanggal mulai") << "tanggalMulai"
                                             << ""
                                             << "Belum diisi: Mulai";
        QTest::newRow("term kosong") << "kolomTerm"
                                     << " "
                                     << "Belum diisi: Term";
        QTest::newRow("marketing kosong") << "kolomMarketing"
                                          << ""
                                          << "Belum diisi: Marketing";
        QTest::newRow("tanpa jatuh tempo") << "tanggalJatuhTempo"
                                           << ""
                                           << "Belum diisi: Jatuh Tempo";
        QTest::newRow("no po kosong") << "kolomNoPo"
                                      << ""
                                      << "Belum diisi: No. PO";
        // Both checks would fail here; the missing field must be reported, not the participant
        // rule.
        QTest::newRow("kosong lebih dulu dari peserta") << "kodeDanPeserta"
                                                        << ""
                                                        << "Belum diisi: Kode SIP";
        // Every empty field at once, in the order on screen, by the labels the fields show.
        QTest::newRow("semua sekaligus") << "semua"
                                         << ""
                                         << "Belum diisi: Kode SIP, Perusahaan, Mulai, Marketing, No. PO";
    }
    void pemeriksaan()
    {
        QFETCH(QString, kolom);
        QFETCH(QString, nilai);
        QFETCH(QString, pesan);
        buka();
        isiLengkap();
        if (kolom == QLatin1String("peserta") || kolom == QLatin1String("kodeDanPeserta")) {
            // Row 1 is already blank from isiLengkap(), so clearing rows 0 and 2 leaves no
            // participant at all. Row 0 gets spaces to show that whitespace does not count as a
            // name.
            isiPeserta(0, QStringLiteral("  "));
            isiPeserta(2, QString());
            if (kolom == QLatin1String("kodeDanPeserta"))
                isi("kolomKodeSip", QString());
        } else if (kolom == QLatin1String("semua")) {
            // Four text fields and one date are emptied, which gives the five labels expected.
            // Mulai stands between Perusahaan and Marketing in the message although it is cleared
            // last here, so the order comes from the form and not from the clearing.
            for (const char* nama : {"kolomKodeSip", "kolomPerusahaan", "kolomMarketing", "kolomNoPo"})
                s->findChild<KolomTeks*>(QLatin1String(nama))->lineEdit()->clear();
            s->findChild<KolomTanggal*>(QStringLiteral("tanggalMulai"))->setTanggal(std::nullopt);
        } else if (kolom.startsWith(QLatin1String("tanggal"))) {
            // The date rows are recognised by the "tanggal" prefix of their object name. They need
            // setTanggal(std::nullopt), so a new date row must keep that prefix.
            s->findChild<KolomTanggal*>(kolom)->setTanggal(std::nullopt);
        } else {
            s->findChild<KolomTeks*>(kolom)->lineEdit()->setText(nilai);
        }
        simpan();
        // Once the banner is up the checks have refused the save, and the two lines below confirm
        // that nothing was sent and the form is still open.
        QTRY_COMPARE(s->halaman()->banner()->teks(), pesan);
        QCOMPARE(l->env.server.jumlah(QStringLiteral("tambah-invoice")), 0);
        QCOMPARE(l->nav->kedalaman(), 2);
        // A refused save leaves the typed text alone. In the kolomTerm row that is the single
        // space itself, not a trimmed value.
        QCOMPARE(k("kolomTerm")->teks(), kolom == QLatin1String("kolomTerm") ? nilai : QStringLiteral("Net 30"));
        // The first field named takes the keyboard and says so under it.
        if (pesan.startsWith(QLatin1String("Belum diisi: "))) {
            // "Belum diisi: " is 13 characters long, so mid(13) leaves the labels and section()
            // takes the first one. "Belum diisi: Kode SIP, Perusahaan, Mulai" gives "Kode SIP".
            const QString pertama = pesan.mid(13).section(QStringLiteral(", "), 0, 0);
            KolomTeks* kosong = nullptr;
            // The field is found by its visible label, as the message names no object. The search
            // must reach the date fields too: for "tanpa tanggal mulai" the label is Mulai. If two
            // fields shared a label, the last one found would be used.
            for (KolomTeks* t : s->findChildren<KolomTeks*>())
                if (pesan_form::labelKolom(t) == pertama)
                    kosong = t;
            QVERIFY(kosong);
            QCOMPARE(kosong->error(), QStringLiteral("Wajib diisi"));
            // Keyboard focus can only be relied on while the window is active, so the check gives
            // way when the platform did not activate it.
            QVERIFY(kosong->isAncestorOf(QApplication::focusWidget()) || !s->window()->isActiveWindow());
        }
    }

    void simpanGagalMenjagaIsian()
    {
        buka();
        isiLengkap();
        l->env.server.setel(QStringLiteral("tambah-invoice"),
                            Balasan::json(parse(R"({"ok":false,"error":"Kode SIP sudah dipakai"})")));
        simpan();
        QTRY_COMPARE(s->halaman()->banner()->teks(), QStringLiteral("Kode SIP sudah dipakai"));
        // The button has to come back after a failure, otherwise the user could not correct the
        // code and try again. The second simpan() below depends on it too.
        QVERIFY(s->halaman()->tombolSimpan()->isEnabled());
        QCOMPARE(k("kolomKodeSip")->teks(), QStringLiteral("  SIP-1 "));
        QCOMPARE(k<KolomRupiah>("kolomHarga")->nilai().value_or(0), 15000000);
        QCOMPARE(l->nav->kedalaman(), 2);
        // The list is reloaded only for a save that succeeded.
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), 0);
        // Without "error" the fixed text.
        l->env.server.setel(QStringLiteral("tambah-invoice"), Balasan::json({{"ok", false}}));
        simpan();
        QTRY_COMPARE(s->halaman()->banner()->teks(), QStringLiteral("Gagal menyimpan invoice"));
    }

    void editMengisiDariTersimpanDanMengirimnyaUtuh()
    {
        // Must be set before buka(), because opening with a noInvoice sends the detail request
        // straight away.
        l->env.server.setel(QStringLiteral("detail-invoice"), Balasan::json(detailTersimpan()));
        buka(Json{{"noInvoice", "INV/7"}});
        QCOMPARE(l->body(QStringLiteral("detail-invoice")).front(), parse(R"({"noInvoice":"INV/7"})"));
        // The stored price includes the extra items, and the form shows the base price: 900 - 300
        // - 200 = 400. The stored jumlah is what is subtracted; 2 x 150.25 would have left 399.50.
        QCOMPARE(k("kolomHarga")->teks(), QStringLiteral("400"));
        QCOMPARE(item()->jumlah(), 2);
        QCOMPARE(barisItem(0)->unit()->teks(), QStringLiteral("2"));
        QCOMPARE(peserta()->jumlah(), 2);
        QCOMPARE(qobject_cast<KolomTeks*>(peserta()->baris(1))->teks(), QStringLiteral("Siti"));
        // The down payment is hidden while editing, yet its stored 125000.5 must still be in the
        // body sent below.
        QVERIFY(!k("kolomDp")->isVisibleTo(s));
        QVERIFY(!s->findChild<QLabel*>(QStringLiteral("catatanTanggal"))->isVisibleTo(s));

        // Saved untouched: every stored value goes back as it was (the item price with its decimals, the
        // stored dates and down payment), never 0 or empty in their place.
        l->env.server.setel(QStringLiteral("ubah-invoice"), Balasan::json({{"ok", true}}));
        simpan();
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("ubah-invoice")), 1);
        // Stored forms are normalised on the way back: unit "1" becomes the number 1, pajak "1"
        // becomes true, and the due date loses its time part. noInvoiceLama tells the server which
        // invoice is being changed.
        const Json harap = parse(R"({"noInvoiceLama":"INV/7","form":{"kodeSIP":"SIP-7","kegiatan":"Ahli K3",
            "pesertaList":["Andi","Siti"],
            "itemTambahan":[{"kegiatan":"Sewa ruang","unit":2,"hargaSatuan":150.25},
                            {"kegiatan":"Konsumsi","unit":1,"hargaSatuan":200.0}],
            "perusahaan":"PT Maju","alamat":"Jl. A","lsp":"LSP K3","harga":400.0,
            "tglMulai":"2025-03-03","tglSelesai":"2025-03-07","term":"Net 30","marketing":"Rina",
            "jatuhTempo":"2025-04-07","noPO":"PO-9","jenisKegiatan":"Public","ppn":true,"dp":125000.5}})");
        QCOMPARE(teks(l->body(QStringLiteral("ubah-invoice")).front()), teks(harap));
        QTRY_COMPARE(l->nav->kedalaman(), 1);
        QVERIFY(l->pesan().contains(QStringLiteral("Invoice tersimpan")));
    }

    void editHargaDesimalTetapKecualiDiubah()
    {
        Json d = detailTersimpan();
        d["data"][0]["harga"] = 1500500.75;
        // With no extra items nothing is subtracted, so the price in the form is exactly the
        // stored 1500500.75.
        d["itemTambahan"] = Json::array();
        l->env.server.setel(QStringLiteral("detail-invoice"), Balasan::json(d));
        buka(Json{{"noInvoice", "INV/7"}});
        // Shown with its cents, as it is sent.
        QCOMPARE(k<KolomRupiah>("kolomHarga")->teks(), QStringLiteral("1.500.500,75"));
        // The amount is held as whole cents, 1500500.75 x 100 = 150050075, which keeps the
        // decimals exact.
        QCOMPARE(k<KolomRupiah>("kolomHarga")->nilaiSen(), std::optional<qint64>(150050075));
        QCOMPARE(json::angka(s->_formData(), "harga"), 1500500.75);
        // Once the field is edited, the new text decides the amount and nothing of the stored .75
        // may remain.
        isi("kolomHarga", QStringLiteral("1.600.000"));
        QCOMPARE(json::angka(s->_formData(), "harga"), 1600000.0);
    }

    void editTanpaTanggalTersimpan()
    {
        Json d = detailTersimpan();
        for (const char* kunci : {"tgl_mulai", "tgl_selesai", "dp"})
            d["data"][0].erase(kunci);
        l->env.server.setel(QStringLiteral("detail-invoice"), Balasan::json(d));
        buka(Json{{"noInvoice", "INV/7"}});
        // The note appears because the stored invoice lacks dates; the edit test above checks that
        // it stays hidden when they are there.
        QVERIFY(s->findChild<QLabel*>(QStringLiteral("catatanTanggal"))->isVisibleTo(s));
        const Json f = s->_formData();
        // What the form never knew is left out rather than sent empty or as 0.
        QVERIFY(!json::ambil(f, "tglMulai"));
        QVERIFY(!json::ambil(f, "tglSelesai"));
        QVERIFY(!json::ambil(f, "dp"));
        // Choosing a start date fills the unknown end date as well, so both are sent as
        // 2025-05-02.
        k<KolomTanggal>("tanggalMulai")->setTanggal(QDate(2025, 5, 2));
        QCOMPARE(json::teks(s->_formData(), "tglMulai"), QStringLiteral("2025-05-02"));
        QCOMPARE(json::teks(s->_formData(), "tglSelesai"), QStringLiteral("2025-05-02"));
    }

    void editPilihanTersimpan_data()
    {
        QTest::addColumn<QString>("pajak");
        QTest::addColumn<QString>("tipe");
        QTest::addColumn<bool>("ppn");
        QTest::addColumn<QString>("jenis");
        // pajak is stored in several JSON types. The raw string R"("1")" keeps its quotes and
        // yields a JSON string, while plain "1" yields a number and "true" a boolean; all three
        // must tick the box.
        QTest::newRow("teks 1") << R"("1")"
                                << "Inhouse" << true << "Inhouse";
        QTest::newRow("angka 1") << "1"
                                 << "Perpanjangan" << true << "Perpanjangan";
        QTest::newRow("true") << "true"
                              << "Public" << true << "Public";
        QTest::newRow("teks 0") << R"("0")"
                                << "Public" << false << "Public";
        QTest::newRow("false") << "false"
                               << "Public" << false << "Public";
        // A type that is not among the usual choices must be kept and sent back as it was stored,
        // not replaced by a default.
        QTest::newRow("jenis lain disimpan") << "0"
                                             << "Sertifikasi Ulang" << false << "Sertifikasi Ulang";
    }
    void editPilihanTersimpan()
    {
        QFETCH(QString, pajak);
        QFETCH(QString, tipe);
        QFETCH(bool, ppn);
        QFETCH(QString, jenis);
        // The qPrintable pointers are valid only until the end of this statement. That is enough
        // because detailTersimpan() copies both into its text before returning.
        l->env.server.setel(QStringLiteral("detail-invoice"),
                            Balasan::json(detailTersimpan(qPrintable(pajak), qPrintable(tipe))));
        buka(Json{{"noInvoice", "INV/7"}});
        QCOMPARE(k<QCheckBox>("centangPpn")->isChecked(), ppn);
        QCOMPARE(k<KolomPilihan>("pilihJenis")->kode().value_or(QString()), jenis);
        QCOMPARE(json::teks(s->_formData(), "jenisKegiatan"), jenis);
        QCOMPARE(json::benar(s->_formData(), "ppn"), ppn);
    }

    void editGagalMemuat()
    {
        l->env.server.setel(QStringLiteral("detail-invoice"), Balasan::json({{"ok", false}}));
        buka(Json{{"noInvoice", "INV/7"}});
        QCOMPARE(s->halaman()->banner()->teks(), QStringLiteral("Gagal memuat invoice"));
        QCOMPARE(k("kolomKodeSip")->teks(), QString());
        // The stored invoice is never replaced by a form that does not show it: the save names the failed load.
        s->halaman()->setError(std::nullopt);
        // The save is called directly and its result awaited. The banner was cleared just before,
        // so the text checked next can only come from this attempt and not from the failed load.
        QVERIFY(!tes::tunggu(s->halaman()->simpan()));
        QCOMPARE(s->halaman()->banner()->teks(), QStringLiteral("Gagal memuat invoice"));
        QCOMPARE(l->env.server.jumlah(QStringLiteral("ubah-invoice")), 0);
    }

    void batasItemDanTotal()
    {
        buka();
        QPushButton* tambah = item()->tombolTambah();
        auto* total = s->findChild<QLabel*>(QStringLiteral("totalSebelumPpn"));
        // The total line shows up only when there is an extra item; with the price alone it stays
        // hidden.
        QVERIFY(!total->isVisibleTo(s));
        isi("kolomHarga", QStringLiteral("1.000"));
        item()->tambahBaris();
        barisItem(0)->unit()->lineEdit()->setText(QStringLiteral("2"));
        barisItem(0)->hargaSatuan()->lineEdit()->setText(QStringLiteral("1.500"));
        QVERIFY(total->isVisibleTo(s));
        // 1.000 + 2 x 1.500 = 4.000, recalculated from the field texts without any save.
        QCOMPARE(total->text(), QStringLiteral("Total sebelum PPN Rp4.000"));
        // A unit count that is not a whole number counts for nothing in the total and is refused at its field, so
        // the invoice is never saved with it.
        for (const char* unit : {"1.5", "1,5", "2 pax"}) {
            barisItem(0)->unit()->lineEdit()->setText(QString::fromLatin1(unit));
            // The item drops out and only the base price of 1.000 remains. "1.5" must not be read
            // as 15 with a thousands dot, nor "2 pax" as 2.
            QCOMPARE(total->text(), QStringLiteral("Total sebelum PPN Rp1.000"));
            QVERIFY(barisItem(0)->unit()->periksaIsi().has_value());
        }
        // Units times a price past the largest amount are neither wrapped round nor saved.
        barisItem(0)->unit()->lineEdit()->setText(QStringLiteral("999999999999999"));
        QCOMPARE(total->text(), QStringLiteral("Total sebelum PPN terlalu besar: periksa unit dan harga satuan"));
        // The count itself is a valid whole number, so the unit field accepts it. It is the
        // product with 1.500, about 1.5 x 10^18, that is too large, and the total line says so.
        QVERIFY(!barisItem(0)->unit()->periksaIsi().has_value());
        // One row exists already, so nine clicks reach the limit of 10, where the add button
        // switches off. Removing a row brings it back.
        while (item()->jumlah() < 10)
            tambah->click();
        QVERIFY(!tambah->isEnabled());
        item()->hapusBaris(3);
        QVERIFY(tambah->isEnabled());
    }

    void editLebihDariSepuluhItem()
    {
        Json d = detailTersimpan();
        Json items = Json::array();
        for (int i = 0; i < 12; ++i)
            items.push_back(Json{{"kegiatan", "Item"}, {"unit", 1}, {"hargaSatuan", 10}, {"jumlah", 10}});
        d["itemTambahan"] = items;
        l->env.server.setel(QStringLiteral("detail-invoice"), Balasan::json(d));
        buka(Json{{"noInvoice", "INV/7"}});
        // The limit of 10 applies to adding, not to loading: cutting a stored list of 12 would
        // lose items on the next save.
        QCOMPARE(item()->jumlah(), 12);
        QVERIFY(!item()->tombolTambah()->isEnabled());
        item()->hapusBaris(0);
        item()->hapusBaris(0);
        // Two removals leave 10 rows, still at the limit. The third leaves 9, and only then may a
        // row be added again.
        QVERIFY(!item()->tombolTambah()->isEnabled());
        item()->hapusBaris(0);
        QVERIFY(item()->tombolTambah()->isEnabled());
    }

    void pesertaTerakhirTidakBisaDihapus()
    {
        buka();
        QCOMPARE(peserta()->jumlah(), 1);
        // An invoice needs at least one participant, so the delete button of a lone row is off and
        // comes on with a second row.
        QVERIFY(!peserta()->tombolHapus(0)->isEnabled());
        peserta()->tambahBaris();
        QVERIFY(peserta()->tombolHapus(0)->isEnabled());
    }

    // Rows added to the participants and items after the form was built are tabbed through where they stand:
    // before the price below them, and the price before the first item's fields.
    void tabMengikutiUrutanTerlihat()
    {
        buka();
        peserta()->tombolTambah()->click();
        item()->tombolTambah()->click();
        QCOMPARE(peserta()->jumlah(), 2);
        QWidget* pesertaKedua = qobject_cast<KolomTeks*>(peserta()->baris(1))->lineEdit();
        QWidget* harga = k("kolomHarga")->lineEdit();
        QWidget* namaItem = barisItem(0)->nama()->lineEdit();
        QTRY_VERIFY(pesertaKedua->isVisible() && namaItem->isVisible());
        QWidget* pesertaPertama = qobject_cast<KolomTeks*>(peserta()->baris(0))->lineEdit();
        // Key presses and focus need an active window, so the test waits for activation before it
        // places the focus.
        l->jendela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(l->jendela.get()));
        pesertaPertama->setFocus();
        QTRY_VERIFY(pesertaPertama->hasFocus());
        QList<QWidget*> dikunjungi;
        // Tabs onward from the first participant and records each stop until the item name is
        // reached, with 12 presses as the upper bound so a broken tab chain cannot loop forever.
        for (int i = 0; i < 12 && !dikunjungi.contains(namaItem); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            dikunjungi << QApplication::focusWidget();
        }
        QVERIFY(dikunjungi.contains(pesertaKedua));
        QVERIFY(dikunjungi.contains(harga));
        QVERIFY(dikunjungi.indexOf(pesertaKedua) < dikunjungi.indexOf(harga));
        // If the item name was not reached, its index is -1 and this comparison fails, so no
        // separate contains() check is needed for it.
        QVERIFY(dikunjungi.indexOf(harga) < dikunjungi.indexOf(namaItem));
    }

    void pratinjauMengirimFormDanNomor_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("keterangan");
        // The caption depends on the answer: with perkiraanNomor it quotes the estimated number,
        // and without it, as in the second row, it only says that the invoice is not saved yet.
        QTest::newRow("perkiraan nomor") << Json{{"ok", true},
                                                 {"pdf", tes_invoice::pdf().toBase64().toStdString()},
                                                 {"perkiraanNomor", true},
                                                 {"noInvoice", "INV/10"}}
                                         << "(perkiraan nomor INV/10, nomor pasti dibuat saat Simpan)";
        QTest::newRow("belum tersimpan") << Json{{"ok", true}, {"pdf", tes_invoice::pdf().toBase64().toStdString()}}
                                         << "(belum tersimpan sampai klik Simpan)";
    }
    void pratinjauMengirimFormDanNomor()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, keterangan);
        l->env.server.setel(QStringLiteral("pratinjau-invoice"), Balasan::json(balasan));
        buka();
        // The form may ask for more than one preview while it settles, so the test accepts any
        // count from one up and compares the last body.
        QTRY_VERIFY(l->env.server.jumlah(QStringLiteral("pratinjau-invoice")) >= 1);
        QTRY_VERIFY(!s->pratinjau()->memuat());
        Json harap = Json::object();
        // Built from the same _formData() as the save, so the preview shows what would be stored.
        harap["form"] = s->_formData();
        harap["noInvoice"] = "";
        QCOMPARE(teks(l->body(QStringLiteral("pratinjau-invoice")).last()), teks(harap));
        QCOMPARE(s->pratinjau()->keterangan().value_or(QString()), keterangan);
        // A change of the VAT flag reaches the preview too.
        k<QCheckBox>("centangPpn")->setChecked(true);
        // A change does not send at once: it starts a delay, which must be running right after the
        // tick, and the request with the new flag follows when it ends.
        QVERIFY(s->pratinjau()->jedaBerjalan());
        QTRY_VERIFY(json::benar(json::objek(l->body(QStringLiteral("pratinjau-invoice")).last(), "form"), "ppn"));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestInvoiceForm)
#include "test_invoice_form.moc"
