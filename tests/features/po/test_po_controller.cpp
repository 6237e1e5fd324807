// The purchase-order controller against the test server: the exact body of every operation, the list's load
// rules, delete and void reloading the list before they answer, and a new PO queued without a connection.
#include "features/po/po_provider.h"
#include "lingkungan_po.h"
#include "tunggu.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tes_beli;
using Balasan = TestServer::Balasan;
using namespace std::chrono_literals;

namespace {

// Wraps a JSON text in the success envelope, so okData("[]") gives {"ok":true,"data":[]}. The text
// goes through parse, which lets a table row spell its rows as literal JSON.
Json okData(const char* data)
{
    Json r = Json::object();
    r["ok"] = true;
    r["data"] = parse(data);
    return r;
}

// A refusal. The "error" key is left out, not set empty, when no text is given: the controller
// then has to answer with its own wording, such as "Gagal memuat PO".
Json gagal(const char* error = nullptr)
{
    Json r = Json::object();
    r["ok"] = false;
    if (error)
        r["error"] = error;
    return r;
}

// Reduces the held rows to their numbers in held order, so one comparison checks content, count
// and order together.
QStringList noRows(const PoState& s)
{
    QStringList out;
    for (const Json& r : s.rows)
        out << json::teks(r, "noPo");
    return out;
}

} // namespace

// Each test that talks to the server builds its own Layar and takes the controller from that
// fixture's services, with replies set before the call that needs them. A slot ending in _data
// feeds the slot of the same name, which runs once per row.
class TestPoController : public QObject {
    Q_OBJECT

private slots:
    // A row names the operation, the action it must post and the body. The body is compared as
    // text, so key order counts too: for "ubah", "noPo" comes before "form".
    void bodyTiapOperasi_data()
    {
        QTest::addColumn<QString>("operasi");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::newRow("muat") << "muat"
                              << "daftar-po"
                              << "{}";
        QTest::newRow("detail") << "detail"
                                << "detail-po"
                                << R"({"noPo":"PO/2026/07"})";
        QTest::newRow("buat") << "buat"
                              << "buat-po"
                              << R"({"form":{"kodeVendor":"V-1"}})";
        QTest::newRow("ubah") << "ubah"
                              << "ubah-po"
                              << R"({"noPo":"PO/2026/07","form":{"kodeVendor":"V-1"}})";
        QTest::newRow("hapus") << "hapus"
                               << "hapus-po"
                               << R"({"noPo":"PO/2026/07"})";
        QTest::newRow("void") << "void"
                              << "void-po"
                              << R"({"noPo":"PO/2026/07","alasan":"Salah vendor"})";
        QTest::newRow("email") << "email"
                               << "kirim-email-po"
                               << R"({"noPo":"PO/2026/07"})";
        QTest::newRow("cetak") << "cetak"
                               << "cetak-ulang-po-pdf"
                               << R"({"noPo":"PO/2026/07"})";
        QTest::newRow("vendor") << "vendor"
                                << "daftar-vendor"
                                << "{}";
    }
    // Each operation posts its action with exactly the body the server expects.
    void bodyTiapOperasi()
    {
        QFETCH(QString, operasi);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        Layar s;
        QVERIFY(s.siap());
        // The reply is set under the row's own action only. Delete and void go on to load
        // "daftar-po" after a success, but the test looks at nothing beyond the body of the action
        // in the row.
        s.setel(aksi, parse(R"({"ok":true,"data":[]})"));
        PoController& c = poControllerProvider(*s.l.layanan);
        const QString no = QStringLiteral("PO/2026/07");
        const Json form = parse(R"({"kodeVendor":"V-1"})");
        // Picks the call by the row's name. The last branch takes every other name, so a new row
        // without a branch of its own would call daftarVendor and then fail the count check,
        // because its action was never posted.
        if (operasi == QLatin1String("muat"))
            tes::tunggu(c.muat());
        else if (operasi == QLatin1String("detail"))
            tes::tunggu(c.detail(no));
        else if (operasi == QLatin1String("buat"))
            tes::tunggu(c.buat(form));
        else if (operasi == QLatin1String("ubah"))
            tes::tunggu(c.ubah(no, form));
        else if (operasi == QLatin1String("hapus"))
            tes::tunggu(c.hapus(no));
        else if (operasi == QLatin1String("void"))
            tes::tunggu(c.voidPo(no, QStringLiteral("Salah vendor")));
        else if (operasi == QLatin1String("email"))
            tes::tunggu(c.kirimEmail(no));
        else if (operasi == QLatin1String("cetak"))
            tes::tunggu(c.cetakUlangPdf(no));
        else
            tes::tunggu(c.daftarVendor());
        QVERIFY(s.jumlah(aksi) >= 1);
        QCOMPARE(s.body(aksi), body);
    }

