// The dialogs of a payable card: their start values, their checks (which keep the dialog open with what was
// typed), the bodies they post, the proof-photo upload of the PPh 23 deposit, and the message after a save.
#include "features/hutang/hutang_dialog.h"
#include "features/hutang/hutang_list_screen.h"
#include "features/hutang/hutang_provider.h"
#include "lingkungan_hutang.h"

#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using Balasan = TestServer::Balasan;
using tes_hutang::parse;

// Needed for the Json columns below, as each table holds rows or expected bodies as Json.
Q_DECLARE_METATYPE(Json)

namespace {

// Makes text of a body so that number format and key order count in the comparison: an amount sent
// as 1500000 would not match the expected 1500000.0.
QString teksJson(const Json& j)
{
    return QString::fromStdString(j.dump());
}

// Two groups, Transport before Konsumsi, so not in alphabetical order, and one entry without a
// code, which the dialog has to leave out of its options.
const char* kKategori = R"({"ok":true,"data":{"Transport":[{"kode":"T1","nama":"Taksi"},{"nama":"Tanpa kode"}],
    "Konsumsi":[{"kode":"M1","nama":"Makan"}]}})";

// A list over one payable row, with the server's answers for its writes.
struct Daftar {
    // Sets the server's replies first and opens the screen last, because opening it starts the
    // list load. Each write is answered with ok by default; a test that wants a refusal replaces
    // the reply after construction and before it opens the dialog.
    explicit Daftar(const Json& baris)
    {
        Json balasan = Json::object();
        balasan["ok"] = true;
        // Wrapped in an explicit array, since the list reply carries its rows as an array even
        // when there is just one.
        balasan["data"] = Json::array({baris});
        l.env.server.setel(QStringLiteral("daftar-hutang"), Balasan::json(balasan));
        l.env.server.setel(QStringLiteral("daftar-kategori"), Balasan::json(parse(kKategori)));
        for (const char* aksi : {"bayar-hutang", "setor-pph23", "tandai-sertifikat", "ubah-asesmen-hutang"})
            l.env.server.setel(QString::fromLatin1(aksi), Balasan::json(parse(R"({"ok":true})")));
        // The page factory captures this, so a Daftar must stay where it was built and must not be
        // copied or moved.
        l.nav->daftar(QStringLiteral("/hutang"),
                      [this](const QString&, const Json&) { return new HutangListScreen(*l.layanan); });
        l.buka(QStringLiteral("/hutang"));
        // The cast gives null when the top page is not the list screen. siap() reports that, so
        // each test checks siap() before it touches s.
        s = qobject_cast<HutangListScreen*>(l.nav->halamanAtas());
    }
    // To be checked right after construction, since a constructor cannot use QVERIFY to stop the
    // test.
    bool siap() const { return l.siap() && s; }
    // Finds a button by object name inside the payable's card, looking only at list rows that have
    // been built. The answer is null until the card exists. Look the button up again after a
    // reload instead of keeping the pointer, as the list may have built a new card.
    QPushButton* tombolKartu(const char* nama)
    {
        DaftarKartu* d = s->halaman()->daftar();
        // The object name tells the payable's card from other rows of the list, which may hold no
        // such button.
        for (int i : d->barisTerbuat())
            if (QWidget* w = d->widgetBaris(i); w && w->objectName() == QLatin1String("kartuHutang"))
                return w->findChild<QPushButton*>(QString::fromLatin1(nama));
        return nullptr;
    }
    // Clicks the card's button and waits for its dialog.
    template <class Form> Form* buka(const char* tombol)
    {
        QPushButton* b = nullptr;
        // The card appears only once the list load has been answered, so the button is polled for
        // up to five seconds. The assignment inside the condition keeps the pointer found by the
        // last try.
        if (!QTest::qWaitFor([&] { return (b = tombolKartu(tombol)) != nullptr; }, 5000))
            return nullptr;
        b->click();
        // The panel is waited for too, as it need not be open when click() returns. A null answer,
        // here or above, makes the QVERIFY(f) of the calling test fail.
        if (!QTest::qWaitFor([] { return tes_hutang::panelSatu() != nullptr; }, 5000))
            return nullptr;
        // Null when the open panel holds another kind of form, so the template argument also
        // checks that the right dialog came up.
        return tes_hutang::panelSatu()->findChild<Form*>();
    }
    // The bodies the server received for one action, oldest first; an empty list means nothing was
    // posted.
    QList<Json> body(const char* aksi) const { return l.body(QString::fromLatin1(aksi)); }

    LingkunganHutang l;
    HutangListScreen* s = nullptr;
};

