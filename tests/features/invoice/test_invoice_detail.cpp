// The invoice detail: the VAT and remaining-amount rules and the controls they offer, the three documents and
// their file names, the stamped invoice, the e-stamp sequence, payments, void, e-mail and edit.
#include "core/temp_files.h"
#include "features/invoice/invoice_detail_screen.h"
#include "features/invoice/invoice_provider.h"
#include "lingkungan_invoice.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_teks.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;
using tes_invoice::panelSatu;
using tes_invoice::parse;
using tes_invoice::teksTerlihat;
using tes_invoice::tombolTerlihat;

// Needed for the reply and body columns of the tables below; they would not compile into QVariant
// without it.
Q_DECLARE_METATYPE(Json)

namespace {

// The slash is deliberate test data: it has to survive the route, where it travels as INV%2F001,
// arrive intact in request bodies, and turn into an underscore in file names.
const QString kNo = QStringLiteral("INV/001");

// An unpaid invoice with tax: 11 percent of 15000000 is 1650000, which gives the 16.650.000 seen
// throughout the tables. Keys in tambahan replace those of the base row or are added to it, so a
// test names only what differs. The empty link_invoice stands for an invoice whose PDF has not
// been made yet.
Json baris(const Json& tambahan)
{
    Json r = parse(R"({"harga":15000000,"pajak":"1","bayar":0,"perusahaan":"PT Maju","kegiatan":"Ahli K3",
        "marketing":"Rina","term":"Net 30","no_po":"PO-9","jatuh_tempo":"2025-03-07T00:00:00","status":"Unpaid",
        "link_invoice":"","nama_peserta":"Andi"})");
    for (const auto& [k, v] : tambahan.items())
        r[k] = v;
    return r;
}

// Wraps one row in a good detail reply. A null emeterai leaves the key out entirely, which is how
// a test describes an invoice with no stamp attempt.
Json detail(const Json& tambahan = Json::object(), const Json& emeterai = nullptr)
{
    Json d = Json::object();
    d["ok"] = true;
    d["data"] = Json::array({baris(tambahan)});
    if (!emeterai.is_null())
        d["emeterai"] = emeterai;
    return d;
}

// The buttons whose presence depends on the invoice's amounts, status and stamp. The document and
// e-mail buttons are left out because they are expected for every row of jumlahDanKontrol.
const QStringList kTombolBersyarat{QStringLiteral("Bubuhkan e-Meterai"), QStringLiteral("Coba lagi e-Meterai"),
                                   QStringLiteral("Edit Invoice"), QStringLiteral("Catat Pembayaran"),
                                   QStringLiteral("Void Invoice")};

} // namespace

// Each test opens the real screen through a test navigator, with the server's replies prepared
// beforehand, then presses buttons found by object name. Results are read from three places: the
// labels and dialogs on screen, the messages collected by the environment, and the requests the
// server counted. Several tests hold or delay a reply to look at the screen while a call is
// running.
class TestInvoiceDetail : public QObject {
    Q_OBJECT

    std::unique_ptr<LingkunganInvoice> l;
    // The navigator deletes the page when it is popped, so this pointer is not an owner and turns
    // null by itself. The route's factory in buka() sets it again whenever the detail is opened.
    QPointer<InvoiceDetailScreen> s;

    // Opens the detail on top of a plain start page and returns when its first load is over. The
    // reply is installed before the page is pushed because the page asks for it on opening.
    // Afterwards the detail request count is 1 and the navigator's depth is 2, the figures later
    // checks build on.
    void buka(const Json& reply)
    {
        l->env.server.setel(QStringLiteral("detail-invoice"), Balasan::json(reply));
        l->nav->daftar(QStringLiteral("/awal"), [](const QString&, const Json&) { return new QWidget; });
        // The form route gets an empty page, so the edit test can follow the navigation without a
        // working form.
        l->nav->daftar(QStringLiteral("/invoice/form"), [](const QString&, const Json&) { return new QWidget; });
        l->nav->daftar(QStringLiteral("/invoice/"), [this](const QString& path, const Json&) {
            // "/invoice/" is nine characters long, so mid(9) leaves "INV%2F001", which is decoded
            // to "INV/001" for the screen.
            s = new InvoiceDetailScreen(*l->layanan, QUrl::fromPercentEncoding(path.mid(9).toUtf8()));
            return s.data();
        });
        // This page lies under the detail, so a successful void has something to return to.
        l->buka(QStringLiteral("/awal"));
        // The number is encoded in full, so its slash does not read as another part of the route.
        l->nav->push(QString(QStringLiteral("/invoice/") + QString::fromLatin1(QUrl::toPercentEncoding(kNo))), nullptr);
        QVERIFY(s);
        QTRY_VERIFY(!s->memuat());
    }
    QPushButton* tombol(const char* nama) const { return s->findChild<QPushButton*>(QString::fromLatin1(nama)); }
    // Gives "" both for a label that does not exist and for one that is hidden, so a table can
    // write "" for "not shown". Visibility is asked relative to the page, which does not require
    // its window to be on screen.
    QString label(const char* nama) const
    {
        auto* w = s->findChild<QLabel*>(QString::fromLatin1(nama));
        return w && w->isVisibleTo(s) ? w->text() : QString();
    }
    // Keeps the order in which tombolTerlihat lists the buttons, so comparing the result fixes
    // their order as well as their presence.
    QStringList tombolBersyarat() const
    {
        QStringList out;
        for (const QString& t : tombolTerlihat(s))
            if (kTombolBersyarat.contains(t))
                out << t;
        return out;
    }
    // Waits for a single open dialog, checks that it is the expected question and only then
    // confirms it. The full text is printed when the title is missing.
    void klikYa(const QString& judul)
    {
        QTRY_VERIFY(panelSatu());
        QVERIFY2(teksTerlihat(panelSatu()).contains(judul), qPrintable(teksTerlihat(panelSatu()).join('|')));
        panelSatu()->findChild<QPushButton*>(QStringLiteral("tombolYa"))->click();
    }
    // Text and colour are two parallel lists, one entry per message. Both must match at the same
    // index, so an error text shown in the success colour does not count.
    bool adaPesan(const QString& teks, QRgb warna) const
    {
        const QStringList p = l->pesan();
        const QList<QColor> w = l->warnaPesan();
        for (qsizetype i = 0; i < p.size(); ++i)
            if (p.at(i) == teks && w.at(i) == theme::c(warna))
                return true;
        return false;
    }

private slots:
    void init()
    {
        l = std::make_unique<LingkunganInvoice>();
        QVERIFY(l->siap());
        // Voiding an invoice reloads the list; this empty one gives that request a proper answer.
        l->env.server.setel(QStringLiteral("daftar-invoice"), Balasan::json({{"ok", true}, {"data", Json::array()}}));
    }
    void cleanup() { l.reset(); }

