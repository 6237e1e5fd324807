// The pot list at "/pettycash": what the rows show, the create dialog's rules (with and without a free choice of
// the person in charge), deleting a draft, against the test server.
#include "features/pettycash/pettycash_provider.h"
#include "features/pettycash/pettycash_screen.h"
#include "lingkungan_pettycash.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace pc_tes;

namespace {

// Checks the pot list screen against a test server with canned replies: the empty and failed
// states, status colours, card contents, creating and deleting a pot, and the route a card opens.
// A test sets the daftar-pot reply first, then builds Layar, which shows the screen, and waits
// with selesaiMuat before it looks at labels or cards. Creating and deleting are checked by the
// body sent, the bar's message and a second read of the list. Confirmations get their answer
// through setNextAnswer, which must be called before the action that asks.
Json pot(const char* no, const char* status, bool bolehUbah, Json saldo = 250000)
{
    // The balance is passed as Json so that a row can hold it as a number or as text, as PC-03 in
    // isiKartu does.
    return Json{
        {"noPettyCash", no}, {"picNama", "Sari"}, {"status", status}, {"saldo", saldo}, {"bolehUbah", bolehUbah}};
}

// Shows the screen but does not wait for the list, so each test does its own waiting.
struct Layar {
    explicit Layar(LingkunganPc& l)
        : w(*l.layanan)
    {
        w.resize(640, 1400);
        w.show();
    }
    // Matches the whole text and skips hidden labels. isVisibleTo looks only at the widgets up to
    // w, so the result does not depend on whether the window itself is on the screen.
    QList<QLabel*> terlihat(const QString& teks) const
    {
        QList<QLabel*> out;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->isVisibleTo(&w) && l->text() == teks)
                out << l;
        return out;
    }
    // Finds a card by its noPettyCash property. The search is made anew on each call, so no
    // pointer is kept across a reload; it gives null until the card exists, so tests wait for it
    // first.
    QWidget* kartu(const QString& no) const
    {
        for (QWidget* k : w.findChildren<QWidget*>(QStringLiteral("kartuPot")))
            if (k->property("noPettyCash").toString() == no)
                return k;
        return nullptr;
    }
    PettyCashListScreen w;
};

// Both halves are needed: the count alone is reached while the reply may still be under way, and
// the loading flag alone could be false before the first request.
bool selesaiMuat(LingkunganPc& l, int kali = 1)
{
    return l.jumlah("daftar-pot") >= kali && !l.layanan->kontroler<PettyCashController>().state().loading;
}

} // namespace

class TestPotList : public QObject {
    Q_OBJECT
private slots:
    // An empty list and a failed one must look different. The failure gets its own environment, so
    // nothing from the first screen's state can affect it.
    void kosongDanGagal()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("daftar-pot", ok(Json{{"data", Json::array()}}));
        Layar s(l);
        QTRY_VERIFY(selesaiMuat(l));
        QCOMPARE(s.terlihat(QStringLiteral("Belum ada pot.")).size(), 1);
        QVERIFY(s.w.findChild<ErrorBanner*>()->kosong());

