// PettyCashController against the test server: the exact request of every operation, the state of the pot
// list, fixed failure texts, and the queued receipt upload over a real queue box.
#include "core/antrean/antrean_store.h"
#include "core/api_client.h"
#include "features/pettycash/pettycash_provider.h"
#include "lingkungan_pettycash.h"

#include <QFile>
#include <QtTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

using Op = std::function<QCoro::Task<void>(PettyCashController&)>;

// Operations return different result types, but one table needs one signature. This wrapper awaits
// the task and drops its value, so any of them fits QCoro::Task<>. The task is taken by value,
// which keeps it alive in the coroutine frame until the await is done.
template <class T> QCoro::Task<> buang(QCoro::Task<T> t)
{
    co_await std::move(t);
}

// One row of the request table: jalan starts the operation, aksi picks its requests out of the
// server's log, and body is what the single request must contain. Rows without arguments hold
// Json::object(), since the comparison works on dumped text and expects {}.
struct Kasus {
    const char* nama;
    const char* aksi;
    Json body; // null: no body, so the empty object is sent
    std::function<QCoro::Task<>(PettyCashController&)> jalan;
};

// The vector is built on first use and lives until the program ends, so the reference stays valid.
// The data slot and the test index this same vector, which lets a row be passed between them as a
// plain number.
const std::vector<Kasus>& semuaKasus()
{
    using pettycash::Bagian;
    using pettycash::Belanja;
    // The literals spell out key order and number form on purpose. 500000.0 dumps differently from
    // 500000, so an amount sent as an integer would fail its row although the value is equal.
    static const std::vector<Kasus> k{
        {"buatPot", "buat-pot", Json::parse(R"({"form":{"depositAwal":500000.0,"picUserId":"7","submit":true}})"),
         [](PettyCashController& c) {
             // A successful create also reloads the pot list. That second request goes to
             // daftar-pot and is not counted here, because the test filters by the row's own
             // action.
             return buang(c.buatPot(QStringLiteral("7"), 500000));
         }},
        {"hapusPot", "hapus-pot", Json::parse(R"({"noPC":"PC-01"})"),
         [](PettyCashController& c) {
             return buang(c.hapusPot(QStringLiteral("PC-01")));
         }},
        {"submitPot", "submit-pot", Json::parse(R"({"noPC":"PC-01"})"),
         [](PettyCashController& c) {
             return buang(c.submitPot(QStringLiteral("PC-01")));
         }},
        {"detail", "daftar-transaksi", Json::parse(R"({"noPC":"PC-01"})"),
         [](PettyCashController& c) {
             return buang(c.detail(QStringLiteral("PC-01")));
         }},
        {"cekPagu", "cek-pagu", Json::parse(R"({"noPC":"PC-01"})"),
         [](PettyCashController& c) {
             return buang(c.cekPagu(QStringLiteral("PC-01")));
         }},
        {"ajukanClosing", "ajukan-closing", Json::parse(R"({"noPC":"PC-01"})"),
         [](PettyCashController& c) {
             return buang(c.ajukanClosing(QStringLiteral("PC-01")));
         }},
        {"tambahBelanja tanpa kartu", "tambah-belanja",
         Json::parse(R"({"form":{"noPettyCash":"PC-01","keterangan":"Snack","kodeKategori":"KN001","kegiatanId":"K1",
                     "nominal":150000.0,"judulTraining":""}})"),
         [](PettyCashController& c) {
             // With std::nullopt as the card, kodeEtoll must be missing from the form altogether,
             // while the empty training title is still sent as "".
             return buang(c.tambahBelanja(QStringLiteral("PC-01"),
                                          Belanja{QStringLiteral("Snack"), QStringLiteral("KN001"),
                                                  QStringLiteral("K1"), 150000, QString(), std::nullopt}));
         }},
        {"editBelanja dengan kartu", "edit-belanja",
         Json::parse(R"({"form":{"idBaris":"12","keterangan":"Tol","kodeKategori":"TC004","kegiatanId":"K1",
                     "nominal":20000.5,"judulTraining":"","kodeEtoll":"E1"}})"),
         [](PettyCashController& c) {
             // An edit names the row through idBaris and carries no pot number. The given card
             // adds kodeEtoll as the last key, and 20000.5 shows that a fraction of the amount is
             // not rounded away.
             return buang(c.editBelanja(QStringLiteral("12"),
                                        Belanja{QStringLiteral("Tol"), QStringLiteral("TC004"), QStringLiteral("K1"),
                                                20000.5, QString(), QStringLiteral("E1")}));
         }},
        {"hapusBelanja", "hapus-belanja", Json::parse(R"({"idBaris":"12"})"),
         [](PettyCashController& c) {
             return buang(c.hapusBelanja(QStringLiteral("12")));
         }},
        {"tambahBelanjaShared", "tambah-belanja-shared",
         Json::parse(R"({"form":{"noPettyCash":"PC-01","keterangan":"Konsumsi","kodeKategori":"KN001",
                     "splits":[{"kegiatanId":"K1","nominal":100000.0},{"kegiatanId":"K2","nominal":50000.0}],
                     "judulTraining":""}})"),
         [](PettyCashController& c) {
             // The parts go out as splits in the order given, here 100000 for K1 and then 50000
             // for K2. No total is sent along with them.
             return buang(c.tambahBelanjaShared(
                 QStringLiteral("PC-01"), QStringLiteral("Konsumsi"), QStringLiteral("KN001"),
                 {Bagian{QStringLiteral("K1"), 100000}, Bagian{QStringLiteral("K2"), 50000}}, QString()));
         }},
        {"daftarBukti", "daftar-bukti", Json::parse(R"({"idBaris":"12"})"),
         [](PettyCashController& c) {
             return buang(c.daftarBukti(QStringLiteral("12")));
         }},
        {"hapusBukti", "hapus-bukti", Json::parse(R"({"idReceipt":"r9"})"),
         [](PettyCashController& c) {
             return buang(c.hapusBukti(QStringLiteral("r9")));
         }},
        {"topUp", "top-up", Json::parse(R"({"form":{"noPettyCash":"PC-01","nominal":1500000.0,"keterangan":""}})"),
         [](PettyCashController& c) {
             return buang(c.topUp(QStringLiteral("PC-01"), 1500000, QString()));
         }},
        {"pilahDana", "pilah-dana-pot",
         Json::parse(R"({"noPC":"PC-01","items":[{"kode":"P1","nominal":1500000.0},{"kode":"P2","nominal":0.0}]})"),
         [](PettyCashController& c) {
             // A part with amount 0 stays in the list as 0.0 instead of being skipped, so the
             // request names P2 as well as P1.
             return buang(c.pilahDana(QStringLiteral("PC-01"),
                                      {Bagian{QStringLiteral("P1"), 1500000}, Bagian{QStringLiteral("P2"), 0}}));
         }},
        {"daftarKegiatan", "daftar-kegiatan", Json::parse(R"({"noPC":"PC-01"})"),
         [](PettyCashController& c) {
             return buang(c.daftarKegiatan(QStringLiteral("PC-01")));
         }},
        {"tambahKegiatan", "tambah-kegiatan",
         Json::parse(
             R"({"form":{"noPettyCash":"PC-01","nama":"Training K3","jumlahPeserta":20,"anggaran":2500000.0}})"),
         [](PettyCashController& c) {
             // The number of participants is an integer (20) and the budget a floating value
             // (2500000.0). Swapping either type changes the dumped text and fails the row.
             return buang(c.tambahKegiatan(QStringLiteral("PC-01"), QStringLiteral("Training K3"), 20, 2500000));
         }},
        {"ubahKegiatan", "edit-kegiatan",
         Json::parse(R"({"form":{"kode":"K1","nama":"Rapat","jumlahPeserta":1,"anggaran":0.0}})"),
         [](PettyCashController& c) {
             // The activity is found by its own code alone, so no pot number is sent. Note that
             // ubahKegiatan calls the action edit-kegiatan; a budget of 0 is still sent, as 0.0.
             return buang(c.ubahKegiatan(QStringLiteral("K1"), QStringLiteral("Rapat"), 1, 0));
         }},
        {"hapusKegiatan", "hapus-kegiatan", Json::parse(R"({"kode":"K1"})"),
         [](PettyCashController& c) {
             return buang(c.hapusKegiatan(QStringLiteral("K1")));
         }},
        {"daftarKartuEtollPilihan", "daftar-kartu-etoll-pilihan", Json::object(),
         [](PettyCashController& c) {
             return buang(c.daftarKartuEtollPilihan());
         }},
        {"sarankanKategori", "sarankan-kategori", Json::parse(R"({"keterangan":" bensin "})"),
         [](PettyCashController& c) {
             // The blanks around the word are deliberate: the text must reach the server
             // untrimmed.
             return buang(c.sarankanKategori(QStringLiteral(" bensin ")));
         }},
        {"sarankanJudulTraining", "saran-judul-training", Json::parse(R"({"teks":"K3"})"),
         [](PettyCashController& c) {
             return buang(c.sarankanJudulTraining(QStringLiteral("K3")));
         }},
        {"daftarUserAktif", "daftar-user-aktif", Json::object(),
         [](PettyCashController& c) {
             return buang(c.daftarUserAktif());
         }},
        {"daftar-pot", "daftar-pot", Json::object(),
         [](PettyCashController& c) {
             // muat() already yields a QCoro::Task<> without a value, so it needs no wrapper.
             return c.muat();
         }},
    };
    return k;
}

