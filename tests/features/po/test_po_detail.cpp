// The PO list and detail driven as a user would: cards open the detail, the status decides the actions, and
// delete, void, e-mail and reprint show their outcome (a reprint writes "po_<number>.pdf" safely).
#include "core/temp_files.h"
#include "features/po/po_detail_screen.h"
#include "features/po/po_list_screen.h"
#include "features/po/po_provider.h"
#include "lingkungan_po.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/halaman_daftar.h"
#include "tunggu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace tes_beli;
using namespace std::chrono_literals;

namespace {

// The detail reply has "po" and "items" side by side at the top level, unlike the list reply,
// which keeps its rows under "data". Tests that build the PO themselves pass "{}" and then
// overwrite "po".
Json detail(const char* po, const char* items = "[]")
{
    Json r = Json::object();
    r["ok"] = true;
    r["po"] = parse(po);
    r["items"] = parse(items);
    return r;
}

// The usual starting PO. Approved is the status that offers reprint, e-mail and void, and other
// tests change just its status or add a reason, so the rest of the page stays the same between
// cases.
const char* kPoApproved = R"({"noPo":"PO-1","status":"Approved","grandTotal":5550000,"vendorNama":"CV Jaya",
    "tanggal":"2026-12-01","termPembayaran":"30 hari","dibuatOleh":"Sari","approvedOleh":"Dir"})";

// Adds a list with one card to the fixture, plus the way from that card to an open detail. The
// order is: construct, check siap, open with bukaDariKartu, set the reply of the action, then
// click its button.
struct Detail : Layar {
    Detail()
    {
        // Set at construction, so the list has PO-1 whenever it is opened. Tests that expect a
        // reload replace this reply after the detail is open.
        setel(QStringLiteral("daftar-po"),
              parse(R"({"ok":true,"data":[{"noPo":"PO-1","status":"Approved","vendor":"CV Jaya","dibuatOleh":"Sari",
                  "grandTotal":5550000,"ketOtomatis":"Menunggu bayar"}]})"));
    }
    // Opens the list and then the detail of PO-1 from its card.
    PoDetailScreen* bukaDariKartu(const Json& balasanDetail)
    {
        // The reply must be in place before the tap below, since the wait at the end covers the
        // detail's load as well.
        setel(QStringLiteral("detail-po"), balasanDetail);
        buka(QStringLiteral("/po"));
        auto* list = atas<PoListScreen>();
        if (!list)
            return nullptr;
        // The card exists only once the list has loaded and laid out its first row. Waiting is
        // done with qWaitFor because QVERIFY returns without a value and can't be used in a
        // function that returns a pointer; a timeout gives null, which callers check.
        if (!QTest::qWaitFor([list] { return list->halaman()->daftar()->widgetBaris(0) != nullptr; }, 5000))
            return nullptr;
        QWidget* kartu = list->halaman()->daftar()->widgetBaris(0);
        klik(kartu->findChild<QWidget*>(QStringLiteral("kartuJudul")));
        // Right after the tap the detail may not be on top yet, so that is tested before its
        // memuat is asked. A refused load ends the wait too, which is how the failure tests get
        // their screen.
        if (!QTest::qWaitFor([this] { return atas<PoDetailScreen>() && !atas<PoDetailScreen>()->memuat(); }, 5000))
            return nullptr;
        return atas<PoDetailScreen>();
    }
    // Object names in the order the screen holds its buttons, so comparing the list checks which
    // actions are offered and in what order.
    static QStringList namaTombol(const PoDetailScreen* d)
    {
        QStringList out;
        for (QPushButton* b : d->tombolAksi())
            out << b->objectName();
        return out;
    }
    // Gives null when the current status does not offer the button. Tests look it up again at each
    // use, because a reload can change the actions: after a void none are left.
    static QPushButton* tombol(const PoDetailScreen* d, const char* nama)
    {
        for (QPushButton* b : d->tombolAksi())
            if (b->objectName() == QLatin1String(nama))
                return b;
        return nullptr;
    }
};

} // namespace

