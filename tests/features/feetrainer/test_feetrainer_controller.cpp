// The trainer-fee controller against the test server: the list load with its second source, the exact bodies of
// every action with their fallbacks and reloads, the proof upload, and the receipt PDFs saved as kwitansi_<id>.pdf
// and opened, or reported when they cannot be.
#include "lingkungan_feetrainer.h"

#include "core/temp_files.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <functional>

using Operasi = std::function<QCoro::Task<std::optional<QString>>(FeeTrainerController&)>;
// Registers the alias with Qt's meta-type system so that an Operasi can be a column of a data
// table and be read back by QFETCH. It has to stand outside any namespace.
Q_DECLARE_METATYPE(Operasi)

namespace {

// The default is an empty object rather than null, so ok() alone gives {"ok":true}. Extra fields
// are merged in, and an "ok" already among them is overwritten.
Json ok(Json isi = Json::object())
{
    isi["ok"] = true;
    return isi;
}

// Without an argument the "error" key is left out altogether, which is what makes the controller
// use its own fallback text. gagal("Dobel") gives both keys, and the controller then passes on
// that text.
Json gagal(const char* error = nullptr)
{
    Json j = {{"ok", false}};
    if (error)
        j["error"] = error;
    return j;
}

// Keeps the order of the state's rows, so comparing the result checks both which rows were loaded
// and their order.
QStringList nama(const FeeTrainerState& s)
{
    QStringList out;
    for (const Json& r : s.data)
        out << json::teks(r, "nama");
    return out;
}

// The expected bodies in aksi_data are compared as text, so the order of keys here must match
// theirs. The empty npwp and rekening2 are there to show that blank fields are sent as "" and not
// dropped.
Json form()
{
    return Json{{"nama", "Budi"}, {"npwp", ""}, {"email", "b@x.id"}, {"rekening", "BCA 1"}, {"rekening2", ""}};
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. The slots
// that use the server build their own LingkunganFee on every run, so the request counts they
// compare belong to that run alone.
class TestFeeTrainerController : public QObject {
    Q_OBJECT
private slots:
    // jumlahKedua is the number of requests the second source should get: 0 when the first one
    // answers ok, 1 when it fails. The name "lama" in harapNama means that the rows of the
    // previous load must survive a load where both sources fail.
    void muat_data()
    {
        QTest::addColumn<Json>("pertama");
        QTest::addColumn<Json>("kedua");
        QTest::addColumn<QStringList>("harapNama");
        QTest::addColumn<QString>("harapError");
        QTest::addColumn<int>("jumlahKedua");
        const Json a = ok({{"data", {{{"nama", "A"}}}}});
        // The string among the rows is not an object. The row that loads this reply expects only
        // "B", so such an entry must be skipped without failing the load.
        const Json b = ok({{"data", {{{"nama", "B"}}, "bukan baris"}}});
        QTest::newRow("pertama berhasil") << a << b << QStringList{"A"} << QString() << 0;
        QTest::newRow("cadangan berhasil") << gagal("Tidak ada") << b << QStringList{"B"} << QString() << 1;
        // With both sources failing, the first one's text is kept: "Server sibuk" is expected, and
        // "Lain" must not show up.
        QTest::newRow("keduanya gagal: galat pertama")
            << gagal("Server sibuk") << gagal("Lain") << QStringList{"lama"} << QStringLiteral("Server sibuk") << 1;
        QTest::newRow("keduanya gagal tanpa galat")
            << gagal() << gagal() << QStringList{"lama"} << QStringLiteral("Gagal memuat fee trainer") << 1;
        // An ok reply without "data" counts as a success with no rows. It empties the list and
        // does not turn to the second source.
        QTest::newRow("tanpa data") << ok() << b << QStringList{} << QString() << 0;
    }
    void muat()
    {
        QFETCH(Json, pertama);
        QFETCH(Json, kedua);
        QFETCH(QStringList, harapNama);
        QFETCH(QString, harapError);
        QFETCH(int, jumlahKedua);
        LingkunganFee l;
        QVERIFY(l.siap());
        FeeTrainerController& c = feeTrainerControllerProvider(*l.layanan);
        // This first load fills the state with "lama", so the next one has something to keep or
        // replace. It succeeds from the first source, so it adds nothing to the count of the
        // second.
        l.setelDaftar(Json::array({{{"nama", "lama"}}}));
        tes::tunggu(c.muat());
        l.env.server.setel(QStringLiteral("daftar-feetrainer"), Balasan::json(pertama));
        l.env.server.setel(QStringLiteral("daftar-pengajuan-feetrainer"), Balasan::json(kedua));
        tes::tunggu(c.muat());
        QCOMPARE(nama(c.state()), harapNama);
        // value_or makes a missing error equal to an empty text, which is how the rows that expect
        // success are written.
        QCOMPARE(c.state().error.value_or(QString()), harapError);
        QVERIFY(!c.state().loading);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-pengajuan-feetrainer")), jumlahKedua);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("daftar-feetrainer")), QStringLiteral("{}"));
    }

    // Every action's exact body; success reloads (except e-mailing), a failure answers the server's text or the
    // action's own fallback and reloads nothing.
    void aksi_data()
    {
        QTest::addColumn<Operasi>("op");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("cadangan");
        QTest::addColumn<bool>("muatUlang");
        // The Operasi parameter turns each lambda into the registered type before it is streamed.
        // Streamed directly, a lambda would have its own unnamed type and not match the column.
        auto row = [](const char* n, Operasi op, const char* aksi, const char* body, const char* cadangan, bool muat) {
            QTest::newRow(n) << op << QString::fromLatin1(aksi) << QString::fromUtf8(body)
                             << QString::fromUtf8(cadangan) << muat;
        };
        // A single id still travels as a list: 42 becomes "ids":[42].
        row(
            "ajukan", [](FeeTrainerController& c) { return c.ajukan(42); }, "ajukan-feetrainer", R"({"ids":[42]})",
            "Gagal mengajukan", true);
        row(
            "setujui", [](FeeTrainerController& c) { return c.setujui(42); }, "setujui-feetrainer", R"({"ids":[42]})",
            "Gagal menyetujui", true);
        // Approving everything uses the same action as approving one, told apart by an empty "ids"
        // together with "semua":true.
        row(
            "setujui semua", [](FeeTrainerController& c) { return c.setujuiSemua(); }, "setujui-feetrainer",
            R"({"ids":[],"semua":true})", "Gagal menyetujui", true);
        // The "&" and the spaces check that the reason reaches the server unchanged.
        row(
            "tolak", [](FeeTrainerController& c) { return c.tolak(42, QStringLiteral("Absensi kurang & salah hari")); },
            "tolak-feetrainer", R"({"ids":[42],"alasan":"Absensi kurang & salah hari"})", "Gagal menolak", true);
        row(
            "buat kwitansi", [](FeeTrainerController& c) { return c.generateKwitansi(42); },
            "generate-pdf-kwitansi-trainer", R"({"id":42})", "Gagal membuat kwitansi", true);
        row(
            "buat ulang kwitansi", [](FeeTrainerController& c) { return c.regenerateKwitansi(42); },
            "regenerate-kwitansi-trainer", R"({"id":42})", "Gagal membuat ulang kwitansi", true);
        row(
            "void", [](FeeTrainerController& c) { return c.voidKwitansi(42); }, "void-kwitansi-trainer", R"({"id":42})",
            "Gagal membatalkan kwitansi", true);
        row(
            "kirim email", [](FeeTrainerController& c) { return c.kirimEmailKwitansi(42); },
            "kirim-email-kwitansi-trainer", R"({"id":42})", "Gagal mengirim email", false);
        // Adding or changing a trainer must not request the fee list either, hence the false in
        // this row and the next.
        row(
            "tambah trainer", [](FeeTrainerController& c) { return c.tambahTrainer(form()); }, "tambah-trainer",
            R"({"form":{"nama":"Budi","npwp":"","email":"b@x.id","rekening":"BCA 1","rekening2":""}})",
            "Gagal menambah trainer", false);
        row(
            "ubah trainer", [](FeeTrainerController& c) { return c.ubahTrainer(7, form()); }, "ubah-trainer",
            R"({"id":7,"form":{"nama":"Budi","npwp":"","email":"b@x.id","rekening":"BCA 1","rekening2":""}})",
            "Gagal mengubah trainer", false);
    }
    void aksi()
    {
        QFETCH(Operasi, op);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        QFETCH(QString, cadangan);
        QFETCH(bool, muatUlang);
        LingkunganFee l;
        QVERIFY(l.siap());
        FeeTrainerController& c = feeTrainerControllerProvider(*l.layanan);

        // One operation runs three times against three replies: plain success, failure without a
        // text, failure with a text. The request counts add up over all three.
        l.env.server.setel(aksi, Balasan::json(ok()));
        QCOMPARE(tes::tunggu(op(c)), std::nullopt);
        // Comparing the whole list, not just the last body, also proves that the action was sent
        // exactly once.
        QCOMPARE(l.body(aksi), QStringList{body});
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-feetrainer")), muatUlang ? 1 : 0);

        l.env.server.setel(aksi, Balasan::json(gagal()));
        QCOMPARE(tes::tunggu(op(c)), std::optional<QString>(cadangan));
        l.env.server.setel(aksi, Balasan::json(gagal("Status sudah berubah")));
        QCOMPARE(tes::tunggu(op(c)), std::optional<QString>(QStringLiteral("Status sudah berubah")));
        // The count is the same as after the success, so neither of the two failures caused a
        // reload. For "ajukan" it stays at 1, for "kirim email" at 0.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-feetrainer")), muatUlang ? 1 : 0);
        QVERIFY(l.dibuka.isEmpty()); // no url in the replies: nothing is opened
    }

    // Unlike the operations in aksi_data, tambah and ubah hand back a reply object. The fee of
    // 250.0 must keep its decimal in the sent text, and only an accepted form reloads the list.
    void tambahUbah_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("muat");
        QTest::newRow("tambah") << false << ok() << "tambah-feetrainer"
                                << R"({"form":{"nama":"A","fee":250.0}})" << 1;
        QTest::newRow("ubah") << true << ok() << "ubah-feetrainer"
                              << R"({"id":9,"form":{"nama":"A","fee":250.0}})" << 1;
        QTest::newRow("tambah ditolak") << false << gagal("Dobel") << "tambah-feetrainer"
                                        << R"({"form":{"nama":"A","fee":250.0}})" << 0;
    }
    void tambahUbah()
    {
        QFETCH(bool, edit);
        QFETCH(Json, balasan);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        QFETCH(int, muat);
        LingkunganFee l;
        QVERIFY(l.siap());
        FeeTrainerController& c = feeTrainerControllerProvider(*l.layanan);
        l.env.server.setel(aksi, Balasan::json(balasan));
        const Json f = {{"nama", "A"}, {"fee", 250.0}};
        const Json reply = tes::tunggu(edit ? c.ubah(9, f) : c.tambah(f));
        // Only the "ok" flag is compared: a refusal such as "Dobel" has to reach the caller as not
        // ok.
        QCOMPARE(json::benar(reply, "ok"), json::benar(balasan, "ok"));
        QCOMPARE(l.body(aksi), QStringList{body});
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-feetrainer")), muat);
    }

    // An empty harap stands for no usable address. A missing url, an empty url and a refusal all
    // have to end that way, so a caller needs just one check.
    void uploadBukti_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("harap");
        QTest::newRow("alamat") << ok({{"url", "https://x/b.png"}}) << QStringLiteral("https://x/b.png");
        QTest::newRow("tanpa alamat") << ok() << QString();
        QTest::newRow("alamat kosong") << ok({{"url", ""}}) << QString();
        QTest::newRow("gagal") << gagal("Terlalu besar") << QString();
    }
    void uploadBukti()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, harap);
        LingkunganFee l;
        QVERIFY(l.siap());
        FeeTrainerController& c = feeTrainerControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("upload-bukti-feetrainer"), Balasan::json(balasan));
        // The data goes in first and the type second, while the body carries mimeType first. The
        // Base64 text is passed on as given.
        const auto url = tes::tunggu(c.uploadBukti(QStringLiteral("QUJD"), QStringLiteral("image/png")));
        QCOMPARE(url.value_or(QString()), harap);
        QCOMPARE(l.bodyTerakhir(QStringLiteral("upload-bukti-feetrainer")),
                 QStringLiteral(R"({"mimeType":"image/png","dataBase64":"QUJD"})"));
    }

    // A new receipt's PDF is saved as kwitansi_<id>.pdf (replacing an earlier copy) and handed to the default
    // application; a PDF that cannot be fetched or opened is reported, never taken as opened.
    void kwitansiDibuka_data()
    {
        // harap is the message the action should answer, empty for success. adaBerkas tells
        // whether the file should be on disk afterwards, which differs from success: in "tidak
        // terbuka" opening fails but the saved file stays.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("pembukaBerhasil");
        QTest::addColumn<QString>("harap");
        QTest::addColumn<bool>("adaBerkas");
        QTest::newRow("dibuka") << "/files/kwitansi.pdf" << true << QString() << true;
        QTest::newRow("tidak terunduh") << "/files/tidak-ada.pdf" << true << "Gagal mengunduh file PDF" << false;
        QTest::newRow("tidak terbuka") << "/files/kwitansi.pdf" << false
                                       << "Gagal membuka file PDF: tidak ada aplikasi untuk membuka kwitansi_42.pdf"
                                       << true;
    }
    void kwitansiDibuka()
    {
        QFETCH(QString, path);
        QFETCH(bool, pembukaBerhasil);
        QFETCH(QString, harap);
        QFETCH(bool, adaBerkas);
        LingkunganFee l;
        QVERIFY(l.siap());
        l.pembukaBerhasil = pembukaBerhasil;
        FeeTrainerController& c = feeTrainerControllerProvider(*l.layanan);
        const std::string url = l.env.server.alamat(path).toStdString();
        l.env.server.setel(QStringLiteral("generate-pdf-kwitansi-trainer"), Balasan::json(ok({{"url", url}})));
        // Both actions answer the same address, so the second half of the test fetches the same
        // PDF under the same id.
        l.env.server.setel(QStringLiteral("regenerate-kwitansi-trainer"), Balasan::json(ok({{"url", url}})));
        const QString folder = temp_files::direktoriDokumen().value_or(QString());
        const QString berkas = QDir(folder).filePath(QStringLiteral("kwitansi_42.pdf"));

        QCOMPARE(tes::tunggu(c.generateKwitansi(42)).value_or(QString()), harap);
        // The reload follows the action's success on the server, so it is expected even in "tidak
        // terunduh", where the PDF then fails to arrive.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-feetrainer")), 1); // reloaded before the PDF
        // Rows share the name kwitansi_42.pdf, so "tidak terunduh" holds only if the folder no
        // longer has the copy saved by the row before it.
        QCOMPARE(QFileInfo::exists(berkas), adaBerkas);
        QCOMPARE(l.dibuka, adaBerkas ? QStringList{berkas} : QStringList{});
        // Without a saved file there is no earlier copy to replace, so the remaining checks do not
        // apply.
        if (!adaBerkas)
            return;
        // The mask picks out reading by group and others and execution by the owner, and none of
        // these may be set. Owner read and write are outside the mask and are not checked.
        QCOMPARE(QFileInfo(berkas).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOwner | QFileDevice::ExeUser),
                 QFileDevice::Permissions());
        // Made again: the same name, the earlier copy replaced.
        QCOMPARE(tes::tunggu(c.regenerateKwitansi(42)).value_or(QString()), harap);
        // The opener is called once per action, so the same path appears twice. This holds in
        // "tidak terbuka" as well, because the fixture records the path before it reports failure.
        QCOMPARE(l.dibuka, (QStringList{berkas, berkas}));
        // Listing by pattern instead of testing one name would also reveal a second copy saved
        // under a changed name.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("kwitansi_*")}, QDir::Files), QStringList{"kwitansi_42.pdf"});
    }

    void unduhKwitansi()
    {
        LingkunganFee l;
        QVERIFY(l.siap());
        FeeTrainerController& c = feeTrainerControllerProvider(*l.layanan);
        // The result carries the saved path as an optional: set after a download, and nullopt for
        // the empty address tried at the end.
        const auto file = tes::tunggu(c.unduhKwitansi(l.alamatKwitansi(), 7)).path;
        QVERIFY(file);
        QCOMPARE(QFileInfo(*file).fileName(), QStringLiteral("kwitansi_7.pdf"));
        QVERIFY(l.dibuka.isEmpty()); // saving alone opens nothing
        QCOMPARE(tes::tunggu(c.unduhKwitansi(QString(), 7)).path, std::nullopt);
    }

    // The receipt's file name comes from the id read as an integer: nothing else reaches the disk.
    void idDari_data()
    {
        // An empty nama means that the id must be refused. Whole numbers pass in three forms, 42,
        // "42" and 42.0, and all give the same file name.
        QTest::addColumn<Json>("id");
        QTest::addColumn<QString>("nama");
        QTest::newRow("bilangan") << Json(42) << QStringLiteral("kwitansi_42.pdf");
        QTest::newRow("teks angka") << Json("42") << QStringLiteral("kwitansi_42.pdf");
        QTest::newRow("pecahan bulat") << Json(42.0) << QStringLiteral("kwitansi_42.pdf");
        // A fraction is refused rather than cut down to 42, which would name another record's
        // receipt.
        QTest::newRow("pecahan") << Json(42.5) << QString();
        QTest::newRow("teks jalur") << Json("../../42") << QString();
        QTest::newRow("teks campur") << Json("42.pdf") << QString();
        QTest::newRow("kosong") << Json() << QString();
        // A boolean must not be read as the number 1.
        QTest::newRow("benar") << Json(true) << QString();
    }
    void idDari()
    {
        QFETCH(Json, id);
        QFETCH(QString, nama);
        Json baris = Json::object();
        // For the "kosong" row the key is left out, so that row tests a record without an id
        // rather than one whose id is null.
        if (!id.is_null())
            baris["id"] = id;
        const auto n = feetrainer::idDari(baris);
        QCOMPARE(n ? feetrainer::namaFileKwitansi(*n) : QString(), nama);
    }

    // Overlapping loads: the newest started one decides, an older reply that comes later is dropped.
    void muatTerbaruMenang()
    {
        LingkunganFee l;
        QVERIFY(l.siap());
        FeeTrainerController& c = feeTrainerControllerProvider(*l.layanan);
        // Queued replies are handed out one per request in order. The first request gets "lama"
        // after 400 ms and the second gets "baru" at once, so the replies arrive in reverse.
        l.env.server.antrekan(
            QStringLiteral("daftar-feetrainer"),
            Balasan::json(ok({{"data", {{{"nama", "lama"}}}}})).denganTunda(std::chrono::milliseconds(400)));
        l.env.server.antrekan(QStringLiteral("daftar-feetrainer"), Balasan::json(ok({{"data", {{{"nama", "baru"}}}}})));
        // Starts the load without waiting for it; the returned flag turns true when it has
        // finished.
        auto pertama = tes::mulaiVoid(c.muat());
        // The second load may start only after the server has counted the first request. Otherwise
        // the two could swap replies and the test would prove nothing.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-feetrainer")), 1);
        tes::tunggu(c.muat());
        QCOMPARE(nama(c.state()), QStringList{"baru"});
        // The late reply could only overwrite the list once the first load ends, so the names are
        // compared again after waiting for it.
        QTRY_VERIFY(*pertama);
        QCOMPARE(nama(c.state()), QStringList{"baru"});
    }
};

// Supplies main() with the application object that the fixture's widgets need. The moc include
// after it is required because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestFeeTrainerController)
#include "test_feetrainer_controller.moc"
