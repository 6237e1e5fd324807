// Personal-fund expenses: saving online and without a connection (photos as follow-ups sent after their
// expense), photo failures that never undo a save, the VAT mark and the add sheet.
#include "core/antrean/antrean_sync_service.h"
#include "features/pengeluaranpribadi/pengeluaranpribadi_provider.h"
#include "features/pengeluaranpribadi/pengeluaranpribadi_screen.h"
#include "lingkungan_dana.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/snackbar_hasil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// Gives an empty array both for a file that can't be opened and for an empty one, so a comparison
// against it means something only when the path is known to exist. The tests that expect
// unreadable photos therefore check the message and the request count instead.
QByteArray isiFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers each photo upload by its kind.
void setelUnggah(TestServer& server, Json tf, Json invoice)
{
    // The handler sees each request first. Returning nullopt hands the request on to the answers
    // set with setel, which is how the save and the list still get their own replies in the same
    // test. Both replies are captured by value because the handler runs long after this function
    // has returned. Any kind other than "tf" gets the invoice reply.
    server.setPenangan([tf, invoice](const TestServer::Permintaan& p) -> std::optional<Balasan> {
        if (p.aksi != QLatin1String("upload-file-pengeluaran-pribadi"))
            return std::nullopt;
        return Balasan::json(json::teks(p.json(), "tipe") == QLatin1String("tf") ? tf : invoice);
    });
}

// Maps each master category to its details. It serves both as the server's data and as the
// expected value, so the two can't drift apart. Tests rely on its shape: two masters, and codes
// that belong to just one of them, such as OP-TOL under Operasional and KS-RPT under Konsumsi.
Json kategori()
{
    return {
        {"Operasional", Json::array({{{"kode", "OP-BBM"}, {"nama", "Bensin"}}, {{"kode", "OP-TOL"}, {"nama", "Tol"}}})},
        {"Konsumsi", Json::array({{{"kode", "KS-RPT"}, {"nama", "Rapat"}}})}};
}

// Fixture for the tests that drive the real screen: the environment with its test server, plus the
// screen once it has been opened. The pointer stays null until buka() has run the route's builder,
// so kartu() and bukaLembar() must not be called before it. Being a QPointer, it turns null by
// itself if the screen is destroyed.
struct Layar {
    LingkunganDana l;
    QPointer<PengeluaranPribadiScreen> s;

    // Sets the replies before it opens the page, because opening starts the loads. The holder name
    // comes with the list reply and decides the VAT controls: the tests find a VAT box in the
    // sheet for KAF and none for UMUM. Pass balasanKategori only to make the category load fail.
    void buka(const QString& pemilik, const Json& data,
              const Json& balasanKategori = Json{{"ok", true}, {"data", kategori()}})
    {
        l.env.server.setel(QStringLiteral("daftar-pengeluaran-pribadi"),
                           Balasan::json({{"ok", true}, {"pemilik", json::s(pemilik)}, {"data", data}}));
        l.env.server.setel(QStringLiteral("daftar-kategori"), Balasan::json(balasanKategori));
        // The builder keeps a pointer to this object, so a Layar must stay where it was made:
        // copying or moving it would leave the route writing to the old one.
        l.nav->daftar(QStringLiteral("/pengeluaranpribadi"), [this](const Json&) {
            s = new PengeluaranPribadiScreen(*l.layanan);
            return s.data();
        });
        l.buka(QStringLiteral("/pengeluaranpribadi"));
    }
    // Counts the list requests the server has received so far, the first load included. Tests take
    // the count just before an action and expect it to be one higher afterwards, which proves
    // exactly one reload.
    int muat() const { return l.env.server.jumlah(QStringLiteral("daftar-pengeluaran-pribadi")); }
    // Null until the row has been drawn, so tests wait for it with QTRY_VERIFY. Fetch it again
    // after a reload instead of keeping the pointer, since the row's widget may have been
    // replaced.
    QWidget* kartu(int i) const { return s->halaman()->daftar()->widgetBaris(i); }
    // Opens the add sheet and answers its form.
    FormPengeluaranPribadi* bukaLembar()
    {
        // A real click is used, so the path from the button to the panel is tested too. The result
        // is null when no panel opened or when the panel holds no form, which is why each caller
        // checks it before use.
        QTest::mouseClick(s->tombolTambah(), Qt::LeftButton);
        if (dialog_kit::panelTerbuka().isEmpty())
            return nullptr;
        return dialog_kit::panelTerbuka().back()->findChild<FormPengeluaranPribadi*>();
    }
    // Looks in the last opened panel, the same one bukaLembar() takes its form from. It must be
    // asked for again at each click, as it is null once the sheet has closed.
    QPushButton* simpanLembar() const
    {
        return dialog_kit::panelTerbuka().isEmpty()
                   ? nullptr
                   : dialog_kit::panelTerbuka().back()->findChild<QPushButton*>(QStringLiteral("tombolSimpan"));
    }
    // Types key by key so that the fields react as they do for a user: "150000" ends up shown as
    // "150.000". Clearing first lets a test fill the same form several times, as lembar() does,
    // without the new text being added to the old.
    static void isi(FormPengeluaranPribadi* f, const QString& keterangan, const QString& nominal)
    {
        f->keterangan()->lineEdit()->clear();
        QTest::keyClicks(f->keterangan()->lineEdit(), keterangan);
        f->nominal()->lineEdit()->clear();
        QTest::keyClicks(f->nominal()->lineEdit(), nominal);
    }
};

} // namespace