// Keys in the order they were sent (ordered_json compares order too).
QString teks(const Json& j)
{
    // Comparing dumps is stricter than comparing Json values, where 1 and 1.0 count as equal. It
    // also makes a failed QCOMPARE print both texts.
    return QString::fromStdString(j.dump());
}

} // namespace

// Each test builds its own environment and controller, so server replies, request counts and queue
// entries do not carry over from one test or data row to the next. Qt Test pairs a test with the
// slot of the same name ending in _data.
class TestPettyCashController : public QObject {
    Q_OBJECT
private slots:
    void bodyPermintaan_data()
    {
        // Only the index travels through the data table; a Kasus holds a std::function and would
        // need registering as a metatype to be a column itself.
        QTest::addColumn<int>("i");
        for (int i = 0; i < static_cast<int>(semuaKasus().size()); ++i)
            QTest::newRow(semuaKasus()[static_cast<std::size_t>(i)].nama) << i;
    }
    void bodyPermintaan()
    {
        QFETCH(int, i);
        const Kasus& k = semuaKasus()[static_cast<std::size_t>(i)];
        LingkunganPc l;
        QVERIFY(l.siap());
        // One default reply serves all rows, including follow-up requests such as the list reload
        // after a create, so no row has to set up its own action.
        l.env.server.setelBawaan(TestServer::Balasan::json(pc_tes::ok()));
        PettyCashController c(*l.layanan);
        tes::tunggu(k.jalan(c));
        // Filtering by action checks the endpoint name too: an operation that calls another action
        // leaves this list empty and fails the count below.
        const auto reqs = l.env.server.permintaanAksi(QString::fromLatin1(k.aksi));
        // QCOMPARE leaves the test on a mismatch, so reqs[0] is not reached when the list is
        // empty. More than one request, such as a repeated send, fails as well.
        QCOMPARE(reqs.size(), 1);
        QCOMPARE(teks(reqs[0].json()), teks(k.body));
    }

