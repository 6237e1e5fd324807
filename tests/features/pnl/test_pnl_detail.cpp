// The PnL detail and its status workflow as a user drives it: the controls each status offers, the header card's
// figures and the information rows, the direct actions (submit, issue, close) with their bodies, outcome and
// reload, the header, unlock and pot dialogs (a refusal keeps what was typed), the deletion, and a failed load.
#include "features/pnl/pnl_detail_screen.h"
#include "features/pnl/pnl_list_screen.h"
#include "features/pnl/pnl_provider.h"
#include "lingkungan_pnl.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"

#include <QComboBox>
#include <QtTest>

using namespace tes_pnl;
using namespace std::chrono_literals;

namespace {

// Checks the page of one PnL by answering its requests from a stub server and working its buttons
// and panels. detailDengan builds the reply, bukaDetail sets it and opens the page, kontrol reads
// which status buttons are on view, and dimuat waits for the reload after a successful action. A
// test that expects a new status must set the next detail reply before it presses the button,
// since the reload asks for it. The names below are object names, and expected lists must keep
// their order because whole lists are compared.
const QStringList kSemuaKontrol{"tombolAjukan",     "tombolEditHeader",    "tombolHapusPnl",  "tombolTerbitkan",
                                "tombolBuatPot",    "tombolTutupPnl",      "tombolBukaKunci", "tombolDariInvoice",
                                "tombolDariHutang", "tombolDariFeeTrainer"};

// Builds a successful detail reply. The fields in lain form the base and the status is written
// over them, so "Terbit" with {"noPettyCash":"PC-9"} gives a data object holding both.
Json detailDengan(const QString& status, const char* lain = "{}")
{
    Json d = parse(lain);
    // Tests for null and not for empty: QString() leaves the status key out altogether, which the
    // "missing" row relies on.
    if (!status.isNull())
        d["status"] = json::s(status);
    Json r = Json::object();
    r["ok"] = true;
    r["data"] = d;
    return r;
}

// Puts the detail on top of a list that contains PNL-7, so that a deletion has a page to return to
// and a row that can disappear.
struct Detail : Layar {
    Detail() { setel(QStringLiteral("daftar-pnl"), R"({"ok":true,"data":[{"noPnl":"PNL-7"}]})"); }
    // Opens the list, then the detail of PNL-7 on top of it, and waits for its first load.
    PnlDetailScreen* bukaDetail(const Json& balasan)
    {
        // The page loads when it opens, so its reply must be set before the push.
        setel(QStringLiteral("detail-pnl"), balasan);
        buka(QStringLiteral("/pnl"));
        // The number reaches the page through the route's extra data, and the page sends it back
        // as noPnl in its requests.
        Json extra = Json::object();
        extra["noPnl"] = "PNL-7";
        router->push(QStringLiteral("/pnl/detail"), extra);
        auto* d = atas<PnlDetailScreen>();
        // Both conditions are needed: the count shows that a request was made, memuat() that it is
        // no longer running. A refused load ends the wait too, so gagalMuat can use this function.
        // The result is null if the page is not on top or does not finish within 5 seconds.
        if (!d ||
            !QTest::qWaitFor([this, d] { return jumlah(QStringLiteral("detail-pnl")) >= 1 && !d->memuat(); }, 5000))
            return nullptr;
        return d;
    }
    // The status controls shown now, in the order of kSemuaKontrol.
    static QStringList kontrol(const PnlDetailScreen* d)
    {
        QStringList out;
        // A button that does not exist and one that is hidden are treated alike. isVisibleTo(d)
        // asks about visibility within the page, so the result does not depend on the window being
        // shown. Disabled buttons are still listed.
        for (const QString& n : kSemuaKontrol)
            if (auto* b = tombol(d, n); b && b->isVisibleTo(d))
                out << n;
        return out;
    }
    // Waits until the detail was loaded n times and is shown again.
    bool dimuat(PnlDetailScreen* d, int n)
    {
        // n is the total since the test began, first load included, so one reload after an action
        // means n = 2.
        return QTest::qWaitFor([this, d, n] { return jumlah(QStringLiteral("detail-pnl")) >= n && !d->memuat(); },
                               5000);
    }
};

} // namespace