// Each test slot builds its own environment, server and queue, so the slots don't depend on each
// other's data. A slot whose name ends in _data supplies the rows for the slot of the same name.
// The answers given to dialog_kit live outside these fixtures, so a test that leaves one unused
// must clear it.
class TestPengeluaran : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first test.
    void initTestCase() { tes_dana::pasangTema(); }

    // A sent expense uploads its photos; every photo that does not arrive (refused, or its file unreadable)
    // becomes a line of the message, the expense stays saved and the list is reloaded.
    void simpanOnline_data()
    {
        // The last column counts the upload requests that reach the server, refused ones included.
        // A refused transfer proof therefore still gives 2, as the invoice is sent after it, while
        // an unreadable one gives 1, as it never leaves the device. When the save reply has no id,
        // no upload is made at all.
        QTest::addColumn<bool>("adaId");
        QTest::addColumn<bool>("tfHilang");
        QTest::addColumn<Json>("balasTf");
        QTest::addColumn<Json>("balasInvoice");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<int>("unggahan");
        const Json ok = {{"ok", true}};
        QTest::newRow("semua terunggah") << true << false << ok << ok << QString() << 2;
        // The server's own error text is placed after the photo's label, between a fixed opening
        // and a fixed closing sentence.
        QTest::newRow("bukti tf ditolak")
            << true << false << Json{{"ok", false}, {"error", "File terlalu besar"}} << ok
            << QStringLiteral("Pengeluaran tersimpan, tapi foto gagal diunggah, Bukti TF: File terlalu besar. Coba "
                              "unggah ulang lewat daftar.")
            << 2;
        // With no error text in the reply, each photo falls back to "gagal diunggah". Two failures
        // are joined by "; " in the order of sending, the transfer proof first.
        QTest::newRow("keduanya tanpa pesan")
            << true << false << Json{{"ok", false}} << Json{{"ok", false}}
            << QStringLiteral("Pengeluaran tersimpan, tapi foto gagal diunggah, Bukti TF: gagal diunggah; Invoice: "
                              "gagal diunggah. Coba unggah ulang lewat daftar.")
            << 2;
        QTest::newRow("file tidak terbaca")
            << true << true << ok << ok
            << QStringLiteral("Pengeluaran tersimpan, tapi foto gagal diunggah, Bukti TF: file foto tidak bisa dibaca. "
                              "Coba unggah ulang lewat daftar.")
            << 1;
        QTest::newRow("tanpa id") << false << false << ok << ok << QString() << 0;
    }
    void simpanOnline()
    {
        QFETCH(bool, adaId);
        QFETCH(bool, tfHilang);
        QFETCH(Json, balasTf);
        QFETCH(Json, balasInvoice);
        QFETCH(QString, pesan);
        QFETCH(int, unggahan);
        LingkunganDana l;
        QVERIFY(l.siap());
        Json balasan = {{"ok", true}};
        if (adaId)
            balasan["id"] = 55;
        l.env.server.setel(QStringLiteral("simpan-pengeluaran-pribadi"), Balasan::json(balasan));
        // Needed because a successful save reloads the list; the last check of this test counts
        // that request.
        l.env.server.setel(QStringLiteral("daftar-pengeluaran-pribadi"),
                           Balasan::json({{"ok", true}, {"data", Json::array()}}));
        setelUnggah(l.env.server, balasTf, balasInvoice);
        // The missing file is a path inside the test's own folder that is never created, so
        // reading it fails without touching anything outside the test.
        const QString tf = tfHilang ? QDir(l.env.rumah.akar()).filePath(QStringLiteral("hilang.jpg"))
                                    : l.foto(QStringLiteral("tf.jpg"));
        const QString inv = l.foto(QStringLiteral("invoice.png"), Qt::blue);
        // The controller is driven directly, without a screen, so what is tested here is the reply
        // and the requests. What the user sees of them is tested by the lembar tests.
        auto& c = pengeluaranPribadiControllerProvider(*l.layanan);
        const Json reply = tes::tunggu(c.simpan(QStringLiteral("Bensin ke Cikarang"), 150000, QStringLiteral("OP-BBM"),
                                                true, pilih_foto::FileFoto{tf, QStringLiteral("tf.jpg")},
                                                pilih_foto::FileFoto{inv, QStringLiteral("invoice.png")}));
        QVERIFY(json::benar(reply, "ok"));
        // An empty expected text also equals a null QString, so this check alone doesn't show
        // whether the key is absent. simpanTanpaKoneksi() checks the absence itself.
        QCOMPARE(json::teks(reply, "_pesanFotoGagal"), pesan);
        const auto simpan = l.env.server.permintaanAksi(QStringLiteral("simpan-pengeluaran-pribadi"));
        QCOMPARE(simpan.size(), 1);
        // The whole body is compared, so an unexpected extra field fails as well. The VAT mark
        // goes as text: true becomes "1" here, false becomes "0", and with nullopt the key is left
        // out, as simpanDitolak() shows.
        QCOMPARE(simpan[0].json(), Json({{"form",
                                          {{"keterangan", "Bensin ke Cikarang"},
                                           {"nominal", 150000.0},
                                           {"kodeKategori", "OP-BBM"},
                                           {"ppn", "1"}}}}));
        // The key is what lets a server recognise a repeated save as the same one. Only its
        // presence is checked, as its value differs from run to run.
        QVERIFY(simpan[0].adaHeader("X-Idempotency-Key"));
        const auto unggah = l.env.server.permintaanAksi(QStringLiteral("upload-file-pengeluaran-pribadi"));
        QCOMPARE(unggah.size(), unggahan);
        // Only rows with two uploads may be indexed up to 1. The order is fixed, transfer proof
        // and then invoice, and it holds in the refused rows too: one refusal doesn't stop the
        // next photo. The id 55 from the save reply is sent as the text "55".
        if (unggahan == 2) {
            QCOMPARE(unggah[0].json(), Json({{"id", "55"},
                                             {"tipe", "tf"},
                                             {"mimeType", "image/jpeg"},
                                             {"dataBase64", isiFile(tf).toBase64().toStdString()}}));
            QCOMPARE(unggah[1].json()["tipe"], Json("invoice"));
            QCOMPARE(unggah[1].json()["dataBase64"], Json(isiFile(inv).toBase64().toStdString()));
        }
        // One reload in every row, whether the photos arrived, failed or were not sent, because
        // the expense itself was saved each time.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-pengeluaran-pribadi")), 1);
    }

    // A refused save answers the server's reply, uploads nothing and does not reload.
    void simpanDitolak()
    {
        LingkunganDana l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("simpan-pengeluaran-pribadi"),
                           Balasan::json({{"ok", false}, {"error", "Kategori wajib"}}));
        auto& c = pengeluaranPribadiControllerProvider(*l.layanan);
        // A readable photo is given on purpose: the zero uploads below then come from the refusal
        // and not from there being nothing to send.
        const Json reply = tes::tunggu(
            c.simpan(QStringLiteral("Tol"), 20000, QString(), std::nullopt,
                     pilih_foto::FileFoto{l.foto(QStringLiteral("a.jpg")), QStringLiteral("a.jpg")}, std::nullopt));
        // Comparing the full reply also proves that no photo message was added to it.
        QCOMPARE(reply, Json({{"ok", false}, {"error", "Kategori wajib"}}));
        // An empty category is sent as "" while an unset VAT mark is left out altogether, so the
        // server can tell the two cases apart.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("simpan-pengeluaran-pribadi"))[0].json(),
                 Json({{"form", {{"keterangan", "Tol"}, {"nominal", 20000.0}, {"kodeKategori", ""}}}}));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("upload-file-pengeluaran-pribadi")), 0);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-pengeluaran-pribadi")), 0);
    }

    // Without a connection the expense and then its two photos are queued, the transfer proof first; when the
    // connection is back the sender sends the expense and fills each photo's id from the expense's reply.
    void simpanTanpaKoneksi()
    {
        LingkunganDana l;
        QVERIFY(l.siap());
        const QString tf = l.foto(QStringLiteral("tf.jpg"));
        const QString inv = l.foto(QStringLiteral("inv.jpg"), Qt::green);
        // Must come before the save: the failed connection is what sends the expense to the queue.
        // The photos were written earlier, as the queue needs their bytes at the moment of saving.
        l.env.server.hentikan();
        auto& c = pengeluaranPribadiControllerProvider(*l.layanan);
        const Json reply = tes::tunggu(c.simpan(QStringLiteral("Parkir"), 10000, QStringLiteral("OP-TOL"), std::nullopt,
                                                pilih_foto::FileFoto{tf, QStringLiteral("tf.jpg")},
                                                pilih_foto::FileFoto{inv, QStringLiteral("inv.jpg")}));
        QVERIFY(json::benar(reply, "_diantrekan"));
        QVERIFY(!reply.contains("_pesanFotoGagal"));
        // This id links the queued parts. It is the id of the expense's own queue item, and both
        // photos refer to it.
        const QString idAksi = json::teks(reply, "idAksi");
        std::vector<AntreanItem> items = l.store->milikUser(QStringLiteral("budi"));
        QCOMPARE(items.size(), 3u);
        QCOMPARE(items[0].idAksi, idAksi);
        QCOMPARE(items[0].endpoint, QStringLiteral("simpan-pengeluaran-pribadi"));
        // Both photos depend on the expense and not on each other. Their bodies hold placeholders
        // that are filled in at sending: with an idAksi of "abc" the id reads "@hasil:abc:id" and
        // becomes 77 once the expense's reply brings that id, and "@lampiran:0" becomes the Base64
        // of the first attached file. The attachment's bytes are compared, not its path.
        for (int i : {1, 2}) {
            const AntreanItem& it = items[static_cast<std::size_t>(i)];
            QCOMPARE(it.endpoint, QStringLiteral("upload-file-pengeluaran-pribadi"));
            QCOMPARE(it.bergantungPada, std::optional<QString>(idAksi));
            QCOMPARE(it.body["id"], Json(json::s(QStringLiteral("@hasil:") + idAksi + QStringLiteral(":id"))));
            QCOMPARE(it.body["dataBase64"], Json("@lampiran:0"));
            QCOMPARE(it.lampiran.size(), 1);
            QCOMPARE(isiFile(it.lampiran[0]), isiFile(i == 1 ? tf : inv));
        }
        QCOMPARE(items[1].body["tipe"], Json("tf"));
        QCOMPARE(items[2].body["tipe"], Json("invoice"));

        // Back online: the expense, then its photos with the server's id.
        QVERIFY(l.env.server.mulaiLagi());
        l.env.server.setel(QStringLiteral("simpan-pengeluaran-pribadi"), Balasan::json({{"ok", true}, {"id", 77}}));
        l.env.server.setel(QStringLiteral("upload-file-pengeluaran-pribadi"), Balasan::json({{"ok", true}}));
        // The sender is created here and run by hand, so nothing is sent before the checks on the
        // waiting items are done.
        AntreanSyncService sync(*l.env.api, *l.store, *l.env.session);
        tes::tunggu(sync.sinkronkan());
        const auto unggah = l.env.server.permintaanAksi(QStringLiteral("upload-file-pengeluaran-pribadi"));
        QCOMPARE(unggah.size(), 2);
        // The placeholder is replaced by the value as the server gave it, so the id is the number
        // 77. The direct path sends it as text instead, such as "55" in simpanOnline().
        QCOMPARE(unggah[0].json()["id"], Json(77));
        QCOMPARE(unggah[0].json()["tipe"], Json("tf"));
        QCOMPARE(unggah[0].json()["dataBase64"], Json(isiFile(tf).toBase64().toStdString()));
        QCOMPARE(unggah[1].json()["tipe"], Json("invoice"));
        // The server was stopped before the first request of this test, so the front of its log is
        // the first thing the sender sent. The expense has to lead, since without its reply the
        // photos have no id to use.
        QVERIFY(l.env.server.permintaan().front().aksi == QLatin1String("simpan-pengeluaran-pribadi"));
        for (const AntreanItem& it : l.store->milikUser(QStringLiteral("budi")))
            QCOMPARE(it.status, StatusAntrean::terkirim);
    }

    // A photo goes with the type its bytes tell, whatever its name says: sent at once, or queued and sent later.
    void fotoDenganJenisAsli_data()
    {
        QTest::addColumn<bool>("diantrekan");
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<QString>("mime");
        // Lengths are given by hand: 4 bytes and "-jpeg" make 9, 8 bytes and "-png" make 12.
        // Change them together with the text. The third sample contains zero bytes, which
        // QByteArrayLiteral keeps; a plain conversion from const char* would stop at the first
        // one.
        const QByteArray jpeg("\xff\xd8\xff\xe0-jpeg", 9);
        const QByteArray png("\x89PNG\r\n\x1a\n-png", 12);
        const QByteArray webp = QByteArrayLiteral("RIFF\x10\0\0\0WEBPVP8 -webp");
        // Each kind runs once sent directly and once queued, six rows in all, because the type
        // must come out the same on both paths.
        for (const bool antre : {false, true}) {
            const char* cara = antre ? "antre" : "online";
            QTest::addRow("jpeg %s", cara) << antre << jpeg << "image/jpeg";
            QTest::addRow("png %s", cara) << antre << png << "image/png";
            QTest::addRow("webp %s", cara) << antre << webp << "image/webp";
        }
    }
    void fotoDenganJenisAsli()
    {
        QFETCH(bool, diantrekan);
        QFETCH(QByteArray, isi);
        QFETCH(QString, mime);
        LingkunganDana l;
        QVERIFY(l.siap());
        // The name ends in .jpg for all kinds. In the png and webp rows a type taken from the name
        // would be image/jpeg, so they pass only if the bytes were looked at.
        const QString path = QDir(l.env.rumah.akar()).filePath(QStringLiteral("nota.jpg"));
        QFile f(path);
        // A short write would change the sample and make the test fail for the wrong reason, so
        // the written length is checked. The file is then closed so that its content is on disk
        // before the controller reads it.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(isi) == isi.size());
        f.close();
        l.env.server.setel(QStringLiteral("simpan-pengeluaran-pribadi"), Balasan::json({{"ok", true}, {"id", 55}}));
        l.env.server.setel(QStringLiteral("daftar-pengeluaran-pribadi"),
                           Balasan::json({{"ok", true}, {"data", Json::array()}}));
        l.env.server.setel(QStringLiteral("upload-file-pengeluaran-pribadi"), Balasan::json({{"ok", true}}));
        if (diantrekan)
            l.env.server.hentikan();
        auto& c = pengeluaranPribadiControllerProvider(*l.layanan);
        // Only the invoice photo is given, so a queued save makes exactly two items: the expense
        // at 0 and its photo at 1.
        const Json reply = tes::tunggu(c.simpan(QStringLiteral("Parkir"), 10000, QStringLiteral("OP-TOL"), std::nullopt,
                                                std::nullopt, pilih_foto::FileFoto{path, QStringLiteral("nota.jpg")}));
        QVERIFY(json::benar(reply, "ok"));
        QVERIFY(!reply.contains("_pesanFotoGagal"));
        QCOMPARE(json::benar(reply, "_diantrekan"), diantrekan);
        if (diantrekan) {
            const std::vector<AntreanItem> items = l.store->milikUser(QStringLiteral("budi"));
            QCOMPARE(items.size(), 2u);
            // The type is already fixed while the item waits, before anything is sent.
            QCOMPARE(items[1].body["mimeType"], Json(json::s(mime)));
            QVERIFY(l.env.server.mulaiLagi());
            l.env.server.setel(QStringLiteral("simpan-pengeluaran-pribadi"), Balasan::json({{"ok", true}, {"id", 55}}));
            l.env.server.setel(QStringLiteral("upload-file-pengeluaran-pribadi"), Balasan::json({{"ok", true}}));
            AntreanSyncService sync(*l.env.api, *l.store, *l.env.session);
            tes::tunggu(sync.sinkronkan());
        }
        const auto unggah = l.env.server.permintaanAksi(QStringLiteral("upload-file-pengeluaran-pribadi"));
        QCOMPARE(unggah.size(), 1);
        Json kiriman = unggah[0].json();
        kiriman.erase("dibuatOfflinePada"); // a queued write says when it was made
        // The same id arrives in two forms: the direct path turns it into the text "55", the queue
        // puts in the number 55 from the reply. For a direct upload the erase above finds no key
        // and does nothing.
        QCOMPARE(kiriman, Json({{"id", diantrekan ? Json(55) : Json("55")},
                                {"tipe", "invoice"},
                                {"mimeType", json::s(mime)},
                                {"dataBase64", isi.toBase64().toStdString()}}));
    }

    // A queued expense whose photo file cannot be read stays queued; the photo is named in the message.
    void antreFotoTakTerbaca()
    {
        LingkunganDana l;
        QVERIFY(l.siap());
        l.env.server.hentikan();
        auto& c = pengeluaranPribadiControllerProvider(*l.layanan);
        // The transfer proof can't be read and the invoice can. Expected are two items, the
        // expense and the invoice: the bad photo is dropped, and neither the expense nor the other
        // photo is held back by it.
        const Json reply = tes::tunggu(
            c.simpan(QStringLiteral("Parkir"), 10000, QString(), std::nullopt,
                     pilih_foto::FileFoto{QDir(l.env.rumah.akar()).filePath(QStringLiteral("tidak-ada.jpg")),
                                          QStringLiteral("x")},
                     pilih_foto::FileFoto{l.foto(QStringLiteral("inv.jpg")), QStringLiteral("inv.jpg")}));
        QVERIFY(json::benar(reply, "ok") && json::benar(reply, "_diantrekan"));
        QCOMPARE(
            json::teks(reply, "_pesanFotoGagal"),
            QStringLiteral("Pengeluaran tersimpan, tapi foto gagal diunggah, Bukti TF: file foto tidak bisa dibaca. "
                           "Coba unggah ulang lewat daftar."));
        const auto items = l.store->milikUser(QStringLiteral("budi"));
        QCOMPARE(items.size(), 2u);
        QCOMPARE(items[1].body["tipe"], Json("invoice"));
    }

    // A refused category load is said in the add sheet, at the master field, whose "Coba lagi" loads them again.
    void kategoriGagal()
    {
        Layar s;
        QVERIFY(s.l.siap());
        // The list itself loads normally and only the categories are refused, so the page opens
        // with its add button in working order.
        s.buka(QStringLiteral("KAF"), Json::array(), Json{{"ok", false}, {"error", "Kategori sedang diperbarui"}});
        QTRY_COMPARE(s.l.env.server.jumlah(QStringLiteral("daftar-kategori")), 1);
        QTRY_VERIFY(s.muat() >= 1 && !s.s->halaman()->memuat());
        FormPengeluaranPribadi* f = s.bukaLembar();
        QVERIFY(f);
        // Said at once when the page's load failed before the sheet opened, or once the sheet's own load is refused.
        QTRY_COMPARE(f->master()->gagalMuat(), std::optional<QString>(QStringLiteral("Kategori sedang diperbarui")));
        QVERIFY(f->master()->opsi().empty());
        // The good reply has to be in place before the retry, since the retry sends its request
        // straight away. Emitting the field's signal stands in for pressing its retry button.
        s.l.env.server.setel(QStringLiteral("daftar-kategori"), Balasan::json({{"ok", true}, {"data", kategori()}}));
        emit f->master()->cobaLagi();
        QTRY_VERIFY(!f->master()->gagalMuat());
        // One option for each master, so 2 here. Picking one and finding the detail field enabled
        // shows that the options are usable and not just listed.
        QCOMPARE(f->master()->opsi().size(), std::size_t(kategori().size()));
        f->master()->pilih(QStringLiteral("Operasional"));
        QVERIFY(f->rincian()->isEnabled());
    }

    // The add sheet: a refused check keeps what was typed; the saved body follows the choices; choosing another
    // master category empties the detail; the sheet closes once saved.
    void lembar()
    {
        Layar s;
        QVERIFY(s.l.siap());
        s.buka(QStringLiteral("KAF"), Json::array());
        // The sheet is opened only after the categories have arrived, so that the choices made
        // below exist.
        QTRY_COMPARE(s.s->kategori(), kategori());
        s.l.env.server.setel(QStringLiteral("simpan-pengeluaran-pribadi"), Balasan::json({{"ok", true}, {"id", 9}}));
        s.l.env.server.setel(QStringLiteral("upload-file-pengeluaran-pribadi"), Balasan::json({{"ok", true}}));
        FormPengeluaranPribadi* f = s.bukaLembar();
        QVERIFY(f);
        // This tests that the box exists for this holder, not that it is ticked: kenaPpn() returns
        // a pointer.
        QVERIFY(f->kenaPpn());
        QVERIFY(!f->rincian()->isEnabled());
        // The description has only spaces and the amount is valid, so the refusal can come only
        // from the description: spaces count as empty.
        Layar::isi(f, QStringLiteral("   "), QStringLiteral("150000"));
        QTest::mouseClick(s.simpanLembar(), Qt::LeftButton);
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        QTRY_COMPARE(dialog_kit::panelTerbuka().last()->banner()->teks(),
                     QStringLiteral("Lengkapi keterangan dan nominal dulu"));
        QCOMPARE(f->nominal()->teks(), QStringLiteral("150.000"));
        QCOMPARE(s.l.env.server.jumlah(QStringLiteral("simpan-pengeluaran-pribadi")), 0);

        // A letter in the amount is refused at its field, never read as another number; the sheet stays open
        // with what was typed.
        Layar::isi(f, QStringLiteral(" Bensin "), QStringLiteral("15x0.000"));
        // An amount that can't be read gives no value at all. "15x0.000" must not turn into 150000
        // by dropping the letter, and the text stays as typed so that the user can correct it.
        QCOMPARE(f->nominal()->nilai(), std::nullopt);
        QTest::mouseClick(s.simpanLembar(), Qt::LeftButton);
        // The banner puts the field's label before the field's own message, so the user can see
        // which field is meant.
        QTRY_COMPARE(dialog_kit::panelTerbuka().constFirst()->banner()->teks(),
                     QStringLiteral("Nominal: Tulis nominal seperti 1.500.000 (tanpa sen)"));
        QCOMPARE(dialog_kit::panelTerbuka().size(), 1);
        QCOMPARE(f->nominal()->teks(), QStringLiteral("15x0.000"));
        QCOMPARE(s.l.env.server.jumlah(QStringLiteral("simpan-pengeluaran-pribadi")), 0);
        Layar::isi(f, QStringLiteral(" Bensin "), QStringLiteral("150000"));
        // The detail field becomes usable only once a master is chosen. Changing the master then
        // empties the code, so OP-TOL can't be saved under Konsumsi; the detail has to be picked
        // again.
        f->master()->pilih(QStringLiteral("Operasional"));
        QVERIFY(f->rincian()->isEnabled());
        f->rincian()->pilih(QStringLiteral("OP-TOL"));
        QCOMPARE(f->kodeKategori(), QStringLiteral("OP-TOL"));
        f->master()->pilih(QStringLiteral("Konsumsi"));
        QCOMPARE(f->kodeKategori(), QString());
        f->rincian()->pilih(QStringLiteral("KS-RPT"));
        f->kenaPpn()->setDicentang(true);
        const QString foto = s.l.foto(QStringLiteral("nota.jpg"));
        // The answer must be set before the click, because the click opens the photo picker and
        // the picker takes it in place of a user's choice.
        dialog_kit::setNextAnswer(foto);
        QTest::mouseClick(f->tombolFotoTf(), Qt::LeftButton);
        QTRY_COMPARE(f->tombolFotoTf()->text(), QStringLiteral("Bukti TF terpasang, ganti?"));
        // The other photo's button keeps its text, which shows that the photo went to the transfer
        // proof alone.
        QCOMPARE(f->tombolFotoInvoice()->text(), QStringLiteral("Foto Invoice (opsional)"));
        QVERIFY(s.l.simpanGambar(s.l.jendela.get(), QStringLiteral("pengeluaranpribadi_lembar")));

        // Taken right before the save, so the difference at the end is the reload made by this
        // save.
        const int awal = s.muat();
        QTest::mouseClick(s.simpanLembar(), Qt::LeftButton);
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        // The body follows the final state of the form: " Bensin " without its outer spaces,
        // "150.000" as the number 150000, the category picked last, and "1" for the ticked box.
        QCOMPARE(s.l.env.server.permintaanAksi(QStringLiteral("simpan-pengeluaran-pribadi"))[0].json(),
                 Json({{"form",
                        {{"keterangan", "Bensin"}, {"nominal", 150000.0}, {"kodeKategori", "KS-RPT"}, {"ppn", "1"}}}}));
        QCOMPARE(s.l.env.server.jumlah(QStringLiteral("upload-file-pengeluaran-pribadi")), 1);
        QTRY_VERIFY(s.l.pesan().contains(QStringLiteral("Tersimpan")));
        QCOMPARE(s.muat(), awal + 1);
    }

    // Saved but a photo refused: the sheet closes (the expense is never offered for saving twice), the orange
    // message names the photo and the list is reloaded. A refused save keeps the sheet open as typed.
    void lembarFotoGagalDanSimpanDitolak()
    {
        Layar s;
        QVERIFY(s.l.siap());
        s.buka(QStringLiteral("UMUM"), Json::array());
        QTRY_COMPARE(s.muat(), 1);
        // A reply given with antrekan is used once and goes before the standing one given with
        // setel. The first save is therefore refused and the second accepted, without changing the
        // server between the two clicks.
        s.l.env.server.antrekan(QStringLiteral("simpan-pengeluaran-pribadi"),
                                Balasan::json({{"ok", false}, {"error", "Periode ditutup"}}));
        s.l.env.server.setel(QStringLiteral("simpan-pengeluaran-pribadi"),
                             Balasan::json({{"ok", true}, {"id", "P-4"}}));
        setelUnggah(s.l.env.server, Json{{"ok", false}, {"error", "Server penuh"}}, Json{{"ok", true}});
        FormPengeluaranPribadi* f = s.bukaLembar();
        QVERIFY(f);
        // This holder has no VAT box, and so the saved body checked further down has no "ppn" key
        // at all, not even "0".
        QVERIFY(!f->kenaPpn());
        Layar::isi(f, QStringLiteral("Makan siang"), QStringLiteral("85000"));
        dialog_kit::setNextAnswer(s.l.foto(QStringLiteral("tf.jpg")));
        QTest::mouseClick(f->tombolFotoTf(), Qt::LeftButton);
        // The choice reaches the form after the click has returned, so the save must wait for it;
        // otherwise the expense could go without its photo.
        QTRY_VERIFY(f->fotoTf().has_value());

        QTest::mouseClick(s.simpanLembar(), Qt::LeftButton);
        QTRY_COMPARE(s.l.env.server.jumlah(QStringLiteral("simpan-pengeluaran-pribadi")), 1);
        QTRY_COMPARE(dialog_kit::panelTerbuka().last()->banner()->teks(), QStringLiteral("Periode ditutup"));
        QCOMPARE(dialog_kit::panelTerbuka().size(), 1);
        // Text and photo both survive the refusal, so the next click saves the same form again
        // with nothing entered anew.
        QCOMPARE(f->keterangan()->teks(), QStringLiteral("Makan siang"));
        QVERIFY(f->fotoTf().has_value());

        const int awal = s.muat();
        QTest::mouseClick(s.simpanLembar(), Qt::LeftButton);
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        const QString oranye =
            QStringLiteral("Pengeluaran tersimpan, tapi foto gagal diunggah, Bukti TF: Server penuh. "
                           "Coba unggah ulang lewat daftar.");
        QTRY_VERIFY(s.l.pesan().contains(oranye));
        // Messages and their colours are read as two lists in the same order, so the position of
        // the text in one gives its colour in the other.
        QCOMPARE(s.l.warnaPesan()[s.l.pesan().indexOf(oranye)], QColor::fromRgba(0xFFEA580C));
        QCOMPARE(s.l.pesan().size(), 1); // one orange bar, no green one beside it
        const auto simpan = s.l.env.server.permintaanAksi(QStringLiteral("simpan-pengeluaran-pribadi"));
        // One refused and one accepted save. A third would mean that the failed photo had caused
        // the expense to be sent again.
        QCOMPARE(simpan.size(), 2);
        QVERIFY(!simpan[1].json()["form"].contains("ppn"));
        QCOMPARE(s.muat(), awal + 1);
    }

    // A photo picked in the sheet that can no longer be read is refused in the sheet, before anything is sent; the
    // sheet keeps everything typed.
    void lembarFotoTakTerbaca()
    {
        Layar s;
        QVERIFY(s.l.siap());
        s.buka(QStringLiteral("UMUM"), Json::array());
        QTRY_COMPARE(s.muat(), 1);
        FormPengeluaranPribadi* f = s.bukaLembar();
        QVERIFY(f);
        Layar::isi(f, QStringLiteral("Makan siang"), QStringLiteral("85000"));
        // The file must exist while it is chosen and be gone when the save is pressed. Removing it
        // earlier would test the choosing and not the check made at saving.
        const QString foto = s.l.foto(QStringLiteral("hilang.jpg"));
        dialog_kit::setNextAnswer(foto);
        QTest::mouseClick(f->tombolFotoTf(), Qt::LeftButton);
        QTRY_VERIFY(f->fotoTf().has_value());
        QVERIFY(QFile::remove(foto));
        QTest::mouseClick(s.simpanLembar(), Qt::LeftButton);
        QTRY_COMPARE(dialog_kit::panelTerbuka().last()->banner()->teks(),
                     QStringLiteral("Foto \"hilang.jpg\" tidak bisa dibaca lagi, pilih foto lain"));
        QCOMPARE(dialog_kit::panelTerbuka().size(), 1);
        QCOMPARE(f->keterangan()->teks(), QStringLiteral("Makan siang"));
        // The zero counts mean something only after this wait, as a request still on its way would
        // not have been counted yet.
        QVERIFY(s.l.tenang());
        QCOMPARE(s.l.env.server.jumlah(QStringLiteral("simpan-pengeluaran-pribadi")), 0);
        QCOMPARE(s.l.env.server.jumlah(QStringLiteral("upload-file-pengeluaran-pribadi")), 0);
        // The refusal is told in the sheet's banner alone; nothing was saved, so no message bar
        // may appear.
        QVERIFY(s.l.pesan().isEmpty());
    }

    // Without a connection the sheet closes with the queued message and three items wait.
    void lembarTanpaKoneksi()
    {
        Layar s;
        QVERIFY(s.l.siap());
        s.buka(QStringLiteral("JEB"), Json::array());
        QTRY_COMPARE(s.muat(), 1);
        // The page's own load must be over before the server is stopped further down, so that the
        // save is the step that meets the lost connection.
        QTRY_VERIFY(!s.s->halaman()->memuat());
        FormPengeluaranPribadi* f = s.bukaLembar();
        QVERIFY(f);
        Layar::isi(f, QStringLiteral("Tol Cipularang"), QStringLiteral("62000"));
        // One answer is set for each click, in the order of the clicks. Only the second photo is
        // waited for here; the three queued items at the end confirm that both were taken.
        dialog_kit::setNextAnswer(s.l.foto(QStringLiteral("tf.jpg")));
        QTest::mouseClick(f->tombolFotoTf(), Qt::LeftButton);
        dialog_kit::setNextAnswer(s.l.foto(QStringLiteral("inv.jpg")));
        QTest::mouseClick(f->tombolFotoInvoice(), Qt::LeftButton);
        QTRY_VERIFY(f->fotoInvoice().has_value());
        s.l.env.server.hentikan();
        QTest::mouseClick(s.simpanLembar(), Qt::LeftButton);
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        QTRY_VERIFY(s.l.pesan().contains(QString::fromUtf8(snackbar_hasil::kTeksDiantrekan)));
        const auto items = s.l.store->milikUser(QStringLiteral("budi"));
        QCOMPARE(items.size(), 3u);
        // A box left unticked is queued as "0". Where the holder has no box the key is missing
        // instead, so the two cases stay distinct.
        QCOMPARE(items[0].body["form"]["ppn"], Json("0"));
    }

    // The VAT chip by fund holder: JEB can change it, KAF only shows it, others have none.
    void chipPpn_data()
    {
        // An empty label means that no chip is expected. A tap sends the opposite of the present
        // mark: "1" becomes "0", while both "0" and the unset mark become "1". The KAF row has a
        // label but sends nothing, which is the chip that only shows its state.
        QTest::addColumn<QString>("pemilik");
        QTest::addColumn<QString>("ppn");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("terpilih");
        QTest::addColumn<QString>("kirim"); // what a tap sends; empty: nothing
        QTest::newRow("jeb belum") << QStringLiteral("JEB") << QString() << QStringLiteral("Belum ditandai") << false
                                   << QStringLiteral("1");
        QTest::newRow("jeb ppn") << QStringLiteral("JEB") << QStringLiteral("1") << QStringLiteral("PPN") << true
                                 << QStringLiteral("0");
        QTest::newRow("jeb non") << QStringLiteral("JEB") << QStringLiteral("0") << QStringLiteral("Non-PPN") << false
                                 << QStringLiteral("1");
        QTest::newRow("kaf") << QStringLiteral("KAF") << QStringLiteral("1") << QStringLiteral("PPN") << true
                             << QString();
        QTest::newRow("lain") << QStringLiteral("XYZ") << QStringLiteral("1") << QString() << false << QString();
    }
    void chipPpn()
    {
        QFETCH(QString, pemilik);
        QFETCH(QString, ppn);
        QFETCH(QString, label);
        QFETCH(bool, terpilih);
        QFETCH(QString, kirim);
        Layar s;
        QVERIFY(s.l.siap());
        // One photo field is filled and the other empty, so the two buttons at the end of the test
        // must report different states.
        s.buka(pemilik, Json::array({{{"id", 31},
                                      {"keterangan", "Bensin"},
                                      {"tanggal", "2025-06-01"},
                                      {"kategori", "Bensin"},
                                      {"nominal", 150000},
                                      {"ppn", json::s(ppn)},
                                      {"buktiTf", "x.jpg"},
                                      {"buktiInvoice", ""}}}));
        QTRY_VERIFY(s.kartu(0));
        s.l.env.server.setel(QStringLiteral("set-ppn-pengeluaran-tumi"), Balasan::json({{"ok", true}}));
        auto* chip = s.kartu(0)->findChild<BarisChip*>(QStringLiteral("chipPpn"));
        // Covers both directions in one check: a missing chip fails where a label is expected, and
        // a chip fails where none is.
        QCOMPARE(chip != nullptr, !label.isEmpty());
        const int awal = s.muat();
        if (chip) {
            QPushButton* b = chip->findChild<QPushButton*>();
            QCOMPARE(b->text(), label);
            QCOMPARE(b->isChecked(), terpilih);
            QTest::mouseClick(b, Qt::LeftButton);
            // Gives an unwanted request time to arrive. Without it the zero count for KAF would be
            // read too early and could pass by mistake.
            QTest::qWait(50);
        }
        if (kirim.isEmpty()) {
            QCOMPARE(s.l.env.server.jumlah(QStringLiteral("set-ppn-pengeluaran-tumi")), 0);
        } else {
            QTRY_COMPARE(s.l.env.server.jumlah(QStringLiteral("set-ppn-pengeluaran-tumi")), 1);
            // The row's id is the number 31 in the list but is sent as text.
            QCOMPARE(s.l.env.server.permintaanAksi(QStringLiteral("set-ppn-pengeluaran-tumi"))[0].json(),
                     Json({{"id", "31"}, {"ppn", json::s(kirim)}}));
            QTRY_COMPARE(s.muat(), awal + 1);
        }
        // A reload may still be running after a change, so the page must be idle and the card is
        // fetched anew before its labels are read.
        QTRY_VERIFY(!s.s->halaman()->memuat() && s.kartu(0));
        QStringList teks;
        for (QLabel* l : s.kartu(0)->findChildren<QLabel*>())
            teks << l->text();
        QVERIFY(teks.contains(QStringLiteral("2025-06-01 · Bensin")));
        QVERIFY(teks.contains(QStringLiteral("Rp150.000")));
        QCOMPARE(
            s.kartu(0)->findChild<QPushButton*>(QStringLiteral("tombolBuktiTf"))->property("kasoraAdaFoto").toBool(),
            true);
        QCOMPARE(
            s.kartu(0)->findChild<QPushButton*>(QStringLiteral("tombolInvoice"))->property("kasoraAdaFoto").toBool(),
            false);
    }

    // Clicked on and then off: each click sends the mark the chip shows after it, never the one the card was drawn
    // with; while a change runs the chip is disabled.
    void chipPpnIkutiTandaSekarang()
    {
        Layar s;
        QVERIFY(s.l.siap());
        // Builds the same row with only the mark differing, so the list's replies before and after
        // each change can be told apart by that mark alone.
        const auto baris = [](const char* ppn) {
            return Json::array({{{"id", 31}, {"keterangan", "Bensin"}, {"nominal", 150000}, {"ppn", ppn}}});
        };
        s.buka(QStringLiteral("JEB"), baris(""));
        QTRY_VERIFY(s.kartu(0) && !s.s->halaman()->memuat());
        // The delay keeps the change running long enough for the disabled chip to be seen and
        // pressed. With an instant reply the next two steps could come too late.
        s.l.env.server.setel(QStringLiteral("set-ppn-pengeluaran-tumi"),
                             Balasan::json({{"ok", true}}).denganTunda(std::chrono::milliseconds(800)));
        // The server now holds the mark the click set: the reload after the change brings it.
        s.l.env.server.setel(QStringLiteral("daftar-pengeluaran-pribadi"),
                             Balasan::json({{"ok", true}, {"pemilik", "JEB"}, {"data", baris("1")}}));
        // Looks the button up at each use, because the reload after a change may replace the card
        // and leave a kept pointer pointing at a deleted widget.
        auto chip = [&] {
            return s.kartu(0)->findChild<BarisChip*>(QStringLiteral("chipPpn"))->findChild<QPushButton*>();
        };
        QTest::mouseClick(chip(), Qt::LeftButton);
        QTRY_COMPARE(s.l.env.server.jumlah(QStringLiteral("set-ppn-pengeluaran-tumi")), 1);
        QVERIFY(!chip()->isEnabled());
        QTest::mouseClick(chip(), Qt::LeftButton); // disabled: nothing
        // Enabled and ticked together mean that the change has ended and the reload has brought
        // the new mark. Only from that state does the next click test what it should.
        QTRY_VERIFY(s.kartu(0) && chip()->isEnabled() && chip()->isChecked());
        s.l.env.server.setel(QStringLiteral("daftar-pengeluaran-pribadi"),
                             Balasan::json({{"ok", true}, {"pemilik", "JEB"}, {"data", baris("0")}}));
        QTest::mouseClick(chip(), Qt::LeftButton);
        // Two requests and not three: the press on the disabled chip sent nothing. The marks are
        // "1" and then "0", so the second click followed the reloaded mark and not the unset one
        // the card began with.
        QTRY_COMPARE(s.l.env.server.jumlah(QStringLiteral("set-ppn-pengeluaran-tumi")), 2);
        const auto kirim = s.l.env.server.permintaanAksi(QStringLiteral("set-ppn-pengeluaran-tumi"));
        QCOMPARE(kirim[0].json(), Json({{"id", "31"}, {"ppn", "1"}}));
        QCOMPARE(kirim[1].json(), Json({{"id", "31"}, {"ppn", "0"}}));
    }

    // A photo chosen on a card is uploaded as Base64 JPEG; the outcome shows in a message bar.
    void unggahDariKartu()
    {
        Layar s;
        QVERIFY(s.l.siap());
        s.buka(QStringLiteral("JEB"), Json::array({{{"id", 31}, {"keterangan", "Bensin"}, {"nominal", 150000}}}));
        QTRY_VERIFY(s.kartu(0));
        QTRY_VERIFY(!s.s->halaman()->memuat());
        // The first upload is refused without an error text, which brings up the general failure
        // message, and later ones succeed.
        s.l.env.server.antrekan(QStringLiteral("upload-file-pengeluaran-pribadi"), Balasan::json({{"ok", false}}));
        s.l.env.server.setel(QStringLiteral("upload-file-pengeluaran-pribadi"), Balasan::json({{"ok", true}}));
        const QString foto = s.l.foto(QStringLiteral("inv.jpg"));
        dialog_kit::setNextAnswer(foto);
        QTest::mouseClick(s.kartu(0)->findChild<QPushButton*>(QStringLiteral("tombolInvoice")), Qt::LeftButton);
        QTRY_COMPARE(s.l.pesan(), QStringList{QStringLiteral("Gagal mengunggah file")});
        // The same body shape as an upload made after a save; the pressed button decides "tipe".
        QCOMPARE(s.l.env.server.permintaanAksi(QStringLiteral("upload-file-pengeluaran-pribadi"))[0].json(),
                 Json({{"id", "31"},
                       {"tipe", "invoice"},
                       {"mimeType", "image/jpeg"},
                       {"dataBase64", isiFile(foto).toBase64().toStdString()}}));
        QTRY_VERIFY(s.kartu(0));
        // While an upload runs, the card's photo buttons wait for its answer: a second press sends nothing.
        Balasan tahan = Balasan::json({{"ok", true}});
        // The server keeps this reply back until lepasTertahan() is called, so the upload stays
        // running for as long as the checks need, with no timing involved.
        tahan.perilaku = Balasan::Perilaku::Tahan;
        s.l.env.server.setel(QStringLiteral("upload-file-pengeluaran-pribadi"), tahan);
        dialog_kit::setNextAnswer(foto);
        QTest::mouseClick(s.kartu(0)->findChild<QPushButton*>(QStringLiteral("tombolBuktiTf")), Qt::LeftButton);
        QTRY_COMPARE(s.l.env.server.jumlah(QStringLiteral("upload-file-pengeluaran-pribadi")), 2);
        // Both buttons must be disabled although only one was pressed: the lock covers the card,
        // not the single photo.
        for (const char* nama : {"tombolBuktiTf", "tombolInvoice"})
            QVERIFY2(!s.kartu(0)->findChild<QPushButton*>(QLatin1String(nama))->isEnabled(), nama);
        // An answer is provided so that a press that did get through would really upload and raise
        // the count to 3. Without it the press could send nothing just because no photo was
        // chosen.
        dialog_kit::setNextAnswer(foto);
        QTest::mouseClick(s.kartu(0)->findChild<QPushButton*>(QStringLiteral("tombolInvoice")), Qt::LeftButton);
        // Exactly one reply was being held, so the second press had not reached the server.
        QCOMPARE(s.l.env.server.lepasTertahan(), 1);
        QTRY_VERIFY(s.l.pesan().contains(QStringLiteral("File terunggah")));
        QVERIFY(s.l.tenang());
        QCOMPARE(s.l.env.server.jumlah(QStringLiteral("upload-file-pengeluaran-pribadi")), 2);
        // The disabled button never took the last answer. It has to be cleared here, or the next
        // test that opens a picker would be given this test's photo.
        dialog_kit::bersihkanJawaban();
    }

    // An empty list shows its own sentence, while a failed load sets an error in the controller's
    // state and keeps what was known before.
    void daftarGagalDanKosong()
    {
        Layar s;
        QVERIFY(s.l.siap());
        s.buka(QStringLiteral("JEB"), Json::array());
        auto* kosong = s.s->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QTRY_VERIFY(kosong->isVisible());
        QCOMPARE(kosong->text(), QStringLiteral("Belum ada pengeluaran."));
        // With nothing chosen the filter is still sent, as an empty object.
        QCOMPARE(s.l.env.server.permintaanAksi(QStringLiteral("daftar-pengeluaran-pribadi"))[0].json(),
                 Json({{"filter", Json::object()}}));
        s.l.env.server.setel(QStringLiteral("daftar-pengeluaran-pribadi"), Balasan::json({{"ok", false}}));
        // The reload is started on the controller the screen uses, found through the same
        // services, so its state already holds the result of the first load.
        tes::tunggu(pengeluaranPribadiControllerProvider(*s.l.layanan).muat());
        QCOMPARE(pengeluaranPribadiControllerProvider(*s.l.layanan).state().error,
                 std::optional<QString>(QStringLiteral("Gagal memuat data")));
        // The refused reply carries no holder, yet the holder from the first load stays, so one
        // failed reload doesn't take away the controls that depend on it.
        QCOMPARE(pengeluaranPribadiControllerProvider(*s.l.layanan).state().pemilik, QStringLiteral("JEB"));
    }
};

// Provides main() and runs the slots above. The class is declared in this .cpp with Q_OBJECT, so
// the .moc file has to be included after it; without that include the program would not link.
QTEST_MAIN(TestPengeluaran)
#include "test_pengeluaran.moc"