    // Operations that answer an error text: nothing on success, the server's text, else the fixed text.
    void teksGagal_data()
    {
        // The action serves twice: as the key for the server's reply and as the selector in the
        // test's jalan lambda. A new row therefore needs a branch there too.
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("bawaan");
        QTest::newRow("hapus-pot") << "hapus-pot"
                                   << "Gagal menghapus pot";
        QTest::newRow("submit-pot") << "submit-pot"
                                    << "Gagal submit pot";
        QTest::newRow("ajukan-closing") << "ajukan-closing"
                                        << "Gagal mengajukan closing";
        QTest::newRow("tambah-belanja") << "tambah-belanja"
                                        << "Gagal menyimpan belanja";
        QTest::newRow("edit-belanja") << "edit-belanja"
                                      << "Gagal mengubah belanja";
        QTest::newRow("hapus-belanja") << "hapus-belanja"
                                       << "Gagal menghapus belanja";
        QTest::newRow("tambah-belanja-shared") << "tambah-belanja-shared"
                                               << "Gagal menyimpan belanja gabungan";
        QTest::newRow("hapus-bukti") << "hapus-bukti"
                                     << "Gagal menghapus bukti";
        QTest::newRow("top-up") << "top-up"
                                << "Gagal top up";
        QTest::newRow("tambah-kegiatan") << "tambah-kegiatan"
                                         << "Gagal menambah kegiatan";
        QTest::newRow("edit-kegiatan") << "edit-kegiatan"
                                       << "Gagal mengubah kegiatan";
        QTest::newRow("hapus-kegiatan") << "hapus-kegiatan"
                                        << "Gagal menghapus kegiatan";
    }
    void teksGagal()
    {
        QFETCH(QString, aksi);
        QFETCH(QString, bawaan);
        LingkunganPc l;
        QVERIFY(l.siap());
        PettyCashController c(*l.layanan);
        // Turns the action name into the matching call, so the same operation can be run three
        // times against changing replies. The explicit return type is needed because the lambda
        // must hand back the optional error text from every branch.
        const auto jalan = [&]() -> std::optional<QString> {
            using pettycash::Belanja;
            // A dummy for all text arguments: the replies are set per action, so the outcome does
            // not depend on what is sent.
            const QString x = QStringLiteral("x");
            if (aksi == QLatin1String("hapus-pot"))
                return tes::tunggu(c.hapusPot(x));
            if (aksi == QLatin1String("submit-pot"))
                return tes::tunggu(c.submitPot(x));
            if (aksi == QLatin1String("ajukan-closing"))
                return tes::tunggu(c.ajukanClosing(x));
            if (aksi == QLatin1String("tambah-belanja"))
                return tes::tunggu(c.tambahBelanja(x, Belanja{}));
            if (aksi == QLatin1String("edit-belanja"))
                return tes::tunggu(c.editBelanja(x, Belanja{}));
            if (aksi == QLatin1String("hapus-belanja"))
                return tes::tunggu(c.hapusBelanja(x));
            if (aksi == QLatin1String("tambah-belanja-shared"))
                return tes::tunggu(c.tambahBelanjaShared(x, x, x, {}, x));
            if (aksi == QLatin1String("hapus-bukti"))
                return tes::tunggu(c.hapusBukti(x));
            if (aksi == QLatin1String("top-up"))
                return tes::tunggu(c.topUp(x, 1, x));
            if (aksi == QLatin1String("tambah-kegiatan"))
                return tes::tunggu(c.tambahKegiatan(x, x, 1, 1));
            if (aksi == QLatin1String("edit-kegiatan"))
                return tes::tunggu(c.ubahKegiatan(x, x, 1, 1));
            // The fallback is the branch for hapus-kegiatan. A row whose action has no branch
            // above would also end up here and run the wrong operation.
            return tes::tunggu(c.hapusKegiatan(x));
        };
        // Success must give std::nullopt, not an empty text. For hapus-pot it also triggers a list
        // reload, for which this test sets no reply; that must not turn into an error of the
        // delete.
        l.env.server.setel(aksi, TestServer::Balasan::json(pc_tes::ok()));
        QCOMPARE(jalan(), std::nullopt);
        l.env.server.setel(aksi, TestServer::Balasan::json(pc_tes::gagal("Pot sudah ditutup")));
        QCOMPARE(jalan(), std::optional<QString>(QStringLiteral("Pot sudah ditutup")));
        // The reply is refused but has no error text, which is the one case of the three where the
        // fixed text from the row must appear.
        l.env.server.setel(aksi, TestServer::Balasan::json(Json{{"ok", false}}));
        QCOMPARE(jalan(), std::optional<QString>(bawaan));
    }