    void jumlahDanKontrol_data()
    {
        // Each row sets the amounts and the stamp state and names the labels and conditional
        // buttons they must lead to. What matters is the rest, whether anything was paid, whether
        // tax applies, whether a PDF link exists, and how the last stamp attempt ended.
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("sisa");
        QTest::addColumn<QStringList>("tombol");
        QTest::addColumn<QString>("meterai"); // the text of the e-stamp block, "" when none

        const QStringList semua{"Edit Invoice", "Catat Pembayaran", "Void Invoice"};
        // The tax on 150 is 16.5, rounded up to 17, so 167 is due. With tax but no PDF link, a
        // note replaces the stamp button.
        QTest::newRow("ppn setengah naik, belum ada pdf") << detail({{"harga", 150}}) << "Rp167"
                                                          << "Rp167" << semua << "e-Meterai: buat PDF Invoice dulu";
        QTest::newRow("ppn angka 1") << detail({{"harga", 1234567}, {"pajak", 1}}) << "Rp1.370.369"
                                     << "Rp1.370.369" << semua << "e-Meterai: buat PDF Invoice dulu";
        // Without tax the e-stamp block is missing altogether: no button and no note asking for
        // the PDF.
        QTest::newRow("pajak true tanpa ppn") << detail({{"harga", 150}, {"pajak", true}}) << "Rp150"
                                              << "Rp150" << semua << "";
        // 100 has been paid, so Void is gone, while the server's rest of 50 keeps Edit and the
        // payment button available.
        QTest::newRow("kurang_bayar server menang")
            << detail({{"harga", 1000}, {"pajak", "0"}, {"bayar", 100}, {"kurang_bayar", 50}}) << "Rp1.000"
            << "Rp50" << QStringList{"Edit Invoice", "Catat Pembayaran"} << "";
        // A rest this small shows as "Lunas" and takes away Edit and payment; Void is gone too
        // because there has been a payment.
        QTest::newRow("sisa 0.0001 lunas")
            << detail({{"harga", 1000}, {"pajak", "0"}, {"bayar", 1000}, {"kurang_bayar", 0.0001}}) << "Rp1.000"
            << "Lunas" << QStringList{} << "";
        QTest::newRow("bayar lebih lunas") << detail({{"harga", 1000}, {"pajak", "0"}, {"bayar", 1500}}) << "Rp1.000"
                                           << "Lunas" << QStringList{} << "";
        // The base row has bayar 0, so the invoice is settled and unpaid at once. Payment and Edit
        // go with the settled rest, and Void stays because no money was received.
        QTest::newRow("belum bayar sisa 0")
            << detail({{"harga", 1000}, {"pajak", "0"}, {"kurang_bayar", 0}}) << "Rp1.000"
            << "Lunas" << QStringList{"Void Invoice"} << "";
        QTest::newRow("void dengan ppn") << detail({{"status", "Void"}, {"link_invoice", "https://x/inv.pdf"}})
                                         << "Rp16.650.000"
                                         << "Rp16.650.000" << QStringList{"Catat Pembayaran", "Void Invoice"} << "";
        // Tax, a PDF link and no earlier attempt: these together bring up the first-time stamp
        // button.
        QTest::newRow("bubuhkan pertama")
            << detail({{"link_invoice", "https://x/inv.pdf"}}) << "Rp16.650.000"
            << "Rp16.650.000" << QStringList{"Bubuhkan e-Meterai", "Edit Invoice", "Catat Pembayaran", "Void Invoice"}
            << "";
        // A failed attempt that already has a serial number offers a retry. No message came with
        // it, so the block falls back to "gagal".
        QTest::newRow("gagal dengan serial tanpa pesan")
            << detail({{"link_invoice", "https://x/inv.pdf"}}, {{"status", "GAGAL"}, {"serialNumber", "SN-1"}})
            << "Rp16.650.000"
            << "Rp16.650.000" << QStringList{"Coba lagi e-Meterai", "Edit Invoice", "Catat Pembayaran", "Void Invoice"}
            << "gagal";
        // Failed without a serial number: there is nothing to reuse, so the button is the
        // first-time one again, and the server's message is shown.
        QTest::newRow("gagal dengan pesan")
            << detail({{"link_invoice", "https://x/inv.pdf"}}, {{"status", "GAGAL"}, {"pesan", "Kuota habis"}})
            << "Rp16.650.000"
            << "Rp16.650.000" << QStringList{"Bubuhkan e-Meterai", "Edit Invoice", "Catat Pembayaran", "Void Invoice"}
            << "Kuota habis";
        // Once stamped, the line with the serial number takes the place of the stamp button.
        QTest::newRow("sudah bermeterai")
            << detail({{"link_invoice", "https://x/inv.pdf"}}, {{"status", "STAMP"}, {"serialNumber", "SN-9"}})
            << "Rp16.650.000"
            << "Rp16.650.000" << semua << "✓ e-Meterai · SN SN-9";
    }
    void jumlahDanKontrol()
    {
        QFETCH(Json, reply);
        QFETCH(QString, total);
        QFETCH(QString, sisa);
        QFETCH(QStringList, tombol);
        QFETCH(QString, meterai);
        buka(reply);
        QCOMPARE(label("totalInvoice"), total);
        QCOMPARE(label("sisaInvoice"), sisa);
        QCOMPARE(tombolBersyarat(), tombol);
        // At most one of these labels should be visible. Hidden ones give "", so the joined text
        // equals the expected one, and two showing together would fail the comparison.
        const QString blok = label("serialMeterai") + label("gagalMeterai") + label("catatanMeterai");
        QCOMPARE(blok, meterai);
        for (const char* t :
             {"PDF Invoice", "PDF Kwitansi", "Tanda Terima (2 per A4)", "Email Invoice", "Email Kwitansi"})
            QVERIFY(tombolTerlihat(s).contains(QString::fromUtf8(t)));
    }

