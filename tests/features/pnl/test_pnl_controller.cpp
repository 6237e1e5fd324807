// The PnL controller against the test server: the exact body of every operation and its answer on success,
// refusal and a refusal without a text; the list's load rules; the deletion reloading the list before it answers;
// the new-PnL form's reading of what was typed; and a new PnL queued without a connection.
#include "features/pnl/pnl_provider.h"
#include "lingkungan_pnl.h"
#include "tunggu.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tes_pnl;
using Balasan = TestServer::Balasan;

namespace {

// Checks PnlController by comparing the requests it sends, as exact text, and what it makes of the
// replies. Two tables name an operation, its server action and its body; jalankan and
// jalankanReply turn the name into the call and wait for its result, the first for operations that
// answer with an error text or nothing, the second for those that hand back the reply. The
// remaining tests follow the list state over several loads, a deletion, the new-PnL form, the
// offline queue and the status colours. A reply must be set on the server before the call that
// needs it.
Json gagal(const char* error = nullptr)
{
    Json r = Json::object();
    r["ok"] = false;
    if (error)
        r["error"] = error;
    return r;
}

// Reduces the state to the PnL numbers in their stored order, so one comparison covers both which
// rows are there and how they are sorted.
QStringList noRows(const PnlState& s)
{
    QStringList out;
    for (const Json& r : s.rows)
        out << json::teks(r, "noPnl");
    return out;
}

// Runs one error-text operation of the controller by name.
std::optional<QString> jalankan(PnlController& c, const QString& op)
{
    // The same number as in the expected bodies of operasiGalat_data; change both together.
    const QString no = QStringLiteral("PNL/2025/0012");
    if (op == QLatin1String("ajukan"))
        return tes::tunggu(c.ajukan(no));
    if (op == QLatin1String("terbitkan"))
        return tes::tunggu(c.terbitkan(no));
    if (op == QLatin1String("tutup"))
        return tes::tunggu(c.tutup(no));
    if (op == QLatin1String("bukaKunci"))
        return tes::tunggu(c.bukaKunci(no, QStringLiteral("Revisi biaya konsumsi")));
    if (op == QLatin1String("hapusPnl"))
        return tes::tunggu(c.hapusPnl(no));
    if (op == QLatin1String("ubahHeader"))
        return tes::tunggu(c.ubahHeader(no, QStringLiteral("Ahli K3"), QStringLiteral("PT Maju"), 25));
    // Quantity and price are passed as whole numbers, while the expected body has 1.0 and
    // 1500000.0: the operation sends them as reals.
    if (op == QLatin1String("tambahPos"))
        return tes::tunggu(c.tambahPos(no, QStringLiteral("cost"), QStringLiteral("Konsumsi"), 1, 1500000));
    if (op == QLatin1String("ubahPos"))
        return tes::tunggu(c.ubahPos(no, 7, QStringLiteral("Konsumsi"), 2.5, 1500.4));
    if (op == QLatin1String("hapusPos"))
        return tes::tunggu(c.hapusPos(no, 7));
    if (op == QLatin1String("pindahPos"))
        return tes::tunggu(c.pindahPos(no, 7, QStringLiteral("atas")));
    if (op == QLatin1String("ubahRealisasi"))
        return tes::tunggu(c.ubahRealisasi(no, 7, 2000000));
    if (op == QLatin1String("buatPot"))
        return tes::tunggu(c.buatPot(no, QStringLiteral("12")));
    // An unknown name answers with a text, so a typing error in the table fails the first
    // comparison, which expects nothing, instead of passing as a success.
    return QStringLiteral("operasi tidak dikenal");
}

// Runs one reply operation of the controller by name.
Json jalankanReply(PnlController& c, const QString& op)
{
    const QString no = QStringLiteral("PNL/2025/0012");
    if (op == QLatin1String("detail"))
        return tes::tunggu(c.detail(no));
    if (op == QLatin1String("buat"))
        return tes::tunggu(c.buat(parse(R"({"judul":"Ahli K3"})")));
    if (op == QLatin1String("isiRealisasiOtomatis"))
        return tes::tunggu(c.isiRealisasiOtomatis(no));
    if (op == QLatin1String("isiRealisasiDariHutang"))
        return tes::tunggu(c.isiRealisasiDariHutang(no));
    if (op == QLatin1String("isiRealisasiDariFeeTrainer"))
        return tes::tunggu(c.isiRealisasiDariFeeTrainer(no));
    if (op == QLatin1String("daftarCalonPic"))
        return tes::tunggu(c.daftarCalonPic());
    // An unknown name gives a null value without sending anything, so the request count in
    // operasiReply stays 0 and the test fails.
    return Json();
}

} // namespace

