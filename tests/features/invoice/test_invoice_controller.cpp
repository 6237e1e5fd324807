// The invoice controller against the test server (the bodies it posts, what it answers, when it reloads the list)
// and the rules the invoice screens read the server's rows by.
#include "features/invoice/invoice_provider.h"
#include "lingkungan_invoice.h"
#include "shared/format.h"

#include <QtTest>

using Balasan = TestServer::Balasan;
using tes_invoice::parse;

// The data tables below carry Json columns, and QTest moves column values through QVariant, so the
// type has to be known to Qt's metatype system. The macro specializes a Qt template, so it stands
// outside the anonymous namespace and before the first addColumn<Json>.
Q_DECLARE_METATYPE(Json)

namespace {

// Builds a good list reply with one row per number, in the order given: daftar({"INV-2", "INV-1"})
// yields ok true and data [{"noInvoice":"INV-2"},{"noInvoice":"INV-1"}].
Json daftar(std::initializer_list<const char*> nomor)
{
    // Starting from an explicit array keeps "data" a list even when no number is passed; a default
    // Json would be null.
    Json d = Json::array();
    for (const char* n : nomor)
        d.push_back(Json{{"noInvoice", n}});
    return Json{{"ok", true}, {"data", d}};
}

// Reads the numbers back out of the controller's state in row order, so comparing the result
// checks the order of the rows as well as their content.
QStringList nomor(const InvoiceState& s)
{
    QStringList out;
    for (const Json& r : s.data)
        out << json::teks(r, "noInvoice");
    return out;
}

} // namespace

