// The payables controller against the test server: the bodies it posts per kind, what it answers, when it reloads
// the list, and how a failed load keeps the rows.
#include "features/hutang/hutang_provider.h"
#include "lingkungan_hutang.h"

#include <QtTest>

using Balasan = TestServer::Balasan;
using tes_hutang::parse;

// Registers Json with Qt's meta-type system, so that the Json columns of the data tables can be
// stored and fetched with QFETCH like the QString and int ones.
Q_DECLARE_METATYPE(Json)

namespace {

// Builds a good list reply with one BNSP row per number, in the order given: daftar({"INV-2",
// "INV-1"}) answers ok true and a data array whose first row is INV-2.
Json daftar(std::initializer_list<const char*> nomor)
{
    // Starts as an array because a default Json is null; an empty number list would otherwise not
    // be sent as an empty list.
    Json d = Json::array();
    for (const char* n : nomor)
        d.push_back(Json{{"jenis", "BNSP"}, {"noInvoice", n}});
    return Json{{"ok", true}, {"data", d}};
}

// Reduces the state's rows to their invoice numbers in row order, so that one comparison checks
// count, order and identity at once.
QStringList nomor(const HutangState& s)
{
    QStringList out;
    for (const Json& r : s.rows)
        out << json::teks(r, "noInvoice");
    return out;
}

// The expected body of an add that must name its provider. The keys are assigned one by one,
// provider before form, because the bodies are compared as text and the order of the keys counts
// there.
Json denganProvider(const char* jenis, const Json& form)
{
    Json b = Json::object();
    b["provider"] = jenis;
    b["form"] = form;
    return b;
}

// Serialises a value so that bodies are compared as text. This is stricter than comparing values:
// 1500000.0 and 1500000 are different texts, and so are two objects with their keys in another
// order. A mismatch also prints both bodies in full.
QString teksJson(const Json& j)
{
    return QString::fromStdString(j.dump());
}

} // namespace