    void barisKeteranganDanPeserta()
    {
        // An empty marketing value must remove its whole line, caption included, while the filled
        // No. PO line stays.
        Json d = detail({{"marketing", ""}});
        d["data"].push_back(Json{{"nama_peserta", "Siti"}});
        // A row without a name still counts as a participant and is listed as "• -".
        d["data"].push_back(Json::object());
        buka(d);
        const QStringList t = teksTerlihat(s);
        QVERIFY(t.contains(QStringLiteral("07/03/2025")));
        QVERIFY(!t.contains(QStringLiteral("Marketing")));
        QVERIFY(t.contains(QStringLiteral("No. PO")));
        QStringList peserta;
        for (QLabel* b : s->findChildren<QLabel*>(QStringLiteral("barisPeserta")))
            peserta << b->text();
        QCOMPARE(peserta, (QStringList{"• Andi", "• Siti", "• -"}));
        // The server receives the number with its slash, so the encoding used in the route has
        // been undone.
        QCOMPARE(l->body(QStringLiteral("detail-invoice")).front(), parse(R"({"noInvoice":"INV/001"})"));
    }

    void tanpaBarisAtauGagal_data()
    {
        // A good reply with no rows and a failed reply are told apart: the first gives a plain
        // message without a retry, the second the error banner with "Coba lagi".
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<bool>("galat"); // shown in the error banner with "Coba lagi"
        QTest::newRow("tanpa baris") << parse(R"({"ok":true,"data":[]})") << "Data tidak ditemukan." << false;
        QTest::newRow("tanpa data") << parse(R"({"ok":true})") << "Data tidak ditemukan." << false;
        QTest::newRow("galat server") << parse(R"({"ok":false,"error":"Invoice tidak ada"})") << "Invoice tidak ada"
                                      << true;
        QTest::newRow("galat tanpa teks") << parse(R"({"ok":false})") << "Gagal memuat detail" << true;
    }
    void tanpaBarisAtauGagal()
    {
        QFETCH(Json, reply);
        QFETCH(QString, teks);
        QFETCH(bool, galat);
        buka(reply);
        QCOMPARE(label(galat ? "errorBannerTeks" : "pesanDetail"), teks);
        // None of the document, payment or e-mail buttons may remain, as there is no invoice to
        // act on.
        QCOMPARE(tombolTerlihat(s), galat ? QStringList{QStringLiteral("Coba lagi")} : QStringList{});
        auto* minta = s->findChild<QToolButton*>(QStringLiteral("tombolMintaKelengkapan"));
        QVERIFY(minta && minta->isVisibleTo(s));
        // This tool button must work without a loaded invoice, so pressing it still opens its
        // dialog.
        minta->click();
        QTRY_VERIFY(panelSatu());
    }