class TestPnlController : public QObject {
    Q_OBJECT

private slots:
    void operasiGalat_data()
    {
        QTest::addColumn<QString>("operasi");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("cadangan");
        // The shared part of the bodies without its braces, so that each row can add its own keys.
        // For "hapusPos" it becomes {"noPnl":"PNL/2025/0012","idPos":7}.
        const QString no = QStringLiteral(R"("noPnl":"PNL/2025/0012")");
        QTest::newRow("ajukan") << "ajukan"
                                << "ajukan-pnl"
                                << "{" + no + "}"
                                << "Gagal mengajukan PNL";
        QTest::newRow("terbitkan") << "terbitkan"
                                   << "terbitkan-pnl"
                                   << "{" + no + "}"
                                   << "Gagal menerbitkan PNL";
        QTest::newRow("tutup") << "tutup"
                               << "tutup-pnl"
                               << "{" + no + "}"
                               << "Gagal menutup PNL";
        // The note goes inside "form" while the PnL number stays outside it; the other operations
        // with a form follow the same split.
        QTest::newRow("bukaKunci") << "bukaKunci"
                                   << "buka-kunci-pnl"
                                   << "{" + no + R"(,"form":{"catatan":"Revisi biaya konsumsi"}})"
                                   << "Gagal membuka kunci PNL";
        QTest::newRow("hapusPnl") << "hapusPnl"
                                  << "hapus-pnl"
                                  << "{" + no + "}"
                                  << "Gagal menghapus PNL";
        // The participant count stays a whole number, 25, unlike quantities and amounts, which are
        // sent as reals.
        QTest::newRow("ubahHeader") << "ubahHeader"
                                    << "ubah-pnl-header"
                                    << "{" + no + R"(,"form":{"judul":"Ahli K3","klien":"PT Maju","jumlahPeserta":25}})"
                                    << "Gagal mengubah header";
        QTest::newRow("tambahPos: reals with a decimal point")
            << "tambahPos"
            << "tambah-pnl-pos"
            << "{" + no + R"(,"form":{"tipe":"cost","namaPos":"Konsumsi","qty":1.0,"harga":1500000.0}})"
            << "Gagal menambah pos";
        QTest::newRow("ubahPos: no type, decimals kept")
            << "ubahPos"
            << "ubah-pnl-pos"
            << "{" + no + R"(,"idPos":7,"form":{"namaPos":"Konsumsi","qty":2.5,"harga":1500.4}})"
            << "Gagal mengubah pos";
        QTest::newRow("hapusPos") << "hapusPos"
                                  << "hapus-pnl-pos"
                                  << "{" + no + R"(,"idPos":7})"
                                  << "Gagal menghapus pos";
        // The direction sits next to the item id at the top level; this operation has no form.
        QTest::newRow("pindahPos") << "pindahPos"
                                   << "pindah-pnl-pos"
                                   << "{" + no + R"(,"idPos":7,"arah":"atas"})"
                                   << "Gagal memindah urutan pos";
        // 2000000 is passed and 2000000.0 expected; as the bodies are compared as text, a change
        // of number type would show.
        QTest::newRow("ubahRealisasi") << "ubahRealisasi"
                                       << "ubah-pnl-realisasi"
                                       << "{" + no + R"(,"idPos":7,"form":{"realisasi":2000000.0}})"
                                       << "Gagal mengisi realisasi";
        // The user id stays a text, "12", and is not turned into a number.
        QTest::newRow("buatPot") << "buatPot"
                                 << "buat-pot-pnl"
                                 << "{" + no + R"(,"picUserId":"12"})"
                                 << "Gagal membuat pot";
    }
    // Each operation posts its action with exactly the body the server expects and answers nothing on success,
    // the server's text on a refusal, and its own fixed text when the refusal says nothing.
    void operasiGalat()
    {
        QFETCH(QString, operasi);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        QFETCH(QString, cadangan);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        // The deletion reads the list again when it succeeds, so this action needs an answer as
        // well; for the other operations it does no harm.
        l.env.server.setel(QStringLiteral("daftar-pnl"), Balasan::json(parse(R"({"ok":true,"data":[]})")));
        auto& c = pnlControllerProvider(*l.layanan);

        l.env.server.setel(aksi, Balasan::json(parse(R"({"ok":true})")));
        QCOMPARE(jalankan(c, operasi), std::nullopt);
        // Counted before the refusals below, which send the same action again. The body is then
        // read from the first request.
        QCOMPARE(l.env.server.jumlah(aksi), 1);
        QCOMPARE(teks(l.env.server.permintaanAksi(aksi).at(0).json()), body);

        // A text from the server comes back unchanged; the fixed text is for refusals that bring
        // none.
        l.env.server.setel(aksi, Balasan::json(gagal("Status PNL sudah berubah")));
        QCOMPARE(jalankan(c, operasi), std::optional<QString>(QStringLiteral("Status PNL sudah berubah")));
        // gagal() without an argument leaves the error key out altogether, which is what brings up
        // the operation's own fixed text.
        l.env.server.setel(aksi, Balasan::json(gagal()));
        QCOMPARE(jalankan(c, operasi), std::optional<QString>(cadangan));
        // A reply that is no success at all is a failure too, never taken as done.
        l.env.server.setel(aksi, Balasan::json(parse(R"({"ok":"true"})")));
        // The value of "ok" is the text "true" here, not the boolean, and it must not count as
        // success.
        QCOMPARE(jalankan(c, operasi), std::optional<QString>(cadangan));
    }