// Tests with a _data partner run once for each of its rows, and every run has its own Detail with
// its own server counts. A test that needs a changed reply can therefore overwrite it without
// restoring the old one.
class TestPnlDetail : public QObject {
    Q_OBJECT

private slots:
    // The kontrol lists follow the order of kSemuaKontrol. An empty catatan means that the note
    // label may be absent.
    void kontrolMenurutStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("lain");
        QTest::addColumn<QStringList>("kontrol");
        QTest::addColumn<QString>("catatan");
        QTest::newRow("Draft") << "Draft"
                               << "{}" << QStringList{"tombolAjukan", "tombolEditHeader", "tombolHapusPnl"}
                               << QString();
        // No status control is expected at all, and the same holds for "Ditolak" below.
        QTest::newRow("Diajukan") << "Diajukan"
                                  << "{}" << QStringList{} << QString();
        QTest::newRow("Ditolak") << "Ditolak"
                                 << "{}" << QStringList{} << QString();
        QTest::newRow("Disetujui") << "Disetujui"
                                   << "{}" << QStringList{"tombolTerbitkan", "tombolBukaKunci"} << QString();
        // A null noPettyCash counts as no pot: the button to create one is offered and the note
        // ends in plain "pot.".
        QTest::newRow("Terbit without a pot")
            << "Terbit"
            << R"({"noPettyCash":null})" << QStringList{"tombolBuatPot",     "tombolTutupPnl",   "tombolBukaKunci",
                                                        "tombolDariInvoice", "tombolDariHutang", "tombolDariFeeTrainer"}
            << "Kolom Real terisi otomatis dari Invoice, Hutang LSP, Fee Trainer, dan belanja pot.";
        // With a pot number the create button goes away and the number is put at the end of the
        // note.
        QTest::newRow("Terbit with a pot")
            << "Terbit"
            << R"({"noPettyCash":"PC-2025-0031"})"
            << QStringList{"tombolTutupPnl", "tombolBukaKunci", "tombolDariInvoice", "tombolDariHutang",
                           "tombolDariFeeTrainer"}
            << "Kolom Real terisi otomatis dari Invoice, Hutang LSP, Fee Trainer, dan belanja pot PC-2025-0031.";
        QTest::newRow("Selesai") << "Selesai"
                                 << "{}" << QStringList{"tombolBukaKunci"} << QString();
        // A status the page does not know must offer nothing, rather than fall back to the
        // controls of another status.
        QTest::newRow("unknown") << "Arsip"
                                 << "{}" << QStringList{} << QString();
        QTest::newRow("missing") << QString() << "{}" << QStringList{} << QString();
    }
    // Each status offers exactly its controls; an issued PnL notes where its realised figures come from.
    void kontrolMenurutStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, lain);
        QFETCH(QStringList, kontrol);
        QFETCH(QString, catatan);
        Detail s;
        QVERIFY(s.siap());
        // The temporary byte array lives until the whole call has ended, and detailDengan parses
        // it at once, so the pointer stays valid.
        auto* d = s.bukaDetail(detailDengan(status, lain.toUtf8().constData()));
        QVERIFY(d);
        QCOMPARE(s.body(QStringLiteral("detail-pnl")), QStringLiteral(R"({"noPnl":"PNL-7"})"));
        // Whole lists are compared, so one control too many fails just as one too few.
        QCOMPARE(Detail::kontrol(d), kontrol);
        // The label need not exist, and its absence is compared as an empty text.
        auto* note = d->findChild<QLabel*>(QStringLiteral("catatanTerbit"));
        QCOMPARE(note ? note->text() : QString(), catatan);
        // The card is expected in every row, including those with an unknown or missing status.
        QVERIFY(d->findChild<QWidget*>(QStringLiteral("kartuHeaderPnl")));
    }

    // terlihat lists texts that must appear as labels and tidak those that must not. The optional
    // rows are checked through their captions, such as "Tanggal Kegiatan".
    void kartuHeader_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("terlihat");
        QTest::addColumn<QStringList>("tidak");
        // Mixes numbers and text on purpose: "14650000" is shown as Rp14.650.000, -1500 has its
        // sign in front of Rp, and 23.46 is rounded to 23.5%.
        QTest::newRow("figures and rows")
            << R"({"status":"Diajukan","judul":"Forklift","klien":"PT Maju","jenis":"inhouse","revenueBudget":45000000,
                   "profitBudget":"14650000","revenueReal":-1500,"marginBudget":23.46,"tanggalKegiatan":"2025-03-17",
                   "jumlahPeserta":0,"dibuatOleh":"Sari","catatanApproval":"Hemat konsumsi"})"
            << QStringList{"Forklift",
                           "PT Maju · inhouse",
                           "Rp45.000.000",
                           "Rp14.650.000",
                           "-Rp1.500",
                           "23.5%",
                           "Diajukan",
                           "2025-03-17",
                           "0",
                           "Sari",
                           "Hemat konsumsi",
                           "Tanggal Kegiatan",
                           "Catatan Approval",
                           "Revenue",
                           "Cost"}
            << QStringList{};
        // "12.34" is read as a number and shown as 12.3%, while "abc" cannot be read and becomes
        // Rp0. The missing client and kind are each replaced by a dash, which gives "- · -".
        QTest::newRow("margin as text, negative")
            << R"({"status":"Draft","marginBudget":"12.34","profitBudget":"abc"})"
            << QStringList{"12.3%", "Rp0", "- · -", "-"} << QStringList{"Tanggal Kegiatan", "Catatan Approval"};
        // An empty note is treated like a missing one, so its row is left out. A missing count
        // leaves its row out too, unlike the 0 in the first row. The margin -4 still gets its
        // decimal: -4.0%.
        QTest::newRow("missing figures") << R"({"status":"Draft","marginBudget":-4,"catatanApproval":""})"
                                         << QStringList{"-4.0%", "Rp0"}
                                         << QStringList{"Catatan Approval", "Dibuat Oleh", "Jumlah Peserta"};
        QTest::newRow("no margin") << R"({"status":"Draft"})" << QStringList{"0.0%"} << QStringList{};
    }
    // The header card's figures come from the server as they are (text read as a number, missing as 0, the
    // margin with one decimal); an information row with nothing to say is left out, but 0 participants show.
    void kartuHeader()
    {
        QFETCH(QString, detail);
        QFETCH(QStringList, terlihat);
        QFETCH(QStringList, tidak);
        Detail s;
        QVERIFY(s.siap());
        Json r = Json::object();
        r["ok"] = true;
        r["data"] = parse(detail);
        auto* d = s.bukaDetail(r);
        QVERIFY(d);
        const QStringList label = Layar::label(d);
        // A label must equal the text as a whole, so the "0" for the participants cannot be
        // satisfied by a figure such as "Rp0". QVERIFY2 names the text that failed.
        for (const QString& t : terlihat)
            QVERIFY2(label.contains(t), qPrintable(t));
        for (const QString& t : tidak)
            QVERIFY2(!label.contains(t), qPrintable(t));
        // Exactly one revenue heading may exist, so a section built twice would be caught.
        QCOMPARE(d->findChildren<QWidget*>(QStringLiteral("kepala:revenue")).size(), 1);
    }

    // A failed first load shows only the red text (no controls, no retry); the fixed text when none is given.
    void gagalMuat_data()
    {
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("server's text") << R"({"ok":false,"error":"PNL tidak ditemukan"})"
                                       << "PNL tidak ditemukan";
        QTest::newRow("no text") << R"({"ok":false})"
                                 << "Gagal memuat detail";
    }
    void gagalMuat()
    {
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        Detail s;
        QVERIFY(s.siap());
        // The page is returned although the load was refused, because bukaDetail only waits for
        // the loading to end.
        auto* d = s.bukaDetail(parse(balasan));
        QVERIFY(d);
        QCOMPARE(d->error(), std::optional<QString>(pesan));
        auto* galat = d->findChild<QLabel*>(QStringLiteral("errorBannerTeks"));
        // The label is tested for null first, so a missing banner fails the check instead of
        // crashing the test.
        QVERIFY(galat && galat->isVisibleTo(d));
        QCOMPARE(galat->text(), pesan);
        QCOMPARE(Detail::kontrol(d), QStringList{});
        QVERIFY(!d->findChild<QWidget*>(QStringLiteral("kartuHeaderPnl")));
        // Only "Coba lagi" is offered; it loads again and shows the PnL once the server answers.
        const QList<QPushButton*> tombol = d->findChildren<QPushButton*>();
        // The search covers the whole page, so a button that is not a status control would be
        // found as well.
        QCOMPARE(tombol.size(), 1);
        QCOMPARE(tombol.front()->objectName(), QStringLiteral("tombolCobaLagi"));
        // The retry asks for the same action, so the good reply must replace the refusal before
        // the click.
        s.setel(QStringLiteral("detail-pnl"), detailDengan(QStringLiteral("Draft")));
        tombol.front()->click();
        QVERIFY(s.dimuat(d, 2));
        QTRY_VERIFY(d->findChild<QWidget*>(QStringLiteral("kartuHeaderPnl")));
        // The old error must be gone after the successful load, not merely covered by the card.
        QVERIFY(!d->error());
    }

    // cadangan is the page's own text for the action, expected when the server refuses without
    // giving a reason.
    void aksiLangsung_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("cadangan");
        QTest::newRow("Ajukan") << "Draft"
                                << "tombolAjukan"
                                << "ajukan-pnl"
                                << "Gagal mengajukan PNL";
        QTest::newRow("Terbitkan") << "Disetujui"
                                   << "tombolTerbitkan"
                                   << "terbitkan-pnl"
                                   << "Gagal menerbitkan PNL";
        QTest::newRow("Tutup") << "Terbit"
                               << "tombolTutupPnl"
                               << "tutup-pnl"
                               << "Gagal menutup PNL";
    }
    // Submit, issue and close send at once, with every status control disabled while they run; success says
    // "Berhasil" and shows the status the server reports now; a refusal says why and leaves the page as it was.
    void aksiLangsung()
    {
        QFETCH(QString, status);
        QFETCH(QString, tombol);
        QFETCH(QString, aksi);
        QFETCH(QString, cadangan);
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detailDengan(status));
        QVERIFY(d);
        // The refusal comes first because it must leave the page as it was, so the same button can
        // be pressed again for the success.
        s.setel(aksi, R"({"ok":false})");
        Layar::klik(Layar::tombol(d, tombol));
        QTRY_COMPARE(s.pesanTerakhir(), cadangan);
        QCOMPARE(s.warnaTerakhir(), theme::c(theme::warna::galat));
        QCOMPARE(s.body(aksi), QStringLiteral(R"({"noPnl":"PNL-7"})"));
        // The count that follows is read once the requests have settled. It must still be 1, since
        // a refused action does not reload the detail.
        QVERIFY(s.tenang());
        QCOMPARE(s.jumlah(QStringLiteral("detail-pnl")), 1);
        QVERIFY(!d->sibuk());

        // The delay holds the action open, so that the disabled controls and the second click can
        // be checked while it runs.
        s.setel(aksi, parse(R"({"ok":true})"), 300ms);
        // The reload reports "Selesai" whichever action was sent. The controls checked at the end
        // therefore come from the server's reply and not from the button that was pressed.
        s.setel(QStringLiteral("detail-pnl"), detailDengan(QStringLiteral("Selesai")));
        Layar::klik(Layar::tombol(d, tombol));
        // Without this wait the loop below could look at the buttons before the action had
        // started.
        QTRY_VERIFY(d->sibuk());
        for (const QString& n : Detail::kontrol(d))
            QVERIFY2(!Layar::tombol(d, n)->isEnabled(), qPrintable(n));
        Layar::klik(Layar::tombol(d, tombol)); // a second click while it runs sends nothing
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Berhasil"));
        QVERIFY(s.dimuat(d, 2));
        // One refused and one successful request make 2; a third would come from the click made
        // during the run.
        QCOMPARE(s.jumlah(aksi), 2);
        QCOMPARE(Detail::kontrol(d), QStringList{"tombolBukaKunci"});
        // The controls must work again once the action and the reload are over.
        QVERIFY(Layar::tombol(d, QStringLiteral("tombolBukaKunci"))->isEnabled());
    }

    // Null and empty differ here: QString() leaves a field untouched, while "" clears it. An empty
    // form marks a row in which nothing may be sent.
    void editHeader_data()
    {
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("peserta");
        QTest::addColumn<QString>("form");
        QTest::newRow("untouched sends the stored values")
            << QString() << QString() << R"({"judul":"Forklift","klien":"PT Maju","jumlahPeserta":20})";
        // The title loses its outer blanks and "1.200" is sent as the number 1200. The client is
        // not typed in any row, so its stored value is expected in each body.
        QTest::newRow("participants grouped by a point")
            << " Forklift Lanjutan "
            << "1.200"
            << R"({"judul":"Forklift Lanjutan","klien":"PT Maju","jumlahPeserta":1200})";
        // Participants the field cannot read are refused there, nothing is sent (an empty form).
        QTest::newRow("25 orang refused") << " Forklift Lanjutan "
                                          << "25 orang"
                                          << "";
        // The title is cleared as well, yet the unreadable count alone keeps the request from
        // being sent.
        QTest::newRow("2,5 refused") << ""
                                     << "2,5"
                                     << "";
        // The dialog does not check the title itself, unlike the create form, so the refusal has
        // to come from the server.
        QTest::newRow("an empty title goes to the server") << ""
                                                           << "30"
                                                           << R"({"judul":"","klien":"PT Maju","jumlahPeserta":30})";
    }
    // "Edit Header" starts with the stored header and sends exactly judul, klien and jumlahPeserta; a refusal keeps
    // the dialog open with what was typed; a success closes it, says "Berhasil" and reloads.
    void editHeader()
    {
        QFETCH(QString, judul);
        QFETCH(QString, peserta);
        QFETCH(QString, form);
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detailDengan(QStringLiteral("Draft"), R"({"judul":"Forklift","klien":"PT Maju",
                                                                          "jumlahPeserta":20})"));
        QVERIFY(d);
        // The server refuses the first attempt in every row that sends, so one opened dialog
        // serves for both the refusal and the success.
        s.setel(QStringLiteral("ubah-pnl-header"), R"({"ok":false,"error":"Judul wajib"})");
        Layar::klik(Layar::tombol(d, QStringLiteral("tombolEditHeader")));
        QTRY_VERIFY(Layar::panel());
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Ubah Header PNL"));
        // The pointer is kept so that later checks can tell this dialog from a new one opened in
        // its place.
        auto* p = Layar::panel();
        auto* kJudul = p->findChild<KolomTeks*>(QStringLiteral("kolomJudulHeader"));
        auto* kPeserta = p->findChild<KolomTeks*>(QStringLiteral("kolomPesertaHeader"));
        QCOMPARE(kJudul->teks(), QStringLiteral("Forklift"));
        QCOMPARE(kPeserta->teks(), QStringLiteral("20"));
        // isNull and not isEmpty, since an empty title must really be typed over the stored one.
        if (!judul.isNull())
            Layar::ketik(kJudul, judul);
        if (!peserta.isNull())
            Layar::ketik(kPeserta, peserta);
        Layar::simpanPanel();
        // The error is awaited before the count is read, as a count of 0 would also be true before
        // the save was tried.
        if (form.isEmpty()) {
            QTRY_VERIFY(!kPeserta->error().isEmpty());
            QCOMPARE(kPeserta->teks(), peserta);
            QCOMPARE(s.jumlah(QStringLiteral("ubah-pnl-header")), 0);
            QCOMPARE(Layar::panel(), p);
            return;
        }
        QTRY_COMPARE(s.jumlah(QStringLiteral("ubah-pnl-header")), 1);
        // The text is compared in full, so a further header field in the body would fail here.
        QCOMPARE(s.body(QStringLiteral("ubah-pnl-header")), QStringLiteral(R"({"noPnl":"PNL-7","form":)") + form + "}");
        QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Judul wajib"));
        QCOMPARE(Layar::panel(), p);
        // The count stays as it was typed, "1.200" and not 1200, even though the number was sent.
        if (!peserta.isNull())
            QCOMPARE(kPeserta->teks(), peserta);

        s.setel(QStringLiteral("ubah-pnl-header"), R"({"ok":true})");
        Layar::simpanPanel();
        QTRY_VERIFY(!Layar::panel());
        QCOMPARE(s.pesanTerakhir(), QStringLiteral("Berhasil"));
        QVERIFY(s.dimuat(d, 2));
        // Index 1 is the retry and index 0 the refused attempt. Equal bodies show that the refusal
        // changed nothing in the dialog.
        QCOMPARE(s.body(QStringLiteral("ubah-pnl-header"), 1), s.body(QStringLiteral("ubah-pnl-header"), 0));
    }

    // "Buka Kunci untuk Revisi" sends the trimmed note (may be empty) under form.
    void bukaKunci_data()
    {
        QTest::addColumn<QString>("catatan");
        QTest::addColumn<QString>("body");
        QTest::newRow("note") << "  revisi biaya  "
                              << R"({"noPnl":"PNL-7","form":{"catatan":"revisi biaya"}})";
        // An empty note is still sent as an empty text; the key is not left out.
        QTest::newRow("empty") << ""
                               << R"({"noPnl":"PNL-7","form":{"catatan":""}})";
    }
    void bukaKunci()
    {
        QFETCH(QString, catatan);
        QFETCH(QString, body);
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detailDengan(QStringLiteral("Selesai")));
        QVERIFY(d);
        s.setel(QStringLiteral("buka-kunci-pnl"), R"({"ok":true})");
        // Replaces the reply that opened the page, so the reload after unlocking reports "Terbit".
        s.setel(QStringLiteral("detail-pnl"), detailDengan(QStringLiteral("Terbit")));
        Layar::klik(Layar::tombol(d, QStringLiteral("tombolBukaKunci")));
        QTRY_VERIFY(Layar::panel());
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Buka Kunci PNL"));
        // The panel keeps the common object name of its save button and changes only the caption,
        // which is why simpanPanel works here too.
        QCOMPARE(Layar::panel()->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->text(),
                 QStringLiteral("Buka Kunci"));
        Layar::ketik(Layar::panel()->findChild<KolomTeks*>(QStringLiteral("kolomCatatanBukaKunci")), catatan);
        Layar::simpanPanel();
        QTRY_COMPARE(s.jumlah(QStringLiteral("buka-kunci-pnl")), 1);
        QCOMPARE(s.body(QStringLiteral("buka-kunci-pnl")), body);
        QVERIFY(s.dimuat(d, 2));
        // Among the statuses tested above only "Terbit" offers this button, so its presence shows
        // that the new status has arrived.
        QVERIFY(Detail::kontrol(d).contains(QStringLiteral("tombolTutupPnl")));
    }

    // terpilih is the text the drop-down must show before the dialog is saved. A null body marks
    // the row in which nothing may be sent.
    void buatPot_data()
    {
        QTest::addColumn<QString>("calon");
        QTest::addColumn<QString>("pic");
        QTest::addColumn<int>("pilih"); // index in the drop-down to pick, -1 to leave it
        QTest::addColumn<QString>("terpilih");
        QTest::addColumn<QString>("body");
        // One user id is a number and the other a text, so that both forms are covered.
        const QString calon = R"({"ok":true,"data":[{"userId":12,"nama":"Budi","divisi":"Keuangan"},
                                  {"userId":"rina","nama":"Rina","divisi":"Training"}]})";
        // The candidate's id is the number 12 and the recorded holder the text "12". They must
        // still match, and the id is sent as text.
        QTest::newRow("recorded holder among the candidates") << calon << "12" << -1 << "Budi (Keuangan)"
                                                              << R"({"noPnl":"PNL-7","picUserId":"12"})";
        // Index 2 picks the second candidate, Rina, so the candidates do not start at index 0. The
        // choice replaces the recorded holder in the body.
        QTest::newRow("another candidate picked") << calon << "12" << 2 << "Rina (Training)"
                                                  << R"({"noPnl":"PNL-7","picUserId":"rina"})";
        // The recorded holder gets an entry of its own, so the user sees who will be sent and the
        // pot can still be created.
        QTest::newRow("recorded holder not among the candidates is shown")
            << calon << "sari" << -1 << "PIC tercatat: sari"
            << R"({"noPnl":"PNL-7","picUserId":"sari"})";
        // A failed candidate list must not block the dialog as long as a holder is recorded.
        QTest::newRow("candidates failed, recorded holder shown") << R"({"ok":false,"error":"Sesi sibuk"})"
                                                                  << "sari" << -1 << "PIC tercatat: sari"
                                                                  << R"({"noPnl":"PNL-7","picUserId":"sari"})";
        QTest::newRow("no holder and nothing picked") << calon << "" << -1 << "-" << QString();
    }
    // The pot dialog offers the candidates; the chosen holder is always one the user can see, and "Buat Pot"
    // without one keeps the dialog open with a message.
    void buatPot()
    {
        QFETCH(QString, calon);
        QFETCH(QString, pic);
        QFETCH(int, pilih);
        QFETCH(QString, terpilih);
        QFETCH(QString, body);
        Detail s;
        QVERIFY(s.siap());
        Json lain = Json::object();
        // An empty pic leaves the key out, so the page sees a PnL without a recorded holder.
        if (!pic.isEmpty())
            lain["pic"] = json::s(pic);
        auto* d = s.bukaDetail(detailDengan(QStringLiteral("Terbit"), json::dump(lain).c_str()));
        QVERIFY(d);
        // The dialog asks for the candidates when it is opened, so their reply must be set before
        // the button is pressed.
        s.setel(QStringLiteral("daftar-calon-pic"), parse(calon));
        s.setel(QStringLiteral("buat-pot-pnl"), R"({"ok":true})");
        // The next detail reply already carries the pot number, which the checks after the reload
        // look for.
        s.setel(QStringLiteral("detail-pnl"), detailDengan(QStringLiteral("Terbit"), R"({"noPettyCash":"PC-9"})"));
        Layar::klik(Layar::tombol(d, QStringLiteral("tombolBuatPot")));
        QTRY_VERIFY(Layar::panel());
        QCOMPARE(s.body(QStringLiteral("daftar-calon-pic")), QStringLiteral("{}"));
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Buat Pot Petty Cash"));
        auto* p = Layar::panel();
        auto* pilihan = p->findChild<KolomPilihan*>(QStringLiteral("pilihanPic"));
        QVERIFY(pilihan);
        if (pilih >= 0)
            pilihan->comboBox()->setCurrentIndex(pilih);
        QCOMPARE(pilihan->comboBox()->currentText(), terpilih);
        QCOMPARE(p->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->text(), QStringLiteral("Buat Pot"));
        Layar::simpanPanel();
        // Without a holder the dialog answers with its own message. It must stay open, and no pot
        // may be requested.
        if (body.isEmpty()) {
            QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Pilih pemegang dana (PIC) dulu"));
            QCOMPARE(Layar::panel(), p);
            QCOMPARE(s.jumlah(QStringLiteral("buat-pot-pnl")), 0);
            return;
        }
        QTRY_COMPARE(s.jumlah(QStringLiteral("buat-pot-pnl")), 1);
        QCOMPARE(s.body(QStringLiteral("buat-pot-pnl")), body);
        QTRY_VERIFY(!Layar::panel());
        QVERIFY(s.dimuat(d, 2));
        QVERIFY(!Detail::kontrol(d).contains(QStringLiteral("tombolBuatPot")));
        // The number from the reloaded detail must appear in the note, so "PC-9" ends it as "
        // PC-9.".
        QVERIFY(d->findChild<QLabel*>(QStringLiteral("catatanTerbit"))->text().endsWith(QStringLiteral(" PC-9.")));
    }

    // Deleting asks first; after "Hapus" the list is reloaded, "PNL dihapus" shows and the page returns to a list
    // without the PnL. A refused deletion stays on the page.
    void hapus()
    {
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detailDengan(QStringLiteral("Draft")));
        QVERIFY(d);
        // The list below must have finished loading, so that its count of 1 is a firm base for the
        // check after the deletion.
        QVERIFY(s.tenang());
        QCOMPARE(s.jumlah(QStringLiteral("daftar-pnl")), 1);

        // false stands for a declined question. The answer is set anew before each press, as every
        // press asks again.
        dialog_kit::setNextAnswer(false);
        Layar::klik(Layar::tombol(d, QStringLiteral("tombolHapusPnl")));
        QVERIFY(s.tenang());
        QCOMPARE(s.jumlah(QStringLiteral("hapus-pnl")), 0);

        // Confirmed by the user but refused by the server: the second of the three outcomes.
        s.setel(QStringLiteral("hapus-pnl"), R"({"ok":false,"error":"Sudah diajukan"})");
        dialog_kit::setNextAnswer(true);
        Layar::klik(Layar::tombol(d, QStringLiteral("tombolHapusPnl")));
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Sudah diajukan"));
        QCOMPARE(s.atas<PnlDetailScreen>(), d);

        s.setel(QStringLiteral("hapus-pnl"), R"({"ok":true})");
        // The list is emptied before the confirmation, because its reload follows the successful
        // deletion.
        s.setel(QStringLiteral("daftar-pnl"), R"({"ok":true,"data":[]})");
        dialog_kit::setNextAnswer(true);
        Layar::klik(Layar::tombol(d, QStringLiteral("tombolHapusPnl")));
        QTRY_VERIFY(s.atas<PnlListScreen>());
        QCOMPARE(s.pesanTerakhir(), QStringLiteral("PNL dihapus"));
        // Index 1 is the accepted request: the refused one has index 0 and the declined question
        // sent none.
        QCOMPARE(s.body(QStringLiteral("hapus-pnl"), 1), QStringLiteral(R"({"noPnl":"PNL-7"})"));
        // One load at the start and one after the deletion. A further one would come from the
        // declined or the refused attempt.
        QCOMPARE(s.jumlah(QStringLiteral("daftar-pnl")), 2);
        QTRY_VERIFY(s.atas<PnlListScreen>()->halaman()->baris().empty());
    }

    // The dialog text names the PnL.
    void hapusBertanya()
    {
        // No answer is set in this test, so the question really opens as a panel and its texts can
        // be read.
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDetail(detailDengan(QStringLiteral("Draft")));
        QVERIFY(d);
        Layar::klik(Layar::tombol(d, QStringLiteral("tombolHapusPnl")));
        QTRY_VERIFY(Layar::panel());
        QCOMPARE(Layar::judulPanel(), QStringLiteral("Hapus PNL?"));
        // Number and status both come from the open PnL, here PNL-7 with the status "Draft".
        QCOMPARE(Layar::panel()->findChild<QLabel*>(QStringLiteral("pesanKonfirmasi"))->text(),
                 QStringLiteral("PNL-7 (Draft) akan dihapus."));
        QVERIFY(Layar::panel()->findChild<QPushButton*>(QStringLiteral("tombolYaHapus")));
    }
};

// This file has a main of its own, so these tests build into a program apart from the create
// tests.
QTEST_MAIN(TestPnlDetail)
#include "test_pnl_detail.moc"