// Each test takes the same path: set the server's reply for an action, call the controller, wait
// for the result with tes::tunggu, then look at what the server received and what the controller's
// state holds. A function with a _data partner runs once per row of that table; Qt Test pairs the
// two by name.
class TestHutangController : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. A new
    // environment each time lets the tests below expect exact request counts, such as one post or
    // no reload, without counting those of an earlier row.
    void init()
    {
        l = std::make_unique<LingkunganLayanan>();
        // If this check fails, Qt Test skips the test function, so no test uses ctrl while it is
        // still null.
        QVERIFY(l->siap());
        // The provider hands out a reference, so ctrl only borrows the controller; it must not be
        // deleted here nor used after the environment is gone.
        ctrl = &hutangControllerProvider(*l->layanan);
    }
    // Runs after each function and data row. The borrowed pointer is dropped first, so it does not
    // outlive the environment it came from.
    void cleanup()
    {
        ctrl = nullptr;
        l.reset();
    }

    // Four loads in a row on one controller: good, refused with a text, refused without one, and
    // good without data. The order matters, since the checks after each refusal look for the rows
    // the first load left behind.
    void muatMenggantiBarisDanMenyimpanGalat()
    {
        // The rows come in falling order on purpose: a controller that sorted them by number would
        // turn them into INV-1, INV-2 and fail the comparison below.
        l->env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json(daftar({"INV-2", "INV-1"})));
        tes::tunggu(ctrl->muat());
        QCOMPARE(nomor(ctrl->state()), (QStringList{"INV-2", "INV-1"}));
        QVERIFY(!ctrl->state().loading);
        QVERIFY(!ctrl->state().error);
        // Compared as raw bytes, so an added key or a changed value fails. A load without a chosen
        // kind still sends jenis, as an empty string.
        QCOMPARE(l->env.server.permintaanAksi(QStringLiteral("daftar-hutang")).front().isi,
                 QByteArray(R"({"jenis":""})"));

        // A failed reload keeps the rows under the error; without "error" the fixed text.
        l->env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json({{"ok", false}, {"error", "Server sibuk"}}));
        tes::tunggu(ctrl->muat());
        QCOMPARE(nomor(ctrl->state()), (QStringList{"INV-2", "INV-1"}));
        QCOMPARE(ctrl->state().error.value_or(QString()), QStringLiteral("Server sibuk"));
        l->env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json({{"ok", false}}));
        tes::tunggu(ctrl->muat());
        QCOMPARE(ctrl->state().error.value_or(QString()), QStringLiteral("Gagal memuat hutang"));
        QCOMPARE(nomor(ctrl->state()), (QStringList{"INV-2", "INV-1"}));

        // The next good load clears the error; one without "data" is an empty list.
        l->env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json({{"ok", true}}));
        tes::tunggu(ctrl->muat());
        QVERIFY(!ctrl->state().error);
        QVERIFY(ctrl->state().rows.empty());
    }

    // Each row names a method, the server action it should reach, the body expected there, the
    // reply given, and the outcome. operasi() below turns the row into a call.
    void operasi_data()
    {
        // The method's name, with its arguments after colons: "tambah:IVRO" adds for IVRO, and
        // "bayar:WUN:T1" pays from source WUN with category T1.
        QTest::addColumn<QString>("operasi");
        QTest::addColumn<QString>("aksi");
        // For the add and change calls this is input and expectation in one: operasi() passes its
        // "form" to the controller and expects the whole body at the server. For the other calls
        // the arguments are fixed in operasi() and must match the body written here.
        QTest::addColumn<Json>("body");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("jawaban"); // the error text answered, "" for none, "*" for the reply map
        QTest::addColumn<int>("muatUlang");   // list loads after the call

        const Json ok = {{"ok", true}};
        // A refusal without an error text, which makes the controller fall back to its own text
        // for that method.
        const Json gagal = {{"ok", false}};
        const Json bnsp = parse(R"({"noInvoice":"INV-1","kodeSIP":"SIP-1","kegiatanList":[{"kegiatan":"K3",
            "peserta":2,"hargaSatuan":1500000.0}],"tanggalInvoice":"2025-03-05","jatuhTempo":"","kodeLSP":"LSP-A",
            "noVA":"","ppn":true,"pph23":false})");
        // A shorter form than the BNSP one. It also serves the KEMNAKER rows, since the form has
        // to arrive exactly as it was passed in, whatever its fields are.
        const Json usd = parse(R"({"noInvoice":"IV-9","kodeSIP":"","kegiatanList":[{"kegiatan":"Rigging",
            "peserta":1,"hargaSatuan":12.5}],"tanggalInvoice":"","jatuhTempo":""})");
        // The four reading calls post an empty object, hand the server's reply back whole and do
        // not reload the list.
        QTest::newRow("ringkasan") << "ringkasan"
                                   << "ringkasan-hutang" << Json::object()
                                   << parse(R"({"ok":true,"belumLunas":3,"totalOutstanding":1500000})") << "*" << 0;
        QTest::newRow("kurs") << "kurs"
                              << "kurs-usd-hari-ini" << Json::object() << parse(R"({"ok":true,"nilai":16250.5})") << "*"
                              << 0;
        QTest::newRow("kategori") << "kategori"
                                  << "daftar-kategori" << Json::object()
                                  << parse(R"({"ok":true,"data":{"Transport":[{"kode":"T1","nama":"Taksi"}]}})") << "*"
                                  << 0;
        QTest::newRow("lsp") << "lsp"
                             << "daftar-lsp" << Json::object() << parse(R"({"ok":true,"data":[{"kode":"A"}]})") << "*"
                             << 0;
        // BNSP and KEMNAKER each have an action of their own, so the action already tells the kind
        // and the body holds nothing but the form.
        QTest::newRow("tambah BNSP") << "tambah:BNSP"
                                     << "tambah-hutang-bnsp" << Json{{"form", bnsp}} << ok << "*" << 1;
        QTest::newRow("tambah KEMNAKER") << "tambah:KEMNAKER"
                                         << "tambah-hutang-kemnaker" << Json{{"form", usd}} << ok << "*" << 1;
        // IVRO and VESTRA_RCA share one action, so here the body has to name the provider beside
        // the form.
        QTest::newRow("tambah IVRO dengan provider")
            << "tambah:IVRO"
            << "tambah-hutang-usd" << denganProvider("IVRO", usd) << ok << "*" << 1;
        QTest::newRow("tambah VESTRA_RCA dengan provider")
            << "tambah:VESTRA_RCA"
            << "tambah-hutang-usd" << denganProvider("VESTRA_RCA", usd) << ok << "*" << 1;
        // A refused add hands back the reply with its error text, and since nothing was stored the
        // list is not loaded again.
        QTest::newRow("tambah gagal tidak memuat ulang")
            << "tambah:BNSP"
            << "tambah-hutang-bnsp" << Json{{"form", bnsp}} << parse(R"({"ok":false,"error":"Invoice ganda"})") << "*"
            << 0;
        QTest::newRow("ubah BNSP") << "ubah:BNSP"
                                   << "ubah-hutang-bnsp" << Json{{"noInvoiceLama", "INV-1"}, {"form", bnsp}} << ok
                                   << "*" << 1;
        // The form's own number is IV-9 while noInvoiceLama is INV-1. The two differ, so a
        // controller that took the old number from the form would be caught.
        QTest::newRow("ubah KEMNAKER") << "ubah:KEMNAKER"
                                       << "ubah-hutang-kemnaker" << Json{{"noInvoiceLama", "INV-1"}, {"form", usd}}
                                       << ok << "*" << 1;
        // Unlike the add, a change for IVRO sends no provider: the old invoice number and the form
        // are the whole body.
        QTest::newRow("ubah IVRO tanpa provider")
            << "ubah:IVRO"
            << "ubah-hutang-usd" << Json{{"noInvoiceLama", "INV-1"}, {"form", usd}} << ok << "*" << 1;
        // Writes to the LSP list answer an optional error text instead of the reply, and they
        // leave the payables list alone: zero reloads even on success.
        QTest::newRow("tambah LSP") << "tambahLsp"
                                    << "tambah-lsp" << Json{{"form", parse(R"({"kode":"A","nama":"Abadi"})")}} << ok
                                    << "" << 0;
        QTest::newRow("tambah LSP gagal") << "tambahLsp"
                                          << "tambah-lsp" << Json{{"form", parse(R"({"kode":"A","nama":"Abadi"})")}}
                                          << gagal << "Gagal menambah LSP" << 0;
        // A text from the server wins over the fixed one; the next row has the same call without a
        // text and gets the fixed one.
        QTest::newRow("ubah LSP gagal teks server")
            << "ubahLsp"
            << "ubah-lsp" << Json{{"form", parse(R"({"kode":"A","nama":"Abadi"})")}}
            << parse(R"({"ok":false,"error":"LSP tidak ada"})") << "LSP tidak ada" << 0;
        QTest::newRow("ubah LSP gagal") << "ubahLsp"
                                        << "ubah-lsp" << Json{{"form", parse(R"({"kode":"A","nama":"Abadi"})")}}
                                        << gagal << "Gagal mengubah LSP" << 0;
        // For the source WUN the category T1 is kept. The amount is passed as the integer 1500000
        // but expected as 1500000.0, so it has to travel as a floating-point number.
        QTest::newRow("bayar dana pribadi dengan kategori")
            << "bayar:WUN:T1"
            << "bayar-hutang"
            << parse(R"({"jenis":"BNSP","noInvoice":"INV-1","form":{"nominal":1500000.0,"sumberDana":"WUN",
                "metode":"","catatan":"","kodeKategoriPribadi":"T1"}})")
            << ok << "" << 1;
        QTest::newRow("bayar tanpa kategori tetap mengirim kunci")
            << "bayar:KTR:"
            << "bayar-hutang"
            << parse(R"({"jenis":"BNSP","noInvoice":"INV-1","form":{"nominal":1500000.0,"sumberDana":"KTR",
                "metode":"","catatan":"","kodeKategoriPribadi":""}})")
            << ok << "" << 1;
        // The expected body equals that of the row above although T1 is passed in: with the source
        // KTR the category is emptied, not sent.
        QTest::newRow("bayar kantor tidak mengirim kategori pribadi")
            << "bayar:KTR:T1"
            << "bayar-hutang"
            << parse(R"({"jenis":"BNSP","noInvoice":"INV-1","form":{"nominal":1500000.0,"sumberDana":"KTR",
                "metode":"","catatan":"","kodeKategoriPribadi":""}})")
            << ok << "" << 1;
        QTest::newRow("bayar gagal") << "bayar:KTR:"
                                     << "bayar-hutang"
                                     << parse(R"({"jenis":"BNSP","noInvoice":"INV-1","form":{"nominal":1500000.0,
                                         "sumberDana":"KTR","metode":"","catatan":"","kodeKategoriPribadi":""}})")
                                     << gagal << "Gagal mencatat pembayaran" << 0;
        // The escaped slashes in the raw JSON parse to plain ones, so the expected link equals the
        // one operasi() passes.
        QTest::newRow("setor pph23")
            << "setor"
            << "setor-pph23" << parse(R"({"noInvoice":"INV-1","form":{"jumlah":30000.0,"linkBukti":"https:\/\/x/b.jpg",
                "catatan":"Setor Maret"}})")
            << ok << "" << 1;
        QTest::newRow("setor pph23 gagal")
            << "setor"
            << "setor-pph23" << parse(R"({"noInvoice":"INV-1","form":{"jumlah":30000.0,"linkBukti":"https:\/\/x/b.jpg",
                "catatan":"Setor Maret"}})")
            << gagal << "Gagal menyetor PPh23" << 0;
        QTest::newRow("tandai sertifikat")
            << "sertifikat"
            << "tandai-sertifikat" << parse(R"({"jenis":"BNSP","noInvoice":"INV-1","status":"Terbit"})") << ok << ""
            << 1;
        QTest::newRow("tandai sertifikat gagal")
            << "sertifikat"
            << "tandai-sertifikat" << parse(R"({"jenis":"BNSP","noInvoice":"INV-1","status":"Terbit"})") << gagal
            << "Gagal menandai sertifikat" << 0;
        // The line break and the space after the last name must reach the server unchanged; the
        // controller neither trims nor splits the names.
        QTest::newRow("asesmen") << "asesmen"
                                 << "ubah-asesmen-hutang"
                                 << parse(R"({"jenis":"BNSP","noInvoice":"INV-1","tanggalAsesmen":"2025-03-07",
                                     "namaPeserta":"Ani\nBudi "})")
                                 << ok << "" << 1;
        QTest::newRow("asesmen gagal tanpa teks")
            << "asesmen"
            << "ubah-asesmen-hutang"
            << parse(R"({"jenis":"BNSP","noInvoice":"INV-1","tanggalAsesmen":"2025-03-07","namaPeserta":"Ani\nBudi "})")
            << gagal << "Gagal menyimpan" << 0;
    }
    // Runs one row in three steps: call the method, check the single request it made, then check
    // its answer and the number of list loads.
    void operasi()
    {
        QFETCH(QString, operasi);
        QFETCH(QString, aksi);
        QFETCH(Json, body);
        QFETCH(Json, balasan);
        QFETCH(QString, jawaban);
        QFETCH(int, muatUlang);
        l->env.server.setel(aksi, Balasan::json(balasan));
        // The list reply is set for each row, also for those that expect no reload, so an unwanted
        // load shows up in the count. INV-BARU appears nowhere else, which makes it proof that the
        // rows came from this reload.
        l->env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json(daftar({"INV-BARU"})));
        const QString no = QStringLiteral("INV-1");
        // split() keeps empty parts, so "bayar:KTR:" gives three parts with an empty last one, and
        // at(2) below is valid for a payment without a category.
        const QStringList bagian = operasi.split(QLatin1Char(':'));

        // Only one of the two is filled, depending on whether the method answers the reply map or
        // an optional error text.
        Json reply;
        std::optional<QString> galat;
        // The first part is compared as a whole and not as a prefix, so "tambahLsp" does not fall
        // into the "tambah" branch although that one is tested earlier.
        if (operasi == QLatin1String("ringkasan"))
            reply = tes::tunggu(ctrl->ringkasan());
        else if (operasi == QLatin1String("kurs"))
            reply = tes::tunggu(ctrl->kursHariIni());
        else if (operasi == QLatin1String("kategori"))
            reply = tes::tunggu(ctrl->daftarKategori());
        else if (operasi == QLatin1String("lsp"))
            reply = tes::tunggu(ctrl->daftarLsp());
        else if (bagian.front() == QLatin1String("tambah"))
            reply = tes::tunggu(ctrl->tambahHutang(bagian.at(1), body.at("form")));
        else if (bagian.front() == QLatin1String("ubah"))
            reply = tes::tunggu(ctrl->ubahHutang(bagian.at(1), no, body.at("form")));
        else if (operasi == QLatin1String("tambahLsp"))
            galat = tes::tunggu(ctrl->tambahLsp(body.at("form")));
        else if (operasi == QLatin1String("ubahLsp"))
            galat = tes::tunggu(ctrl->ubahLsp(body.at("form")));
        else if (bagian.front() == QLatin1String("bayar"))
            galat = tes::tunggu(ctrl->bayar(QStringLiteral("BNSP"), no, 1500000, bagian.at(1), bagian.at(2)));
        else if (operasi == QLatin1String("setor"))
            galat = tes::tunggu(
                ctrl->setorPph23(no, QStringLiteral("Setor Maret"), QStringLiteral("https://x/b.jpg"), 30000));
        else if (operasi == QLatin1String("sertifikat"))
            galat = tes::tunggu(ctrl->tandaiSertifikat(QStringLiteral("BNSP"), no, QStringLiteral("Terbit")));
        else if (operasi == QLatin1String("asesmen"))
            galat = tes::tunggu(ctrl->ubahAsesmen(QStringLiteral("BNSP"), no, QStringLiteral("2025-03-07"),
                                                  QStringLiteral("Ani\nBudi ")));
        else
            QFAIL("operasi tidak dikenal");

        const auto kiriman = l->env.server.permintaanAksi(aksi);
        QCOMPARE(kiriman.size(), 1);
        // A body that is not valid JSON becomes null, which equals none of the expected objects,
        // so the row fails with a readable difference.
        QCOMPARE(teksJson(json::parse(kiriman.front().isi).value_or(Json())), teksJson(body));
        if (jawaban == QLatin1String("*"))
            QCOMPARE(teksJson(reply), teksJson(balasan));
        else
            QCOMPARE(galat.value_or(QString()), jawaban);
        // A write answers only after the reload, so the state holds the server's new rows by then.
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-hutang")), muatUlang);
        if (muatUlang)
            QCOMPARE(nomor(ctrl->state()), QStringList{"INV-BARU"});
    }

    // A link is answered only when the reply is ok and its url is not empty. The refused reply
    // that still carries a url shows that ok is checked too, not the url alone.
    void uploadBukti_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("url"); // "" for none
        QTest::newRow("ok dengan url") << parse(R"({"ok":true,"url":"https:\/\/x/bukti.png"})")
                                       << "https://x/bukti.png";
        QTest::newRow("ok url kosong") << parse(R"({"ok":true,"url":""})") << "";
        QTest::newRow("ok tanpa url") << parse(R"({"ok":true})") << "";
        QTest::newRow("gagal dengan url") << parse(R"({"ok":false,"url":"https:\/\/x/bukti.png"})") << "";
        QTest::newRow("gagal") << parse(R"({"ok":false,"error":"Terlalu besar"})") << "";
    }
    void uploadBukti()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, url);
        l->env.server.setel(QStringLiteral("upload-bukti-hutang"), Balasan::json(balasan));
        const std::optional<QString> hasil =
            tes::tunggu(ctrl->uploadBukti(QStringLiteral("image/png"), QStringLiteral("iVBORw0KGgo=")));
        QCOMPARE(hasil.value_or(QString()), url);
        // Needed beside the line above, which cannot tell "no link" from a link that is an empty
        // string.
        QCOMPARE(hasil.has_value(), !url.isEmpty());
        // The picture goes with its real type, not "image/jpeg" for all.
        const auto kiriman = l->env.server.permintaanAksi(QStringLiteral("upload-bukti-hutang"));
        QCOMPARE(kiriman.size(), 1);
        QCOMPARE(teksJson(json::parse(kiriman.front().isi).value_or(Json())),
                 QStringLiteral(R"({"mimeType":"image/png","dataBase64":"iVBORw0KGgo="})"));
        // An upload changes no payable, so it must not reload the list.
        QCOMPARE(l->env.server.jumlah(QStringLiteral("daftar-hutang")), 0);
    }

    // Two loads overlap, and the one started first finishes last. Its rows must be dropped when
    // they finally arrive.
    void muatTerbaruMenang()
    {
        // An older load that answers last changes nothing: the rows of the newest started load stay.
        l->env.server.antrekan(QStringLiteral("daftar-hutang"),
                               Balasan::json(daftar({"LAMA"})).denganTunda(std::chrono::milliseconds(400)));
        // Queued replies are used up in the order of the requests: the first load gets LAMA after
        // 400 ms, the second gets BARU at once.
        l->env.server.antrekan(QStringLiteral("daftar-hutang"), Balasan::json(daftar({"BARU"})));
        auto pertama = ctrl->muat();
        // Waits until the first request has reached the server. Without this the two requests
        // could arrive in either order and swap their replies.
        QTRY_COMPARE(l->env.server.jumlah(QStringLiteral("daftar-hutang")), 1);
        tes::tunggu(ctrl->muat());
        // The late answer has to be in before the rows are checked; checking right after the
        // second load would pass even if LAMA replaced them later.
        tes::tunggu(std::move(pertama));
        QCOMPARE(nomor(ctrl->state()), QStringList{"BARU"});
    }

private:
    std::unique_ptr<LingkunganLayanan> l;
    // Borrowed from the environment in l; set in init() and cleared in cleanup().
    HutangController* ctrl = nullptr;
};

// Supplies main(), which creates the application and runs the test slots. The .moc include after
// it is needed because a Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestHutangController)
#include "test_hutang_controller.moc"