    void muatDaftar()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        PettyCashController c(*l.layanan);
        // Three entries, the middle one a bare number. Two rows must remain, which shows that one
        // bad entry does not make the whole load fail.
        l.setel("daftar-pot",
                pc_tes::ok(
                    Json{{"data", Json::array({Json{{"noPettyCash", "PC-01"}}, 5, Json{{"noPettyCash", "PC-02"}}})}}));
        tes::tunggu(c.muat());
        QCOMPARE(c.state().loading, false);
        QCOMPARE(c.state().error, std::nullopt);
        QCOMPARE(c.state().data.size(), std::size_t(2)); // a row that is no object is left out

        // A failure keeps the rows and says why; the next success clears the text.
        l.setel("daftar-pot", Json{{"ok", false}});
        tes::tunggu(c.muat());
        QCOMPARE(c.state().error, std::optional<QString>(QStringLiteral("Gagal memuat pot")));
        QCOMPARE(c.state().data.size(), std::size_t(2));
        // This success carries no data at all. It counts as an empty list and replaces the two
        // kept rows, in contrast to the failure before it.
        l.setel("daftar-pot", pc_tes::ok());
        tes::tunggu(c.muat());
        QCOMPARE(c.state().error, std::nullopt);
        QVERIFY(c.state().data.empty());
    }

    // Creating, deleting and submitting reload the list only when the server agreed.
    void muatUlangSetelahAksi()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        PettyCashController c(*l.layanan);
        l.setel("daftar-pot", pc_tes::ok());
        l.setel("buat-pot", pc_tes::gagal("Saldo kas kurang"));
        // buatPot hands back the server's whole reply rather than an optional text, so the caller
        // reads the error, or the new pot's number, out of the Json.
        const Json r = tes::tunggu(c.buatPot(QString(), 10));
        QCOMPARE(json::teks(r, "error"), QStringLiteral("Saldo kas kurang"));
        QCOMPARE(l.jumlah("daftar-pot"), 0);
        l.setel("buat-pot", pc_tes::ok(Json{{"noPettyCash", "PC-09"}}));
        tes::tunggu(c.buatPot(QString(), 10));
        // muat() is not called directly in this test, so each counted list request comes from an
        // action. The count is cumulative: 0 after the refused create, 1 after the accepted one, 2
        // after the delete, and still 2 after the refused submit. It is read as soon as the
        // awaited task ends, so the reload must have reached the server by then.
        QCOMPARE(l.jumlah("daftar-pot"), 1);
        l.setel("hapus-pot", pc_tes::ok());
        tes::tunggu(c.hapusPot(QStringLiteral("PC-09")));
        QCOMPARE(l.jumlah("daftar-pot"), 2);
        l.setel("submit-pot", pc_tes::gagal("x"));
        tes::tunggu(c.submitPot(QStringLiteral("PC-09")));
        QCOMPARE(l.jumlah("daftar-pot"), 2);
    }

    // Card and title lists are empty, not errors, when the server refuses.
    void daftarKosongSaatDitolak()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        PettyCashController c(*l.layanan);
        l.setel("daftar-kartu-etoll-pilihan", pc_tes::gagal("Tidak boleh"));
        l.setel("saran-judul-training", pc_tes::gagal("Tidak boleh"));
        QVERIFY(tes::tunggu(c.daftarKartuEtollPilihan()).empty());
        QVERIFY(tes::tunggu(c.sarankanJudulTraining(QStringLiteral("K3"))).isEmpty());
        // The same calls on the same controller now succeed. Without this half, a method that
        // returned an empty list in all cases would pass.
        l.setel("daftar-kartu-etoll-pilihan",
                pc_tes::ok(Json{{"data", Json::array({Json{{"kode", "E1"}, {"kendaraan", "Avanza"}}})}}));
        l.setel("saran-judul-training", pc_tes::ok(Json{{"data", Json::array({"K3 Umum", "K3 Listrik"})}}));
        QCOMPARE(tes::tunggu(c.daftarKartuEtollPilihan()).size(), std::size_t(1));
        // The outer parentheses are required: the preprocessor would otherwise take the commas
        // inside the braces as separators between macro arguments.
        QCOMPARE(tes::tunggu(c.sarankanJudulTraining(QStringLiteral("K3"))),
                 (QStringList{QStringLiteral("K3 Umum"), QStringLiteral("K3 Listrik")}));
    }

    // The receipts of both uploads: the file's name says one thing, its bytes tell the type it goes with.
    static void jenisFoto()
    {
        // The name's extension contradicts the content in the first two rows, so a type guessed
        // from the name would fail. The ekstensi column matters only to the queue test, which
        // checks the stored copy's name.
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("ekstensi");
        // The length is given by hand and must follow the content: 4 leading bytes plus 8 for
        // JPEGDATA make 12. The text after a hex escape must not start with a hex digit, or the
        // compiler would read it as part of the escape.
        QTest::newRow("jpeg") << "nota.png" << QByteArray("\xff\xd8\xff\xe0JPEGDATA", 12) << "image/jpeg"
                              << ".jpg";
        // 8 signature bytes plus 7 for PNGDATA make 15.
        QTest::newRow("png") << "nota.jpg" << QByteArray("\x89PNG\r\n\x1a\nPNGDATA", 15) << "image/png"
                             << ".png";
        // The literal contains zero bytes. QByteArrayLiteral takes the size from the literal
        // itself, whereas building from a plain char pointer would stop at the first zero, after 5
        // bytes.
        QTest::newRow("webp") << "nota.jpeg" << QByteArrayLiteral("RIFF\x20\0\0\0WEBPVP8 WEBPDATA") << "image/webp"
                              << ".webp";
    }

    // A receipt sent online carries the photo as Base64 with the type its bytes tell.
    void uploadBuktiOnline_data() { jenisFoto(); }
    void uploadBuktiOnline()
    {
        QFETCH(QString, nama);
        QFETCH(QByteArray, isi);
        QFETCH(QString, mime);
        LingkunganPc l;
        QVERIFY(l.siap());
        PettyCashController c(*l.layanan);
        l.setel("upload-bukti", pc_tes::ok());
        const QString path = l.berkas(nama, isi);
        const Json r = tes::tunggu(c.uploadBukti(QStringLiteral("12"), path));
        QVERIFY(json::benar(r, "ok"));
        const auto req = l.env.server.permintaanAksi(QStringLiteral("upload-bukti"));
        QCOMPARE(req.size(), 1);
        // The key is sent on the direct path too, not only when an item is resent from the queue.
        QVERIFY(req[0].adaHeader("X-Idempotency-Key"));
        QCOMPARE(
            teks(req[0].json()),
            teks(Json{
                {"form",
                 {{"idBaris", "12"}, {"mimeType", json::s(mime)}, {"dataBase64", isi.toBase64().toStdString()}}}}));
        // An upload that the server accepted must leave nothing behind in the queue, or it would
        // be sent a second time.
        QCOMPARE(l.store->semua().size(), std::size_t(0));
    }

    // A file that is no JPG, PNG or WEBP (whatever its name) is refused: nothing is sent or queued.
    void uploadBuktiBukanGambar()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        PettyCashController c(*l.layanan);
        l.setel("upload-bukti", pc_tes::ok());
        // The name claims a JPG but the content starts like a PDF, so only a check of the bytes
        // can refuse it.
        const QString path = l.berkas(QStringLiteral("nota.jpg"), QByteArrayLiteral("%PDF-1.7"));
        QVERIFY_THROWS_EXCEPTION(LampiranGagalDibaca, tes::tunggu(c.uploadBukti(QStringLiteral("12"), path)));
        // The second attempt runs with the server stopped, the situation in which a valid photo
        // would be queued. It must throw all the same, which means that the type check cannot be
        // left to the sending step.
        l.env.server.hentikan();
        QVERIFY_THROWS_EXCEPTION(LampiranGagalDibaca, tes::tunggu(c.uploadBukti(QStringLiteral("12"), path)));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("upload-bukti")), 0);
        QCOMPARE(l.store->semua().size(), std::size_t(0));
    }

    // Without a connection the receipt is kept in the queue with a copy of the photo (named by its real type) and
    // sent later unchanged, under the type its bytes tell.
    void uploadBuktiDiantrekan_data() { jenisFoto(); }
    void uploadBuktiDiantrekan()
    {
        QFETCH(QString, nama);
        QFETCH(QByteArray, isi);
        QFETCH(QString, mime);
        QFETCH(QString, ekstensi);
        LingkunganPc l;
        QVERIFY(l.siap());
        PettyCashController c(*l.layanan);
        const QString path = l.berkas(nama, isi);
        l.env.server.hentikan(); // connecting is refused
        const Json r = tes::tunggu(c.uploadBukti(QStringLiteral("12"), path));
        QVERIFY(json::benar(r, "ok"));
        // A queued upload also reports ok, so this flag is what tells a caller that the receipt is
        // stored and not yet at the server.
        QVERIFY(json::benar(r, "_diantrekan"));
        const auto items = l.store->milikUser(QStringLiteral("budi"));
        QCOMPARE(items.size(), std::size_t(1));
        // A reference into items, which stays in scope to the end of the test. The size check
        // above guards front() against an empty list.
        const AntreanItem& it = items.front();
        QCOMPARE(it.endpoint, QStringLiteral("upload-bukti"));
        // The id given to the caller is the stored item's id, and further down it must reappear as
        // the idempotency key of the resend.
        QCOMPARE(it.idAksi, json::teks(r, "idAksi"));
        QCOMPARE(it.status, StatusAntrean::menunggu);
        QCOMPARE(it.lampiran.size(), 1);
        // The extension comes from the bytes: nota.png with JPEG content must be stored under a
        // name ending in .jpg.
        QVERIFY2(it.lampiran.front().endsWith(ekstensi), qPrintable(it.lampiran.front()));
        QFile salinan(it.lampiran.front());
        QVERIFY(salinan.open(QIODevice::ReadOnly));
        QCOMPARE(salinan.readAll(), isi);
        // The queued body holds no photo data. "@lampiran:0" points to index 0 of the item's
        // attachment list, so the order of that list must not change while the item waits.
        QCOMPARE(teks(it.body),
                 teks(Json{{"form", {{"idBaris", "12"}, {"mimeType", json::s(mime)}, {"dataBase64", "@lampiran:0"}}}}));

        // Back online, the resend fills the photo in again under the same key.
        QVERIFY(l.env.server.mulaiLagi());
        l.setel("upload-bukti", pc_tes::ok());
        // The item is resent directly through the API client, which keeps the test independent of
        // whatever timing drives the queue.
        const Json ulang = tes::tunggu(l.env.api->kirimUlangAntrean(it));
        QVERIFY(json::benar(ulang, "ok"));
        const auto req = l.env.server.permintaanAksi(QStringLiteral("upload-bukti"));
        // One request in total: the attempt made while the server was stopped never arrived, so
        // the resend is the only one in the log.
        QCOMPARE(req.size(), 1);
        // A missing header becomes an empty array here, so it shows up as a failed comparison with
        // the item's id.
        QCOMPARE(req[0].headerNilai("X-Idempotency-Key").value_or(QByteArray()), it.idAksi.toUtf8());
        // The placeholder must be replaced by the Base64 of the original bytes, with the type and
        // key order the same as in a direct upload.
        QCOMPARE(
            teks(json::objek(req[0].json(), "form")),
            teks(Json{{"idBaris", "12"}, {"mimeType", json::s(mime)}, {"dataBase64", isi.toBase64().toStdString()}}));
    }
};

// Generates main() with the application object that the asynchronous calls need for their event
// loop. The moc include below it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPettyCashController)
#include "test_controller.moc"
