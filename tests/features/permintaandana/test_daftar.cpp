// The fund request list: what each card offers, and its lines, PDF, edit, proof, delete and completeness actions.
#include "core/temp_files.h"
#include "features/permintaandana/permintaandana_provider.h"
#include "features/permintaandana/permintaandana_screen.h"
#include "lingkungan_dana.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// Builds one row of the list reply. Optional keys are left out instead of sent empty: a null
// disetujui or an empty bukti adds no key. Zero is not null, so pd("PD-2", "Waiting Approval",
// 1500000, 0) does send "disetujui": 0, a different case from the draft row that lacks the key.
Json pd(const char* no, const char* status, double diminta = 1500000, Json disetujui = nullptr, const char* bukti = "")
{
    Json r = {{"no", no}, {"status", status}, {"pemohon", "Budi"}, {"tanggal", "2025-06-02"}, {"diminta", diminta}};
    if (!disetujui.is_null())
        r["disetujui"] = disetujui;
    // Looks at the first character, so bukti has to point to a string; a null pointer would be
    // dereferenced here.
    if (bukti[0])
        r["buktiTfUrl"] = bukti;
    // The same note goes into every row whatever its status, so tombolPerStatus can look for one
    // fixed text on the card.
    r["ketOtomatis"] = "Menunggu persetujuan direktur";
    return r;
}

// Holds one window, one test server and the list screen opened in it. The navigator's page factory
// keeps a pointer to this object, so a Daftar must stay where it was built while its window is in
// use. s is null until the page is first built and becomes null again when that page is destroyed.
struct Daftar {
    LingkunganDana l;
    QPointer<PermintaanDanaListScreen> s;

    // The reply and the route have to be in place before the page is opened, because opening it
    // starts the first load. The factory makes a new screen at every opening and points s at the
    // newest one, which dibukaUlangSaatBerjalan relies on.
    void buka(const Json& data)
    {
        setelDaftar(data);
        l.nav->daftar(QStringLiteral("/permintaandana/daftar"), [this](const Json&) {
            s = new PermintaanDanaListScreen(*l.layanan);
            return s.data();
        });
        l.buka(QStringLiteral("/permintaandana/daftar"));
    }
    // Replaces the list reply for later loads without causing one. A test that wants new rows on
    // the cards calls this first and then triggers the reload.
    void setelDaftar(const Json& data)
    {
        l.env.server.setel(QStringLiteral("daftar-permintaan-dana"), Balasan::json({{"ok", true}, {"data", data}}));
    }
    // The result can be null while the rows have not arrived, so tests wait for it with
    // QTRY_VERIFY before they use the card.
    QWidget* kartu(int i) const { return s->halaman()->daftar()->widgetBaris(i); }
    // Null means that either the card or the button does not exist. A hidden or disabled button is
    // still found, so a test of what the user can see needs tombolKartu instead.
    QPushButton* tombol(int i, const char* nama) const
    {
        QWidget* k = kartu(i);
        return k ? k->findChild<QPushButton*>(QString::fromLatin1(nama)) : nullptr;
    }
    // Collects the texts of the card's action buttons in the order of the object tree, and tests
    // compare that order too. The card must exist, since kartu(i) is used unchecked.
    QStringList tombolKartu(int i) const
    {
        QStringList out;
        // isVisibleTo asks whether the button would show if the card did, so the result does not
        // depend on the card itself being on screen.
        for (QPushButton* b : kartu(i)->findChildren<QPushButton*>())
            if (b->property("kasoraAksiKartu").isValid() && b->isVisibleTo(kartu(i)))
                out << b->text();
        return out;
    }
    // Gives the full text of every label that is not hidden within the card, so contains() on the
    // result matches a whole label and not a part of one. The card must exist.
    QStringList teksKartu(int i) const
    {
        QStringList out;
        for (QLabel* b : kartu(i)->findChildren<QLabel*>())
            if (b->isVisibleTo(kartu(i))) // a card filled again keeps what a row lacks, hidden
                out << b->text();
        return out;
    }
    // Counts the list requests that reached the server since the fixture was made. Tests that care
    // about reloads take this number first and compare the difference.
    int muat() const { return l.env.server.jumlah(QStringLiteral("daftar-permintaan-dana")); }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot of the same name. Tests that need the screen build their own Daftar, so replies and
// request counts start afresh.
class TestDaftar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    void kosongDanGagal()
    {
        {
            // Each block has its own Daftar, so the failing case below starts with a new server
            // and a count of zero.
            Daftar d;
            QVERIFY(d.l.siap());
            d.buka(Json::array());
            QTRY_COMPARE(d.muat(), 1);
            QCOMPARE(d.l.env.server.permintaanAksi(QStringLiteral("daftar-permintaan-dana"))[0].json(),
                     Json({{"filterStatus", ""}}));
            auto* kosong = d.s->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
            QTRY_VERIFY(kosong->isVisible());
            QCOMPARE(kosong->text(), QStringLiteral("Belum ada permintaan dana."));
        }
        {
            Daftar d;
            QVERIFY(d.l.siap());
            // The reply carries no error text, so the banner has to fall back on the screen's own
            // sentence.
            d.l.env.server.setel(QStringLiteral("daftar-permintaan-dana"), Balasan::json({{"ok", false}}));
            // The route is registered by hand because Daftar::buka would first replace the failing
            // reply with a successful one.
            d.l.nav->daftar(QStringLiteral("/d"), [&d](const Json&) {
                d.s = new PermintaanDanaListScreen(*d.l.layanan);
                return d.s.data();
            });
            d.l.buka(QStringLiteral("/d"));
            auto* banner = d.s->findChild<ErrorBanner*>();
            QTRY_COMPARE(banner->teks(), QStringLiteral("Gagal memuat permintaan dana"));
            // A failed load must not look like an empty list, so the sentence for no requests
            // stays hidden beside the banner.
            QVERIFY(!d.s->findChild<QLabel*>(QStringLiteral("kalimatKosong"))->isVisible());
        }
    }