    void operasiReply_data()
    {
        QTest::addColumn<QString>("operasi");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::newRow("detail") << "detail"
                                << "detail-pnl"
                                << R"({"noPnl":"PNL/2025/0012"})";
        QTest::newRow("buat") << "buat"
                              << "buat-pnl"
                              << R"({"form":{"judul":"Ahli K3"}})";
        QTest::newRow("from invoices") << "isiRealisasiOtomatis"
                                       << "isi-realisasi-otomatis-pnl"
                                       << R"({"noPnl":"PNL/2025/0012"})";
        QTest::newRow("from payables") << "isiRealisasiDariHutang"
                                       << "isi-realisasi-hutang-pnl"
                                       << R"({"noPnl":"PNL/2025/0012"})";
        QTest::newRow("from trainer fees") << "isiRealisasiDariFeeTrainer"
                                           << "isi-realisasi-feetrainer-pnl"
                                           << R"({"noPnl":"PNL/2025/0012"})";
        // This operation has no parameters but still posts an empty object, not an empty body.
        QTest::newRow("candidates") << "daftarCalonPic"
                                    << "daftar-calon-pic"
                                    << "{}";
    }
    // The reply operations post their body and hand back the whole reply as it came.
    void operasiReply()
    {
        QFETCH(QString, operasi);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        // A refusal with a key the controller has no use for. If the operation turned failures
        // into a text or copied just the known keys, the comparison at the end would fail.
        const Json balasan = parse(R"({"ok":false,"error":"Ditolak server","kodeLain":7})");
        l.env.server.setel(aksi, Balasan::json(balasan));
        const Json r = jalankanReply(pnlControllerProvider(*l.layanan), operasi);
        QCOMPARE(l.env.server.jumlah(aksi), 1);
        QCOMPARE(teks(l.env.server.permintaanAksi(aksi).at(0).json()), body);
        QCOMPARE(teks(r), teks(balasan));
    }

    // The list posts an empty filter and takes the rows in the server's order; a failure keeps the earlier rows
    // under the server's text or the fixed one, and the next good load clears the error.
    void muat()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = pnlControllerProvider(*l.layanan);
        const QString aksi = QStringLiteral("daftar-pnl");
        // The rows come as B before A, so a controller that sorted them would be caught.
        l.env.server.setel(aksi, Balasan::json(parse(R"({"ok":true,"data":[{"noPnl":"B"},{"noPnl":"A"}]})")));
        // Attached before the load starts, since the first signal is sent when loading begins.
        QSignalSpy berubah(&c, &PnlController::berubah);
        tes::tunggu(c.muat());
        QCOMPARE(teks(l.env.server.permintaanAksi(aksi).at(0).json()), QStringLiteral(R"({"filter":{}})"));
        QCOMPARE(noRows(c.state()), (QStringList{"B", "A"}));
        QVERIFY(!c.state().loading);
        QVERIFY(!c.state().error);
        QCOMPARE(berubah.size(), 2); // loading, then the rows