    void dokumen_data()
    {
        // In the "nama" column null means the key is not sent and "" means it is sent empty; both
        // lead to the default name built from the invoice number, with INV/001 written as INV_001.
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<Json>("nama");
        QTest::addColumn<QString>("file");
        QTest::newRow("invoice nama server") << "tombolPdfInvoice"
                                             << "generate-invoice-pdf" << Json("INV 001.pdf") << "INV_001.pdf";
        QTest::newRow("invoice folder dibuang") << "tombolPdfInvoice"
                                                << "generate-invoice-pdf" << Json("../../bin/inv.pdf") << "inv.pdf";
        QTest::newRow("kwitansi nama bawaan") << "tombolPdfKwitansi"
                                              << "generate-kwitansi-pdf" << Json(nullptr) << "kwitansi_INV_001.pdf";
        // The receipt's name is held to the same rule as the others: "tt.exe" gets .pdf appended.
        QTest::newRow("tanda terima bukan pdf jadi pdf")
            << "tombolTandaTerima"
            << "pdf-tanda-terima-invoice" << Json("tt.exe") << "tt.exe.pdf";
        QTest::newRow("tanda terima nama bawaan")
            << "tombolTandaTerima"
            << "pdf-tanda-terima-invoice" << Json("") << "tanda_terima_INV_001.pdf";
    }
    void dokumen()
    {
        QFETCH(QString, tombol);
        QFETCH(QString, aksi);
        QFETCH(Json, nama);
        QFETCH(QString, file);
        const QByteArray pdf = tes_invoice::pdf();
        Json r = {{"ok", true}, {"data", pdf.toBase64().toStdString()}};
        if (!nama.is_null())
            r["nama"] = nama;
        // The delay keeps the call running long enough for the checks made right after the click.
        l->env.server.setel(aksi, Balasan::json(r, 200).denganTunda(150ms));
        buka(detail());
        // Has to be set before the click, because the dialog opens by itself once the file is
        // ready. The empty QVariant stands for closing it without a choice.
        dialog_kit::setNextAnswer(QVariant()); // the open/print/save dialog is dismissed
        s->findChild<QPushButton*>(tombol)->click();
        // While the document is made its three buttons are disabled.
        QVERIFY(s->sibuk());
        QVERIFY(!this->tombol("tombolPdfInvoice")->isEnabled());
        QVERIFY(!this->tombol("tombolTandaTerima")->isEnabled());
        // The path is filled in once the file is there, so this wait also marks the end of the
        // work.
        QTRY_VERIFY(!s->dokumenTerakhir().isEmpty());
        QVERIFY(this->tombol("tombolPdfKwitansi")->isEnabled());
        QCOMPARE(l->body(aksi).front(), parse(R"({"noInvoice":"INV/001"})"));
        const QFileInfo info(s->dokumenTerakhir());
        QCOMPARE(info.fileName(), file);
        const QString folder = temp_files::direktoriDokumen().value_or(QString());
        // The file must lie directly in the documents folder, so a server name like
        // "../../bin/inv.pdf" cannot place it elsewhere.
        QCOMPARE(info.absolutePath(), QFileInfo(folder).absoluteFilePath());
        // Masks out three rights and expects none of them: the file is not executable by its owner
        // and not readable by the group or by others.
        QCOMPARE(info.permissions() & (QFile::ExeUser | QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QFile f(info.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved bytes must equal the PDF before it was encoded as base64, so nothing is lost
        // or added on the way.
        QCOMPARE(f.readAll(), pdf);
    }

    // The page closed and opened again while a document is made: its buttons are disabled there too and a press
    // sends nothing; the answer enables them.
    void dibukaUlangSaatDokumenDibuat()
    {
        Balasan tahan = Balasan::json({{"ok", true}, {"data", tes_invoice::pdf().toBase64().toStdString()}});
        // The server keeps this reply back until lepasTertahan is called, so the test and not a
        // timer decides when the work ends.
        tahan.perilaku = Balasan::Perilaku::Tahan;
        l->env.server.setel(QStringLiteral("generate-invoice-pdf"), tahan);
        buka(detail());
        tombol("tombolPdfInvoice")->click();
        // The page may be closed only after the request has reached the server; otherwise the test
        // could not tell a running call from one that was never sent.
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("generate-invoice-pdf")), 1);

        // A second pointer follows the old page, because pushing the route again makes s point to
        // the new one.
        QPointer<InvoiceDetailScreen> lama = s;
        l->nav->pop(Json());
        // The old page is really deleted here, so the disabled buttons found on the new one cannot
        // come from the old widget's state: the running work is remembered outside the page.
        QTRY_VERIFY(!lama);
        l->nav->push(QString(QStringLiteral("/invoice/") + QString::fromLatin1(QUrl::toPercentEncoding(kNo))), nullptr);
        QVERIFY(s);
        QTRY_VERIFY(!s->memuat());
        // The e-mail button is blocked as well, although the running work is a document.
        for (const char* nama : {"tombolPdfInvoice", "tombolPdfKwitansi", "tombolTandaTerima", "tombolEmailInvoice"})
            QVERIFY2(!tombol(nama)->isEnabled(), nama);
        tombol("tombolPdfInvoice")->click();
        // Gives a request that should not exist time to arrive before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(l->env.server.jumlah(QStringLiteral("generate-invoice-pdf")), 1);

        // The return value is the number of replies released: one was held, and the second press
        // added none.
        QCOMPARE(l->env.server.lepasTertahan(), 1);
        QTRY_VERIFY(tombol("tombolPdfInvoice")->isEnabled());
        QVERIFY(tombol("tombolEmailInvoice")->isEnabled());
    }

    void dokumenGagal_data()
    {
        // The rows show the order of choices: the server's own error text comes first, even beside
        // ok true; missing data without a text gives the fixed message; and data that does not
        // decode to a PDF has a message of its own.
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("galat server") << parse(R"({"ok":false,"error":"Template rusak"})") << "Template rusak";
        QTest::newRow("ok tanpa data") << parse(R"({"ok":true,"data":""})") << "Gagal membuat PDF";
        QTest::newRow("ok tanpa data dengan galat")
            << parse(R"({"ok":true,"error":"Belum ada peserta"})") << "Belum ada peserta";
        // Valid base64 whose content is HTML. Decoding succeeds, so only a look at the bytes can
        // refuse it.
        QTest::newRow("bukan pdf") << Json{{"ok", true}, {"data", QByteArray("<html>").toBase64().toStdString()}}
                                   << "Gagal membuat PDF: berkas dari server bukan PDF";
        QTest::newRow("base64 rusak") << parse(R"({"ok":true,"data":"%%%bukan base64"})")
                                      << "Gagal membuat PDF: berkas dari server bukan PDF";
    }
    void dokumenGagal()
    {
        QFETCH(Json, reply);
        QFETCH(QString, pesan);
        l->env.server.setel(QStringLiteral("generate-invoice-pdf"), Balasan::json(reply));
        buka(detail());
        tombol("tombolPdfInvoice")->click();
        QTRY_VERIFY(adaPesan(pesan, theme::warna::galat));
        // A refused reply leaves no document behind, and the buttons come back so that the user
        // can try again.
        QVERIFY(s->dokumenTerakhir().isEmpty());
        QVERIFY(!s->sibuk());
        QVERIFY(tombol("tombolPdfInvoice")->isEnabled());
    }

    void pdfBermeterai_data()
    {
        // For a stamped invoice the PDF button downloads the file behind link_invoice and does not
        // ask for a new PDF.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<bool>("berhasil");
        QTest::newRow("pdf") << 200 << tes_invoice::pdf() << true;
        QTest::newRow("gagal unduh") << 404 << QByteArray("tidak ada") << false;
        // The reply has status 200 and is labelled application/pdf, as in the other rows, so the
        // content and not the header has to decide.
        QTest::newRow("bukan pdf") << 200 << QByteArray("<html>login</html>") << false;
    }
    void pdfBermeterai()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, isi);
        QFETCH(bool, berhasil);
        l->env.server.setelPath(QStringLiteral("/files/inv-sn.pdf"), Balasan::teks(isi, "application/pdf", status));
        buka(detail({{"link_invoice", json::s(l->env.server.alamat(QStringLiteral("/files/inv-sn.pdf")))}},
                    {{"status", "STAMP"}, {"serialNumber", "SN-9"}}));
        dialog_kit::setNextAnswer(QVariant());
        tombol("tombolPdfInvoice")->click();
        if (berhasil) {
            QTRY_VERIFY(!s->dokumenTerakhir().isEmpty());
            // The name comes from the invoice number and not from the address, which ends in
            // inv-sn.pdf.
            QCOMPARE(QFileInfo(s->dokumenTerakhir()).fileName(), QStringLiteral("invoice_INV_001.pdf"));
        } else {
            QTRY_VERIFY(adaPesan(QStringLiteral("Gagal mengunduh PDF bermeterai"), theme::warna::galat));
            QVERIFY(s->dokumenTerakhir().isEmpty());
        }
        // Holds for the failed rows too: a download that fails must not fall back to a newly made
        // PDF, which would lack the stamp.
        QCOMPARE(l->env.server.jumlah(QStringLiteral("generate-invoice-pdf")), 0);
    }

    void meterai_data()
    {
        // The rows cover a first stamp and a retry, each with success and failure. The question
        // differs between them because a retry reuses the serial number and costs no further
        // quota.
        QTest::addColumn<Json>("emeterai");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<bool>("warnaHijau");
        QTest::addColumn<bool>("diunduh");
        // With null, detail() leaves out "emeterai", so the screen treats the invoice as one
        // without an earlier attempt.
        const Json pertama = nullptr;
        const Json ulang = {{"status", "GAGAL"}, {"serialNumber", "SN-1"}};
        const QString teksPertama = QStringLiteral("Memakai 1 kuota e-Meterai Peruri (Rp10.000). Setelah dibubuhkan, "
                                                   "isi invoice tidak bisa diubah lagi.");
        const QString teksUlang = QStringLiteral("Nomor seri yang sama dipakai, kuota tidak terpotong lagi.");
        // "URL" is a marker that the test replaces. QTest calls this function before init(), so
        // there is no server yet whose address could be written here.
        QTest::newRow("pertama berhasil") << pertama << "Bubuhkan e-Meterai?" << teksPertama
                                          << Json{{"ok", true}, {"serialNumber", "SN-7"}, {"url", "URL"}}
                                          << "e-Meterai berhasil dibubuhkan (SN SN-7)" << true << true;
        QTest::newRow("ulang berhasil") << ulang << "Coba lagi e-Meterai?" << teksUlang
                                        << Json{{"ok", true}, {"serialNumber", "SN-1"}, {"url", "URL"}}
                                        << "e-Meterai berhasil dibubuhkan (SN SN-1)" << true << true;
        QTest::newRow("gagal dengan galat")
            << pertama << "Bubuhkan e-Meterai?" << teksPertama
            << parse(R"({"ok":false,"error":"Peruri tidak menjawab"})") << "Peruri tidak menjawab" << false << false;
        QTest::newRow("gagal tanpa galat") << ulang << "Coba lagi e-Meterai?" << teksUlang << parse(R"({"ok":false})")
                                           << "e-Meterai gagal" << false << false;
    }
    void meterai()
    {
        QFETCH(Json, emeterai);
        QFETCH(QString, judul);
        QFETCH(QString, teks);
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        QFETCH(bool, warnaHijau);
        QFETCH(bool, diunduh);
        const QString url = l->env.server.alamat(QStringLiteral("/files/sn.pdf"));
        l->env.server.setelPath(QStringLiteral("/files/sn.pdf"), Balasan::teks(tes_invoice::pdf(), "application/pdf"));
        // Puts the running server's address in place of the marker; the failure rows have no "url"
        // and stay untouched.
        if (json::teks(balasan, "url") == QLatin1String("URL"))
            balasan["url"] = json::s(url);
        l->env.server.setel(QStringLiteral("bubuhkan-emeterai"), Balasan::json(balasan).denganTunda(150ms));
        // The PDF link must be filled, or the screen would show the note about making the PDF
        // first and there would be no button to press.
        buka(detail({{"link_invoice", "https://keuangan.qor.co.id/files/lama.pdf"}}, emeterai));
        tombol("tombolMeterai")->click();
        // The explanation is checked before klikYa, since confirming closes the dialog it stands
        // in.
        QTRY_VERIFY(panelSatu());
        QVERIFY(teksTerlihat(panelSatu()).contains(teks));
        klikYa(judul);
        // One click, one write: while the stamp runs, its button and the document buttons are disabled.
        QTRY_VERIFY(s->sibuk());
        QVERIFY(!tombol("tombolMeterai")->isEnabled());
        QVERIFY(!tombol("tombolPdfKwitansi")->isEnabled());
        // Pressing the disabled button must not bring up a second question.
        tombol("tombolMeterai")->click();
        QCOMPARE(dialog_kit::panelTerbuka().size(), 0);
        // Set only after the question has been confirmed by hand. A prepared answer goes to the
        // next dialog, so setting it earlier would have answered the stamp question instead.
        dialog_kit::setNextAnswer(QVariant()); // the stamped invoice's open/print/save dialog
        QTRY_VERIFY(adaPesan(pesan, warnaHijau ? theme::warna::sukses : theme::warna::galat));
        QCOMPARE(l->env.server.jumlah(QStringLiteral("bubuhkan-emeterai")), 1);
        QCOMPARE(l->body(QStringLiteral("bubuhkan-emeterai")).front(), parse(R"({"noInvoice":"INV/001"})"));
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("detail-invoice")), 2); // reloaded whatever the outcome
        if (diunduh) {
            // After a successful stamp the new file is fetched without another press and saved
            // under the name made from the number, not as sn.pdf.
            QTRY_COMPARE(QFileInfo(s->dokumenTerakhir()).fileName(), QStringLiteral("invoice_INV_001.pdf"));
        } else {
            QVERIFY(l->tenang());
            QVERIFY(s->dokumenTerakhir().isEmpty());
            // After a failure no document dialog opened, so the prepared answer is still waiting.
            // It is held outside this test's objects and would answer a dialog of a later test.
            dialog_kit::bersihkanJawaban();
        }
        QVERIFY(!s->sibuk());
    }

    void meteraiDibatalkan()
    {
        // Declining the question has no effect on the server: no stamp is requested, and the
        // detail count stays at the one load made by buka().
        buka(detail({{"link_invoice", "https://keuangan.qor.co.id/files/lama.pdf"}}));
        dialog_kit::setNextAnswer(false);
        tombol("tombolMeterai")->click();
        QVERIFY(l->tenang());
        QCOMPARE(l->env.server.jumlah(QStringLiteral("bubuhkan-emeterai")), 0);
        QCOMPARE(l->env.server.jumlah(QStringLiteral("detail-invoice")), 1);
    }

    void bayarDitolak_data()
    {
        // Two kinds of refusal: an empty or zero amount is readable but not greater than 0, while
        // the others cannot be read as an amount in Indonesian notation and bring up the field's
        // example.
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QString>("pesan");
        const QString nol = QStringLiteral("Nominal harus lebih dari 0");
        const QString contoh = QStringLiteral("Nominal Diterima: Tulis nominal seperti 1.500.000 atau 1.500.000,50");
        QTest::newRow("kosong") << "" << nol;
        QTest::newRow("nol") << "0" << nol;
        // Refused at the field, never read as another number.
        QTest::newRow("huruf") << "abc" << contoh;
        // The dot groups thousands in this notation, so the ".5" here is neither a valid group nor
        // a decimal part.
        QTest::newRow("titik desimal") << "16650000.5" << contoh;
        // The comma is the decimal sign, so two commas cannot form one number.
        QTest::newRow("koma ribuan") << "16,650,000" << contoh;
    }
    void bayarDitolak()
    {
        QFETCH(QString, ketik);
        QFETCH(QString, pesan);
        buka(detail());
        tombol("tombolCatatPembayaran")->click();
        QTRY_VERIFY(panelSatu());
        auto* nominal = panelSatu()->findChild<KolomRupiah*>(QStringLiteral("kolomNominalDiterima"));
        // The field opens filled with the full rest: 15000000 plus 1650000 tax.
        QCOMPARE(nominal->nilai().value_or(0), 16650000); // the rest
        nominal->lineEdit()->setText(ketik);
        panelSatu()->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->click();
        QTRY_COMPARE(panelSatu()->banner()->teks(), pesan);
        // The refusal happens in the dialog, before anything is sent.
        QCOMPARE(l->env.server.jumlah(QStringLiteral("catat-pembayaran-invoice")), 0);
        QVERIFY(!tombol("tombolCatatPembayaran")->isEnabled()); // its dialog is open
    }

    void bayarTercatat()
    {
        // An amount with cents and no tax, so the rest is 1000000.40.
        buka(detail({{"harga", 1000000.4}, {"pajak", "0"}}));
        l->env.server.setel(QStringLiteral("catat-pembayaran-invoice"),
                            Balasan::json(parse(R"({"ok":false,"error":"Melebihi sisa"})")));
        tombol("tombolCatatPembayaran")->click();
        QTRY_VERIFY(panelSatu());
        auto* nominal = panelSatu()->findChild<KolomRupiah*>(QStringLiteral("kolomNominalDiterima"));
        // The rest to the cent, as the field will send it.
        QCOMPARE(nominal->nilaiSen().value_or(0), 100000040);
        QCOMPARE(nominal->teks(), QStringLiteral("1.000.000,40"));
        nominal->lineEdit()->setText(QStringLiteral("1.500.000"));
        panelSatu()->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->click();
        // A refusal keeps the dialog and the amount typed.
        QTRY_COMPARE(panelSatu()->banner()->teks(), QStringLiteral("Melebihi sisa"));
        QCOMPARE(nominal->nilai().value_or(0), 1500000);
        // Replaces the refusal for the next request, so the same dialog can be submitted again and
        // succeed. The delay makes the test cover a dialog that waits for its reply.
        l->env.server.setel(QStringLiteral("catat-pembayaran-invoice"),
                            Balasan::json({{"ok", true}}).denganTunda(150ms));
        nominal->lineEdit()->setText(QStringLiteral("750.000"));
        panelSatu()->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(!dialog_kit::panelTerbuka().size());
        QTRY_VERIFY(adaPesan(QStringLiteral("Pembayaran dicatat"), theme::warna::sukses));
        const auto kiriman = l->body(QStringLiteral("catat-pembayaran-invoice"));
        // One request was refused and one accepted; the second carries the newly typed amount.
        QCOMPARE(kiriman.size(), 2);
        // Compared as text so that 750000.0 is seen to be sent as a real number, which a
        // comparison by value would not show.
        QCOMPARE(QString::fromStdString(kiriman.last().dump()),
                 QString::fromStdString(parse(R"({"noInvoice":"INV/001","nominal":750000.0})").dump()));
        // The payment call does not update the loaded invoice, so the screen fetches the detail a
        // second time. The list is left alone.
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("detail-invoice")), 2);
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), 0);
    }

    void voidInvoice_data()
    {
        // The rows follow the reason from the field to the server: spaces alone are refused in the
        // dialog, a server refusal stays in the dialog, and an accepted reason is trimmed before
        // it is sent.
        QTest::addColumn<QString>("alasan");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan"); // in the dialog; "" when it closes
        // The prepared reply is a success on purpose: if the blank reason were sent after all, the
        // dialog would close and the row would fail.
        QTest::newRow("alasan kosong") << "   " << Json{{"ok", true}} << "Alasan wajib diisi";
        QTest::newRow("ditolak server") << "Salah klien" << parse(R"({"ok":false,"error":"Sudah ada pembayaran"})")
                                        << "Sudah ada pembayaran";
        // Without a server text the dialog shows the controller's fixed message.
        QTest::newRow("ditolak tanpa teks") << "Salah klien" << parse(R"({"ok":false})") << "Gagal membatalkan invoice";
        QTest::newRow("berhasil") << "  Salah klien \n" << Json{{"ok", true}} << "";
    }
    void voidInvoice()
    {
        QFETCH(QString, alasan);
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        l->env.server.setel(QStringLiteral("void-invoice"), Balasan::json(balasan));
        buka(detail());
        tombol("tombolVoid")->click();
        QTRY_VERIFY(panelSatu());
        QVERIFY(teksTerlihat(panelSatu()).contains(QStringLiteral("Void Invoice")));
        panelSatu()->findChild<KolomTeks*>(QStringLiteral("kolomAlasanVoid"))->textEdit()->setPlainText(alasan);
        panelSatu()->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->click();
        // On refusal the dialog stays open with its message, the list is not reloaded, and the
        // detail is still on top of the start page, hence depth 2.
        if (!pesan.isEmpty()) {
            QTRY_COMPARE(panelSatu()->banner()->teks(), pesan);
            QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), 0);
            QCOMPARE(l->nav->kedalaman(), 2);
            return;
        }
        // On success the detail page closes itself, which leaves only the start page.
        QTRY_COMPARE(l->nav->kedalaman(), 1);
        QVERIFY(adaPesan(QStringLiteral("Invoice di-Void"), theme::warna::sukses));
        QCOMPARE(l->body(QStringLiteral("void-invoice")).front(),
                 parse(R"({"noInvoice":"INV/001","alasan":"Salah klien"})"));
        // Checked without waiting, so the list reload must already have been sent when the page
        // closes.
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), 1);
    }

    void email_data()
    {
        // The two buttons share one action and differ in "jenis", which also picks the word used
        // in the question and in the success message.
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<bool>("hijau");
        QTest::newRow("invoice") << "tombolEmailInvoice"
                                 << "invoice" << Json{{"ok", true}} << "Invoice terkirim ke email" << true;
        QTest::newRow("kwitansi") << "tombolEmailKwitansi"
                                  << "kwitansi" << Json{{"ok", true}} << "Kwitansi terkirim ke email" << true;
        QTest::newRow("gagal") << "tombolEmailInvoice"
                               << "invoice" << parse(R"({"ok":false})") << "Gagal mengirim email" << false;
    }
    void email()
    {
        QFETCH(QString, tombol);
        QFETCH(QString, jenis);
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        QFETCH(bool, hijau);
        l->env.server.setel(QStringLiteral("kirim-email-invoice"), Balasan::json(balasan));
        buka(detail());
        s->findChild<QPushButton*>(tombol)->click();
        const QString label =
            jenis == QLatin1String("invoice") ? QStringLiteral("Invoice") : QStringLiteral("Kwitansi");
        klikYa(QStringLiteral("Kirim %1 ke Email?").arg(label));
        QTRY_VERIFY(adaPesan(pesan, hijau ? theme::warna::sukses : theme::warna::galat));
        Json harap = Json::object();
        harap["noInvoice"] = "INV/001";
        harap["jenis"] = json::s(jenis);
        QCOMPARE(l->body(QStringLiteral("kirim-email-invoice")).front(), harap);
        // Sending an e-mail changes nothing on the invoice, so the detail is not loaded again.
        QCOMPARE(l->env.server.jumlah(QStringLiteral("detail-invoice")), 1);
    }

    // One press, one e-mail: a press while its question is open or its send runs, and one on the page opened again
    // meanwhile, sends nothing.
    void emailSekaliPerTekan()
    {
        // The reply is held so that the send is still running while the presses below are made.
        Balasan tahan = Balasan::json({{"ok", true}});
        tahan.perilaku = Balasan::Perilaku::Tahan;
        l->env.server.setel(QStringLiteral("kirim-email-invoice"), tahan);
        buka(detail());
        tombol("tombolEmailInvoice")->click();
        QTRY_VERIFY(panelSatu());
        // The question is still unanswered here. Neither the same button nor the other e-mail
        // button may open a second one.
        tombol("tombolEmailInvoice")->click();
        tombol("tombolEmailKwitansi")->click();
        QCOMPARE(dialog_kit::panelTerbuka().size(), 1);
        klikYa(QStringLiteral("Kirim Invoice ke Email?"));
        // From here the send is running, and the button has to be disabled until its reply
        // arrives.
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("kirim-email-invoice")), 1);
        QVERIFY(!tombol("tombolEmailInvoice")->isEnabled());
        tombol("tombolEmailInvoice")->click();
        QCOMPARE(dialog_kit::panelTerbuka().size(), 0);

        // Leaving and reopening the page must not lift the block; the wait for the old page to
        // vanish makes sure that the new page is the one examined.
        QPointer<InvoiceDetailScreen> lama = s;
        l->nav->pop(Json());
        QTRY_VERIFY(!lama);
        l->nav->push(QString(QStringLiteral("/invoice/") + QString::fromLatin1(QUrl::toPercentEncoding(kNo))), nullptr);
        QVERIFY(s);
        QTRY_VERIFY(!s->memuat());
        QVERIFY(!tombol("tombolEmailInvoice")->isEnabled());
        tombol("tombolEmailInvoice")->click();
        // Leaves time for a question to appear before its absence is checked.
        QTest::qWait(50);
        QCOMPARE(dialog_kit::panelTerbuka().size(), 0);

        QCOMPARE(l->env.server.lepasTertahan(), 1);
        QTRY_VERIFY(tombol("tombolEmailInvoice")->isEnabled());
        // Waits until the environment is quiet, so a late second send would be included in the
        // final count.
        QVERIFY(l->tenang());
        QCOMPARE(l->env.server.jumlah(QStringLiteral("kirim-email-invoice")), 1);
    }

    void editMemuatUlangSetelahTersimpan()
    {
        buka(detail());
        tombol("tombolEdit")->click();
        // Start page, detail and form make three; the detail stays open beneath the form.
        QTRY_COMPARE(l->nav->kedalaman(), 3);
        QCOMPARE(l->nav->riwayat.last(), QStringLiteral("push /invoice/form"));
        // The form is handed just the invoice number, not the row already on screen.
        QCOMPARE(l->nav->extraTerakhir, parse(R"({"noInvoice":"INV/001"})"));
        // The form reports a saved change by closing with true, and the detail answers by loading
        // a second time.
        l->nav->pop(true);
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("detail-invoice")), 2);
    }
};

QTEST_MAIN(TestInvoiceDetail)
#include "test_invoice_detail.moc"