// Picks an option by its stored code and not by its shown text, so the tests do not depend on
// labels. An unknown code makes findData() answer -1, which clears the choice. setCurrentIndex()
// emits currentIndexChanged as a user's pick would, but not activated.
void pilihKombo(KolomPilihan* k, const QString& kode)
{
    QComboBox* c = k->comboBox();
    c->setCurrentIndex(c->findData(kode));
}

} // namespace

// Each test builds a Daftar over one payable row, opens a dialog through its card button, fills
// the form and clicks the panel's button. The posts and messages come back through the event loop,
// so results that should appear are waited for with the QTRY macros, while things that should not
// happen are checked after such a wait.
class TestHutangDialog : public QObject {
    Q_OBJECT

private slots:
    // The amount starts from sisa for BNSP and from total for KEMNAKER. The total of 9 in the
    // first row and the sisa of 5 in the third are decoys: reading the wrong field would show
    // them.
    void bayarNilaiAwal_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QString>("nominal");
        // The rest to the cent, exactly what the field will send.
        QTest::newRow("BNSP dari sisa dengan sen")
            << parse(R"({"jenis":"BNSP","sisa":1500000.6,"total":9})") << "1.500.000,60";
        // Cents are filled up to two digits, so 2.5 shows as 2,50, while a whole amount such as
        // 2000000 shows no decimals at all.
        QTest::newRow("BNSP setengah rupiah") << parse(R"({"jenis":"BNSP","sisa":2.5})") << "2,50";
        QTest::newRow("KEMNAKER dari total")
            << parse(R"({"jenis":"KEMNAKER","total":2000000,"sisa":5})") << "2.000.000";
        // Without a number the field starts at 0. That start value cannot be saved as it is;
        // bayar() has a row for the refusal.
        QTest::newRow("tanpa angka") << parse(R"({"jenis":"BNSP"})") << "0";
    }
    // Opens the payment dialog and changes nothing, to check title, amount, source and categories
    // as the user first sees them.
    void bayarNilaiAwal()
    {
        QFETCH(Json, baris);
        QFETCH(QString, nominal);
        baris["noInvoice"] = "INV-1";
        Daftar d(baris);
        QVERIFY(d.siap());
        auto* f = d.buka<FormBayarHutang>("tombolBayar");
        QVERIFY(f);
        QVERIFY(tes_hutang::teksTerlihat(tes_hutang::panelSatu()).contains(QStringLiteral("Bayar Hutang, INV-1")));
        QCOMPARE(f->nominal()->teks(), nominal);
        QCOMPARE(f->kodeSumber(), QStringLiteral("KTR"));
        // isVisibleTo(f) asks whether the field would show within the form, whatever the state of
        // the window. The category belongs to the personal sources, so it is hidden while the
        // source is KTR.
        QVERIFY(!f->kategori()->isVisibleTo(f));
        // The category options, group by group; a row without a code is not offered.
        std::vector<OpsiPilihan> harap{{"T1", "Transport, Taksi"}, {"M1", "Konsumsi, Makan"}};
        // Each label is the group and the name joined by a comma, and the groups keep the order of
        // the reply. "Tanpa kode" is missing because it has no code to send.
        QCOMPARE(f->kategori()->opsi(), harap);
    }

    // The start amount is 1.500.000, from the sisa of the row in bayar(). Rows with a message
    // expect no post, so their form is left null.
    void bayar_data()
    {
        QTest::addColumn<QString>("nominal");    // typed over the start value; "=" keeps it
        QTest::addColumn<QStringList>("sumber"); // the sources chosen, in turn
        QTest::addColumn<QString>("kategori");   // chosen while the last source but one... "" for none
        QTest::addColumn<QString>("galat");      // the message that keeps the dialog open; "" when it saves
        QTest::addColumn<Json>("form");          // the payment's form when it saves

        QTest::newRow("kantor dengan nilai awal")
            << "=" << QStringList{} << ""
            << ""
            << parse(R"({"nominal":1500000.0,"sumberDana":"KTR","metode":"","catatan":"","kodeKategoriPribadi":""})");
        // Dots are thousands marks: 1.250.000 must be sent as 1250000.0 and not be cut off at the
        // first dot as 1.25.
        QTest::newRow("ribuan bertitik dibaca utuh")
            << "1.250.000" << QStringList{} << ""
            << ""
            << parse(R"({"nominal":1250000.0,"sumberDana":"KTR","metode":"","catatan":"","kodeKategoriPribadi":""})");
        // The comma is the decimal mark, so 1.250.000,50 is sent as 1250000.5.
        QTest::newRow("sen dibaca tepat")
            << "1.250.000,50" << QStringList{} << ""
            << ""
            << parse(R"({"nominal":1250000.5,"sumberDana":"KTR","metode":"","catatan":"","kodeKategoriPribadi":""})");
        // A dot that does not group thousands is refused, not guessed at: 150000.5 could otherwise
        // be read as 1500005. The message starts with the label of the field that refuses.
        QTest::newRow("titik desimal ditolak di kolom")
            << "150000.5" << QStringList{} << ""
            << "Nominal Dibayar: Tulis nominal seperti 1.500.000 atau 1.500.000,50" << Json();
        // An empty amount gets the same message as a zero one, unlike the badly written amount
        // above, which gets the field's own message.
        QTest::newRow("nominal kosong ditolak") << "" << QStringList{} << ""
                                                << "Nominal harus lebih dari 0" << Json();
        QTest::newRow("nominal nol ditolak") << "0" << QStringList{} << ""
                                             << "Nominal harus lebih dari 0" << Json();
        // The sources WUN and JEB need a category; the payment is stopped in the dialog before the
        // server is asked.
        QTest::newRow("dana pribadi tanpa kategori ditolak") << "=" << QStringList{"WUN"} << ""
                                                             << "Pilih Kategori Pengeluaran Pribadi dulu" << Json();
        QTest::newRow("dana pribadi dengan kategori")
            << "=" << QStringList{"JEB"} << "M1"
            << ""
            << parse(R"({"nominal":1500000.0,"sumberDana":"JEB","metode":"","catatan":"","kodeKategoriPribadi":"M1"})");
        // T1 is chosen while WUN is the source. Going back to KTR must empty the category in the
        // body, though the hidden field may still hold it.
        QTest::newRow("kembali ke kantor tidak membawa kategori")
            << "=" << QStringList{"WUN", "KTR"} << "T1"
            << ""
            << parse(R"({"nominal":1500000.0,"sumberDana":"KTR","metode":"","catatan":"","kodeKategoriPribadi":""})");
        // The same T1 survives a detour over KTR: it is hidden there, and sent again once JEB is
        // chosen.
        QTest::newRow("kategori tetap terpilih saat berganti orang")
            << "=" << QStringList{"WUN", "KTR", "JEB"} << "T1"
            << ""
            << parse(R"({"nominal":1500000.0,"sumberDana":"JEB","metode":"","catatan":"","kodeKategoriPribadi":"T1"})");
    }
    // Fills the payment dialog as the row says, clicks Bayar once, and then follows one of two
    // paths: refused, with the dialog still open, or saved, with the body, the message and the
    // reload checked.
    void bayar()
    {
        QFETCH(QString, nominal);
        QFETCH(QStringList, sumber);
        QFETCH(QString, kategori);
        QFETCH(QString, galat);
        QFETCH(Json, form);
        Daftar d(parse(R"({"jenis":"BNSP","noInvoice":"INV-1","sisa":1500000,"statusPembayaran":"Belum Bayar"})"));
        QVERIFY(d.siap());
        auto* f = d.buka<FormBayarHutang>("tombolBayar");
        QVERIFY(f);
        if (nominal != QLatin1String("=")) {
            // Cleared first, since the typed keys would otherwise be added to the start value.
            // Typing key by key runs the field's own input handling, which setting the text would
            // skip. For the empty amount the clearing is all that happens.
            f->nominal()->lineEdit()->clear();
            QTest::keyClicks(f->nominal()->lineEdit(), nominal);
        }
        for (int i = 0; i < sumber.size(); ++i) {
            pilihKombo(f->sumber(), sumber.at(i));
            // The category is picked right after the first source, while its field is visible; the
            // sources that follow then show whether the choice is kept or dropped.
            if (i == 0 && !kategori.isEmpty()) {
                QVERIFY(f->kategori()->isVisibleTo(f));
                pilihKombo(f->kategori(), kategori);
            }
        }
        // Counted before the click, because opening the screen has already loaded the list.
        const int muat = d.l.env.server.jumlah(QStringLiteral("daftar-hutang"));
        QPushButton* ya = tes_hutang::tombolPanel(QStringLiteral("Bayar"));
        QVERIFY(ya);
        ya->click();
        if (!galat.isEmpty()) {
            // The dialog stays open with everything typed and says why; nothing is posted.
            QTRY_COMPARE(tes_hutang::galatPanel(), galat);
            QVERIFY(tes_hutang::panelSatu());
            // The chosen source must survive the refusal too; with none chosen it is still the KTR
            // the dialog began with.
            QCOMPARE(f->kodeSumber(), sumber.isEmpty() ? QStringLiteral("KTR") : sumber.last());
            QCOMPARE(d.body("bayar-hutang").size(), 0);
            return;
        }
        QTRY_COMPARE(d.body("bayar-hutang").size(), 1);
        // Built key by key in the order the controller sends them, since the comparison below is
        // one of text.
        Json harap = Json::object();
        harap["jenis"] = "BNSP";
        harap["noInvoice"] = "INV-1";
        harap["form"] = form;
        QCOMPARE(teksJson(d.body("bayar-hutang").front()), teksJson(harap));
        QTRY_VERIFY(!tes_hutang::panelSatu());
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Pembayaran dicatat")));
        // More loads than before the click, so the saved payment led to a reload of the list.
        QVERIFY(d.l.env.server.jumlah(QStringLiteral("daftar-hutang")) > muat);
    }

    // Covers the time a payment is under way and what follows a refusal: a second click must not
    // pay twice, and the form must be usable again afterwards.
    void bayarDitolakServerTetapTerbukaDanSatuKlikSatuKirim()
    {
        Daftar d(parse(R"({"jenis":"KEMNAKER","noInvoice":"K-1","total":900000,"statusPembayaran":"Belum Bayar"})"));
        QVERIFY(d.siap());
        // The delay of 300 ms keeps the request open long enough for the second click to fall
        // within it.
        d.l.env.server.setel(QStringLiteral("bayar-hutang"),
                             Balasan::json(parse(R"({"ok":false,"error":"Melebihi sisa"})"))
                                 .denganTunda(std::chrono::milliseconds(300)));
        auto* f = d.buka<FormBayarHutang>("tombolBayar");
        QVERIFY(f);
        QPushButton* ya = tes_hutang::tombolPanel(QStringLiteral("Bayar"));
        ya->click();
        // Waits for the button to go off, which marks the payment as being sent. The second click
        // then hits a disabled button, and click() does nothing on one, so the count below stays
        // at one.
        QTRY_VERIFY(!ya->isEnabled());
        ya->click();
        // While the dialog is open the card's own buttons are off.
        QVERIFY(!d.tombolKartu("tombolBayar")->isEnabled());
        QTRY_COMPARE(tes_hutang::galatPanel(), QStringLiteral("Melebihi sisa"));
        QCOMPARE(d.body("bayar-hutang").size(), 1);
        QCOMPARE(f->nominal()->teks(), QStringLiteral("900.000"));
        // Closed without a save: the card's buttons work again, nothing more is posted.
        tes_hutang::panelSatu()->tutup(QVariant());
        // The button is looked up twice with a null check, as the card may not exist for a moment.
        QTRY_VERIFY(d.tombolKartu("tombolBayar") && d.tombolKartu("tombolBayar")->isEnabled());
        QCOMPARE(d.body("bayar-hutang").size(), 1);
    }

    // A failed category load must not leave the user stuck: the payment is refused with the real
    // cause, and the categories can be loaded again inside the open dialog.
    void bayarTanpaKategoriDariServer()
    {
        Daftar d(parse(R"({"jenis":"BNSP","noInvoice":"INV-1","sisa":1000})"));
        QVERIFY(d.siap());
        // Replaces the good reply set by the Daftar constructor, before the dialog is opened.
        d.l.env.server.setel(QStringLiteral("daftar-kategori"), Balasan::json(parse(R"({"ok":false})")));
        auto* f = d.buka<FormBayarHutang>("tombolBayar");
        QVERIFY(f);
        QVERIFY(f->kategori()->opsi().empty());
        // Chooses a source that needs a category, which with no options to choose from cannot be
        // given.
        pilihKombo(f->sumber(), QStringLiteral("WUN"));
        tes_hutang::tombolPanel(QStringLiteral("Bayar"))->click();
        // The refusal names the failed load, not the user; "Coba lagi" loads the categories again.
        QTRY_COMPARE(tes_hutang::galatPanel(), QStringLiteral("Gagal memuat kategori"));
        QCOMPARE(d.body("bayar-hutang").size(), 0);
        d.l.env.server.setel(QStringLiteral("daftar-kategori"),
                             Balasan::json(parse(R"({"ok":true,"data":{"Kantor":[{"kode":"K1","nama":"ATK"}]}})")));
        // The retry button lives inside the category field and is found by its object name. After
        // the good reply the field holds the single option K1, and its failed state is gone.
        f->kategori()->findChild<QPushButton*>(QStringLiteral("tombolCobaLagi"))->click();
        QTRY_COMPARE(f->kategori()->opsi().size(), std::size_t(1));
        QVERIFY(!f->kategori()->gagalMuat());
    }

    // A proof is optional: where none is picked, the upload fails or the file is no picture, the
    // deposit is still saved, with an empty link.
    void setorPph23_data()
    {
        // The file's name, with the kind of its content after a colon when the two should differ:
        // "foto.png:jpeg" is a file named .png with JPEG bytes in it.
        QTest::addColumn<QString>("berkas"); // the proof picked ("" for none)
        QTest::addColumn<Json>("unggah");    // the upload's reply
        QTest::addColumn<QString>("mime");   // the type it was sent with ("" when nothing was uploaded)
        QTest::addColumn<QString>("tombol"); // the proof button's text after the pick
        QTest::addColumn<QString>("link");   // the proof link sent
        QTest::newRow("tanpa bukti") << "" << Json() << ""
                                     << "Foto Bukti Setor (opsional)"
                                     << "";
        QTest::newRow("png dengan tipe aslinya")
            << "bukti.png" << parse(R"({"ok":true,"url":"https:\/\/x/files/b.png"})") << "image/png"
            << "Bukti terpasang"
            << "https://x/files/b.png";
        // The name says PNG and the bytes say JPEG; image/jpeg is expected, so the type has to
        // come from the content and not from the extension.
        QTest::newRow("jpg bernama png dikirim sebagai jpeg")
            << "foto.png:jpeg" << parse(R"({"ok":true,"url":"https:\/\/x/files/b.jpg"})") << "image/jpeg"
            << "Bukti terpasang"
            << "https://x/files/b.jpg";
        QTest::newRow("unggah gagal") << "bukti.webp" << parse(R"({"ok":false,"error":"x"})") << "image/webp"
                                      << "Foto Bukti Setor (opsional)"
                                      << "";
        // The extension .jpg alone is not enough: the content is plain text, so the file is turned
        // down before any upload and the user gets a message.
        QTest::newRow("bukan gambar tidak diunggah") << "palsu.jpg:teks" << Json() << ""
                                                     << "Foto Bukti Setor (opsional)"
                                                     << "";
    }
    // Opens the deposit dialog, picks a proof if the row has one, and saves. The picture is
    // uploaded at the pick, before the save, and the deposit then carries only its link.
    void setorPph23()
    {
        QFETCH(QString, berkas);
        QFETCH(Json, unggah);
        QFETCH(QString, mime);
        QFETCH(QString, tombol);
        QFETCH(QString, link);
        Daftar d(parse(R"({"jenis":"BNSP","noInvoice":"INV-1","pph23":true,"pph23Rp":30000.5,
            "statusPembayaran":"Lunas"})"));
        QVERIFY(d.siap());
        if (!unggah.is_null())
            d.l.env.server.setel(QStringLiteral("upload-bukti-hutang"), Balasan::json(unggah));
        auto* f = d.buka<FormSetorPph23>("tombolSetorPph23");
        QVERIFY(f);
        // The stored tax with its cents, sent back as it came.
        QCOMPARE(f->jumlah()->teks(), QStringLiteral("30.000,5"));
        QCOMPARE(f->tombolBukti()->text(), QStringLiteral("Foto Bukti Setor (opsional)"));

        if (!berkas.isEmpty()) {
            // The folder is deleted at the end of this block, so the waits for the upload stay
            // inside it, while the file still exists.
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const QString nama = berkas.section(QLatin1Char(':'), 0, 0);
            // Empty when there is no colon, because section() then finds no second part; the
            // extension decides the content in that case.
            const QString isiJenis = berkas.section(QLatin1Char(':'), 1);
            QByteArray isi;
            // An explicit kind goes before the extension. Each picture begins with the signature
            // of its format, which is enough to be recognised without being a complete image. The
            // binary starts are given with their length, since the WebP one holds zero bytes, at
            // which a plain C string would end.
            if (isiJenis == QLatin1String("teks"))
                isi = "bukan gambar";
            else if (isiJenis == QLatin1String("jpeg") || nama.endsWith(QLatin1String(".jpg")))
                isi = QByteArray("\xFF\xD8\xFF\xE0", 4) + "jpegdata";
            else if (nama.endsWith(QLatin1String(".png")))
                isi = QByteArray("\x89PNG\r\n\x1A\n", 8) + "pngdata";
            else
                isi = QByteArray("RIFF\x10\x00\x00\x00WEBPVP8 ", 16);
            QFile file(dir.filePath(nama));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(isi);
            // Closed before the pick, so that all bytes are on disk when the dialog reads the
            // file.
            file.close();
            // Prepares the answer of the next file dialog, so it must come before the click that
            // asks for a file.
            dialog_kit::setNextAnswer(file.fileName());
            f->tombolBukti()->click();
            if (!mime.isEmpty()) {
                QTRY_COMPARE(d.body("upload-bukti-hutang").size(), 1);
                const Json b = d.body("upload-bukti-hutang").front();
                QCOMPARE(json::teks(b, "mimeType"), mime);
                // Decoded again, the upload must give the very bytes of the file: the picture is
                // neither converted nor cut.
                QCOMPARE(QByteArray::fromBase64(json::teks(b, "dataBase64").toLatin1()), isi);
                QVERIFY(d.l.tenang());
            } else {
                // No request is expected here, so the test waits for the message instead. Once it
                // is there the pick has been dealt with, and a count of zero means something.
                QTRY_VERIFY(!d.l.pesan().isEmpty());
                QCOMPARE(d.body("upload-bukti-hutang").size(), 0);
            }
            // Has to be waited for before saving: "Bukti terpasang" shows that the link has
            // arrived, and a save before that would go out without it.
            QTRY_COMPARE(f->tombolBukti()->text(), tombol);
        }
        // The spaces around the note are there to be trimmed: "Setor Maret" is expected in the
        // body, without them.
        f->catatan()->setTeks(QStringLiteral("  Setor Maret  "));
        tes_hutang::tombolPanel(QStringLiteral("Simpan"))->click();
        QTRY_COMPARE(d.body("setor-pph23").size(), 1);
        Json harap = parse(R"({"noInvoice":"INV-1","form":{"jumlah":30000.5}})");
        // The link key is part of the body even without a proof, then as an empty string.
        harap["form"]["linkBukti"] = json::s(link);
        harap["form"]["catatan"] = "Setor Maret";
        QCOMPARE(teksJson(d.body("setor-pph23").front()), teksJson(harap));
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("PPh23 tersetor")));
    }

    // The row has no pph23Rp, so the amount starts at 0, and saving it is refused in the dialog
    // with the note kept and nothing posted.
    void setorPph23JumlahNolTetapTerbuka()
    {
        Daftar d(parse(R"({"jenis":"BNSP","noInvoice":"INV-1","pph23":true})"));
        QVERIFY(d.siap());
        auto* f = d.buka<FormSetorPph23>("tombolSetorPph23");
        QVERIFY(f);
        QCOMPARE(f->jumlah()->teks(), QStringLiteral("0"));
        f->catatan()->setTeks(QStringLiteral("catatan"));
        tes_hutang::tombolPanel(QStringLiteral("Simpan"))->click();
        QTRY_COMPARE(tes_hutang::galatPanel(), QStringLiteral("Jumlah harus lebih dari 0"));
        QCOMPARE(f->catatan()->teks(), QStringLiteral("catatan"));
        QCOMPARE(d.body("setor-pph23").size(), 0);
    }

    void sertifikat_data()
    {
        QTest::addColumn<QString>("status"); // the row's ("-" for absent)
        QTest::addColumn<QString>("awal");
        QTest::addColumn<QString>("pilih"); // "" keeps the start
        // Saving without a change still posts "Belum": the row had no status, so the start value
        // shown is news to the server.
        QTest::newRow("tanpa status mulai Belum, simpan tanpa ubah tetap mengirim") << "-"
                                                                                    << "Belum"
                                                                                    << "";
        // A stored status that the dialog does not offer falls back to Belum instead of leaving
        // the choice empty.
        QTest::newRow("status di luar empat") << "Dikirim"
                                              << "Belum"
                                              << "Proses";
        QTest::newRow("status tersimpan") << "Terbit"
                                          << "Terbit"
                                          << "Selesai";
    }
    // Checks the start status, picks another if the row asks for it, and expects the status shown
    // at the time of saving in the body.
    void sertifikat()
    {
        QFETCH(QString, status);
        QFETCH(QString, awal);
        QFETCH(QString, pilih);
        Json baris = parse(R"({"jenis":"KEMNAKER","noInvoice":"K-1"})");
        // For "-" the key is left out altogether, which is not the same as an empty status.
        if (status != QLatin1String("-"))
            baris["statusSertifikat"] = json::s(status);
        Daftar d(baris);
        QVERIFY(d.siap());
        auto* f = d.buka<FormSertifikat>("tombolSertifikat");
        QVERIFY(f);
        QCOMPARE(f->kode(), awal);
        if (!pilih.isEmpty())
            pilihKombo(f->status(), pilih);
        tes_hutang::tombolPanel(QStringLiteral("Simpan"))->click();
        QTRY_COMPARE(d.body("tandai-sertifikat").size(), 1);
        Json harap = parse(R"({"jenis":"KEMNAKER","noInvoice":"K-1"})");
        harap["status"] = json::s(pilih.isEmpty() ? awal : pilih);
        QCOMPARE(teksJson(d.body("tandai-sertifikat").front()), teksJson(harap));
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Status sertifikat diubah")));
    }

    // Date and names each have a flag that tells a value set by hand from one taken over. A value
    // set by hand is shown as the field's content and sent back; one taken over is shown only as
    // information and sent as an empty string, so that it goes on following its source.
    void asesmen_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QString>("label");   // the date line at the start
        QTest::addColumn<QString>("hint");    // the names field's hint
        QTest::addColumn<QString>("langkah"); // "" none, "kosongkan", "pilih:yyyy-MM-dd", "nama:<text>"
        QTest::addColumn<QString>("tanggal"); // sent
        QTest::addColumn<QString>("nama");    // sent
        // The date 2025-03-07 stands in brackets and the names stand in the hint; neither is
        // content of the dialog, so saving sends both empty and does not turn them into manual
        // values.
        QTest::newRow("otomatis: simpan tanpa ubah mengirim kosong")
            << parse(R"({"tanggalAsesmen":"2025-03-07","namaPeserta":["Ani","Budi"],"noPnl":"PNL-3"})")
            << "Tanggal: ikut PNL (07/03/2025)"
            << "Kosong = ikut Invoice:\nAni\nBudi"
            << ""
            << ""
            << "";
        QTest::newRow("manual: dikirim kembali apa adanya")
            << parse(R"({"tanggalAsesmen":"2025-03-07","asesmenManual":true,"namaPeserta":["Ani","Budi"],
                "pesertaManual":true})")
            << "Tanggal: 07/03/2025"
            << "Kosong = ikut Invoice"
            << ""
            << "2025-03-07"
            << "Ani\nBudi";
        // The flags may also come as the number 1 or the text "1". Reading only a true boolean as
        // set would send empty strings here and wipe the stored values.
        QTest::newRow("manual tersimpan sebagai 1 dan \"1\": dikirim kembali apa adanya")
            << parse(R"({"tanggalAsesmen":"2025-03-07","asesmenManual":1,"namaPeserta":["Ani","Budi"],
                "pesertaManual":"1"})")
            << "Tanggal: 07/03/2025"
            << "Kosong = ikut Invoice"
            << ""
            << "2025-03-07"
            << "Ani\nBudi";
        QTest::newRow("manual dikosongkan ikut PNL lagi")
            << parse(R"({"tanggalAsesmen":"2025-03-07","asesmenManual":true})") << "Tanggal: 07/03/2025"
            << "Kosong = ikut Invoice"
            << "kosongkan"
            << ""
            << "";
        QTest::newRow("tanggal dipilih") << parse(R"({})") << "Tanggal: ikut PNL"
                                         << "Kosong = ikut Invoice"
                                         << "pilih:2025-05-09"
                                         << "2025-05-09"
                                         << "";
        // Leading and trailing spaces and the last line break are sent as typed, unlike the
        // deposit's note, which is trimmed.
        QTest::newRow("nama diketik apa adanya") << parse(R"({"namaPeserta":["Ani"]})") << "Tanggal: ikut PNL"
                                                 << "Kosong = ikut Invoice:\nAni"
                                                 << "nama: Ani \nBudi\n"
                                                 << ""
                                                 << " Ani \nBudi\n";
    }
    // Checks how the stored row is shown, carries out the single step of the row, saves, and
    // compares both values sent.
    void asesmen()
    {
        QFETCH(Json, baris);
        QFETCH(QString, label);
        QFETCH(QString, hint);
        QFETCH(QString, langkah);
        QFETCH(QString, tanggal);
        QFETCH(QString, nama);
        baris["jenis"] = "BNSP";
        baris["noInvoice"] = "INV-1";
        Daftar d(baris);
        QVERIFY(d.siap());
        auto* f = d.buka<FormAsesmen>("tombolAsesmen");
        QVERIFY(f);
        QCOMPARE(f->labelTanggal()->text(), label);
        QCOMPARE(f->kolomNama()->placeholderText(), hint);
        // The clear button shows only while there is a manual date to clear, so its visibility has
        // to match the form's own date.
        QCOMPARE(f->tombolKosongkan()->isVisibleTo(f), !f->tanggal().isEmpty());
        // Only the first row of the table carries this number; it must then appear next to the
        // invoice number.
        if (json::teks(baris, "noPnl") == QLatin1String("PNL-3"))
            QVERIFY(tes_hutang::teksTerlihat(f).contains(QStringLiteral("INV-1 (PNL PNL-3)")));
        if (langkah == QLatin1String("kosongkan")) {
            f->tombolKosongkan()->click();
            QCOMPARE(f->labelTanggal()->text(), QStringLiteral("Tanggal: ikut PNL"));
        } else if (langkah.startsWith(QLatin1String("pilih:"))) {
            f->tombolPilih()->click();
            QTRY_VERIFY(f->kalender()->isVisible());
            // Skips the six characters of "pilih:", leaving the date in ISO form.
            const QDate hari = QDate::fromString(langkah.mid(6), Qt::ISODate);
            // Emits the calendar's signal directly, which saves finding the day's cell on the
            // screen. The form's slot runs within this line, so the next checks need no waiting.
            emit f->kalender()->clicked(hari);
            QVERIFY(!f->kalender()->isVisible());
            QCOMPARE(f->labelTanggal()->text(),
                     QStringLiteral("Tanggal: ") + hari.toString(QStringLiteral("dd/MM/yyyy")));
        } else if (langkah.startsWith(QLatin1String("nama:"))) {
            // Only the five characters of "nama:" are cut off; the space that follows belongs to
            // the text under test.
            f->kolomNama()->setPlainText(langkah.mid(5));
        }
        tes_hutang::tombolPanel(QStringLiteral("Simpan"))->click();
        QTRY_COMPARE(d.body("ubah-asesmen-hutang").size(), 1);
        Json harap = parse(R"({"jenis":"BNSP","noInvoice":"INV-1"})");
        harap["tanggalAsesmen"] = json::s(tanggal);
        harap["namaPeserta"] = json::s(nama);
        QCOMPARE(teksJson(d.body("ubah-asesmen-hutang").front()), teksJson(harap));
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Tersimpan")));
    }

    // The calendar offers 1 January 2020 to 1 January 2035. A stored day outside is moved to the
    // nearer end: 2019-05-01 opens at 2020-01-01 and 2036-05-01 at 2035-01-01.
    void kalenderMulaiDiDalamRentang_data()
    {
        QTest::addColumn<QString>("tanggal");
        QTest::addColumn<QDate>("awal");
        QTest::newRow("sebelum 2020") << "2019-05-01" << QDate(2020, 1, 1);
        QTest::newRow("setelah 2035") << "2036-05-01" << QDate(2035, 1, 1);
        QTest::newRow("di dalam") << "2025-03-07" << QDate(2025, 3, 7);
    }
    void kalenderMulaiDiDalamRentang()
    {
        QFETCH(QString, tanggal);
        QFETCH(QDate, awal);
        Json baris = parse(R"({"asesmenManual":true})");
        baris["tanggalAsesmen"] = json::s(tanggal);
        // The form is built on its own, without screen or server, since only its start day and its
        // calendar are of interest.
        FormAsesmen f(baris);
        QCOMPARE(f.hariAwal(), awal);
        // The calendar is made when it is first asked for, with the offered days.
        QVERIFY(!f.findChild<QCalendarWidget*>());
        QCOMPARE(f.kalender()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(f.kalender()->maximumDate(), QDate(2035, 1, 1));
        // Three questions to kalender() have been enough to show a second one being made; there
        // must still be just one.
        QCOMPARE(f.findChildren<QCalendarWidget*>().size(), 1);
    }

    // Leaving by Batal must have no effect outside the dialog: no post and no message.
    void dialogDitutupTidakMengirim()
    {
        Daftar d(parse(R"({"jenis":"KEMNAKER","noInvoice":"K-1"})"));
        QVERIFY(d.siap());
        QVERIFY(d.buka<FormSertifikat>("tombolSertifikat"));
        tes_hutang::tombolPanel(QStringLiteral("Batal"))->click();
        QTRY_VERIFY(!tes_hutang::panelSatu());
        // The checks for what did not happen come after the panel has gone and this call has
        // answered, not directly after the click.
        QVERIFY(d.l.tenang());
        QCOMPARE(d.body("tandai-sertifikat").size(), 0);
        QVERIFY(d.l.pesan().isEmpty());
    }
};

// Supplies main() with an application object, which the widgets here need; the .moc include
// follows because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestHutangDialog)
#include "test_hutang_dialog.moc"
