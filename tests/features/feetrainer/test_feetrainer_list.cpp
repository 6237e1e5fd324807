// The trainer-fee list: cards with their lines and the buttons each state offers, the summary card, approve-all,
// the row actions with their bodies, busy marks and outcomes, the rejection dialog, and the receipts.
#include "lingkungan_feetrainer.h"

#include "platform/folders.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/tombol_ikon_memuat.h"

#include "shared/widgets/tombol_melayang.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;
using tes_fee::baris;

namespace {

// One list under test with its own environment. The helpers look up cards and buttons anew at each
// call, so a test does not have to hold a pointer across a reload, which may replace the cards.
struct Daftar {
    LingkunganFee l;

    // The rows are set between siap() and the opening, so the first load already brings them.
    // lihatKwitansi calls siap() and sets replies before coming here, so the second siap() has to
    // keep them.
    bool buka(const Json& rows)
    {
        if (!l.siap())
            return false;
        l.setelDaftar(rows);
        l.buka(QStringLiteral("/feetrainer"));
        return true;
    }
    HalamanDaftar* hal() const { return l.daftar->halaman(); }
    // Used as a condition to wait on: the tests hold back until the card of row i is there before
    // they look inside it.
    QWidget* kartu(int i) const { return hal()->daftar()->widgetBaris(i); }
    // Null while the card is missing and also when the card has no such button, so it can be
    // polled with QTRY_VERIFY. It finds QPushButton children; the pencil is a QToolButton and is
    // looked up directly.
    QPushButton* tombol(int i, const char* nama) const
    {
        QWidget* k = kartu(i);
        return k ? k->findChild<QPushButton*>(QString::fromLatin1(nama)) : nullptr;
    }
    // How often the list has been requested since the start, the opening load included. The tests
    // use it to prove that a reload did or did not happen.
    int muat() const { return l.env.server.jumlah(QStringLiteral("daftar-feetrainer")); }
};

} // namespace