// Every test has its own Detail fixture, so request counts start afresh. Opening the list and a
// detail already costs one "daftar-po" and one "detail-po", which is why a single reload is
// checked as a count of 2.
class TestPoDetail : public QObject {
    Q_OBJECT

private slots:
    // The list card shows number, vendor, maker, total and status; a tap opens the detail of that PO.
    void kartuMembukaDetail()
    {
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDariKartu(detail(kPoApproved, R"([{"deskripsi":"Kertas A4","qty":10,"hargaSatuan":55500,
            "total":555000}])"));
        QVERIFY(d);
        QCOMPARE(s.body(QStringLiteral("detail-po")), QStringLiteral(R"({"noPo":"PO-1"})"));
        // Depth 2 is the list with the detail on top; later tests use 1 to show that the detail
        // has closed.
        QCOMPARE(s.router->kedalaman(), 2);
        const QStringList teks = Layar::label(d);
        // Amounts are shown with dots between thousands: 5550000 as Rp5.550.000. The item line
        // shows 10 x Rp55.500, which agrees with its total of Rp555.000.
        for (const char* t : {"Rp5.550.000", "CV Jaya", "2026-12-01", "30 hari", "Sari", "Dir", "Kertas A4",
                              "10 x Rp55.500", "Rp555.000"})
            QVERIFY2(teks.contains(QString::fromUtf8(t)), t);
        // The PO has no reason, so the heading must be missing as well, not shown above an empty
        // value.
        QVERIFY(!teks.contains(QStringLiteral("Alasan Void/Tolak")));
    }

    // "alasan" tells whether the PO carries a reason. Rejected and Void share one field for it,
    // "voidAlasan", and one heading.
    void aksiMenurutStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("tombol");
        QTest::addColumn<bool>("alasan");
        QTest::newRow("Approved") << "Approved" << QStringList{"tombolCetak", "tombolEmail", "tombolVoid"} << false;
        QTest::newRow("Waiting Approval") << "Waiting Approval" << QStringList{"tombolEdit"} << false;
        QTest::newRow("Draft") << "Draft" << QStringList{"tombolEdit", "tombolHapus"} << false;
        QTest::newRow("Rejected with reason") << "Rejected" << QStringList{} << true;
        QTest::newRow("Void with reason") << "Void" << QStringList{} << true;
        QTest::newRow("Paid") << "Paid" << QStringList{} << false;
    }
    // The status decides the actions offered; a reason of a void or rejection is shown.
    void aksiMenurutStatus()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, tombol);
        QFETCH(bool, alasan);
        Detail s;
        QVERIFY(s.siap());
        // Starts from the approved PO and replaces its status, so a difference in buttons can come
        // from the status alone.
        Json po = parse(kPoApproved);
        po["status"] = json::s(status);
        if (alasan)
            po["voidAlasan"] = "Harga salah";
        Json r = detail("{}");
        r["po"] = po;
        auto* d = s.bukaDariKartu(r);
        QVERIFY(d);
        QCOMPARE(Detail::namaTombol(d), tombol);
        QCOMPARE(Layar::label(d).contains(QStringLiteral("Alasan Void/Tolak")), alasan);
        QCOMPARE(Layar::label(d).contains(QStringLiteral("Harga salah")), alasan);
    }

    // Neither kind of reply brings a PO. Accepted without one, the page still draws, with Rp0 and
    // "-"; refused, it shows the server's text or, lacking that, its own.
    void tanpaPoAtauGagal_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QStringList>("terlihat");
        QTest::newRow("ok without po") << parse(R"({"ok":true})") << QStringList{"Rp0", "-", "Item"};
        QTest::newRow("refused") << parse(R"({"ok":false,"error":"PO tidak ditemukan"})")
                                 << QStringList{"PO tidak ditemukan"};
        QTest::newRow("refused without text") << parse(R"({"ok":false})") << QStringList{"Gagal memuat detail"};
    }
    // A reply without "po" shows a zero total and no actions; a failed load shows its text, never an empty page.
    void tanpaPoAtauGagal()
    {
        QFETCH(Json, balasan);
        QFETCH(QStringList, terlihat);
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDariKartu(balasan);
        QVERIFY(d);
        QVERIFY(d->tombolAksi().isEmpty());
        const QStringList teks = Layar::label(d);
        for (const QString& t : terlihat)
            QVERIFY2(teks.contains(t), qPrintable(t));
        // No "Status" label in any of the cases: with no PO there is no status to name.
        QVERIFY(!teks.contains(QStringLiteral("Status")));
    }

    // Delete asks first, posts, reloads the list and closes the detail with "PO dihapus".
    void hapus()
    {
        Detail s;
        QVERIFY(s.siap());
        // This detail reply has no "noPo", yet the delete must send PO-1. The number therefore
        // comes from the card the detail was opened from, not from the loaded PO.
        auto* d = s.bukaDariKartu(detail(R"({"status":"Draft"})"));
        QVERIFY(d);
        s.setel(QStringLiteral("hapus-po"), parse(R"({"ok":true})"));
        // The list is emptied on the server before the click, so the reload can be seen in the
        // controller's rows at the end.
        s.setel(QStringLiteral("daftar-po"), parse(R"({"ok":true,"data":[]})"));
        // Answers the confirmation in advance; it has to be set before the click that raises the
        // question.
        dialog_kit::setNextAnswer(true);
        Layar::klik(Detail::tombol(d, "tombolHapus"));
        QTRY_COMPARE(s.router->kedalaman(), 1);
        QCOMPARE(s.body(QStringLiteral("hapus-po")), QStringLiteral(R"({"noPo":"PO-1"})"));
        // One load when the list was opened and one after the delete. A third would mean that
        // closing the detail loads the list again.
        QCOMPARE(s.jumlah(QStringLiteral("daftar-po")), 2);
        QCOMPARE(s.pesanTerakhir(), QStringLiteral("PO dihapus"));
        QVERIFY(poControllerProvider(*s.l.layanan).state().rows.empty());
    }

    // A refused delete stays on the detail with the server's text in red; the buttons work again.
    void hapusDitolak()
    {
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDariKartu(detail(R"({"status":"Draft"})"));
        QVERIFY(d);
        // The 200 ms delay keeps the delete running long enough for the busy state to be observed.
        s.setel(QStringLiteral("hapus-po"), parse(R"({"ok":false,"error":"Sudah diajukan"})"), 200ms);
        dialog_kit::setNextAnswer(true);
        Layar::klik(Detail::tombol(d, "tombolHapus"));
        QTRY_VERIFY(d->sibuk());
        // The edit button is checked, not the one clicked: while one action runs, the others are
        // blocked too.
        QVERIFY(!Detail::tombol(d, "tombolEdit")->isEnabled());
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("Sudah diajukan"));
        QCOMPARE(s.warnaTerakhir(), theme::c(theme::warna::galat));
        QCOMPARE(s.router->kedalaman(), 2);
        QVERIFY(Detail::tombol(d, "tombolEdit")->isEnabled());
    }

    // A reason of only spaces keeps the void dialog open with its message and sends nothing; a refused void
    // keeps the reason typed; the reason sent is trimmed and a done void reloads the detail.
    void voidDenganAlasan()
    {
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDariKartu(detail(kPoApproved));
        QVERIFY(d);
        Layar::klik(Detail::tombol(d, "tombolVoid"));
        QTRY_VERIFY(Layar::panel());
        auto* kolom = Layar::panel()->findChild<KolomTeks*>(QStringLiteral("kolomAlasan"));
        QVERIFY(kolom);
        // Three spaces are not an empty field, so this fails only if the reason is trimmed before
        // it is tested.
        Layar::ketik(kolom, QStringLiteral("   "));
        Layar::simpanPanel();
        QTRY_COMPARE(Layar::panel()->banner()->teks(), QStringLiteral("Alasan wajib diisi"));
        QCOMPARE(s.jumlah(QStringLiteral("void-po")), 0);

        s.setel(QStringLiteral("void-po"), parse(R"({"ok":false,"error":"Sudah dibayar"})"));
        Layar::ketik(kolom, QStringLiteral("  Salah vendor  "));
        Layar::simpanPanel();
        QTRY_COMPARE(Layar::panel()->banner()->teks(), QStringLiteral("Sudah dibayar"));
        // The field keeps the outer spaces exactly as typed; trimming applies to what is sent, not
        // to what the user sees.
        QCOMPARE(kolom->teks(), QStringLiteral("  Salah vendor  "));

        s.setel(QStringLiteral("void-po"), parse(R"({"ok":true})"));
        // The voided PO must be on the server before the next submit. Otherwise the detail would
        // reload as Approved and keep its three buttons.
        Json voided = parse(kPoApproved);
        voided["status"] = "Void";
        voided["voidAlasan"] = "Salah vendor";
        Json r = detail("{}");
        r["po"] = voided;
        s.setel(QStringLiteral("detail-po"), r);
        // Submits again without typing, which works only because the refusal left the dialog open
        // with its reason.
        Layar::simpanPanel();
        QTRY_COMPARE(s.pesanTerakhir(), QStringLiteral("PO di-Void"));
        // The blank attempt sent nothing, so the refused request and this one are the two on
        // record. The two spaces at each end of the reason are gone from the body.
        QCOMPARE(s.body(QStringLiteral("void-po"), 1), QStringLiteral(R"({"noPo":"PO-1","alasan":"Salah vendor"})"));
        QTRY_VERIFY(Layar::label(d).contains(QStringLiteral("Alasan Void/Tolak")));
        QVERIFY(d->tombolAksi().isEmpty());
        // The refused void caused no reload: only the accepted one adds to the first load of the
        // list.
        QCOMPARE(s.jumlah(QStringLiteral("daftar-po")), 2);
    }

    // "hijau" picks the colour expected for the message, the success colour when true and the
    // error colour when false.
    void email_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<bool>("hijau");
        QTest::newRow("sent") << parse(R"({"ok":true})") << "PO terkirim ke email vendor" << true;
        QTest::newRow("refused") << parse(R"({"ok":false,"error":"Vendor tanpa email"})") << "Vendor tanpa email"
                                 << false;
        QTest::newRow("refused, no text") << parse(R"({"ok":false})") << "Gagal mengirim email" << false;
    }
    void email()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        QFETCH(bool, hijau);
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDariKartu(detail(kPoApproved));
        QVERIFY(d);
        s.setel(QStringLiteral("kirim-email-po"), balasan);
        // The e-mail also asks for confirmation first, so its answer is prepared like that of a
        // delete.
        dialog_kit::setNextAnswer(true);
        Layar::klik(Detail::tombol(d, "tombolEmail"));
        QTRY_COMPARE(s.pesanTerakhir(), pesan);
        QCOMPARE(s.warnaTerakhir(), theme::c(hijau ? theme::warna::sukses : theme::warna::galat));
        QCOMPARE(s.body(QStringLiteral("kirim-email-po")), QStringLiteral(R"({"noPo":"PO-1"})"));
        QCOMPARE(s.jumlah(QStringLiteral("detail-po")), 1); // nothing reloaded
    }

    // A null "balasan" means the reprint itself succeeds and the fault lies in the file; the test
    // then builds the reply. In the other rows no file address is given, so "statusFile" and
    // "isiFile" play no part.
    void cetakUlangGagal_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<int>("statusFile");
        QTest::addColumn<QByteArray>("isiFile");
        QTest::addColumn<QString>("pesan");
        const QByteArray tidakAda("tidak ada");
        QTest::newRow("ok without url") << parse(R"({"ok":true})") << 200 << tidakAda << "Gagal membuat PDF";
        QTest::newRow("refused") << parse(R"({"ok":false,"error":"Belum disetujui"})") << 200 << tidakAda
                                 << "Belum disetujui";
        // An empty error text counts as none: the user gets the general message, not a blank one.
        QTest::newRow("refused with an empty error")
            << parse(R"({"ok":false,"error":""})") << 200 << tidakAda << "Gagal membuat PDF";
        QTest::newRow("download fails") << Json() << 404 << tidakAda << "Gagal mengunduh file PDF";
        // Status 200 is not enough for a file to be kept. A login page served in place of the PDF
        // has to be told from a real one, and an empty body gets a message of its own.
        QTest::newRow("200 with an HTML page")
            << Json() << 200 << QByteArray("<!DOCTYPE html><html><body>Masuk</body></html>")
            << "Gagal menyimpan file PDF: file dari server bukan PDF";
        QTest::newRow("200 with nothing")
            << Json() << 200 << QByteArray() << "Gagal menyimpan file PDF: file dari server kosong";
    }
    // No address, a refusal, a failed download or an answer that is no PDF says so in red; nothing is written.
    void cetakUlangGagal()
    {
        QFETCH(Json, balasan);
        QFETCH(int, statusFile);
        QFETCH(QByteArray, isiFile);
        QFETCH(QString, pesan);
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDariKartu(detail(kPoApproved));
        QVERIFY(d);
        // The address of the test server is known only once it runs, so a reply with a "url" can't
        // be written in the table.
        if (balasan.is_null()) {
            balasan = Json::object();
            balasan["ok"] = true;
            balasan["url"] = json::s(s.l.env.server.alamat(QStringLiteral("/files/po1.pdf")));
        }
        s.l.env.server.setelPath(QStringLiteral("/files/po1.pdf"),
                                 TestServer::Balasan::teks(isiFile, "text/html", statusFile));
        s.setel(QStringLiteral("cetak-ulang-po-pdf"), balasan);
        Layar::klik(Detail::tombol(d, "tombolCetak"));
        QTRY_COMPARE(s.pesanTerakhir(), pesan);
        QCOMPARE(s.warnaTerakhir(), theme::c(theme::warna::galat));
        // No path is remembered after a failure, so nothing could be offered to open, and the
        // screen is no longer busy.
        QVERIFY(d->pdfTerakhir().isEmpty());
        QVERIFY(!d->sibuk());
        const std::optional<QString> folder = temp_files::direktoriDokumen();
        // A missing documents folder passes as nothing written; if there is one, it must hold no
        // file at all, a partial download included.
        QVERIFY(!folder || QDir(*folder).entryList(QDir::Files).isEmpty());
    }

    // The reprint writes the server's PDF as "po_<number>.pdf" (the number's last part), readable by the user
    // only, replacing an earlier copy, and offers it to open.
    void cetakUlang()
    {
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDariKartu(detail(kPoApproved));
        QVERIFY(d);
        QList<QUrl> dibuka;
        // Takes the place of the system's opener, so no viewer starts and each address handed over
        // can be checked.
        dokumen_lokal::setPembuka([&dibuka](const QUrl& u) {
            dibuka << u;
            return true;
        });
        Json balasan = Json::object();
        balasan["ok"] = true;
        balasan["url"] = json::s(s.l.env.server.alamat(QStringLiteral("/files/po1.pdf")));
        s.setel(QStringLiteral("cetak-ulang-po-pdf"), balasan);
        // Two rounds with the same name and different contents. The second is one character
        // shorter, so writing over the first file without cutting it would leave "%PDF-1.4 duau"
        // and fail the comparison.
        for (const QByteArray& isi : {QByteArrayLiteral("%PDF-1.4 satu"), QByteArrayLiteral("%PDF-1.4 dua")}) {
            s.l.env.server.setelPath(QStringLiteral("/files/po1.pdf"),
                                     TestServer::Balasan::teks(isi, "application/pdf"));
            dialog_kit::setNextAnswer(0); // "Buka"
            // The count before the click makes each round wait for its own opening, 0 to 1 and
            // then 1 to 2; the second can't pass on the result of the first.
            const int sebelum = dibuka.size();
            Layar::klik(Detail::tombol(d, "tombolCetak"));
            QTRY_COMPARE(dibuka.size(), sebelum + 1);
            QFile f(d->pdfTerakhir());
            QCOMPARE(QFileInfo(f).fileName(), QStringLiteral("po_PO-1.pdf"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), isi);
            // Masks out three permission bits and expects none of them: read for others, read for
            // the group and execute for the user.
            QCOMPARE(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ExeUser | QFileDevice::ReadGroup),
                     QFileDevice::Permissions());
            QCOMPARE(dibuka.back().toLocalFile(), d->pdfTerakhir());
        }
        // Drops the lambda, which refers to the local "dibuka" and must not be called once this
        // function has ended.
        dokumen_lokal::setPembuka({});
        QCOMPARE(s.body(QStringLiteral("cetak-ulang-po-pdf")), QStringLiteral(R"({"noPo":"PO-1"})"));
    }

    // Closing the detail while its delete runs: the delete completes and the list reloads, with no message.
    void ditutupSaatHapus()
    {
        Detail s;
        QVERIFY(s.siap());
        auto* d = s.bukaDariKartu(detail(R"({"status":"Draft"})"));
        QVERIFY(d);
        // The 300 ms delay leaves time to close the detail while the delete is still unanswered.
        s.setel(QStringLiteral("hapus-po"), parse(R"({"ok":true})"), 300ms);
        s.setel(QStringLiteral("daftar-po"), parse(R"({"ok":true,"data":[]})"));
        dialog_kit::setNextAnswer(true);
        Layar::klik(Detail::tombol(d, "tombolHapus"));
        // Waits until the request has arrived, so the pop falls during the delete and not before
        // it was sent.
        QTRY_COMPARE(s.jumlah(QStringLiteral("hapus-po")), 1);
        s.router->pop();
        // The second load comes although the screen that asked for the delete has been closed, so
        // the reload does not depend on it. From the pop on, d is not used again.
        QTRY_COMPARE(s.jumlah(QStringLiteral("daftar-po")), 2);
        QVERIFY(s.tenang());
        // Looks through the messages shown, not just the last one, so a "PO dihapus" followed by
        // another message would still be found.
        QVERIFY(!s.pesan().contains(QStringLiteral("PO dihapus")));
        QCOMPARE(s.router->kedalaman(), 1);
    }
};

// Supplies main for the widget tests; the moc include below belongs to the Q_OBJECT class declared
// in this .cpp file.
QTEST_MAIN(TestPoDetail)
#include "test_po_detail.moc"