        l.env.server.setel(aksi, Balasan::json(gagal("Server sibuk")));
        tes::tunggu(c.muat());
        QCOMPARE(c.state().error, std::optional<QString>(QStringLiteral("Server sibuk")));
        // The rows of the last good load survive the refusal, so a screen can show the old list
        // together with the error.
        QCOMPARE(noRows(c.state()), (QStringList{"B", "A"}));
        l.env.server.setel(aksi, Balasan::json(gagal()));
        tes::tunggu(c.muat());
        QCOMPARE(c.state().error, std::optional<QString>(QStringLiteral("Gagal memuat PNL")));

        // A success without a data key counts as an empty list: the error goes away and the
        // earlier rows B and A are dropped, not kept as after a failure.
        l.env.server.setel(aksi, Balasan::json(parse(R"({"ok":true})")));
        tes::tunggu(c.muat());
        QVERIFY(!c.state().error);
        QVERIFY(c.state().rows.empty());
    }

    // A deletion reloads the list before it answers, so the list no longer holds the PnL; a refused deletion
    // leaves the list alone.
    void hapusMemuatUlang()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = pnlControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("daftar-pnl"),
                           Balasan::json(parse(R"({"ok":true,"data":[{"noPnl":"A"},{"noPnl":"B"}]})")));
        // This first load is counted too, so the deletion checks below compare with 1 and not with
        // 0.
        tes::tunggu(c.muat());
        l.env.server.setel(QStringLiteral("hapus-pnl"), Balasan::json(gagal("Bukan Draft")));
        QCOMPARE(tes::tunggu(c.hapusPnl(QStringLiteral("A"))), std::optional<QString>(QStringLiteral("Bukan Draft")));
        // Still only the load made by the test; the refused deletion asked for nothing more.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-pnl")), 1);

        l.env.server.setel(QStringLiteral("hapus-pnl"), Balasan::json(parse(R"({"ok":true})")));
        // The shorter list is put in place before the deletion runs, because the reload happens
        // inside that call.
        l.env.server.setel(QStringLiteral("daftar-pnl"), Balasan::json(parse(R"({"ok":true,"data":[{"noPnl":"B"}]})")));
        QCOMPARE(tes::tunggu(c.hapusPnl(QStringLiteral("A"))), std::nullopt);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-pnl")), 2);
        // Read directly after the awaited call, without polling. It holds only because the reload
        // is finished by the time the deletion answers.
        QCOMPARE(noRows(c.state()), QStringList{"B"});
    }

    void formBaru_data()
    {
        QTest::addColumn<QString>("peserta");
        QTest::addColumn<QDate>("mulai");
        QTest::addColumn<QDate>("selesai");
        QTest::addColumn<QString>("form");
        // Dates that are not set appear as null keys instead of being left out, and an empty
        // participant field gives 0.
        QTest::newRow("empty participants, no dates")
            << "" << QDate() << QDate()
            << R"({"judul":"Ahli K3","jenis":"public","klien":"PT Maju","kodeKegiatan":"SIP-7",)"
               R"("tanggalKegiatan":null,"tanggalSelesai":null,"jumlahPeserta":0})";
        QTest::newRow("40 and both dates")
            << "40" << QDate(2025, 3, 7) << QDate(2025, 3, 9)
            << R"({"judul":"Ahli K3","jenis":"public","klien":"PT Maju","kodeKegiatan":"SIP-7",)"
               R"("tanggalKegiatan":"2025-03-07","tanggalSelesai":"2025-03-09","jumlahPeserta":40})";
        // The leading digits are not used: "12a" gives 0, not 12.
        QTest::newRow("12a is no whole number")
            << "12a" << QDate(2025, 3, 7) << QDate()
            << R"({"judul":"Ahli K3","jenis":"public","klien":"PT Maju","kodeKegiatan":"SIP-7",)"
               R"("tanggalKegiatan":"2025-03-07","tanggalSelesai":null,"jumlahPeserta":0})";
        // A decimal is not cut to 12 either. This row also has an end date without a start date,
        // which shows that the two are written independently.
        QTest::newRow("12.5 is no whole number")
            << "12.5" << QDate() << QDate(2026, 1, 1)
            << R"({"judul":"Ahli K3","jenis":"public","klien":"PT Maju","kodeKegiatan":"SIP-7",)"
               R"("tanggalKegiatan":null,"tanggalSelesai":"2026-01-01","jumlahPeserta":0})";
    }
    // The new-PnL form: texts trimmed, dates as yyyy-MM-dd or null, participants a whole number or 0.
    void formBaru()
    {
        QFETCH(QString, peserta);
        QFETCH(QDate, mulai);
        QFETCH(QDate, selesai);
        QFETCH(QString, form);
        PnlFormBaru f;
        // The blanks around the title, the client and below the activity code sit on different
        // sides, so trimming just one end would fail.
        f.judul = QStringLiteral("  Ahli K3 ");
        f.jenis = QStringLiteral("public");
        f.klien = QStringLiteral(" PT Maju");
        f.kodeKegiatan = QStringLiteral("SIP-7 ");
        // An invalid QDate stands for "not chosen" in the table; the form's field is then left
        // untouched, not set to an invalid date.
        if (mulai.isValid())
            f.mulai = mulai;
        if (selesai.isValid())
            f.selesai = selesai;
        f.peserta = peserta;
        // Compared as text, so the order of the keys and the number format count as well.
        QCOMPARE(teks(f.json()), form);
    }

    // Without a connection the new PnL waits in the queue with its form, and the answer says it was queued.
    void buatDiantrekan()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        // Stopped before the call, so the write cannot reach the server and has to take the way
        // through the queue.
        l.env.server.hentikan();
        const Json r =
            tes::tunggu(pnlControllerProvider(*l.layanan).buat(parse(R"({"judul":"Ahli K3","jumlahPeserta":0})")));
        // "ok" is true even though nothing was sent; a caller that needs to tell a queued PnL from
        // a saved one has to look at "_diantrekan".
        QVERIFY(json::benar(r, "ok"));
        QVERIFY(json::benar(r, "_diantrekan"));
        const auto antre = l.store->semua();
        QCOMPARE(static_cast<int>(antre.size()), 1);
        QCOMPARE(antre.front().endpoint, QStringLiteral("buat-pnl"));
        // The answer carries the id of the queue entry, so the caller can match the two.
        QCOMPARE(antre.front().idAksi, json::teks(r, "idAksi"));
        QCOMPARE(antre.front().userId, QStringLiteral("budi"));
        // The queue holds the complete request body, with the form already wrapped, just as it
        // would have been posted.
        QCOMPARE(teks(antre.front().body), QStringLiteral(R"({"form":{"judul":"Ahli K3","jumlahPeserta":0}})"));
    }

    void warnaStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("warna");
        QTest::newRow("Draft") << "Draft" << theme::c(theme::warna::statusAbu);
        QTest::newRow("Diajukan") << "Diajukan" << theme::c(theme::warna::statusOranye);
        // An approved PnL has no colour of its own and gets the same muted one as an unknown
        // status.
        QTest::newRow("Disetujui like any other") << "Disetujui" << theme::c(theme::warna::statusRedup);
        QTest::newRow("Ditolak") << "Ditolak" << theme::c(theme::warna::statusMerah);
        QTest::newRow("Terbit") << "Terbit" << theme::c(theme::warna::statusHijau);
        QTest::newRow("Selesai") << "Selesai" << theme::c(theme::warna::statusHijau);
        // Lower-case "draft" is not "Draft": the comparison is case-sensitive and falls through to
        // the muted colour.
        QTest::newRow("unknown") << "draft" << theme::c(theme::warna::statusRedup);
        QTest::newRow("none") << "" << theme::c(theme::warna::statusRedup);
    }
    void warnaStatus()
    {
        QFETCH(QString, status);
        QFETCH(QColor, warna);
        QCOMPARE(pnl::warnaStatus(status), warna);
    }
};

QTEST_MAIN(TestPnlController)
#include "test_pnl_controller.moc"