// Each test opens its own Daftar, sets the server's next reply, clicks a real button and then
// checks the body sent, the messages shown and the number of list loads. A reply has to be set
// before the click that needs it, and a queued dialog answer before the dialog opens.
class TestFeeTrainerList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    // The offered buttons depend on two things: the status decides between submit, approve and
    // reject, and the receipt number decides about the receipt buttons.
    void tombolPerStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("noKwitansi");
        QTest::addColumn<QStringList>("harap");
        // The four receipt buttons come together as soon as there is a number, whatever the status
        // of the row.
        const QStringList kw{"tombolBuatUlang", "tombolEmailKwitansi", "tombolLihatKwitansi", "tombolVoidKwitansi"};
        // Making a receipt is offered here because there is no number yet; the next row shows it
        // replaced by the four above.
        QTest::newRow("proses tanpa kwitansi") << "Proses"
                                               << "" << QStringList{"tombolAjukan", "tombolBuatKwitansi"};
        QTest::newRow("proses dengan kwitansi") << "Proses"
                                                << "KW-1" << (QStringList{"tombolAjukan"} + kw);
        QTest::newRow("diajukan dengan kwitansi") << "Diajukan"
                                                  << "KW-1" << (QStringList{"tombolAcc", "tombolTolak"} + kw);
        // Unlike "Proses", a submitted record without a receipt does not offer to make one.
        QTest::newRow("diajukan tanpa kwitansi") << "Diajukan"
                                                 << "" << QStringList{"tombolAcc", "tombolTolak"};
        QTest::newRow("selesai tanpa kwitansi") << "Selesai"
                                                << "" << QStringList{};
        QTest::newRow("disetujui dengan kwitansi") << "Disetujui"
                                                   << "KW-1" << kw;
        QTest::newRow("tanpa status") << ""
                                      << "" << QStringList{};
    }
    void tombolPerStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, noKwitansi);
        QFETCH(QStringList, harap);
        Daftar d;
        // The byte arrays from toUtf8() live until the end of this statement, so the pointers
        // handed to baris() stay valid during the call.
        QVERIFY(d.buka(Json::array({baris(41, status.toUtf8().constData(), noKwitansi.toUtf8().constData())})));
        QTRY_VERIFY(d.kartu(0));
        // Sorted to match the order of tes_fee::tombol, so the rows above can be written in any
        // order. The lists have to be equal, so a button too many fails as well.
        QStringList sorted = harap;
        sorted.sort();
        QCOMPARE(tes_fee::tombol(d.kartu(0)), sorted);
    }

    // Three cards: a rejected record back in "Proses", the same note on a submitted one without a
    // client, and a record with nothing but an id.
    void kartu()
    {
        Json a = baris(41, "Proses");
        a["alasanTolak"] = "Absensi belum ada";
        Json b = baris(42, "Diajukan");
        b["alasanTolak"] = "Absensi belum ada";
        b["klien"] = "";
        const Json c = {{"id", 43}};
        Daftar d;
        QVERIFY(d.buka(Json::array({a, b, c})));
        QTRY_VERIFY(d.kartu(0) && d.kartu(1) && d.kartu(2));
        const QStringList satu = tes_fee::teks(d.kartu(0));
        // Whole texts are looked for, so the date has to be written day first and the amount with
        // grouping dots. fromUtf8 is needed for the middle dot in the due-date line.
        for (const char* t :
             {"Budi Hartono", "Proses", "Ahli K3 Umum", "Klien: PT Maju", "Jatuh Tempo: 20/03/2025 · Belum jatuh tempo",
              "Rp7.850.000", "Ditolak: Absensi belum ada"})
            QVERIFY2(satu.contains(QString::fromUtf8(t)), t);
        // The rejection note only while the record is back in "Proses"; no client line without a client.
        const QStringList dua = tes_fee::teks(d.kartu(1));
        QVERIFY(!dua.contains(QStringLiteral("Ditolak: Absensi belum ada")));
        QVERIFY(!dua.filter(QStringLiteral("Klien:")).size());
        const QStringList tiga = tes_fee::teks(d.kartu(2));
        // The bare record still gets a full card: a dash stands for a missing text or date and Rp0
        // for a missing fee.
        for (const char* t : {"-", "Jatuh Tempo: - · -", "Rp0"})
            QVERIFY2(tiga.contains(QString::fromUtf8(t)), t);
        // The pill carries the status colour.
        QCOMPARE(feetrainer::warnaStatus(QStringLiteral("Diajukan")), theme::c(theme::warna::statusOranye));
        QCOMPARE(feetrainer::warnaStatus(QStringLiteral("Selesai")), theme::c(theme::warna::statusHijau));
        QCOMPARE(feetrainer::warnaStatus(QStringLiteral("Disetujui")), theme::c(theme::warna::statusBiru));
        // The status is compared with its exact case: "selesai" is not "Selesai" and falls to the
        // grey used for an unknown status.
        QCOMPARE(feetrainer::warnaStatus(QStringLiteral("selesai")), theme::c(theme::warna::statusAbu));
        d.l.simpanGambar(d.l.jendela.get(), QStringLiteral("feetrainer_daftar"));
    }

    // A successful empty load shows the sentence and no banner; a refused load shows the banner
    // and no sentence, since it cannot tell whether there is any data.
    void kosongAtauGalat_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<bool>("kalimat");
        QTest::addColumn<QString>("banner");
        QTest::newRow("kosong") << Json{{"ok", true}, {"data", Json::array()}} << true << QString();
        QTest::newRow("galat") << Json{{"ok", false}, {"error", "Server sibuk"}} << false
                               << QStringLiteral("Server sibuk");
    }
    void kosongAtauGalat()
    {
        QFETCH(Json, balasan);
        QFETCH(bool, kalimat);
        QFETCH(QString, banner);
        Daftar d;
        QVERIFY(d.l.siap());
        d.l.env.server.setel(QStringLiteral("daftar-feetrainer"), Balasan::json(balasan));
        // Refused in both rows. In the row "kosong" the banner still has to stay hidden, so a
        // failure of this second request is not reported there.
        d.l.env.server.setel(QStringLiteral("daftar-pengajuan-feetrainer"), Balasan::json({{"ok", false}}));
        d.l.buka(QStringLiteral("/feetrainer"));
        // Waits until the one load has gone out and finished; before that neither the sentence nor
        // the banner has its final state.
        QTRY_VERIFY(d.muat() == 1 && !d.hal()->memuat());
        auto* kosong = d.l.daftar->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        QTRY_COMPARE(kosong->isVisible(), kalimat);
        QCOMPARE(kosong->text(), QStringLiteral("Belum ada data fee trainer."));
        auto* b = d.l.daftar->findChild<ErrorBanner*>();
        QCOMPARE(b->isVisible(), !banner.isEmpty());
        // The text is checked only when one is expected; for a hidden banner the line above is
        // enough.
        QVERIFY(tes_fee::teks(b).contains(banner) || banner.isEmpty());
    }

    // Figures missing from a good reply count as 0. A refusal shows its own text, or the general
    // sentence when it has none.
    void ringkasan_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QStringList>("harap");
        QTest::newRow("lengkap") << Json{{"ok", true},
                                         {"jumlahBelumLunas", 3},
                                         {"jumlahSudahLunas", 5},
                                         {"jumlahOverdue", 1},
                                         {"totalOutstanding", 12500000}}
                                 << QStringList{"3", "5", "1", "Rp12.500.000"};
        QTest::newRow("kosong") << Json{{"ok", true}} << QStringList{"0", "0", "0", "Rp0"};
        QTest::newRow("gagal") << Json{{"ok", false}} << QStringList{"Gagal memuat ringkasan"};
        QTest::newRow("gagal dengan teks")
            << Json{{"ok", false}, {"error", "Server sibuk"}} << QStringList{"Server sibuk"};
    }
    void ringkasan()
    {
        QFETCH(Json, balasan);
        QFETCH(QStringList, harap);
        Daftar d;
        QVERIFY(d.l.siap());
        // The summary is requested when the list opens, so its reply has to be set before that.
        d.l.env.server.setel(QStringLiteral("ringkasan-fee-trainer"), Balasan::json(balasan));
        d.l.buka(QStringLiteral("/feetrainer"));
        QTRY_COMPARE(d.l.env.server.jumlah(QStringLiteral("ringkasan-fee-trainer")), 1);
        QTRY_VERIFY(d.l.tenang());
        KartuRingkasan* kartu = d.l.daftar->kartuRingkasan();
        QTRY_VERIFY(kartu->isVisible());
        // Only a good reply goes on to the figures; a refused one is finished in this branch.
        if (!json::benar(balasan, "ok")) {
            // The failure's text stands in red where the figures would.
            QVERIFY(!kartu->angka()->isVisible());
            QCOMPARE(QStringList{kartu->labelGalat()->text()}, harap);
            return;
        }
        QStringList nilai;
        // Read by name in the order of the expected list: unpaid, paid, overdue, outstanding.
        for (const char* n : {"ringkasanBelumLunas", "ringkasanSudahLunas", "ringkasanOverdue", "ringkasanOutstanding"})
            nilai << kartu->findChild<QLabel*>(QString::fromLatin1(n))->text();
        QCOMPARE(nilai, harap);
        // A pull-to-refresh reloads the list only.
        d.hal()->muatUlang();
        QTRY_COMPARE(d.muat(), 2);
        // Still the one request from the opening, after the list itself has been loaded twice.
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("ringkasan-fee-trainer")), 1);
    }

    // The button shows because one of the two records is "Diajukan". It is first declined and then
    // confirmed.
    void accSemua()
    {
        Daftar d;
        QVERIFY(d.buka(Json::array({baris(41, "Proses"), baris(42, "Diajukan")})));
        QToolButton* acc = d.l.daftar->tombolAccSemua();
        QTRY_VERIFY(acc->isVisible());
        QCOMPARE(acc->toolTip(), QStringLiteral("ACC Semua Pengajuan"));

        // Answers the question with no: the dialog closes and nothing may be sent.
        dialog_kit::setNextAnswer(false);
        acc->click();
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("setujui-feetrainer")), 0);

        d.l.env.server.setel(QStringLiteral("setujui-feetrainer"), Balasan::json({{"ok", true}}));
        // The list's next reply already has record 42 approved. It has to be set before the click,
        // because the reload follows the approval by itself.
        d.l.setelDaftar(Json::array({baris(41, "Proses"), baris(42, "Disetujui")}));
        dialog_kit::setNextAnswer(true);
        acc->click();
        // Approving everything sends no ids: the list stays empty and "semua" is true, so the
        // server picks the records. Exactly one body is expected, which also shows that the
        // declined click sent none.
        QTRY_COMPARE(d.l.body(QStringLiteral("setujui-feetrainer")),
                     QStringList{QStringLiteral(R"({"ids":[],"semua":true})")});
        QTRY_COMPARE(d.l.pesan(), QStringList{"Berhasil"});
        // None left in "Diajukan": the button goes.
        QTRY_VERIFY(!acc->isVisible());
    }

    // One click, one write: while the action runs the card's buttons are disabled and a second click sends
    // nothing; the outcome is a green "Berhasil" with a reload, or the server's text in red without one.
    void aksiBaris_data()
    {
        // The status and the receipt number of a row are chosen so that the card offers the button
        // under test. muatUlang says whether success reloads the list: sending the e-mail is the
        // one action here that does not.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("noKwitansi");
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("muatUlang");
        // Submitting and approving take a list of ids, the receipt actions a single id.
        QTest::newRow("ajukan") << "Proses"
                                << ""
                                << "tombolAjukan"
                                << "ajukan-feetrainer"
                                << R"({"ids":[41]})" << true;
        QTest::newRow("acc") << "Diajukan"
                             << ""
                             << "tombolAcc"
                             << "setujui-feetrainer"
                             << R"({"ids":[41]})" << true;
        QTest::newRow("buat kwitansi") << "Proses"
                                       << ""
                                       << "tombolBuatKwitansi"
                                       << "generate-pdf-kwitansi-trainer"
                                       << R"({"id":41})" << true;
        QTest::newRow("void") << "Disetujui"
                              << "KW-1"
                              << "tombolVoidKwitansi"
                              << "void-kwitansi-trainer"
                              << R"({"id":41})" << true;
        QTest::newRow("email") << "Disetujui"
                               << "KW-1"
                               << "tombolEmailKwitansi"
                               << "kirim-email-kwitansi-trainer"
                               << R"({"id":41})" << false;
    }
    void aksiBaris()
    {
        QFETCH(QString, status);
        QFETCH(QString, noKwitansi);
        QFETCH(QString, tombol);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        QFETCH(bool, muatUlang);
        Daftar d;
        QVERIFY(d.buka(Json::array({baris(41, status.toUtf8().constData(), noKwitansi.toUtf8().constData())})));
        QTRY_VERIFY(d.tombol(0, tombol.toLatin1().constData()));
        // The first load has to be over before its count is taken as the starting point, or its
        // end could be mistaken for the action's reload.
        QTRY_VERIFY(!d.hal()->memuat());
        const int muat = d.muat();

        // The delay keeps the action running while the second click is made.
        d.l.env.server.setel(aksi, Balasan::json({{"ok", true}}).denganTunda(300ms));
        // This pointer is used only until the outcome is shown. The reload may replace the card,
        // so the button is looked up again after that.
        QPushButton* b = d.tombol(0, tombol.toLatin1().constData());
        b->click();
        QTRY_VERIFY(!b->isEnabled());
        b->click();
        // Not each of these buttons has a busy mark; for one without it the cast gives null and
        // the check is skipped.
        if (auto* buat = qobject_cast<TombolIkonMemuat*>(b))
            QVERIFY(buat->memuat());
        QTRY_COMPARE(d.l.pesan(), QStringList{"Berhasil"});
        // A list with one body: the second click has sent nothing.
        QCOMPARE(d.l.body(aksi), QStringList{body});
        QCOMPARE(d.muat(), muat + (muatUlang ? 1 : 0));
        // The card is usable again, which the refused attempt below depends on.
        QTRY_VERIFY(d.tombol(0, tombol.toLatin1().constData()) &&
                    d.tombol(0, tombol.toLatin1().constData())->isEnabled());

        d.l.env.server.setel(aksi, Balasan::json({{"ok", false}, {"error", "Sudah diproses"}}));
        d.tombol(0, tombol.toLatin1().constData())->click();
        QTRY_VERIFY(d.l.pesan().contains(QStringLiteral("Sudah diproses")));
        // The last message is the refusal; the green "Berhasil" of the first attempt may still be
        // in the list before it.
        QCOMPARE(d.l.warnaPesan().back(), theme::c(theme::warna::galat));
        // The same number as before: a refusal adds no reload.
        QCOMPARE(d.muat(), muat + (muatUlang ? 1 : 0));
    }

    // A made receipt whose reply names no PDF reloads and opens nothing; one whose PDF cannot be opened says so.
    void buatKwitansiMembuka_data()
    {
        QTest::addColumn<bool>("adaUrl");
        QTest::addColumn<bool>("pembukaBerhasil");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<int>("dibuka");
        QTest::newRow("tanpa url") << false << true << "Berhasil" << 0;
        QTest::newRow("dibuka") << true << true << "Berhasil" << 1;
        // The opener was called, hence the 1, but reported failure. Its message stands in place of
        // "Berhasil".
        QTest::newRow("gagal dibuka") << true << false
                                      << "Gagal membuka file PDF: tidak ada aplikasi untuk membuka kwitansi_41.pdf"
                                      << 1;
    }
    void buatKwitansiMembuka()
    {
        QFETCH(bool, adaUrl);
        QFETCH(bool, pembukaBerhasil);
        QFETCH(QString, pesan);
        QFETCH(int, dibuka);
        Daftar d;
        QVERIFY(d.buka(Json::array({baris(41, "Proses")})));
        d.l.pembukaBerhasil = pembukaBerhasil;
        Json balasan = {{"ok", true}};
        // Without the key the reply is still a success: the receipt was made, there is just
        // nothing to open.
        if (adaUrl)
            balasan["url"] = d.l.alamatKwitansi().toStdString();
        d.l.env.server.setel(QStringLiteral("generate-pdf-kwitansi-trainer"), Balasan::json(balasan));
        QTRY_VERIFY(d.tombol(0, "tombolBuatKwitansi"));
        d.tombol(0, "tombolBuatKwitansi")->click();
        QTRY_COMPARE(d.l.pesan(), QStringList{pesan});
        QCOMPARE(d.l.dibuka.size(), dibuka);
        // The opening load and one reload in all three rows: the receipt exists on the server even
        // when its PDF could not be opened here.
        QCOMPARE(d.muat(), 2);
    }

    // "Lihat" opens the receipt; whatever goes wrong says so in red and leaves the card usable.
    void lihatKwitansi_data()
    {
        // Each failing row stops at a different step: the download, the content of the file, or
        // the folder to save it in.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("folderRusak"); // the documents folder cannot be made
        QTest::addColumn<QString>("pesan");    // "" when opened
        QTest::newRow("terunduh") << "/files/kwitansi.pdf" << false << "";
        // No reply is set for this path in the test, so the download itself fails.
        QTest::newRow("tidak terunduh") << "/files/x.pdf" << false << "Gagal mengunduh file PDF";
        // The status is 200 but the body is a web page, so the content has to be checked before
        // the file is kept as a PDF.
        QTest::newRow("200 halaman HTML")
            << "/files/masuk.pdf" << false << "Gagal menyimpan file PDF: file dari server bukan PDF";
        QTest::newRow("200 kosong") << "/files/kosong.pdf" << false
                                    << "Gagal menyimpan file PDF: file dari server kosong";
        QTest::newRow("folder dokumen tidak bisa dibuat")
            << "/files/kwitansi.pdf" << true << "Gagal menyimpan file PDF: folder dokumen tidak bisa dibuat";
    }
    void lihatKwitansi()
    {
        QFETCH(QString, path);
        QFETCH(bool, folderRusak);
        QFETCH(QString, pesan);
        Daftar d;
        QVERIFY(d.l.siap());
        d.l.env.server.setelPath(QStringLiteral("/files/masuk.pdf"),
                                 Balasan::teks("<html><body>Masuk</body></html>", "text/html"));
        d.l.env.server.setelPath(QStringLiteral("/files/kosong.pdf"), Balasan::teks(QByteArray(), "application/pdf"));
        if (folderRusak) {
            // A file where the folder belongs: it cannot be made.
            QVERIFY(QDir().mkpath(folders::milikPengguna()));
            QFile penghalang(QDir(folders::milikPengguna()).filePath(QStringLiteral("dokumen")));
            QVERIFY(penghalang.open(QIODevice::WriteOnly));
        }
        Json r = baris(42, "Disetujui", "KW-1");
        // The card opens the address in linkPdf, so each row points the same record at another
        // path of the fake server.
        r["linkPdf"] = d.l.env.server.alamat(path).toStdString();
        QVERIFY(d.buka(Json::array({r})));
        QTRY_VERIFY(d.tombol(0, "tombolLihatKwitansi"));
        dialog_kit::setNextAnswer(0); // "Buka"
        d.tombol(0, "tombolLihatKwitansi")->click();
        if (!pesan.isEmpty()) {
            QTRY_COMPARE(d.l.pesan(), QStringList{pesan});
            QCOMPARE(d.l.warnaPesan().back(), theme::c(theme::warna::galat));
            QVERIFY(d.l.dibuka.isEmpty());
            QVERIFY(d.tombol(0, "tombolLihatKwitansi")->isEnabled());
            // The failure came before the question was asked, so the queued "Buka" was not used.
            // It is cleared here, or it would answer a later dialog.
            dialog_kit::bersihkanJawaban();
            return;
        }
        QTRY_COMPARE(d.l.dibuka.size(), 1);
        // The file is named after the record's id, 42, and not after the last part of its address.
        QCOMPARE(QFileInfo(d.l.dibuka.front()).fileName(), QStringLiteral("kwitansi_42.pdf"));
        QVERIFY(d.tombol(0, "tombolLihatKwitansi")->isEnabled());
    }

    // The rejection: a blank reason sends nothing; a refused one keeps the dialog open with what was typed.
    void tolak()
    {
        Daftar d;
        QVERIFY(d.buka(Json::array({baris(42, "Diajukan")})));
        QTRY_VERIFY(d.tombol(0, "tombolTolak"));
        d.tombol(0, "tombolTolak")->click();
        QTRY_VERIFY(d.l.diPanel<FormTolakFee>());
        auto* form = d.l.diPanel<FormTolakFee>();
        // Spaces alone count as no reason: the dialog closes without a request and without a
        // message.
        form->kolom()->setTeks(QStringLiteral("   "));
        d.l.diPanel<QPushButton>(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("tolak-feetrainer")), 0);
        QVERIFY(d.l.pesan().isEmpty());

        d.l.env.server.setel(QStringLiteral("tolak-feetrainer"),
                             Balasan::json({{"ok", false}, {"error", "Ditolak server"}}));
        d.tombol(0, "tombolTolak")->click();
        QTRY_VERIFY(d.l.diPanel<FormTolakFee>());
        // Fetched again: the earlier pointer belonged to the dialog that has just closed.
        form = d.l.diPanel<FormTolakFee>();
        QCOMPARE(form->kolom()->maks(), 300);
        form->kolom()->setTeks(QStringLiteral("  Absensi kurang  "));
        d.l.diPanel<QPushButton>(QStringLiteral("tombolSimpan"))->click();
        // The reason is sent without the spaces around it, while the field below still holds them
        // as typed.
        QTRY_COMPARE(d.l.body(QStringLiteral("tolak-feetrainer")),
                     QStringList{QStringLiteral(R"({"ids":[42],"alasan":"Absensi kurang"})")});
        // The refusal is shown inside the open dialog, next to the text it is about.
        QTRY_VERIFY(tes_fee::teks(dialog_kit::panelTerbuka().back()).contains(QStringLiteral("Ditolak server")));
        QCOMPARE(d.l.diPanel<FormTolakFee>()->kolom()->teks(), QStringLiteral("  Absensi kurang  "));

        d.l.env.server.setel(QStringLiteral("tolak-feetrainer"), Balasan::json({{"ok", true}}));
        // Pressed again in the same dialog with nothing retyped, so the kept text is enough to try
        // once more.
        d.l.diPanel<QPushButton>(QStringLiteral("tombolSimpan"))->click();
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        QTRY_COMPARE(d.l.pesan(), QStringList{"Berhasil"});
        // The refused and the accepted attempt; the blank one was never sent.
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("tolak-feetrainer")), 2);
    }

    // The pencil opens the form with the record; a save there closes it with true and the list reloads.
    void bukaFormDanHalamanLain()
    {
        Daftar d;
        QVERIFY(d.buka(Json::array({baris(41, "Proses")})));
        QTRY_VERIFY(d.kartu(0));
        d.kartu(0)->findChild<QToolButton*>(QStringLiteral("tombolEditFee"))->click();
        QTRY_VERIFY(d.l.form);
        // The record itself travels with the navigation, so the form does not have to load it.
        QCOMPARE(json::bulat(d.l.nav->extraTerakhir, "id"), 41);
        QVERIFY(d.l.form->_modeEdit());
        // Stands in for a finished save: closing with true is what tells the list to reload, so no
        // request to save is needed here.
        d.l.nav->pop(true);
        QTRY_COMPARE(d.muat(), 2);

        d.l.daftar->tombolTambah()->tombol()->click();
        QTRY_VERIFY(d.l.form && !d.l.form->_modeEdit());
        // Closing with null means nothing was saved, so the list count has to stay at 2.
        d.l.nav->pop(nullptr);
        QTRY_VERIFY(!d.l.form);
        for (const char* nama : {"tombolRekapPph", "tombolKelolaTrainer"}) {
            d.l.daftar->findChild<QToolButton*>(QString::fromLatin1(nama))->click();
            // Either page ends the wait, because the loop serves both buttons; which one opened is
            // settled by the routes compared below.
            QTRY_VERIFY(d.l.rekap || d.l.master);
            d.l.nav->pop(nullptr);
            QTRY_VERIFY(!d.l.rekap && !d.l.master);
        }
        // The filter drops the other entries of the history and leaves the four openings in the
        // order they were clicked.
        QCOMPARE(d.l.nav->riwayat.filter(QStringLiteral("push")),
                 (QStringList{"push /feetrainer/form", "push /feetrainer/form", "push /feetrainer/rekap",
                              "push /feetrainer/trainer"}));
        QCOMPARE(d.muat(), 2); // coming back from the recap or the master reloads nothing
    }
};

// QTEST_MAIN supplies main() for this test program, so this file is built as a program of its own.
QTEST_MAIN(TestFeeTrainerList)
#include "test_feetrainer_list.moc"