    // What a card offers follows the status and the proof alone.
    void tombolPerStatus_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QStringList>("tombol");
        QTest::addColumn<bool>("garisBukti");
        QTest::addColumn<QString>("disetujui");
        // The expected lists below are written in the order in which the card holds its buttons,
        // so moving a button on the card breaks these rows as well.
        const QString r = QStringLiteral("Rincian"), p = QStringLiteral("Download PDF"), e = QStringLiteral("Edit"),
                      u = QStringLiteral("Upload Bukti TF"), h = QStringLiteral("Hapus"),
                      k = QStringLiteral("Minta Kelengkapan");
        QTest::newRow("draft") << pd("PD-1", "Draft") << QStringList{r, p, e, h, k} << false << QString();
        // The row sends an approved amount of 0 and still expects no "Disetujui" line: a zero
        // amount is treated like a missing one here.
        QTest::newRow("menunggu") << pd("PD-2", "Waiting Approval", 1500000, 0) << QStringList{r, p, e, k} << false
                                  << QString();
        // An approved request without proof is the one case that offers the upload. The amount
        // 1250000 has to appear as "Rp1.250.000", with dots between the thousands.
        QTest::newRow("disetujui tanpa bukti") << pd("PD-3", "Approved", 1500000, 1250000) << QStringList{r, p, u, k}
                                               << false << QStringLiteral("Disetujui: Rp1.250.000");
        // Same status and amounts as the row above; the proof address alone removes the upload
        // button and brings the proof line.
        QTest::newRow("disetujui dengan bukti")
            << pd("PD-4", "Approved", 1500000, 1250000, "https://keuangan.qor.co.id/files/tf.jpg")
            << QStringList{r, p, k} << true << QStringLiteral("Disetujui: Rp1.250.000");
        QTest::newRow("ditolak") << pd("PD-5", "Rejected") << QStringList{r, p, k} << false << QString();
    }
    void tombolPerStatus()
    {
        QFETCH(Json, baris);
        QFETCH(QStringList, tombol);
        QFETCH(bool, garisBukti);
        QFETCH(QString, disetujui);
        Daftar d;
        QVERIFY(d.l.siap());
        d.buka(Json::array({baris}));
        QTRY_VERIFY(d.kartu(0));
        QCOMPARE(d.tombolKartu(0), tombol);
        const QStringList teks = d.teksKartu(0);
        QVERIFY(teks.contains(QStringLiteral("Diminta: Rp1.500.000")));
        QVERIFY(teks.contains(QStringLiteral("Budi · 2025-06-02")));
        // Compared with the flag instead of merely verified, so a proof line on a card without
        // proof fails as well.
        QCOMPARE(teks.contains(QStringLiteral("✓ Bukti transfer sudah diunggah")), garisBukti);
        // The label may not exist on a card without an approved amount; that is turned into an
        // empty string, which is what those rows expect.
        auto* setuju = d.kartu(0)->findChild<QLabel*>(QStringLiteral("disetujuiPd"));
        QCOMPARE(setuju ? setuju->text() : QString(), disetujui);
        // The notes block is the card's footer.
        QVERIFY(teks.contains(QStringLiteral("Menunggu persetujuan direktur")));
    }

    // A reload fills the cards made before with the new rows: their buttons follow the status of the request the card
    // shows now, and a press acts on that request, never on the one the card was made for.
    void kartuDiisiUlang()
    {
        Daftar d;
        QVERIFY(d.l.siap());
        d.buka(Json::array({pd("PD-1", "Draft"), pd("PD-2", "Approved", 1500000, 1250000)}));
        QTRY_VERIFY(d.kartu(1));
        // The widgets' addresses are kept to show after the reload that the cards were filled
        // again and not rebuilt.
        const QWidget* pertama = d.kartu(0);
        const QWidget* kedua = d.kartu(1);
        // The same two requests come back in swapped order, so position 0 changes from a draft to
        // an approved request and position 1 the other way round.
        d.setelDaftar(Json::array({pd("PD-2", "Approved", 1500000, 1250000), pd("PD-1", "Draft")}));
        const int muat = d.muat();
        tes::tunggu(d.s->halaman()->muatUlang());
        // The request count rises as soon as the server is asked, before the cards are filled.
        // Waiting for the card's own number to become PD-2 keeps the checks below from reading the
        // old contents.
        QTRY_VERIFY(d.muat() > muat && d.kartu(1) && d.kartu(0)->property("kasoraNoPd") == QStringLiteral("PD-2"));
        // Either old widget is accepted at either position: reuse by position and reuse by request
        // number both pass, but a new widget does not.
        QVERIFY(d.kartu(0) == pertama || d.kartu(0) == kedua);
        QVERIFY(d.kartu(1) == pertama || d.kartu(1) == kedua);
        QCOMPARE(d.tombolKartu(0), (QStringList{"Rincian", "Download PDF", "Upload Bukti TF", "Minta Kelengkapan"}));
        QCOMPARE(d.tombolKartu(1), (QStringList{"Rincian", "Download PDF", "Edit", "Hapus", "Minta Kelengkapan"}));
        QVERIFY(d.teksKartu(0).contains(QStringLiteral("Disetujui: Rp1.250.000")));
        QVERIFY(!d.teksKartu(1).contains(QStringLiteral("Disetujui: Rp1.250.000")));
        // A refused export ends the action without a file or a follow-up dialog, which is enough
        // to see which number the press sent.
        d.l.env.server.setel(QStringLiteral("export-pdf-permintaan-dana"),
                             Balasan::json({{"ok", false}, {"error", "PDF belum siap"}}));
        QTest::mouseClick(d.tombol(0, "tombolDownloadPdf"), Qt::LeftButton);
        QTRY_COMPARE(d.l.env.server.jumlah(QStringLiteral("export-pdf-permintaan-dana")), 1);
        QCOMPARE(d.l.env.server.permintaanAksi(QStringLiteral("export-pdf-permintaan-dana"))[0].json(),
                 Json({{"no", "PD-2"}}));
        // Waits for the action to finish, so the fixture is not torn down with an export still
        // running.
        QTRY_VERIFY(!d.s->sedangDiproses(QStringLiteral("PD-2")));
    }

    // The PDF is written under a name made of safe characters inside the temporary documents folder, replacing
    // an earlier copy; while it downloads only "Rincian" of its card stays usable.
    void downloadPdf()
    {
        Daftar d;
        QVERIFY(d.l.siap());
        // A request number with slashes, parent-folder steps, dots and a space, none of which may
        // reach the file name unchanged.
        const QString noJahat = QStringLiteral("PD/../../.ssh/authorized_keys 01");
        d.buka(Json::array({pd(json::s(noJahat).c_str(), "Draft"), pd("PD-2", "Draft")}));
        QTRY_VERIFY(d.kartu(1));
        // The export reply holds only an address; the PDF is fetched from it in a second request,
        // answered by the path set below.
        d.l.env.server.setel(
            QStringLiteral("export-pdf-permintaan-dana"),
            Balasan::json({{"ok", true}, {"url", json::s(d.l.env.server.alamat(QStringLiteral("/files/pd.pdf")))}}));
        d.l.env.server.setelPath(QStringLiteral("/files/pd.pdf"),
                                 Balasan::teks("%PDF-satu", "application/pdf").denganTunda(400ms));
        // The answer must be set before the click, because the dialog takes it when the download
        // ends.
        dialog_kit::setNextAnswer(QVariant()); // the open/print/save choice is dismissed
        QTest::mouseClick(d.tombol(0, "tombolDownloadPdf"), Qt::LeftButton);
        // Checked straight after the click without waiting, so the screen has to mark the request
        // as busy within the click itself. The 400 ms delay of the file keeps it busy during the
        // checks that follow.
        QVERIFY(d.s->sedangDiproses(noJahat));
        QVERIFY(!d.tombol(0, "tombolDownloadPdf")->isEnabled());
        QVERIFY(!d.tombol(0, "tombolEdit")->isEnabled());
        QVERIFY(!d.tombol(0, "tombolHapus")->isEnabled());
        QVERIFY(d.tombol(0, "tombolRincian")->isEnabled());
        // The busy state belongs to one request number, so the second card stays usable.
        QVERIFY(d.tombol(1, "tombolDownloadPdf")->isEnabled());
        QTRY_VERIFY(!d.s->pdfTerakhir().isEmpty());
        QVERIFY(d.tombol(0, "tombolDownloadPdf")->isEnabled());
        QCOMPARE(d.l.env.server.permintaanAksi(QStringLiteral("export-pdf-permintaan-dana"))[0].json(),
                 Json({{"no", json::s(noJahat)}}));

        // Both sides are compared as canonical paths, because a temporary folder reached through a
        // symbolic link would otherwise differ in spelling.
        const QString folder = QFileInfo(temp_files::direktoriDokumen().value_or(QString())).canonicalFilePath();
        const QFileInfo info(d.s->pdfTerakhir());
        QCOMPARE(info.absoluteDir().canonicalPath(), folder);
        QVERIFY2(info.fileName().startsWith(QStringLiteral("permintaan_dana_PD_")), qPrintable(info.fileName()));
        QVERIFY(info.fileName().endsWith(QStringLiteral(".pdf")));
        static const QRegularExpression aman(QStringLiteral("^[A-Za-z0-9._-]+$"));
        QVERIFY(aman.match(info.fileName()).hasMatch());
        // The single dot is the one before "pdf", so the dots of the request number were replaced
        // as well.
        QCOMPARE(info.fileName().count(QLatin1Char('.')), 1);

        // Again: the same file, new contents.
        d.l.env.server.setelPath(QStringLiteral("/files/pd.pdf"), Balasan::teks("%PDF-dua", "application/pdf"));
        const QString pertama = d.s->pdfTerakhir();
        dialog_kit::setNextAnswer(QVariant());
        QTest::mouseClick(d.tombol(0, "tombolDownloadPdf"), Qt::LeftButton);
        // The path from the first download is still set, so it cannot signal the end of the second
        // one; the busy state is waited for instead.
        QTRY_VERIFY(!d.s->sedangDiproses(noJahat));
        QCOMPARE(d.s->pdfTerakhir(), pertama);
        QFile f(pertama);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The new text has 8 bytes and the old one 9, so a file overwritten without being cut to
        // length would show a leftover byte.
        QCOMPARE(f.readAll(), QByteArray("%PDF-dua"));
        // One file in the folder means that the second download left neither a numbered copy nor a
        // partial file behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

    // The list closed and opened again while a request's PDF is made: that request's buttons are off (its lines
    // stay readable) and a press sends nothing; they come back with the answer.
    void dibukaUlangSaatBerjalan()
    {
        Daftar d;
        QVERIFY(d.l.siap());
        d.buka(Json::array({pd("PD-1", "Draft"), pd("PD-2", "Draft")}));
        QTRY_VERIFY(d.kartu(1));
        const QString aksi = QStringLiteral("export-pdf-permintaan-dana");
        // Late enough for a loaded machine to open the list again before it; the client waits for it.
        d.l.env.api->setOpsi(LingkunganApi::opsiKirimanBesar());
        d.l.env.server.setel(aksi, Balasan::json({{"ok", false}, {"error", "Belum bisa"}}).denganTunda(4000ms));
        QTest::mouseClick(d.tombol(0, "tombolDownloadPdf"), Qt::LeftButton);
        // The request has to be at the server before the list is opened again, so that the action
        // is known to be running.
        QTRY_COMPARE(d.l.env.server.jumlah(aksi), 1);

        // Remembers the first screen so that the wait below can tell when s points to the new one.
        // It opens through l.buka, which keeps the route and the replies already set.
        const QPointer<PermintaanDanaListScreen> lama = d.s;
        d.l.buka(QStringLiteral("/permintaandana/daftar"));
        QTRY_VERIFY(d.s != lama && d.kartu(1));
        // This screen did not start the export, so the busy state must outlive the screen that
        // did.
        QVERIFY(d.s->sedangDiproses(QStringLiteral("PD-1")));
        for (const char* nama : {"tombolDownloadPdf", "tombolEdit", "tombolHapus", "tombolMintaKelengkapan"})
            QVERIFY2(!d.tombol(0, nama)->isEnabled(), nama);
        QVERIFY(d.tombol(0, "tombolRincian")->isEnabled());
        QVERIFY(d.tombol(1, "tombolDownloadPdf")->isEnabled());
        // A mouse click on a disabled button emits nothing, so the signal is emitted directly to
        // reach the handler and prove that it refuses a busy request by itself.
        emit d.tombol(0, "tombolDownloadPdf")->clicked();
        emit d.tombol(0, "tombolEdit")->clicked();
        QTest::qWait(50);
        QCOMPARE(d.l.env.server.jumlah(aksi), 1);
        // Edit fetches the request's lines before it opens the form, so a count of zero shows that
        // the press stopped before that step.
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("rincian-permintaan-dana")), 0);
        // The reply is held for 4 seconds, and the default wait of QTRY_VERIFY is 5, too tight on
        // a slow machine; hence the longer limit.
        QTRY_VERIFY_WITH_TIMEOUT(d.tombol(0, "tombolDownloadPdf")->isEnabled(), 15000);
        QVERIFY(!d.s->sedangDiproses(QStringLiteral("PD-1")));
    }

    void downloadGagal_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        // A reply that says ok but has no address counts as a failure.
        QTest::newRow("tanpa url") << Json{{"ok", true}} << QStringLiteral("Gagal mengunduh PDF");
        // The server's own error text is shown as it is, in place of the general sentence.
        QTest::newRow("ditolak") << Json{{"ok", false}, {"error", "Belum disetujui"}}
                                 << QStringLiteral("Belum disetujui");
        // The export succeeds here and the fetch of the file fails, since nothing is expected to
        // listen on port 1 of the local machine.
        QTest::newRow("file hilang") << Json{{"ok", true}, {"url", "http://127.0.0.1:1/tidak-ada.pdf"}}
                                     << QStringLiteral("Gagal mengunduh PDF");
    }
    void downloadGagal()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        Daftar d;
        QVERIFY(d.l.siap());
        d.buka(Json::array({pd("PD-1", "Approved")}));
        QTRY_VERIFY(d.kartu(0));
        d.l.env.server.setel(QStringLiteral("export-pdf-permintaan-dana"), Balasan::json(balasan));
        QTest::mouseClick(d.tombol(0, "tombolDownloadPdf"), Qt::LeftButton);
        // The whole list of messages is compared, so a second message for the same failure would
        // fail the test.
        QTRY_COMPARE(d.l.pesan(), QStringList{pesan});
        QVERIFY(!d.s->sedangDiproses(QStringLiteral("PD-1")));
        QVERIFY(d.tombol(0, "tombolDownloadPdf")->isEnabled());
        QVERIFY(d.s->pdfTerakhir().isEmpty());
    }

    void hapus_data()
    {
        QTest::addColumn<bool>("setuju");
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("pesan");
        // The number of extra list loads expected: one after a successful delete, none when the
        // server refuses or the user cancels.
        QTest::addColumn<int>("muatUlang");
        QTest::newRow("dihapus") << true << Json{{"ok", true}} << QStringLiteral("Dihapus") << 1;
        QTest::newRow("ditolak") << true << Json{{"ok", false}} << QStringLiteral("Gagal menghapus permintaan dana")
                                 << 0;
        QTest::newRow("batal") << false << Json{{"ok", true}} << QString() << 0;
    }
    void hapus()
    {
        QFETCH(bool, setuju);
        QFETCH(Json, balasan);
        QFETCH(QString, pesan);
        QFETCH(int, muatUlang);
        Daftar d;
        QVERIFY(d.l.siap());
        d.buka(Json::array({pd("PD-1", "Draft")}));
        QTRY_VERIFY(d.kartu(0));
        // The first load must be over before the count is taken, or it could be mistaken for a
        // reload caused by the delete.
        QTRY_VERIFY(!d.s->halaman()->memuat());
        const int awal = d.muat();
        d.l.env.server.setel(QStringLiteral("hapus-permintaan-dana"), Balasan::json(balasan));
        dialog_kit::setNextAnswer(setuju);
        QTest::mouseClick(d.tombol(0, "tombolHapus"), Qt::LeftButton);
        // Nothing happens on screen after a cancel, so there is no event to wait for; a short
        // pause gives a wrongly sent request time to arrive.
        if (!setuju) {
            QTest::qWait(50);
            QCOMPARE(d.l.env.server.jumlah(QStringLiteral("hapus-permintaan-dana")), 0);
            return;
        }
        QTRY_COMPARE(d.l.pesan(), QStringList{pesan});
        QCOMPARE(d.l.env.server.permintaanAksi(QStringLiteral("hapus-permintaan-dana"))[0].json(),
                 Json({{"no", "PD-1"}}));
        // Checked without waiting once the message is there, so the reload's request must have
        // reached the server by then.
        QCOMPARE(d.muat() - awal, muatUlang);
        QVERIFY(!d.s->sedangDiproses(QStringLiteral("PD-1")));
    }

    // The proof travels as Base64 JPEG inside the body; a cancelled picker sends nothing.
    void uploadBuktiTf()
    {
        Daftar d;
        QVERIFY(d.l.siap());
        d.buka(Json::array({pd("PD-3", "Approved", 1500000, 1500000)}));
        QTRY_VERIFY(d.kartu(0));
        QTRY_VERIFY(!d.s->halaman()->memuat());
        dialog_kit::setNextAnswer(QVariant());
        QTest::mouseClick(d.tombol(0, "tombolUploadBuktiTf"), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(d.l.env.server.jumlah(QStringLiteral("upload-bukti-tf-permintaan-dana")), 0);
        // Cancelling the picker has to release the request again, or the proof could not be
        // uploaded on a second try.
        QVERIFY(d.tombol(0, "tombolUploadBuktiTf")->isEnabled());

        // The name ends in .png but foto() writes JPEG data, so the expected "image/jpeg" cannot
        // come from the extension.
        const QString foto = d.l.foto(QStringLiteral("bukti.png"));
        QFile f(foto);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file's raw bytes are the expected payload, so the upload must not scale or compress
        // the picture again.
        const QByteArray isi = f.readAll();
        d.l.env.server.setel(QStringLiteral("upload-bukti-tf-permintaan-dana"), Balasan::json({{"ok", true}}));
        const int awal = d.muat();
        // The row with its proof has to be ready before the click, because the screen reloads the
        // list by itself after the upload.
        d.setelDaftar(
            Json::array({pd("PD-3", "Approved", 1500000, 1500000, "https://keuangan.qor.co.id/files/tf.jpg")}));
        dialog_kit::setNextAnswer(foto);
        QTest::mouseClick(d.tombol(0, "tombolUploadBuktiTf"), Qt::LeftButton);
        QTRY_COMPARE(d.l.pesan(), QStringList{QStringLiteral("Bukti transfer tersimpan")});
        QCOMPARE(d.l.env.server.permintaanAksi(QStringLiteral("upload-bukti-tf-permintaan-dana"))[0].json(),
                 Json({{"no", "PD-3"},
                       {"file", {{"mimeType", "image/jpeg"}, {"dataBase64", isi.toBase64().toStdString()}}}}));
        QCOMPARE(d.muat(), awal + 1);
        // After the proof the card shows its line and no upload button.
        QTRY_VERIFY(d.kartu(0) && !d.tombol(0, "tombolUploadBuktiTf"));
        QVERIFY(d.teksKartu(0).contains(QStringLiteral("✓ Bukti transfer sudah diunggah")));
    }

    void rincian()
    {
        Daftar d;
        QVERIFY(d.l.siap());
        d.buka(Json::array({pd("PD-1", "Draft"), pd("PD-2", "Draft")}));
        QTRY_VERIFY(d.kartu(1));
        // Three replies are queued and used in turn by the three presses below: two lines, a
        // success without data, and a failure.
        d.l.env.server.antrekan(
            QStringLiteral("rincian-permintaan-dana"),
            Balasan::json(
                {{"ok", true},
                 {"data", Json::array({{{"keterangan", "Snack"}, {"kelompok", "Konsumsi"}, {"nominal", 300000}},
                                       {{"nominal", 1000}}})}}));
        d.l.env.server.antrekan(QStringLiteral("rincian-permintaan-dana"), Balasan::json({{"ok", true}}));
        d.l.env.server.antrekan(QStringLiteral("rincian-permintaan-dana"), Balasan::json({{"ok", false}}));
        QTest::mouseClick(d.tombol(0, "tombolRincian"), Qt::LeftButton);
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        dialog_kit::Panel* lembar = dialog_kit::panelTerbuka().front();
        QCOMPARE(lembar->findChild<QLabel*>(QStringLiteral("judulRincian"))->text(), QStringLiteral("Rincian PD-1"));
        QStringList teks;
        for (QLabel* l : lembar->findChildren<QLabel*>())
            teks << l->text();
        // The second line has neither description nor group, so "-" stands in for a missing text
        // while its amount still shows as "Rp1.000".
        for (const char* harap : {"Snack", "Konsumsi", "Rp300.000", "-", "Rp1.000"})
            QVERIFY2(teks.contains(QString::fromUtf8(harap)), harap);
        QVERIFY(!lembar->findChild<QLabel*>(QStringLiteral("rincianKosong")));
        lembar->tutup(QVariant());
        // The sheet must be gone before the next press; otherwise front() below could return this
        // one.
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());

        QTest::mouseClick(d.tombol(1, "tombolRincian"), Qt::LeftButton);
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        // A successful reply without a data key is treated as a request with no lines, not as an
        // error.
        QCOMPARE(dialog_kit::panelTerbuka().front()->findChild<QLabel*>(QStringLiteral("rincianKosong"))->text(),
                 QStringLiteral("Tidak ada rincian."));
        dialog_kit::panelTerbuka().front()->tutup(QVariant());
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());

        QTest::mouseClick(d.tombol(0, "tombolRincian"), Qt::LeftButton);
        // On failure a message appears and no empty sheet opens.
        QTRY_COMPARE(d.l.pesan(), QStringList{QStringLiteral("Gagal memuat rincian")});
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
    }

    // Edit opens the form with the request's lines; only a saved form reloads the list.
    void edit()
    {
        Daftar d;
        QVERIFY(d.l.siap());
        d.buka(Json::array({pd("PD-2", "Waiting Approval")}));
        QTRY_VERIFY(d.kartu(0));
        QTRY_VERIFY(!d.s->halaman()->memuat());
        // The line has a noRequest key besides its text and amount. The comparison with
        // extraTerakhir below shows that the form gets the lines unchanged, with that key
        // included.
        const Json lines = Json::array({{{"keterangan", "Snack"}, {"nominal", 300000}, {"noRequest", "RQ-1"}}});
        d.l.env.server.setel(QStringLiteral("rincian-permintaan-dana"), Balasan::json({{"ok", true}, {"data", lines}}));
        QPointer<QWidget> form;
        // An empty widget stands in for the form, because this test looks at what the list hands
        // over and how it reacts to the value that comes back.
        d.l.nav->daftar(QStringLiteral("/permintaandana/buat"), [&form](const Json&) {
            form = new QWidget;
            return form.data();
        });
        const int awal = d.muat();
        QTest::mouseClick(d.tombol(0, "tombolEdit"), Qt::LeftButton);
        QTRY_VERIFY(form);
        QCOMPARE(d.l.nav->extraTerakhir, Json({{"no", "PD-2"}, {"rincian", lines}}));
        // Closing with a null value means that nothing was saved, so the load count must stay the
        // same after the pause.
        d.l.nav->pop(Json());
        QTest::qWait(50);
        QCOMPARE(d.muat(), awal);

        QTest::mouseClick(d.tombol(0, "tombolEdit"), Qt::LeftButton);
        QTRY_VERIFY(form);
        // Closing with true means the form was saved, and this is what makes the list load again.
        d.l.nav->pop(Json(true));
        QTRY_COMPARE(d.muat(), awal + 1);
    }

    void mintaKelengkapan()
    {
        Daftar d;
        QVERIFY(d.l.siap());
        d.buka(Json::array({pd("PD-5", "Rejected")}));
        QTRY_VERIFY(d.kartu(0));
        d.l.env.server.setel(QStringLiteral("minta-kelengkapan"), Balasan::json({{"ok", true}}));
        // The text typed into the dialog; it has to be set before the click.
        dialog_kit::setNextAnswer(QStringLiteral("Lampirkan nota"));
        QTest::mouseClick(d.tombol(0, "tombolMintaKelengkapan"), Qt::LeftButton);
        QTRY_COMPARE(d.l.env.server.jumlah(QStringLiteral("minta-kelengkapan")), 1);
        const Json body = d.l.env.server.permintaanAksi(QStringLiteral("minta-kelengkapan"))[0].json();
        // Searches the body as text, so the test fixes the document kind and number that are sent
        // but not the names of their keys.
        const QString teks = QString::fromStdString(body.dump());
        QVERIFY2(teks.contains(QStringLiteral("PERMINTAAN_DANA")) && teks.contains(QStringLiteral("PD-5")),
                 qPrintable(teks));
    }

    void gambar()
    {
        Daftar d;
        QVERIFY(d.l.siap());
        // One request per status, plus one with proof and one with a document note, so that a
        // single picture shows the different forms of a card.
        Json satu = pd("PD-2025-014", "Draft", 4250000);
        satu["catatanDok"] = Json::array(
            {{{"id", 1}, {"isi", "Mohon lampirkan nota bensin"}, {"oleh", "Sari"}, {"waktu", "02/06 09:10"}}});
        d.buka(Json::array({satu, pd("PD-2025-013", "Waiting Approval", 1875000),
                            pd("PD-2025-012", "Approved", 3100000, 2900000),
                            pd("PD-2025-011", "Approved", 2200000, 2200000, "https://keuangan.qor.co.id/files/tf.jpg"),
                            pd("PD-2025-010", "Rejected", 900000)}));
        QTRY_VERIFY(d.kartu(2));
        QTRY_VERIFY(!d.s->halaman()->memuat());
        // Checks only that the picture was written; it is meant to be looked at and is not
        // compared with a stored one.
        QVERIFY(d.l.simpanGambar(d.l.jendela.get(), QStringLiteral("permintaandana_daftar")));
    }

    void namaFile_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("nama");
        QTest::newRow("biasa") << QStringLiteral("PD-2025-014") << QStringLiteral("permintaan_dana_PD-2025-014.pdf");
        QTest::newRow("garis miring") << QStringLiteral("PD/2025/014")
                                      << QStringLiteral("permintaan_dana_PD_2025_014.pdf");
        // Every unsuitable character becomes one underscore and runs are not merged: the six
        // characters of "../../" give six, which with the one ending the prefix makes seven before
        // "x".
        QTest::newRow("naik folder") << QStringLiteral("../../x") << QStringLiteral("permintaan_dana_______x.pdf");
        // The dot is replaced too, so "a.exe\b" becomes "a_exe_b" and the number cannot bring an
        // extension of its own.
        QTest::newRow("jenis lain") << QStringLiteral("a.exe\\b") << QStringLiteral("permintaan_dana_a_exe_b.pdf");
        // An empty number still gives a usable name, made of the prefix and the extension.
        QTest::newRow("kosong") << QString() << QStringLiteral("permintaan_dana_.pdf");
    }
    void namaFile()
    {
        QFETCH(QString, no);
        QFETCH(QString, nama);
        QCOMPARE(permintaan_dana::namaFilePdf(no), nama);
    }
};

// Supplies main(), which creates the application object and runs the slots of TestDaftar. The moc
// output is included after it because a class with Q_OBJECT is defined in this .cpp file and not
// in a header.
QTEST_MAIN(TestDaftar)
#include "test_daftar.moc"