    // Every row starts from the same state, PO-1 held and no error; "rows" and "error" are what
    // must be held after the reply. An empty "error" stands for none.
    void muat_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("error");
        QTest::newRow("rows replace the held ones")
            << okData(R"([{"noPo":"PO-2"},{"noPo":"PO-3"}])") << QStringList{"PO-2", "PO-3"} << QString();
        QTest::newRow("ok without data empties the list") << parse(R"({"ok":true})") << QStringList{} << QString();
        QTest::newRow("failure keeps the rows, server text")
            << gagal("Akses ditolak") << QStringList{"PO-1"} << QStringLiteral("Akses ditolak");
        QTest::newRow("failure without text") << gagal() << QStringList{"PO-1"} << QStringLiteral("Gagal memuat PO");
    }
    // A load after a good one: a success replaces rows and clears the error; a failure keeps the rows.
    void muat()
    {
        QFETCH(Json, balasan);
        QFETCH(QStringList, rows);
        QFETCH(QString, error);
        Layar s;
        QVERIFY(s.siap());
        PoController& c = poControllerProvider(*s.l.layanan);
        // The first load is refused on purpose, so that an error is held when the good load comes.
        // Without it, the later check that the error is gone would pass even if a success never
        // cleared it.
        s.setel(QStringLiteral("daftar-po"), gagal("Server sibuk"));
        tes::tunggu(c.muat());
        s.setel(QStringLiteral("daftar-po"), okData(R"([{"noPo":"PO-1"}])"));
        tes::tunggu(c.muat());
        QCOMPARE(noRows(c.state()), QStringList{"PO-1"});
        QVERIFY(!c.state().error);

        // Only now does the row's reply take over, for the third load. PO-1 is held at this point,
        // which is what makes "kept", "replaced" and "emptied" tell apart.
        s.setel(QStringLiteral("daftar-po"), balasan);
        tes::tunggu(c.muat());
        QCOMPARE(noRows(c.state()), rows);
        QCOMPARE(c.state().error.value_or(QString()), error);
        QVERIFY(!c.state().loading);
    }

    // Loads that overlap: the newest started one decides, so a PO deleted meanwhile never comes back when the
    // older load answers last.
    void muatTerbaruMenang()
    {
        Layar s;
        QVERIFY(s.siap());
        PoController& c = poControllerProvider(*s.l.layanan);
        // Two replies are queued for one action and handed out in order of arrival: the first
        // lists PO-1 and PO-2 and is held back 300 ms, the second lists PO-2 alone and comes at
        // once. The older load therefore answers last.
        s.l.env.server.antrekan(QStringLiteral("daftar-po"),
                                Balasan::json(okData(R"([{"noPo":"PO-1"},{"noPo":"PO-2"}])")).denganTunda(300ms));
        s.l.env.server.antrekan(QStringLiteral("daftar-po"), Balasan::json(okData(R"([{"noPo":"PO-2"}])")));
        bool lamaSelesai = false;
        // Started without waiting, so that the second load overlaps it; the callback only records
        // that it has ended.
        c.muat().then([&lamaSelesai] { lamaSelesai = true; });
        // The first request must have reached the server before the second load starts. Otherwise
        // the second could take the delayed reply, and the order under test would be reversed.
        QTRY_COMPARE(s.l.env.server.jumlah(QStringLiteral("daftar-po")), 1);
        tes::tunggu(c.muat());
        // The late reply has to be in before the rows are checked. Checked earlier, they would be
        // right simply because nothing had had time to overwrite them.
        QTRY_VERIFY(lamaSelesai);
        QCOMPARE(noRows(c.state()), QStringList{"PO-2"});
        QVERIFY(!c.state().loading);
    }

    // An empty "jawaban" means success, any other text is the refusal to show. "dimuatUlang" is
    // true just for an accepted delete or void; a refusal or an e-mail leaves the list as it was.
    void hapusDanVoid_data()
    {
        QTest::addColumn<QString>("operasi");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("jawaban");
        QTest::addColumn<bool>("dimuatUlang");
        QTest::newRow("delete ok") << "hapus" << parse(R"({"ok":true})") << QString() << true;
        QTest::newRow("delete refused") << "hapus" << gagal("Bukan Draft") << QStringLiteral("Bukan Draft") << false;
        QTest::newRow("delete refused, no text") << "hapus" << gagal() << QStringLiteral("Gagal menghapus PO") << false;
        QTest::newRow("void ok") << "void" << parse(R"({"ok":true})") << QString() << true;
        QTest::newRow("void refused, no text") << "void" << gagal() << QStringLiteral("Gagal membatalkan PO") << false;
        QTest::newRow("e-mail ok, no reload") << "email" << parse(R"({"ok":true})") << QString() << false;
        QTest::newRow("e-mail refused, no text")
            << "email" << gagal() << QStringLiteral("Gagal mengirim email") << false;
    }
    // Delete and void reload the list before they answer, so the list is current when the answer is shown.
    void hapusDanVoid()
    {
        QFETCH(QString, operasi);
        QFETCH(Json, balasan);
        QFETCH(QString, jawaban);
        QFETCH(bool, dimuatUlang);
        Layar s;
        QVERIFY(s.siap());
        PoController& c = poControllerProvider(*s.l.layanan);
        s.setel(QStringLiteral("daftar-po"), okData(R"([{"noPo":"PO-1"}])"));
        tes::tunggu(c.muat());
        // The server's list changes after PO-1 was loaded, so the held rows reveal a reload: PO-9
        // if one ran, PO-1 if not.
        s.setel(QStringLiteral("daftar-po"), okData(R"([{"noPo":"PO-9"}])"));
        const QString aksi = operasi == QLatin1String("hapus")  ? QStringLiteral("hapus-po")
                             : operasi == QLatin1String("void") ? QStringLiteral("void-po")
                                                                : QStringLiteral("kirim-email-po");
        s.setel(aksi, balasan);
        // The operations answer with no value on success and with the text to show on a refusal.
        std::optional<QString> hasil;
        if (operasi == QLatin1String("hapus"))
            hasil = tes::tunggu(c.hapus(QStringLiteral("PO-1")));
        else if (operasi == QLatin1String("void"))
            hasil = tes::tunggu(c.voidPo(QStringLiteral("PO-1"), QStringLiteral("Batal")));
        else
            hasil = tes::tunggu(c.kirimEmail(QStringLiteral("PO-1")));
        QCOMPARE(hasil.value_or(QString()), jawaban);
        // value_or makes a missing answer look like an empty one, so the presence of a value is
        // compared separately.
        QCOMPARE(hasil.has_value(), !jawaban.isEmpty());
        // Answered only after the reload finished: the rows are already the new ones.
        QCOMPARE(noRows(c.state()), dimuatUlang ? QStringList{"PO-9"} : QStringList{"PO-1"});
        // The first load counts as one; a reload makes it two. This also catches a reload whose
        // rows were thrown away.
        QCOMPARE(s.jumlah(QStringLiteral("daftar-po")), dimuatUlang ? 2 : 1);
    }

    // Without a connection a new PO waits in the offline queue and answers success; an edit is not queued.
    void tanpaKoneksi()
    {
        Layar s;
        QVERIFY(s.siap());
        PoController& c = poControllerProvider(*s.l.layanan);
        // The server stops only after the fixture is ready, so nothing but the controller's own
        // calls meets the lost connection.
        s.l.env.server.hentikan();
        const Json form =
            parse(R"({"kodeVendor":"V-1","items":[{"deskripsi":"Kertas","qty":2.0,"hargaSatuan":50000.0}]})");
        const Json baru = tes::tunggu(c.buat(form));
        QVERIFY(json::benar(baru, "ok"));
        // The success is marked "_diantrekan" and carries no "noPo", because no server has
        // answered. A caller can't treat it as a PO that already has its number.
        QVERIFY(json::benar(baru, "_diantrekan"));
        QVERIFY(!json::ambil(baru, "noPo"));
        // The entry is read from the store itself, not inferred from the reply: exactly one, kept
        // under the action name it will be posted to.
        const auto antre = s.l.store->semua();
        QCOMPARE(static_cast<int>(antre.size()), 1);
        QCOMPARE(antre.front().endpoint, QStringLiteral("buat-po"));

        // The edit is tried while the new PO is still queued. It must fail with the no-connection
        // text and leave the queue at one entry.
        const Json ubah = tes::tunggu(c.ubah(QStringLiteral("PO-1"), form));
        QVERIFY(!json::benar(ubah, "ok"));
        QCOMPARE(json::teks(ubah, "error"), QString::fromUtf8(api_client::kTanpaKoneksi));
        QCOMPARE(static_cast<int>(s.l.store->semua().size()), 1);
    }

    // The status is matched with its exact case: "draft" is not "Draft" and gets the faded colour
    // and no actions, just like an empty status. The action lists are compared in order, so
    // swapping two actions fails the row.
    void warnaDanAksiStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QRgb>("warna");
        QTest::addColumn<QStringList>("aksi");
        QTest::newRow("Approved") << "Approved" << theme::warna::statusHijau << QStringList{"cetak", "email", "void"};
        QTest::newRow("Paid") << "Paid" << theme::warna::statusHijau << QStringList{};
        QTest::newRow("Waiting Approval") << "Waiting Approval" << theme::warna::statusOranye << QStringList{"edit"};
        QTest::newRow("Draft") << "Draft" << theme::warna::statusAbu << QStringList{"edit", "hapus"};
        QTest::newRow("Rejected") << "Rejected" << theme::warna::statusMerah << QStringList{};
        QTest::newRow("Void") << "Void" << theme::warna::statusMerah << QStringList{};
        QTest::newRow("unknown") << "draft" << theme::warna::statusRedup << QStringList{};
        QTest::newRow("none") << "" << theme::warna::statusRedup << QStringList{};
    }
    void warnaDanAksiStatus()
    {
        QFETCH(QString, status);
        QFETCH(QRgb, warna);
        QFETCH(QStringList, aksi);
        // rgba() includes the alpha channel, so a colour with the right hue but another opacity
        // does not match.
        QCOMPARE(po::warnaStatus(status).rgba(), warna);
        QCOMPARE(po::aksiStatus(status), aksi);
    }

    // The name is "po_", the number with unsuitable characters replaced, then ".pdf". Dots and
    // hyphens stay, while both kinds of slash become an underscore.
    void namaFilePdf_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("nama");
        QTest::newRow("plain") << "PO-2026-0007"
                               << "po_PO-2026-0007.pdf";
        // The whole number goes into the name. With the last part alone, PO/2026/07 and PO/2025/07
        // would both give "po_07.pdf" and overwrite each other.
        QTest::newRow("slashes: the whole number") << "PO/2026/07"
                                                   << "po_PO_2026_07.pdf";
        QTest::newRow("another year, another file") << "PO/2025/07"
                                                    << "po_PO_2025_07.pdf";
        QTest::newRow("climbing out") << "..\\..\\evil"
                                      << "po_.._.._evil.pdf";
        // A run of replaced characters gives one underscore: in "PO:7*?" the colon becomes one,
        // and "*?" together becomes one, hence "PO_7_".
        QTest::newRow("odd characters") << "PO:7*?"
                                        << "po_PO_7_.pdf";
        // CON is a reserved device name on Windows; the "po_" prefix keeps it from being the whole
        // base name.
        QTest::newRow("device-looking") << "CON"
                                        << "po_CON.pdf";
        // ".pdf" is added even when the number already seems to have an extension, so the last
        // extension does not depend on the number.
        QTest::newRow("program type") << "7.exe"
                                      << "po_7.exe.pdf";
    }
    // The reprint always writes one plain file ending in ".pdf" in the documents folder.
    void namaFilePdf()
    {
        QFETCH(QString, no);
        QFETCH(QString, nama);
        QCOMPARE(po::namaFilePdf(no), nama);
    }
};

// Supplies main and runs the slots. The moc include below is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TestPoController)
#include "test_po_controller.moc"
