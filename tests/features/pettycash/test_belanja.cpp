// The purchase sheets against the test server: the category suggestion's pause, what add, edit and the combined
// purchase send, their checks (the sheet stays open with what was typed), and deleting a purchase.
#include "features/pettycash/pettycash_belanja.h"
#include "features/pettycash/pettycash_detail_screen.h"
#include "lingkungan_pettycash.h"
#include "shared/widgets/pilihan_kit.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace pc_tes;
using namespace std::chrono_literals;

namespace {

// The keys are category groups, and each holds the codes the pickers offer; group and name are
// shown joined, as in "Konsumsi, Snack". The tests lean on three kinds of code: KN001 needs
// nothing more, TC004 and TC007 need a card, and AP001 needs a training title. Changing a code
// here changes which checks a test meets.
Json kategori()
{
    return Json::parse(R"({"Konsumsi": [{"kode": "KN001", "nama": "Snack"}],
                           "Transport": [{"kode": "TC004", "nama": "Tol"}, {"kode": "TC007", "nama": "Tol Luar Kota"}],
                           "Marketing": [{"kode": "AP001", "nama": "Iklan"}]})");
}

// The reply to daftar-transaksi, with one expense row that the edit and delete tests use. Its
// amount has a fraction so that a rounding on the way through the edit sheet would show. Its
// activity K2 and card E2 are second in their lists, so a sheet that fell back to the first entry
// would fail. The activities are a parameter so that a test can build a pot with none.
Json detail(Json kegiatan)
{
    return ok(Json{{"pot", Json{{"status", "Active"}, {"saldo", 1000000}}},
                   {"transaksi", Json::parse(R"([{"idBaris": 21, "keterangan": "Tol Cikampek", "tipe": "PENGELUARAN",
                                                  "kredit": 45000.4, "kategori": "TC004", "kegId": "K2",
                                                  "kodeEtoll": "E2", "judulTraining": "x"}])")},
                   {"bisaInput", true},
                   {"kategori", kategori()},
                   {"kegiatan", kegiatan}});
}

// Returns three activities. The order matters: K1 is what a new purchase starts with, and K1 and
// K2 are what the combined purchase's first two parts start with.
Json duaKegiatan()
{
    return Json::parse(R"([{"kode": "K1", "nama": "Training K3"}, {"kode": "K2", "nama": "Rapat"},
                           {"kode": "K3", "nama": "Survey"}])");
}