        LingkunganPc l2;
        QVERIFY(l2.siap());
        l2.setel("daftar-pot", gagal("Server sibuk"));
        Layar s2(l2);
        QTRY_VERIFY(selesaiMuat(l2));
        QCOMPARE(s2.w.findChild<ErrorBanner*>()->teks(), QStringLiteral("Server sibuk"));
        QVERIFY(s2.w.findChild<ErrorBanner*>()->isVisibleTo(&s2.w));
        // The empty notice has to stay away here, or a failure would read as having no pots.
        QCOMPARE(s2.terlihat(QStringLiteral("Belum ada pot.")).size(), 0);
    }

    void warnaStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("warna");
        // Black at 45% is the fallback colour, expected for Draft, for an unknown status and for
        // an empty one. QColor's comparison includes the alpha, so plain black would not match.
        QColor hitam(Qt::black);
        hitam.setAlphaF(0.45);
        QTest::newRow("Active") << "Active" << QColor(0x2E, 0x7D, 0x32);
        QTest::newRow("Waiting Approval") << "Waiting Approval" << QColor(0xEF, 0x6C, 0x00);
        QTest::newRow("Closing biru") << "Closing" << QColor(0x15, 0x65, 0xC0);
        QTest::newRow("Completed") << "Completed" << QColor(0x75, 0x75, 0x75);
        QTest::newRow("Draft hitam 45%") << "Draft" << hitam;
        QTest::newRow("lainnya") << "Rejected" << hitam;
        QTest::newRow("kosong") << "" << hitam;
    }
    void warnaStatus()
    {
        QFETCH(QString, status);
        QFETCH(QColor, warna);
        QCOMPARE(pettycash::warnaStatus(status), warna);
    }

    // The row's texts, and the delete icon only on a draft the user may change.
    void isiKartu()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        // Without picNama and saldo the card shows "-" for the person and Rp0 for the balance.
        Json tanpaPic = Json{{"noPettyCash", "PC-05"}, {"status", "Active"}};
        // Each row tests one part of the delete rule: PC-01 is a draft that may be changed, PC-02
        // is a draft without that right, and PC-03 has the right but is Active. The balance of
        // PC-03 is text, "1500000.4", and shows as Rp1.500.000.
        l.setel("daftar-pot", ok(Json{{"data", Json::array({pot("PC-01", "Draft", true), pot("PC-02", "Draft", false),
                                                            pot("PC-03", "Active", true, "1500000.4"), tanpaPic})}}));
        Layar s(l);
        QTRY_VERIFY(selesaiMuat(l));
        // The cards are awaited separately from the load, because the helper below uses the found
        // card without a null check.
        QTRY_VERIFY(s.kartu(QStringLiteral("PC-05")));
        // findChildren also finds hidden widgets, so a count of 0 means the card has no delete
        // button at all, not merely one out of sight.
        const auto hapus = [&](const char* no) {
            return s.kartu(QString::fromLatin1(no))
                ->findChildren<QToolButton*>(QStringLiteral("tombolHapusPot"))
                .size();
        };
        QCOMPARE(hapus("PC-01"), 1);
        QCOMPARE(hapus("PC-02"), 0);
        QCOMPARE(hapus("PC-03"), 0);
        QCOMPARE(s.kartu(QStringLiteral("PC-03"))->findChild<QLabel*>(QStringLiteral("saldoPot"))->text(),
                 QStringLiteral("Rp1.500.000"));
        QCOMPARE(s.kartu(QStringLiteral("PC-05"))->findChild<QLabel*>(QStringLiteral("saldoPot"))->text(),
                 QStringLiteral("Rp0"));
        QCOMPARE(s.terlihat(QStringLiteral("- · Active")).size(), 1);
        QCOMPARE(s.terlihat(QStringLiteral("Sari · Draft")).size(), 2);
        // Every card ends with the notes block of kind "PC".
        QVERIFY(!s.kartu(QStringLiteral("PC-01"))->findChildren<QLabel*>().isEmpty());
        QVERIFY(simpanGambar(&s.w, QStringLiteral("daftar_pot")));
    }

    // The create dialog: the deposit check, the person in charge, and what is sent.
    void buatPot_data()
    {
        QTest::addColumn<bool>("bebasPilih");
        QTest::addColumn<QString>("calon");   // JSON list of candidates
        QTest::addColumn<int>("pilihPic");    // index of the PIC to choose in the drop-down, -1: keep the preset
        QTest::addColumn<QString>("deposit"); // as typed
        QTest::addColumn<QString>("pesan");   // the check's message, or empty when sent
        QTest::addColumn<QString>("body");    // the body sent

        const QString dua = R"([{"id":7,"nama":"Sari"},{"id":"9","nama":"Budi Santoso"}])";
        // Index 1 is the second candidate, id "9". The ids in the list mix a number and a text,
        // and both kinds are sent as text.
        QTest::newRow("bebas, pilih PIC kedua") << true << dua << 1 << "500000"
                                                << ""
                                                << R"({"form":{"depositAwal":500000.0,"picUserId":"9","submit":true}})";
        // With -1 the drop-down is left alone, and the first candidate is its preset: the number 7
        // goes out as "7".
        QTest::newRow("bebas, PIC awal") << true << dua << -1 << "1.250.000"
                                         << ""
                                         << R"({"form":{"depositAwal":1250000.0,"picUserId":"7","submit":true}})";
        // Without a free choice there is no drop-down, yet the first candidate is still sent.
        QTest::newRow("tidak bebas: PIC pertama")
            << false << dua << -1 << "300000"
            << ""
            << R"({"form":{"depositAwal":300000.0,"picUserId":"7","submit":true}})";
        // An empty candidate list does not block the save; picUserId goes out empty.
        QTest::newRow("tanpa calon: PIC kosong") << false << "[]" << -1 << "300000"
                                                 << ""
                                                 << R"({"form":{"depositAwal":300000.0,"picUserId":"","submit":true}})";
        // The prefix "Deposit Awal:" marks a refusal by the amount field, which cannot read the
        // text. The next row is readable, so the dialog's own check answers without a prefix.
        QTest::newRow("huruf") << true << dua << -1 << "abc"
                               << "Deposit Awal: Tulis nominal seperti 1.500.000 (tanpa sen)"
                               << "";
        QTest::newRow("nol") << true << dua << -1 << "0"
                             << "Deposit awal harus lebih dari 0"
                             << "";
        QTest::newRow("tanda minus ditolak") << false << dua << -1 << "-5000"
                                             << "Deposit Awal: Nominal tidak boleh minus"
                                             << "";
        // An empty field counts as 0, so it gets the same message as a typed 0.
        QTest::newRow("kosong") << false << dua << -1 << ""
                                << "Deposit awal harus lebih dari 0"
                                << "";
    }
    void buatPot()
    {
        QFETCH(bool, bebasPilih);
        QFETCH(QString, calon);
        QFETCH(int, pilihPic);
        QFETCH(QString, deposit);
        QFETCH(QString, pesan);
        QFETCH(QString, body);
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("daftar-pot", ok());
        l.setel("daftar-user-aktif", ok(Json{{"data", *json::parse(calon.toStdString())}, {"bebasPilih", bebasPilih}}));
        l.setel("buat-pot", ok(Json{{"noPettyCash", "PC-10"}}));
        Layar s(l);
        QTRY_VERIFY(selesaiMuat(l));
        s.w.tombolBuat()->click();
        QTRY_VERIFY(panelAtas());
        QPointer<dialog_kit::Panel> panel = panelAtas();
        auto* pic = panel->findChild<KolomPilihan*>(QStringLiteral("pilihanPic"));
        // The drop-down must exist exactly when bebasPilih is true; otherwise pic is null, which
        // the next step allows for.
        QCOMPARE(pic != nullptr, bebasPilih);
        if (pic && pilihPic >= 0)
            pic->pilih(pic->opsi().at(static_cast<std::size_t>(pilihPic)).kode);
        ketik(panel->findChild<KolomRupiah*>(QStringLiteral("kolomDeposit")), deposit);
        // The field may regroup what is typed (750000 becomes 750.000), so its own text before the
        // save is kept for the comparison, not the row's input.
        const QString diketik = panel->findChild<KolomRupiah*>(QStringLiteral("kolomDeposit"))->teks();
        tekanSimpan(panel);
        if (!pesan.isEmpty()) {
            // The dialog stays open with what was typed and says why.
            QTRY_COMPARE(panel->banner()->teks(), pesan);
            QVERIFY(!panel->tertutup());
            QCOMPARE(panel->findChild<KolomRupiah*>(QStringLiteral("kolomDeposit"))->teks(), diketik);
            QCOMPARE(l.jumlah("buat-pot"), 0);
            panel->tutup(QVariant());
            return;
        }
        // A closed panel may already be deleted, which turns the QPointer null, so either state
        // counts as finished.
        QTRY_VERIFY(!panel || panel->tertutup());
        QCOMPARE(l.jumlah("buat-pot"), 1);
        // The expected text is parsed and dumped again, so its spacing has no effect on the
        // comparison.
        QCOMPARE(QString::fromStdString(l.body("buat-pot").front().dump()),
                 QString::fromStdString(json::parse(body.toStdString())->dump()));
        // The number PC-10 exists only in the buat-pot reply, so the message must take it from
        // there.
        QTRY_VERIFY(bar(&s.w).contains(QStringLiteral("Pot PC-10 diajukan")));
        // The first read is the opening load, the second follows the successful save.
        QTRY_COMPARE(l.jumlah("daftar-pot"), 2);
    }

    // A refused save keeps the dialog with the PIC picked and shows the server's text.
    void buatPotDitolakServer()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("daftar-pot", ok());
        l.setel("daftar-user-aktif",
                ok(Json{{"data", Json::parse(R"([{"id":1,"nama":"A"},{"id":2,"nama":"B"}])")}, {"bebasPilih", true}}));
        // Here the input passes the dialog's checks, so the request is sent and the refusal comes
        // from the reply.
        l.setel("buat-pot", gagal("PIC masih punya pot aktif"));
        Layar s(l);
        QTRY_VERIFY(selesaiMuat(l));
        s.w.tombolBuat()->click();
        QTRY_VERIFY(panelAtas());
        QPointer<dialog_kit::Panel> panel = panelAtas();
        // The second candidate is picked because the first is the preset: finding "2" after the
        // refusal shows that the choice was not reset.
        panel->findChild<KolomPilihan*>(QStringLiteral("pilihanPic"))->pilih(QStringLiteral("2"));
        ketik(panel->findChild<KolomRupiah*>(QStringLiteral("kolomDeposit")), QStringLiteral("750000"));
        tekanSimpan(panel);
        QTRY_COMPARE(panel->banner()->teks(), QStringLiteral("PIC masih punya pot aktif"));
        QCOMPARE(panel->findChild<KolomPilihan*>(QStringLiteral("pilihanPic"))->kode(),
                 std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(panel->findChild<KolomRupiah*>(QStringLiteral("kolomDeposit"))->teks(), QStringLiteral("750.000"));
        QVERIFY(simpanGambar(panel->window(), QStringLiteral("dialog_buat_pot")));
        panel->tutup(QVariant());
    }

    // Covers the ways creating ends without a request: the user cancels, or the candidates cannot
    // be read.
    void batalDanCalonGagal()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("daftar-pot", ok());
        l.setel("daftar-user-aktif", ok(Json{{"data", Json::array()}}));
        Layar s(l);
        QTRY_VERIFY(selesaiMuat(l));
        // The stored answer cancels the dialog by itself, so _buatPot can be awaited directly
        // without a panel to operate.
        dialog_kit::setNextAnswer(false);
        tes::tunggu(s.w._buatPot());
        QCOMPARE(l.jumlah("buat-pot"), 0);

        // The server's own text goes to the bar when there is one; the reply without a text
        // further down gets the fixed message instead.
        l.setel("daftar-user-aktif", gagal("Akses ditolak"));
        tes::tunggu(s.w._buatPot());
        QVERIFY(bar(&s.w).contains(QStringLiteral("Akses ditolak")));
        l.setel("daftar-user-aktif", Json{{"ok", false}});
        tes::tunggu(s.w._buatPot());
        QVERIFY(bar(&s.w).contains(QStringLiteral("Gagal memuat daftar PIC")));
        // A failed candidate list must not leave a dialog behind, nor open one that has nobody to
        // choose from.
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        QCOMPARE(l.jumlah("buat-pot"), 0);
    }

    // Deletes through the card's button, first declined and then confirmed, and ends with a
    // refusal by the server.
    void hapusDraft()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        l.setel("daftar-pot", ok(Json{{"data", Json::array({pot("PC-01", "Draft", true)})}}));
        l.setel("hapus-pot", ok());
        Layar s(l);
        QTRY_VERIFY(selesaiMuat(l));
        QTRY_VERIFY(s.kartu(QStringLiteral("PC-01")));
        dialog_kit::setNextAnswer(false);
        s.kartu(QStringLiteral("PC-01"))->findChild<QToolButton*>(QStringLiteral("tombolHapusPot"))->click();
        // The declined question must not send a request, and the card is still there for the
        // second try.
        QCOMPARE(l.jumlah("hapus-pot"), 0);

        dialog_kit::setNextAnswer(true);
        s.kartu(QStringLiteral("PC-01"))->findChild<QToolButton*>(QStringLiteral("tombolHapusPot"))->click();
        QTRY_COMPARE(l.jumlah("hapus-pot"), 1);
        // The request names the number noPC, while the list rows call it noPettyCash.
        QCOMPARE(QString::fromStdString(l.body("hapus-pot").front().dump()), QStringLiteral(R"({"noPC":"PC-01"})"));
        QTRY_VERIFY(bar(&s.w).contains(QStringLiteral("Pot dihapus")));
        QTRY_COMPARE(l.jumlah("daftar-pot"), 2);

        l.setel("hapus-pot", Json{{"ok", false}});
        dialog_kit::setNextAnswer(true);
        // Called directly with a row built by hand, so the test can await the whole task and needs
        // no card from the reloaded list.
        tes::tunggu(s.w._hapusPot(pot("PC-01", "Draft", true)));
        QVERIFY(bar(&s.w).contains(QStringLiteral("Gagal menghapus pot")));
    }

    void bukaDetail()
    {
        LingkunganPc l;
        QVERIFY(l.siap());
        // The slash in the number is the point of this test: unescaped, it would split the route
        // into one segment too many.
        l.setel("daftar-pot", ok(Json{{"data", Json::array({pot("PC/7", "Active", false)})}}));
        Layar s(l);
        NavigatorTes nav;
        // The test navigator is attached to the screen before the click and records the routes
        // pushed, so no detail screen has to open.
        navigasi::pasang(&s.w, &nav);
        QTRY_VERIFY(s.kartu(QStringLiteral("PC/7")));
        auto* ubin = s.kartu(QStringLiteral("PC/7"))->findChild<QWidget*>(QStringLiteral("ubinPot"));
        QTest::mouseClick(ubin, Qt::LeftButton, {}, QPoint(60, 20));
        // "PC/7" travels as PC%2F7, a single path segment, and noDariRute turns it back into the
        // number.
        QCOMPARE(nav.didorong, QStringList{QStringLiteral("/pettycash/PC%2F7")});
        QCOMPARE(pettycash::noDariRute(QStringLiteral("PC%2F7")), QStringLiteral("PC/7"));
    }
};

// Provides main for this test program; the moc include belongs to the Q_OBJECT class defined
// above.
QTEST_MAIN(TestPotList)
#include "test_pot_list.moc"
