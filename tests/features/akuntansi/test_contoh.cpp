// Every page of the books over the demo server's sample replies: each tab, the ledger, the editor of a stored
// journal and the map show the samples' content (and a picture of each is kept for the eye).
#include "lingkungan_akuntansi.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/neu_card.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Answers each action with its sample reply from the demo server's files.
void pakaiContoh(LingkunganAkuntansi& l)
{
    // The folder comes from a macro set by the build. Each action's name is also its file's name,
    // so "neraca" is answered from neraca.json.
    QDir dir(QStringLiteral(KASORA_FIXTURES_DIR));
    for (const char* aksi : {"daftar-akun", "trial-balance", "neraca", "laba-rugi", "daftar-jurnal", "detail-jurnal",
                             "buku-besar", "daftar-peta-akun"}) {
        QFile f(dir.filePath(QString::fromLatin1(aksi) + QStringLiteral(".json")));
        QVERIFY2(f.open(QIODevice::ReadOnly), aksi);
        const auto isi = json::parse(f.readAll());
        // Text that does not parse and a top level that is not an object both fail here, and the
        // message names the action concerned.
        QVERIFY2(isi && isi->is_object(), aksi);
        // The content is passed on without ok() around it, so a sample file holds the whole reply
        // and not just its data.
        l.setel(QString::fromLatin1(aksi), *isi);
    }
}

} // namespace

class TestContoh : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    // The counts are rows in each tab's list and belong to the sample files: a sample that gains
    // or loses an entry needs its number changed here.
    void tabHub_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("jumlah");
        QTest::addColumn<QString>("gambar");
        QTest::newRow("coa") << int(AkuntansiScreen::kCoa) << 11 << "akuntansi_coa";
        QTest::newRow("jurnal") << int(AkuntansiScreen::kJurnal) << 4 << "akuntansi_jurnal";
        QTest::newRow("trial balance") << int(AkuntansiScreen::kTrialBalance) << 11 << "akuntansi_trial_balance";
        QTest::newRow("neraca") << int(AkuntansiScreen::kNeraca) << 23 << "akuntansi_neraca";
        QTest::newRow("laba rugi") << int(AkuntansiScreen::kLabaRugi) << 10 << "akuntansi_laba_rugi";
    }
    void tabHub()
    {
        QFETCH(int, tab);
        QFETCH(int, jumlah);
        QFETCH(QString, gambar);
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        pakaiContoh(l);
        l.buka(QStringLiteral("/akuntansi"));
        // Loading is also false before a load has begun, so the journal request must have been
        // counted as well.
        QTRY_VERIFY(l.env.server.jumlah(QStringLiteral("daftar-jurnal")) == 1 && !l.ctrl().state().loading);
        l.hub->tab()->setCurrentIndex(tab);
        HalamanDaftar* h = l.hub->halaman(static_cast<AkuntansiScreen::TabAkuntansi>(tab));
        // The count is compared at once after the tab is switched, without waiting: the load above
        // must already have filled every tab.
        QCOMPARE(h->daftar()->jumlah(), jumlah);
        // The first row has to be on screen before the picture is taken, or the picture could show
        // an empty list.
        QTRY_VERIFY(h->daftar()->widgetBaris(0) && h->daftar()->widgetBaris(0)->isVisible());
        QVERIFY(l.hub->banner()->kosong());
        QVERIFY(l.simpanGambar(l.jendela.get(), gambar));
    }

    void bukuBesar()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        pakaiContoh(l);
        l.nav->go(QStringLiteral("/akuntansi"));
        l.nav->push(QStringLiteral("/akuntansi/buku-besar"),
                    Json{{"kodeAkun", "1-1100"}, {"namaAkun", "Bank BCA Operasional"}});
        l.jendela->show();
        QTRY_VERIFY(l.bukuBesar && l.bukuBesar->kartuSaldoAwal()->isVisible());
        QCOMPARE(l.bukuBesar->halaman()->daftar()->jumlah(), 4);
        // Index 3 is the last of the four movements; waiting for it means the picture is taken
        // once that row has its widget.
        QTRY_VERIFY(l.bukuBesar->halaman()->daftar()->widgetBaris(3));
        QVERIFY(l.simpanGambar(l.jendela.get(), QStringLiteral("akuntansi_buku_besar")));
    }

    void editorJurnalTersimpan()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        pakaiContoh(l);
        l.muatCtrl();
        l.nav->go(QStringLiteral("/akuntansi"));
        // Only the journal's number is passed, so its lines must come from a load, and the test
        // waits until memuat() is false before counting them.
        l.nav->push(QStringLiteral("/akuntansi/jurnal"), Json{{"noJurnal", "JU-2025-0042"}});
        l.jendela->show();
        QTRY_VERIFY(l.editor && !l.editor->memuat());
        QCOMPARE(l.editor->editor()->jumlah(), 3);
        QTRY_VERIFY(l.editor->baris(2)->isVisible());
        // Index 1 is the second line. An amount of 375000.5 is shown with dots for thousands and a
        // comma for decimals, and its half rupiah must not be rounded away.
        QCOMPARE(l.editor->baris(1)->kredit()->teks(), QStringLiteral("375.000,5"));
        QCOMPARE(l.editor->teksBalance()->text(), QStringLiteral("Balance ✓"));
        QVERIFY(l.simpanGambar(l.jendela.get(), QStringLiteral("akuntansi_edit_jurnal")));
    }

    void jurnalOtomatis()
    {
        LingkunganAkuntansi l;
        QVERIFY(l.siap());
        pakaiContoh(l);
        l.nav->go(QStringLiteral("/akuntansi/jurnal-otomatis"));
        l.jendela->show();
        // The pointer is tested before it is used, and the wait goes on until all seven rows of
        // the sample are in the list.
        QTRY_VERIFY(l.otomatis && l.otomatis->halaman()->daftar()->jumlah() == 7);
        QTRY_VERIFY(l.otomatis->halaman()->daftar()->widgetBaris(0));
        QVERIFY(l.simpanGambar(l.jendela.get(), QStringLiteral("akuntansi_jurnal_otomatis")));
    }
};

QTEST_MAIN(TestContoh)
#include "test_contoh.moc"