// The detail screen for pot PC-01, already shown and loaded when the constructor returns. The
// screen works on the services of the LingkunganPc it is given, so that object must be declared
// first and outlive it.
struct Layar {
    // The comma expression makes siapkan run before the screen is constructed, so every reply is
    // in place before the first request can go out. Its int result is thrown away.
    Layar(LingkunganPc& l, Json kegiatan = duaKegiatan())
        : w((siapkan(l, kegiatan), *l.layanan), QStringLiteral("PC-01"))
    {
        w.resize(700, 1200);
        w.show();
        // Waiting here for the first load gives later request counts a fixed start: a test that
        // saves once then expects exactly two daftar-transaksi calls.
        QTRY_VERIFY(!w.memuat() && l.jumlah("cek-pagu") >= 1);
    }
    // Sets the replies for a pot where everything succeeds. A test that needs another answer calls
    // setel again for that action after the screen is built, as ubah does for a refusal.
    static int siapkan(LingkunganPc& l, const Json& kegiatan)
    {
        l.setel("daftar-transaksi", detail(kegiatan));
        l.setel("cek-pagu", ok());
        // The two cards cover both label forms: E1 has a number and belongs to the user, E2 has an
        // empty number and no owner mark.
        l.setel("daftar-kartu-etoll-pilihan", ok(Json{{"data", Json::parse(R"([
            {"kode": "E1", "kendaraan": "Avanza", "noKartu": "6032 01", "milikSaya": true},
            {"kode": "E2", "kendaraan": "Innova", "noKartu": ""}])")}}));
        l.setel("tambah-belanja", ok());
        l.setel("edit-belanja", ok());
        l.setel("tambah-belanja-shared", ok());
        return 0;
    }
    PettyCashDetailScreen w;
};

// Starts the task, then polls for up to 5 seconds until the top panel holds a child of type F.
// Returns nullptr if none appears, so the caller must check the result. The task stays suspended
// while the sheet is open, and selesai turns true once it has ended. The form belongs to the
// panel, so the pointer must not be used after the sheet closes.
template <class F> F* buka(QCoro::Task<>&& t, std::shared_ptr<bool>& selesai)
{
    selesai = mulai(std::move(t));
    F* form = nullptr;
    (void)QTest::qWaitFor([&] { return (form = panelAtas() ? panelAtas()->findChild<F*>() : nullptr) != nullptr; },
                          5000);
    return form;
}

// Gives the "form" part of a request as text. Comparing text also fixes the key order and the
// number format: an amount of 150000 has to be sent as 150000.0.
QString form(const Json& body)
{
    return QString::fromStdString(json::objek(body, "form").dump());
}

} // namespace

// Each test builds its own environment and screen, so no reply or request count carries over. The
// usual course is to open a sheet through the screen's coroutine, fill its fields and press save;
// then either the banner shows a refusal and the task is still waiting, or the task ends and the
// recorded request is compared.
class TestBelanja : public QObject {
    Q_OBJECT
private slots:
    // Two changes of the description close together give one suggestion call, 500 ms after the last change,
    // with the whole description; "auto" replaces a chosen category, "saran" offers chips.
    void saranKategori()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        Layar s(l);
        l.setel("sarankan-kategori", ok(Json{{"mode", "auto"}, {"kode", "TC004"}}));
        std::shared_ptr<bool> selesai;
        auto* f = buka<FormBelanja>(s.w._bukaTambahBelanja(), selesai);
        QVERIFY(f);
        QCOMPARE(f->jedaSaran().interval(), 500);
        QVERIFY(f->jedaSaran().isSingleShot());
        // A category is chosen by hand first, so the later change to TC004 shows that "auto"
        // overrides it.
        f->kategori()->pilih(QStringLiteral("KN001"));

        QElapsedTimer sejak;
        qint64 diterimaSetelah = -1;
        // Only the first suggestion request is timed; the check for a negative value keeps the
        // second one, further down, from overwriting it.
        connect(&l.env.server, &TestServer::diterima, this, [&](const TestServer::Permintaan& p) {
            if (p.aksi == QLatin1String("sarankan-kategori") && diterimaSetelah < 0)
                diterimaSetelah = sejak.elapsed();
        });
        // The two bursts join to "bayar tol". If the second did not restart the pause, the request
        // could carry only part of the text, which the body comparison below would catch.
        QTest::keyClicks(f->keterangan()->lineEdit(), QStringLiteral("bay"));
        QTest::keyClicks(f->keterangan()->lineEdit(), QStringLiteral("ar tol"));
        sejak.start();
        QVERIFY(f->jedaSaran().isActive());
        QTRY_COMPARE(l.jumlah("sarankan-kategori"), 1);
        // The limit is 450 and not 500 because the last key started the pause slightly before the
        // clock here was started, and Qt's coarse timers may fire up to 5 percent early, which is
        // 25 ms of 500.
        QVERIFY2(diterimaSetelah >= 450, qPrintable(QString::number(diterimaSetelah)));
        QCOMPARE(l.body("sarankan-kategori").front().dump(), std::string(R"({"keterangan":"bayar tol"})"));
        QTRY_COMPARE(f->kategori()->kode(), std::optional<QString>(QStringLiteral("TC004")));
        QVERIFY(f->kartu()->isVisibleTo(f)); // an e-Toll category shows the card picker

        l.setel("sarankan-kategori",
                ok(Json{{"mode", "saran"}, {"saran", Json::parse(R"([{"kode": "KN001", "nama": "Snack"},
                                                                     {"kode": "AP001", "nama": "Iklan"}])")}}));
        // Qt emits textChanged but not textEdited for setText, so this also shows that a
        // suggestion follows a change that was not typed.
        f->keterangan()->lineEdit()->setText(QStringLiteral("snack"));
        QTRY_COMPARE(f->saran().size(), std::size_t(2));
        auto* chip = panelAtas()->findChild<BarisChip*>(QStringLiteral("chipSaran"));
        QVERIFY(chip);
        QVERIFY(simpanGambar(panelAtas()->window(), QStringLiteral("lembar_tambah_belanja")));
        // The second chip is AP001, which differs from both the current TC004 and the first chip,
        // so the check below can pass only if the clicked chip's own code is used. Choosing it
        // also clears the chips and shows the title field.
        chip->findChildren<QAbstractButton*>().at(1)->click();
        QTRY_COMPARE(f->kategori()->kode(), std::optional<QString>(QStringLiteral("AP001")));
        QVERIFY(f->saran().empty());
        QVERIFY(f->judul()->isVisibleTo(f));

        // Closing the sheet stops the pause: no call after it.
        QPointer<FormBelanja> pf(f);
        f->keterangan()->lineEdit()->setText(QStringLiteral("lagi"));
        QVERIFY(f->jedaSaran().isActive());
        panelAtas()->tutup(QVariant());
        QTRY_VERIFY(*selesai);
        // The form may already be deleted with its panel, in which case the QPointer is null; that
        // counts as stopped too.
        QVERIFY(!pf || !pf->jedaSaran().isActive());
    }

    // What the add sheet checks and sends; a failed check keeps the sheet with everything typed and picked.
    void tambah_data()
    {
        // An empty kategori or kartu means nothing is picked. A non-empty pesan marks a row that
        // must be refused with that text, and kirim is then not looked at; otherwise kirim is the
        // exact form expected at the server.
        QTest::addColumn<bool>("adaKegiatan");
        QTest::addColumn<QString>("keterangan");
        QTest::addColumn<QString>("kategori");
        QTest::addColumn<QString>("kartu");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<QString>("kirim");
        // The spaces around the description are trimmed before sending. K1 is sent although the
        // test never picks an activity, because the sheet starts on the first one. No kodeEtoll
        // key is sent at all, while judulTraining is sent empty.
        QTest::newRow("biasa")
            << true << " Snack rapat "
            << "KN001"
            << ""
            << ""
            << "150000"
            << ""
            << R"({"noPettyCash":"PC-01","keterangan":"Snack rapat","kodeKategori":"KN001","kegiatanId":"K1","nominal":150000.0,"judulTraining":""})";
        // The dot is a thousands separator, so "150.000" must arrive as 150000 and not as 150.
        QTest::newRow("titik ribuan dibaca utuh")
            << true << "Snack"
            << "KN001"
            << ""
            << ""
            << "150.000"
            << ""
            << R"({"noPettyCash":"PC-01","keterangan":"Snack","kodeKategori":"KN001","kegiatanId":"K1","nominal":150000.0,"judulTraining":""})";
        // Without activities in the pot the purchase is still accepted, with an empty kegiatanId.
        QTest::newRow("tanpa kegiatan")
            << false << "Snack"
            << "KN001"
            << ""
            << ""
            << "5000"
            << ""
            << R"({"noPettyCash":"PC-01","keterangan":"Snack","kodeKategori":"KN001","kegiatanId":"","nominal":5000.0,"judulTraining":""})";
        QTest::newRow("etoll dengan kartu")
            << true << "Tol"
            << "TC007"
            << "E1"
            << ""
            << "20000"
            << ""
            << R"({"noPettyCash":"PC-01","keterangan":"Tol","kodeKategori":"TC007","kegiatanId":"K1","nominal":20000.0,"judulTraining":"","kodeEtoll":"E1"})";
        // " K3U " is three characters once trimmed, the shortest title the add sheet accepts; the
        // row "ads judul 2" is the other side of that limit.
        QTest::newRow("ads judul 3")
            << true << "Iklan"
            << "AP001"
            << ""
            << " K3U "
            << "20000"
            << ""
            << R"({"noPettyCash":"PC-01","keterangan":"Iklan","kodeKategori":"AP001","kegiatanId":"K1","nominal":20000.0,"judulTraining":"K3U"})";
        QTest::newRow("huruf") << true << "Snack"
                               << "KN001"
                               << ""
                               << ""
                               << "abc"
                               << "Nominal: Tulis nominal seperti 1.500.000 (tanpa sen)"
                               << "";
        // Two spaces count as empty, since the check looks at the trimmed text.
        QTest::newRow("keterangan kosong") << true << "  "
                                           << "KN001"
                                           << ""
                                           << ""
                                           << "100"
                                           << "Lengkapi semua kolom dulu"
                                           << "";
        QTest::newRow("tanpa kategori") << true << "Snack"
                                        << ""
                                        << ""
                                        << ""
                                        << "100"
                                        << "Lengkapi semua kolom dulu"
                                        << "";
        // " K3 " is four characters as typed but two after trimming, so it is refused: the length
        // is measured on the trimmed title.
        QTest::newRow("ads judul 2") << true << "Iklan"
                                     << "AP001"
                                     << ""
                                     << " K3 "
                                     << "100"
                                     << "Judul Training wajib diisi untuk kategori Ads"
                                     << "";
        QTest::newRow("etoll tanpa kartu") << true << "Tol"
                                           << "TC004"
                                           << ""
                                           << ""
                                           << "100"
                                           << "Pilih kartu e-Toll (mobil) dulu"
                                           << "";
    }
    void tambah()
    {
        QFETCH(bool, adaKegiatan);
        QFETCH(QString, keterangan);
        QFETCH(QString, kategori);
        QFETCH(QString, kartu);
        QFETCH(QString, judul);
        QFETCH(QString, nominal);
        QFETCH(QString, pesan);
        QFETCH(QString, kirim);
        LingkunganPc l;
        QVERIFY(l.siap());
        // This reply names no category, so a suggestion call that fires during the test has
        // nothing to put in place of the one picked.
        l.setel("sarankan-kategori", ok());
        Layar s(l, adaKegiatan ? duaKegiatan() : Json::array());
        std::shared_ptr<bool> selesai;
        auto* f = buka<FormBelanja>(s.w._bukaTambahBelanja(), selesai);
        QVERIFY(f);
        // With no activities the picker does not exist, so the pointer is null, and a note label
        // takes its place.
        QCOMPARE(f->kegiatan() != nullptr, adaKegiatan);
        QCOMPARE(panelAtas()->findChild<QLabel*>(QStringLiteral("catatanTanpaKegiatan")) != nullptr, !adaKegiatan);
        ketik(f->keterangan(), keterangan);
        f->kategori()->pilih(kategori.isEmpty() ? std::nullopt : std::optional<QString>(kategori));
        f->kartu()->pilih(kartu.isEmpty() ? std::nullopt : std::optional<QString>(kartu));
        ketik(f->judul(), judul);
        ketik(f->nominal(), nominal);
        // The amount field may reshape what is typed, so the text is read back here and the
        // refusal check compares against this, not against the row's raw input.
        const QString nominalTampil = f->nominal()->teks();
        QPointer<dialog_kit::Panel> panel = panelAtas();
        tekanSimpan(panel);
        if (!pesan.isEmpty()) {
            QTRY_COMPARE(panel->banner()->teks(), pesan);
            // The comparison is with the untrimmed text: trimming applies to what is sent, never
            // to what the user sees in the field.
            QCOMPARE(f->keterangan()->teks(), keterangan);
            QCOMPARE(f->kategori()->kode().value_or(QString()), kategori);
            QCOMPARE(f->nominal()->teks(), nominalTampil);
            // The refusal comes from the sheet's own checks, before any request is made.
            QCOMPARE(l.jumlah("tambah-belanja"), 0);
            // After a refusal the task is still waiting on the sheet, so it has to be closed here
            // for selesai to become true.
            panel->tutup(QVariant());
            QTRY_VERIFY(*selesai);
            return;
        }
        QTRY_VERIFY(*selesai);
        QCOMPARE(form(l.body("tambah-belanja").front()), kirim);
        QVERIFY(bar(&s.w).contains(QStringLiteral("Belanja tersimpan")));
        // One call is the load that Layar waited for; the second is the reload after saving.
        QCOMPARE(l.jumlah("daftar-transaksi"), 2);
    }

    // Switching away from an e-Toll category after choosing a card sends no card.
    void gantiKategoriTanpaKartu()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        Layar s(l);
        std::shared_ptr<bool> selesai;
        auto* f = buka<FormBelanja>(s.w._bukaTambahBelanja(), selesai);
        QVERIFY(f);
        QCOMPARE(f->kartu()->opsi().front().nama, QStringLiteral("Avanza (6032 01) - kartu saya"));
        QCOMPARE(f->kartu()->opsi().back().nama, QStringLiteral("Innova"));
        ketik(f->keterangan(), QStringLiteral("Makan"));
        f->kategori()->pilih(QStringLiteral("TC004"));
        f->kartu()->pilih(QStringLiteral("E1"));
        f->kategori()->pilih(QStringLiteral("KN001"));
        ketik(f->nominal(), QStringLiteral("1000"));
        tekanSimpan(panelAtas());
        QTRY_VERIFY(*selesai);
        // The key must be missing altogether; an empty kodeEtoll would fail too.
        QVERIFY(!json::objek(l.body("tambah-belanja").front(), "form").contains("kodeEtoll"));
    }

    // The edit sheet starts from the row, accepts a short training title, and keeps the sheet on a refusal.
    void ubah()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        Layar s(l);
        // The row is taken from the reply the screen loaded, so the sheet gets the data in the
        // same form as the server sent it.
        const Json baris = json::larik(s.w.detailReply(), "transaksi").front();
        std::shared_ptr<bool> selesai;
        auto* f = buka<FormBelanja>(s.w._bukaEditBelanja(baris), selesai);
        QVERIFY(f);
        QCOMPARE(f->keterangan()->teks(), QStringLiteral("Tol Cikampek"));
        // The stored amount with its cents, as it is.
        QCOMPARE(f->nominal()->teks(), QStringLiteral("45.000,4"));
        QCOMPARE(f->kategori()->kode(), std::optional<QString>(QStringLiteral("TC004")));
        QCOMPARE(f->kartu()->kode(), std::optional<QString>(QStringLiteral("E2")));
        QCOMPARE(f->kegiatan()->kode(), std::optional<QString>(QStringLiteral("K2")));
        QVERIFY(simpanGambar(panelAtas()->window(), QStringLiteral("lembar_ubah_belanja")));
        // Moving from TC004 to AP001 must also drop the row's card: the form expected at the end
        // has no kodeEtoll although the row came with E2. The two-letter title set next would be
        // refused by the add sheet.
        f->kategori()->pilih(QStringLiteral("AP001"));
        ketik(f->judul(), QStringLiteral("K3"));
        l.setel("edit-belanja", gagal("Pot sudah closing"));
        QPointer<dialog_kit::Panel> panel = panelAtas();
        tekanSimpan(panel);
        QTRY_COMPARE(panel->banner()->teks(), QStringLiteral("Pot sudah closing"));
        QCOMPARE(f->judul()->teks(), QStringLiteral("K3"));
        // The same sheet is saved a second time without retyping, which works only if the refusal
        // left its fields and save button usable.
        l.setel("edit-belanja", ok());
        tekanSimpan(panel);
        QTRY_VERIFY(*selesai);
        // The refused try was recorded as well, so the last body is the one to compare. The row's
        // numeric id 21 is sent as the string "21", and the amount shown as "45.000,4" goes back
        // as 45000.4.
        QCOMPARE(
            form(l.body("edit-belanja").back()),
            QStringLiteral(
                R"({"idBaris":"21","keterangan":"Tol Cikampek","kodeKategori":"AP001","kegiatanId":"K2","nominal":45000.4,"judulTraining":"K3"})"));
        QVERIFY(bar(&s.w).contains(QStringLiteral("Belanja diubah")));
    }

    // Editing saves the row's own codes unchanged: its activity in a pot without activities, and a category,
    // activity or card the pot no longer offers (shown as an option of its own).
    void ubahKodeTersimpan_data()
    {
        // The baris column is passed straight to the edit sheet and need not occur in the loaded
        // list; kategoriTampil is the label the category picker must show for it.
        QTest::addColumn<Json>("kegiatan");
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QString>("kategoriTampil");
        QTest::addColumn<QString>("dikirim");
        // The pot has no activities, yet UMUM-7 must be sent back. Sending an empty kegiatanId, as
        // adding does in such a pot, would detach the row from its activity.
        QTest::newRow("pot tanpa kegiatan")
            << Json::array()
            << Json::parse(R"({"idBaris": 31, "keterangan": "Snack rapat", "tipe": "PENGELUARAN", "kredit": 25000,
                              "kategori": "KN001", "kegId": "UMUM-7", "kegNama": "Umum"})")
            << QStringLiteral("Konsumsi, Snack")
            << QStringLiteral(
                   R"({"idBaris":"31","keterangan":"Snack rapat","kodeKategori":"KN001","kegiatanId":"UMUM-7","nominal":25000.0,"judulTraining":""})");
        // Neither KN099 nor K9 is in the lists. The label is then the row's own kategoriNama,
        // without a group in front, because no group contains the code.
        QTest::newRow("kategori dan kegiatan lama")
            << duaKegiatan()
            << Json::parse(R"({"idBaris": 32, "keterangan": "Konsumsi", "tipe": "PENGELUARAN", "kredit": 30000,
                              "kategori": "KN099", "kategoriNama": "Konsumsi Lama", "kegId": "K9",
                              "kegNama": "Kegiatan Lama"})")
            << QStringLiteral("Konsumsi Lama")
            << QStringLiteral(
                   R"({"idBaris":"32","keterangan":"Konsumsi","kodeKategori":"KN099","kegiatanId":"K9","nominal":30000.0,"judulTraining":""})");
        // Only the card is unknown here: TC004 is still offered and keeps its "Transport, Tol"
        // label, while E9 is in neither card entry and must still be sent.
        QTest::newRow("kartu lama")
            << duaKegiatan()
            << Json::parse(R"({"idBaris": 33, "keterangan": "Tol", "tipe": "PENGELUARAN", "kredit": 12000,
                              "kategori": "TC004", "kegId": "K1", "kodeEtoll": "E9"})")
            << QStringLiteral("Transport, Tol")
            << QStringLiteral(
                   R"({"idBaris":"33","keterangan":"Tol","kodeKategori":"TC004","kegiatanId":"K1","nominal":12000.0,"judulTraining":"","kodeEtoll":"E9"})");
    }

    void ubahKodeTersimpan()
    {
        QFETCH(Json, kegiatan);
        QFETCH(Json, baris);
        QFETCH(QString, kategoriTampil);
        QFETCH(QString, dikirim);
        LingkunganPc l;
        QVERIFY(l.siap());
        Layar s(l, kegiatan);
        std::shared_ptr<bool> selesai;
        auto* f = buka<FormBelanja>(s.w._bukaEditBelanja(baris), selesai);
        QVERIFY(f);
        QCOMPARE(f->kategori()->nama(), kategoriTampil);
        // Nothing is edited between opening and saving, so each value in the request has to come
        // from the row itself.
        tekanSimpan(panelAtas());
        QTRY_VERIFY(*selesai);
        QCOMPARE(l.jumlah("edit-belanja"), 1);
        QCOMPARE(form(l.body("edit-belanja").front()), dikirim);
        QVERIFY(bar(&s.w).contains(QStringLiteral("Belanja diubah")));
    }

    void hapus()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("hapus-belanja", ok());
        Layar s(l);
        const Json baris = json::larik(s.w.detailReply(), "transaksi").front();
        // The task is started with mulai directly because a confirmation has no form for buka to
        // find. It stays suspended until a button in the panel is pressed.
        std::shared_ptr<bool> selesai = mulai(s.w._konfirmasiHapusBelanja(baris));
        QTRY_VERIFY(panelAtas());
        QCOMPARE(panelAtas()->findChild<QLabel*>(QStringLiteral("pesanKonfirmasi"))->text(),
                 QStringLiteral("\"Tol Cikampek\" akan dihapus."));
        panelAtas()->findChild<QPushButton*>(QStringLiteral("tombolYaHapus"))->click();
        QTRY_VERIFY(*selesai);
        // Deleting sends the id at the top level of the body, not inside "form", and again as a
        // string.
        QCOMPARE(l.body("hapus-belanja").front().dump(), std::string(R"({"idBaris":"21"})"));
        QVERIFY(bar(&s.w).contains(QStringLiteral("Belanja dihapus")));
    }

    // The combined purchase: parts with an activity and an amount are sent; fewer than two are refused.
    void gabungan()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        Layar s(l);
        std::shared_ptr<bool> selesai;
        auto* f = buka<FormBelanjaGabungan>(s.w._bukaBelanjaGabungan(), selesai);
        QVERIFY(f);
        QCOMPARE(f->bagian().size(), std::size_t(2));
        QCOMPARE(f->bagian()[0].kegiatan->kode(), std::optional<QString>(QStringLiteral("K1")));
        QCOMPARE(f->bagian()[1].kegiatan->kode(), std::optional<QString>(QStringLiteral("K2")));
        // Two parts is the minimum, so neither can be removed yet.
        QVERIFY(!f->bagian()[0].hapus->isEnabled() && !f->bagian()[1].hapus->isEnabled());
        QPointer<dialog_kit::Panel> panel = panelAtas();

        // Saving the untouched sheet shows the order of the checks: description and category are
        // reported before the parts are counted.
        tekanSimpan(panel);
        QTRY_COMPARE(panel->banner()->teks(), QStringLiteral("Lengkapi keterangan dan kategori dulu"));
        ketik(f->keterangan(), QStringLiteral("Konsumsi bersama"));
        f->kategori()->pilih(QStringLiteral("KN001"));
        ketik(f->bagian()[0].nominal, QStringLiteral("100000"));
        // A zero amount makes the second part invalid, which leaves one valid part where two are
        // needed.
        ketik(f->bagian()[1].nominal, QStringLiteral("0"));
        tekanSimpan(panel);
        QTRY_COMPARE(panel->banner()->teks(), QStringLiteral("Isi minimal 2 bagian dengan kegiatan & nominal valid"));
        QCOMPARE(l.jumlah("tambah-belanja-shared"), 0);

        f->tombolTambah()->click();
        QCOMPARE(f->bagian().size(), std::size_t(3));
        // With three parts, removing any one still leaves two, so each delete button is now
        // enabled.
        for (const auto& b : f->bagian())
            QVERIFY(b.hapus->isEnabled());
        // A new part starts on the first activity again, not on the next unused one, which would
        // be K3.
        QCOMPARE(f->bagian()[2].kegiatan->kode(), std::optional<QString>(QStringLiteral("K1")));
        ketik(f->bagian()[2].nominal, QStringLiteral("50.000"));
        QVERIFY(simpanGambar(panel->window(), QStringLiteral("lembar_belanja_gabungan")));
        tekanSimpan(panel);
        QTRY_VERIFY(*selesai);
        // The K2 part with amount 0 is left out without a message, because two valid parts remain.
        // Both of those are for K1 and must arrive as separate entries of 100000 and 50000, not
        // summed to 150000.
        QCOMPARE(
            form(l.body("tambah-belanja-shared").front()),
            QStringLiteral(
                R"({"noPettyCash":"PC-01","keterangan":"Konsumsi bersama","kodeKategori":"KN001","splits":[{"kegiatanId":"K1","nominal":100000.0},{"kegiatanId":"K1","nominal":50000.0}],"judulTraining":""})"));
        QVERIFY(bar(&s.w).contains(QStringLiteral("Belanja gabungan tersimpan")));

        // A second environment gives a pot with a single activity. No sheet may open there, so the
        // task can be awaited directly: it ends by itself after showing the bar.
        LingkunganPc l2;
        QVERIFY(l2.siap());
        Layar s2(l2, Json::parse(R"([{"kode": "K1", "nama": "Satu"}])"));
        tes::tunggu(s2.w._bukaBelanjaGabungan());
        QVERIFY(bar(&s2.w).contains(QStringLiteral("Butuh minimal 2 kegiatan di pot ini untuk belanja gabungan")));
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
    }
};

// Supplies main with the application object that widgets need, then runs the slots. The moc
// include after it is required because a Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestBelanja)
#include "test_belanja.moc"