// The first half drives the controller's asynchronous calls: a test prepares a reply on the test
// server, waits for the call with tes::tunggu, then compares the request received, the result and
// the state. The second half, under "rules", calls plain functions with table rows and sends
// nothing. QTest pairs a slot such as operasi with operasi_data and runs it once per row.
class TestInvoiceController : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test function and again before each row of a table, so request
    // counts and controller state start afresh for every row. The exact counts checked below
    // depend on that.
    void init()
    {
        l = std::make_unique<LingkunganLayanan>();
        QVERIFY(l->siap());
        // The provider hands out a reference and the test keeps its address, so ctrl is borrowed
        // and must not be deleted here.
        ctrl = &invoiceControllerProvider(*l->layanan);
    }
    void cleanup()
    {
        // Cleared before the environment goes, so the borrowed pointer does not outlast the
        // services it came from.
        ctrl = nullptr;
        l.reset();
    }

    void muatMenggantiBarisDanMenyimpanGalat()
    {
        // The spy has to be connected before the first load, or the signal for the loading state
        // would be missed and the count below would fall short.
        QSignalSpy berubah(ctrl, &InvoiceController::berubah);
        l->env.server.setel(QStringLiteral("daftar-invoice"), Balasan::json(daftar({"INV-2", "INV-1"})));
        tes::tunggu(ctrl->muat());
        // The server's order is kept: INV-2 stays ahead of INV-1, with no sorting in the
        // controller.
        QCOMPARE(nomor(ctrl->state()), (QStringList{"INV-2", "INV-1"}));
        QVERIFY(!ctrl->state().loading);
        QVERIFY(!ctrl->state().error);
        // A list request without parameters still posts an empty JSON object, not an empty body.
        QCOMPARE(l->env.server.permintaanAksi(QStringLiteral("daftar-invoice")).front().isi, QByteArray("{}"));
        QVERIFY(berubah.size() >= 2); // loading, then loaded

        // A failing reload keeps the rows and stores the error; without "error" the fixed text.
        l->env.server.setel(QStringLiteral("daftar-invoice"),
                            Balasan::json({{"ok", false}, {"error", "Server sibuk"}}));
        tes::tunggu(ctrl->muat());
        QCOMPARE(nomor(ctrl->state()), (QStringList{"INV-2", "INV-1"}));
        QCOMPARE(ctrl->state().error.value_or(QString()), QStringLiteral("Server sibuk"));
        // Status 500 without an error text: the test asks that some error is stored and leaves its
        // wording open, unlike the 200 reply below, whose fixed text is compared.
        l->env.server.setel(QStringLiteral("daftar-invoice"), Balasan::json({{"ok", false}}, 500));
        tes::tunggu(ctrl->muat());
        QVERIFY(ctrl->state().error.has_value());
        QCOMPARE(nomor(ctrl->state()), (QStringList{"INV-2", "INV-1"}));
        l->env.server.setel(QStringLiteral("daftar-invoice"), Balasan::json({{"ok", false}}));
        tes::tunggu(ctrl->muat());
        QCOMPARE(ctrl->state().error.value_or(QString()), QStringLiteral("Gagal memuat invoice"));

        // The next good load clears the error; one without "data" empties the rows.
        l->env.server.setel(QStringLiteral("daftar-invoice"), Balasan::json({{"ok", true}}));
        tes::tunggu(ctrl->muat());
        QVERIFY(!ctrl->state().error);
        QVERIFY(ctrl->state().data.empty());
    }

    // "body" has two roles: it is the request the server must receive, and for "tambah" and "ubah"
    // its "form" part is also the argument passed to the controller. The other arguments are
    // constants in operasi(), so a row that changes noInvoice, alasan, nominal or jenis needs the
    // matching change there.
    void operasi_data()
    {
        QTest::addColumn<QString>("operasi");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<Json>("body");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("jawaban"); // the error text answered, "" for none, "*" for the reply map
        QTest::addColumn<int>("muatUlang");   // list loads after the call

        const Json ok = {{"ok", true}};
        const Json gagal = {{"ok", false}};
        // The half in harga shows that a form's number reaches the server unrounded.
        const Json form = parse(R"({"kodeSIP":"SIP-1","harga":1500000.5})");
        QTest::newRow("ringkasan") << "ringkasan"
                                   << "ringkasan-invoice" << Json::object()
                                   << parse(R"({"ok":true,"jumlahBelumLunas":3,"jumlahOverdue":1})") << "*" << 0;
        QTest::newRow("detail") << "detail"
                                << "detail-invoice" << parse(R"({"noInvoice":"INV/1"})")
                                << parse(R"({"ok":true,"data":[]})") << "*" << 0;
        QTest::newRow("tambah berhasil memuat ulang")
            << "tambah"
            << "tambah-invoice" << Json{{"form", form}} << parse(R"({"ok":true,"noInvoice":"INV/9"})") << "*" << 1;
        // Paired with the row above: the same request with ok false must leave the list alone, so
        // the reload hangs on the reply and not on the call having been made.
        QTest::newRow("tambah gagal tidak memuat ulang")
            << "tambah"
            << "tambah-invoice" << Json{{"form", form}} << parse(R"({"ok":false,"error":"Kode SIP ganda"})") << "*"
            << 0;
        QTest::newRow("ubah berhasil memuat ulang")
            << "ubah"
            << "ubah-invoice" << Json{{"noInvoiceLama", "INV/1"}, {"form", form}} << ok << "*" << 1;
        QTest::newRow("void berhasil memuat ulang")
            << "void"
            << "void-invoice" << parse(R"({"noInvoice":"INV/1","alasan":"Salah klien"})") << ok << "" << 1;
        QTest::newRow("void gagal teks tetap")
            << "void"
            << "void-invoice" << parse(R"({"noInvoice":"INV/1","alasan":"Salah klien"})") << gagal
            << "Gagal membatalkan invoice" << 0;
        // The call passes 1500000, but the body must read 1500000.0. The comparison is made on
        // dumped text, so an amount sent as an integer would fail this row.
        QTest::newRow("bayar nominal real tanpa muat ulang")
            << "bayar"
            << "catat-pembayaran-invoice" << parse(R"({"noInvoice":"INV/1","nominal":1500000.0})") << ok << "" << 0;
        QTest::newRow("bayar gagal teks tetap")
            << "bayar"
            << "catat-pembayaran-invoice" << parse(R"({"noInvoice":"INV/1","nominal":1500000.0})") << gagal
            << "Gagal mencatat pembayaran" << 0;
        QTest::newRow("bayar gagal teks server")
            << "bayar"
            << "catat-pembayaran-invoice" << parse(R"({"noInvoice":"INV/1","nominal":1500000.0})")
            << parse(R"({"ok":false,"error":"Melebihi sisa tagihan"})") << "Melebihi sisa tagihan" << 0;
        QTest::newRow("email kwitansi") << "email"
                                        << "kirim-email-invoice" << parse(R"({"noInvoice":"INV/1","jenis":"kwitansi"})")
                                        << ok << "" << 0;
        QTest::newRow("email gagal teks tetap")
            << "email"
            << "kirim-email-invoice" << parse(R"({"noInvoice":"INV/1","jenis":"kwitansi"})") << gagal
            << "Gagal mengirim email" << 0;
        QTest::newRow("e-meterai") << "meterai"
                                   << "bubuhkan-emeterai" << parse(R"({"noInvoice":"INV/1"})")
                                   << parse(R"({"ok":true,"serialNumber":"SN-1","url":"/files/a.pdf"})") << "*" << 0;
        QTest::newRow("pdf invoice") << "pdf"
                                     << "generate-invoice-pdf" << parse(R"({"noInvoice":"INV/1"})")
                                     << parse(R"({"ok":true,"data":"JVBERi0=","nama":"a.pdf"})") << "*" << 0;
        QTest::newRow("pdf kwitansi") << "kwitansi"
                                      << "generate-kwitansi-pdf" << parse(R"({"noInvoice":"INV/1"})")
                                      << parse(R"({"ok":true,"data":"JVBERi0="})") << "*" << 0;
        // A refusal with no error text also comes back as the unchanged map: for the operations
        // marked "*" the controller adds no fixed text of its own, and the caller has to look at
        // "ok".
        QTest::newRow("tanda terima") << "tandaTerima"
                                      << "pdf-tanda-terima-invoice" << parse(R"({"noInvoice":"INV/1"})")
                                      << parse(R"({"ok":false})") << "*" << 0;
    }
    // Runs one row: prepares both replies, picks the controller method by the row's name, then
    // checks the request, the result and the number of list reloads.
    void operasi()
    {
        QFETCH(QString, operasi);
        QFETCH(QString, aksi);
        QFETCH(Json, body);
        QFETCH(Json, balasan);
        QFETCH(QString, jawaban);
        QFETCH(int, muatUlang);
        l->env.server.setel(aksi, Balasan::json(balasan));
        // The list gets a valid reply in every row, so an unwanted reload shows up as a wrong
        // count and a wanted one has a row to put in the state.
        l->env.server.setel(QStringLiteral("daftar-invoice"), Balasan::json(daftar({"INV/1"})));
        const QString no = QStringLiteral("INV/1");

        // A branch fills one of these two: reply for methods that return the server's map, galat
        // for those that return an optional error text. The "jawaban" column decides which is
        // compared.
        Json reply;
        std::optional<QString> galat;
        if (operasi == QLatin1String("ringkasan"))
            reply = tes::tunggu(ctrl->ringkasan());
        else if (operasi == QLatin1String("detail"))
            reply = tes::tunggu(ctrl->detail(no));
        else if (operasi == QLatin1String("tambah"))
            reply = tes::tunggu(ctrl->tambah(body.at("form")));
        else if (operasi == QLatin1String("ubah"))
            reply = tes::tunggu(ctrl->ubah(no, body.at("form")));
        else if (operasi == QLatin1String("void"))
            galat = tes::tunggu(ctrl->voidInvoice(no, QStringLiteral("Salah klien")));
        else if (operasi == QLatin1String("bayar"))
            galat = tes::tunggu(ctrl->catatPembayaran(no, 1500000));
        else if (operasi == QLatin1String("email"))
            galat = tes::tunggu(ctrl->kirimEmail(no, QStringLiteral("kwitansi")));
        else if (operasi == QLatin1String("meterai"))
            reply = tes::tunggu(ctrl->bubuhkanEmeterai(no));
        else if (operasi == QLatin1String("pdf"))
            reply = tes::tunggu(ctrl->generatePdf(no));
        else if (operasi == QLatin1String("kwitansi"))
            reply = tes::tunggu(ctrl->generateKwitansi(no));
        else if (operasi == QLatin1String("tandaTerima"))
            reply = tes::tunggu(ctrl->tandaTerima(no));
        else
            QFAIL("operasi tidak dikenal");

        // The count is compared first because front() needs an element; a failing QCOMPARE leaves
        // the slot at once.
        const auto kiriman = l->env.server.permintaanAksi(aksi);
        QCOMPARE(kiriman.size(), 1);
        // A body that is not valid JSON becomes null here, which cannot match the object expected
        // below.
        const Json dikirim = json::parse(kiriman.front().isi).value_or(Json());
        // Compared as dumped text because Json's own equality treats 1500000 and 1500000.0 as the
        // same number, while the text tells an integer from a real.
        QCOMPARE(QString::fromStdString(dikirim.dump()), QString::fromStdString(body.dump()));
        // For an error-text operation, success is an empty optional, which value_or turns into the
        // "" of the table.
        if (jawaban == QLatin1String("*"))
            QCOMPARE(QString::fromStdString(reply.dump()), QString::fromStdString(balasan.dump()));
        else
            QCOMPARE(galat.value_or(QString()), jawaban);
        // There is no waiting here: when the call's result arrives, the reload must already have
        // been sent, and the comparison below needs its rows to be in the state too.
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-invoice")), muatUlang);
        if (muatUlang)
            QCOMPARE(nomor(ctrl->state()), QStringList{no});
    }

    // A recorded payment leaves the loaded rows as they are: "lunas" stays false because the
    // controller neither edits the row nor fetches the list again. A screen that wants the new
    // amounts must reload for itself.
    void bayarTidakMengubahBaris()
    {
        l->env.server.setel(QStringLiteral("daftar-invoice"),
                            Balasan::json(parse(R"({"ok":true,"data":[{"noInvoice":"INV/1","lunas":false}]})")));
        tes::tunggu(ctrl->muat());
        l->env.server.setel(QStringLiteral("catat-pembayaran-invoice"), Balasan::json({{"ok", true}}));
        QVERIFY(!tes::tunggu(ctrl->catatPembayaran(QStringLiteral("INV/1"), 250000.5)));
        QCOMPARE(json::benar(ctrl->state().data.front(), "lunas"), false);
        const Json b = json::parse(l->env.server.permintaanAksi(QStringLiteral("catat-pembayaran-invoice")).front().isi)
                           .value_or(Json());
        QCOMPARE(json::angka(b, "nominal"), 250000.5);
    }

    // The download yields the raw bytes for a 200 and an empty optional for a 404, so the text of
    // the error page cannot be taken for the file.
    void unduhFileMemberiIsiAtauTidakAda()
    {
        l->env.server.setelPath(QStringLiteral("/files/inv.pdf"),
                                Balasan::teks(QByteArray("%PDF-1.4 isi"), "application/pdf"));
        l->env.server.setelPath(QStringLiteral("/files/hilang.pdf"), Balasan::teks("tidak ada", "text/plain", 404));
        const auto ada = tes::tunggu(ctrl->unduhFile(l->env.server.alamat(QStringLiteral("/files/inv.pdf"))));
        QVERIFY(ada.has_value());
        QCOMPARE(*ada, QByteArray("%PDF-1.4 isi"));
        QVERIFY(!tes::tunggu(ctrl->unduhFile(l->env.server.alamat(QStringLiteral("/files/hilang.pdf")))).has_value());
    }

    // ---- rules ----

    void jumlah_data()
    {
        // The rows pin down hitungJumlah: tax is 11 percent of harga rounded to a whole number,
        // total is harga plus tax, and sisa is total minus bayar unless the server sends a usable
        // kurang_bayar. For harga 150 the tax is 16.5, which becomes 17, and the total is 167.
        QTest::addColumn<Json>("baris");
        QTest::addColumn<double>("pajak");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("sisa");
        QTest::addColumn<bool>("lunas");
        QTest::addColumn<bool>("belumBayar");
        QTest::newRow("ppn teks 1, setengah dibulatkan naik")
            << parse(R"({"harga":150,"pajak":"1"})") << 17.0 << 167.0 << 167.0 << false << true;
        // 11 percent of 1234567 is 135802.37, rounded to 135802; added to harga this gives
        // 1370369.
        QTest::newRow("ppn angka 1") << parse(R"({"harga":1234567,"pajak":1})") << 135802.0 << 1370369.0 << 1370369.0
                                     << false << true;
        // The tax flag counts as the text "1" or the number 1. A boolean true is not taken as 1,
        // so the total stays 150.
        QTest::newRow("ppn true tidak berlaku")
            << parse(R"({"harga":150,"pajak":true})") << 0.0 << 150.0 << 150.0 << false << true;
        QTest::newRow("ppn 0 tidak berlaku")
            << parse(R"({"harga":150,"pajak":0})") << 0.0 << 150.0 << 150.0 << false << true;
        // Amounts may arrive as text: "2000" less "500" leaves 1500. belumBayar is false because
        // something has been paid.
        QTest::newRow("harga teks") << parse(R"({"harga":"2000","bayar":"500"})") << 0.0 << 2000.0 << 1500.0 << false
                                    << false;
        // Computed from the row the rest would be 1000 - 100 = 900, but the server's 50 is used.
        QTest::newRow("kurang_bayar server menang")
            << parse(R"({"harga":1000,"bayar":100,"kurang_bayar":50})") << 0.0 << 1000.0 << 50.0 << false << false;
        // A tiny rest counts as paid, yet sisa itself keeps 0.0001 and is not rounded to 0.
        QTest::newRow("sisa 0.0001 lunas") << parse(R"({"harga":1000,"bayar":1000,"kurang_bayar":0.0001})") << 0.0
                                           << 1000.0 << 0.0001 << true << false;
        QTest::newRow("sisa negatif lunas")
            << parse(R"({"harga":1000,"bayar":1200})") << 0.0 << 1000.0 << -200.0 << true << false;
        // lunas follows the rest and belumBayar follows the payment, so both can be true at once:
        // nothing paid and nothing due.
        QTest::newRow("belum bayar dan sisa 0")
            << parse(R"({"harga":1000,"kurang_bayar":0})") << 0.0 << 1000.0 << 0.0 << true << true;
        // An unreadable kurang_bayar is ignored and the rest is worked out again: 1000 less
        // nothing paid is 1000.
        QTest::newRow("kurang_bayar bukan angka")
            << parse(R"({"harga":1000,"kurang_bayar":"abc"})") << 0.0 << 1000.0 << 1000.0 << false << true;
        QTest::newRow("tanpa harga") << parse(R"({})") << 0.0 << 0.0 << 0.0 << true << true;
    }
    void jumlah()
    {
        QFETCH(Json, baris);
        QFETCH(double, pajak);
        QFETCH(double, total);
        QFETCH(double, sisa);
        QFETCH(bool, lunas);
        QFETCH(bool, belumBayar);
        // QCOMPARE lets doubles differ by a tiny relative amount, but an expected 0.0 matches only
        // zero, so a rest of 0.0001 cannot pass for 0.
        const invoice::Jumlah j = invoice::hitungJumlah(baris);
        QCOMPARE(j.pajak, pajak);
        QCOMPARE(j.total, total);
        QCOMPARE(j.sisa, sisa);
        QCOMPARE(j.lunas, lunas);
        QCOMPARE(j.belumBayar, belumBayar);
    }

    void jatuhTempo_data()
    {
        // A real date written as yyyy-mm-dd, with or without a time after it, turns into
        // dd/mm/yyyy. The other inputs here come back unchanged, so the user sees what the server
        // sent: 2025-13-45 has no such month, and 2025-3-7 lacks the leading zeros.
        QTest::addColumn<QString>("masuk");
        QTest::addColumn<QString>("tampil");
        QTest::newRow("iso dengan jam") << "2025-03-07T00:00:00"
                                        << "07/03/2025";
        QTest::newRow("iso") << "2025-03-07"
                             << "07/03/2025";
        QTest::newRow("sudah d/m/y") << "07/03/2025"
                                     << "07/03/2025";
        QTest::newRow("tanggal yang tidak ada") << "2025-13-45"
                                                << "2025-13-45";
        QTest::newRow("tanpa nol") << "2025-3-7"
                                   << "2025-3-7";
        QTest::newRow("kosong") << ""
                                << "";
    }
    void jatuhTempo()
    {
        QFETCH(QString, masuk);
        QFETCH(QString, tampil);
        QCOMPARE(format::tanggalId(masuk), tampil);
    }

    void namaFile_data()
    {
        // The server's name is cut to its last path part, its spaces become underscores and it
        // must end in .pdf; with no server name the default is used. "Invoice INV-1.pdf" becomes
        // "Invoice_INV-1.pdf".
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("bawaan");
        QTest::addColumn<QString>("nama");
        const QString bawaan = QStringLiteral("invoice_INV_1.pdf");
        QTest::newRow("nama server") << "Invoice INV-1.pdf" << bawaan << "Invoice_INV-1.pdf";
        QTest::newRow("tanpa nama") << "" << bawaan << "invoice_INV_1.pdf";
        QTest::newRow("folder dibuang") << "../../.config/autostart/x.pdf" << bawaan << "x.pdf";
        // The backslash separates folders here too, so a Windows path is reduced to inv.pdf just
        // as the one with slashes above is reduced to x.pdf.
        QTest::newRow("folder windows") << "C:\\Users\\a\\inv.pdf" << bawaan << "inv.pdf";
        // The extension is added, not swapped, so the origin of the name stays readable while the
        // file ends in .pdf.
        QTest::newRow("program jadi pdf") << "setup.exe" << bawaan << "setup.exe.pdf";
        QTest::newRow("tanpa ekstensi") << "kwitansi_INV_1" << bawaan << "kwitansi_INV_1.pdf";
        // Windows reserves CON as a device name even when an extension follows, hence the prefix.
        QTest::newRow("nama perangkat") << "con.pdf" << bawaan << "dok_con.pdf";
        // The extension is matched without regard to case; otherwise this would become
        // INV.PDF.pdf.
        QTest::newRow("huruf besar PDF") << "INV.PDF" << bawaan << "INV.PDF";
    }
    void namaFile()
    {
        QFETCH(QString, server);
        QFETCH(QString, bawaan);
        QFETCH(QString, nama);
        QCOMPARE(invoice::namaFileDokumen(server, bawaan), nama);
    }

    void namaBermeterai_data()
    {
        // A run of other characters between letters and digits becomes one underscore: "A--B"
        // gives A_B. In "../x y" the three leading characters collapse into one underscore, which
        // follows the one after "invoice" and makes the double underscore in invoice__x_y.pdf.
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("nama");
        QTest::newRow("garis miring") << "INV/001/III/2025"
                                      << "invoice_INV_001_III_2025.pdf";
        QTest::newRow("tanda ulang") << "A--B"
                                     << "invoice_A_B.pdf";
        QTest::newRow("titik dan spasi") << "../x y"
                                         << "invoice__x_y.pdf";
    }
    void namaBermeterai()
    {
        QFETCH(QString, no);
        QFETCH(QString, nama);
        QCOMPARE(invoice::namaFileBermeterai(no), nama);
    }

private:
    // Owns the test server and the services; ctrl below points into what it provides and is valid
    // only between init and cleanup.
    std::unique_ptr<LingkunganLayanan> l;
    InvoiceController* ctrl = nullptr;
};

// Generates main() with the Qt application object and runs the slots. The .moc include after it is
// needed because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestInvoiceController)
#include "test_invoice_controller.moc"
