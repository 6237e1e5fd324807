// The material list's editing rules (Enter and pasted lists make rows, moving and removing), the outline page
// (exact bodies, the answer it closes with, a refusal kept in the banner) and the certificate PDF page (title,
// caption, version, the download saved under a safe name and offered).
#include "core/temp_files.h"
#include "lingkungan_sertifikat.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/tombol_memuat.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// A material list in a shown, active window; the texts the callback received.
struct Materi {
    QWidget jendela;
    DaftarMateri* daftar = nullptr;
    QStringList kabar;

    explicit Materi(const QString& awal)
    {
        auto* l = new QVBoxLayout(&jendela);
        daftar = new DaftarMateri(awal, [this](const QString& t) { kabar << t; });
        l->addWidget(daftar);
        jendela.resize(600, 400);
        jendela.show();
    }
};

Json extraOutline(const char* judul, const char* materi, qint64 id)
{
    return Json{{"judul", judul}, {"materi", materi}, {"id", id}, {"saran", {"Ahli K3 Umum", "Petugas P3K"}}};
}

} // namespace

class TestSertifikatPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tes_dana::pasangTema(); }

    void barisAwal_data()
    {
        QTest::addColumn<QString>("awal");
        QTest::addColumn<QStringList>("baris");
        QTest::newRow("kosong") << "" << QStringList{""};
        QTest::newRow("hanya blank") << "  \n \n" << QStringList{""};
        QTest::newRow("baris kosong dibuang, sisanya utuh")
            << "Satu\n\n  Dua \nTiga" << QStringList{"Satu", "  Dua ", "Tiga"};
    }
    void barisAwal()
    {
        QFETCH(QString, awal);
        QFETCH(QStringList, baris);
        Materi m(awal);
        QCOMPARE(m.daftar->teksBaris(), baris);
        for (int i = 0; i < m.daftar->jumlah(); ++i)
            QCOMPARE(m.daftar->editor(i)->placeholderText(), QStringLiteral("Materi %1").arg(i + 1));
    }

    // Under the theme's padding every row, the first and the last too, is as tall as its text (one line or
    // wrapped), and stays so after the width changes.
    void barisSetinggiTeks()
    {
        Materi m(QStringLiteral("Teori api dan segitiga api\nKlasifikasi kebakaran\n") +
                 QStringLiteral("Alat pemadam api ringan, ").repeated(6) + QStringLiteral("\nPraktik pemadaman"));
        QVERIFY(QTest::qWaitForWindowExposed(&m.jendela));
        const auto pas = [&m] {
            for (int i = 0; i < m.daftar->jumlah(); ++i) {
                QTextEdit* e = m.daftar->editor(i);
                const int teks = static_cast<int>(std::ceil(e->document()->size().height()));
                if (e->viewport()->height() < teks || e->viewport()->height() < e->fontMetrics().height())
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(pas());
        QVERIFY(m.daftar->editor(2)->height() > m.daftar->editor(1)->height()); // the long one wraps
        // A one-line row is no taller than a one-line field under the same style (give or take its frame).
        QLineEdit satuBaris;
        satuBaris.ensurePolished();
        for (int i : {0, 1, 3})
            QTRY_VERIFY2(m.daftar->editor(i)->height() <= satuBaris.sizeHint().height() + 4,
                         qPrintable(QStringLiteral("baris %1: %2 px, kolom satu baris %3 px")
                                        .arg(i)
                                        .arg(m.daftar->editor(i)->height())
                                        .arg(satuBaris.sizeHint().height())));
        m.jendela.resize(360, 400);
        QTRY_VERIFY(pas());
    }

    // A text with line breaks in a row: the row keeps its first part, the other non-blank parts (trimmed) become
    // rows under it, or one empty row when all are blank; the focus goes to the last new row.
    void ketik_data()
    {
        QTest::addColumn<QString>("awal");
        QTest::addColumn<int>("baris");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QStringList>("hasil");
        QTest::addColumn<int>("fokus");
        QTest::newRow("tempel empat baris")
            << "" << 0 << "Satu\n\n  Dua  \nTiga" << QStringList{"Satu", "Dua", "Tiga"} << 2;
        QTest::newRow("enter di akhir") << "A\nB" << 1 << "B\n" << QStringList{"A", "B", ""} << 2;
        QTest::newRow("enter di tengah daftar") << "A\nB" << 0 << "A\n" << QStringList{"A", "", "B"} << 1;
        QTest::newRow("CRLF") << "" << 0 << "x\r\ny\r\n" << QStringList{"x", "y"} << 1;
        QTest::newRow("bagian pertama utuh") << "" << 0 << "  a  \nb" << QStringList{"  a  ", "b"} << 1;
        QTest::newRow("tanpa baris baru") << "A" << 0 << "Ab" << QStringList{"Ab"} << -1;
    }
    void ketik()
    {
        QFETCH(QString, awal);
        QFETCH(int, baris);
        QFETCH(QString, teks);
        QFETCH(QStringList, hasil);
        QFETCH(int, fokus);
        Materi m(awal);
        QVERIFY(QTest::qWaitForWindowActive(&m.jendela));
        m.daftar->editor(baris)->setPlainText(teks);
        QCOMPARE(m.daftar->teksBaris(), hasil);
        QCOMPARE(m.kabar.back(), hasil.join(QLatin1Char('\n')));
        if (fokus >= 0)
            QTRY_COMPARE(QApplication::focusWidget(), m.daftar->editor(fokus));
    }

    // Enter typed at the end of the last row adds an empty row under it; the text then ends with a line feed.
    void tombolEnter()
    {
        Materi m(QStringLiteral("Teori api"));
        QVERIFY(QTest::qWaitForWindowActive(&m.jendela));
        QTextEdit* e = m.daftar->editor(0);
        e->setFocus();
        e->moveCursor(QTextCursor::End);
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(m.daftar->teksBaris(), (QStringList{"Teori api", ""}));
        QCOMPARE(m.kabar.back(), QStringLiteral("Teori api\n"));
        QTRY_COMPARE(QApplication::focusWidget(), m.daftar->editor(1));
        QTest::keyClicks(m.daftar->editor(1), QStringLiteral("Praktik"));
        QCOMPARE(m.kabar.back(), QStringLiteral("Teori api\nPraktik"));
    }

    void pindahDanHapus()
    {
        Materi m(QStringLiteral("A\nB\nC"));
        QVERIFY(!m.daftar->tombolNaik(0)->isEnabled());
        QVERIFY(m.daftar->tombolTurun(0)->isEnabled());
        QVERIFY(m.daftar->tombolNaik(2)->isEnabled());
        QVERIFY(!m.daftar->tombolTurun(2)->isEnabled());
        m.daftar->tombolTurun(0)->click();
        QCOMPARE(m.daftar->teksBaris(), (QStringList{"B", "A", "C"}));
        m.daftar->tombolNaik(2)->click();
        QCOMPARE(m.daftar->teksBaris(), (QStringList{"B", "C", "A"}));
        QCOMPARE(m.kabar.back(), QStringLiteral("B\nC\nA"));
        QVERIFY(!m.daftar->tombolNaik(0)->isEnabled());
        QCOMPARE(m.daftar->editor(0)->placeholderText(), QStringLiteral("Materi 1"));
        m.daftar->tombolHapus(1)->click();
        QCOMPARE(m.daftar->teksBaris(), (QStringList{"B", "A"}));
        m.daftar->tombolHapus(0)->click();
        m.daftar->tombolHapus(0)->click();
        QCOMPARE(m.daftar->teksBaris(), QStringList{""});
        QCOMPARE(m.kabar.back(), QString());
        QVERIFY(m.daftar->tombolHapus(0)->isEnabled());
        m.daftar->tombolTambah()->click();
        QCOMPARE(m.daftar->teksBaris(), (QStringList{"", ""}));
    }

    void saranJudul_data()
    {
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QStringList>("saran");
        QTest::newRow("kosong: semua") << "" << QStringList{"Ahli K3 Umum", "Petugas P3K", "K3 Listrik"};
        QTest::newRow("huruf kecil") << "k3" << QStringList{"Ahli K3 Umum", "K3 Listrik"};
        QTest::newRow("tidak ada") << "las" << QStringList{};
    }
    void saranJudul()
    {
        QFETCH(QString, ketik);
        QFETCH(QStringList, saran);
        QCOMPARE(sertifikat_pdf::saranJudul({"Ahli K3 Umum", "Petugas P3K", "K3 Listrik"}, ketik), saran);
    }

    // Saving sends the title untrimmed and the joined materials, shows the message and closes with true; a
    // refusal stays with everything typed.
    void simpanOutline()
    {
        LingkunganSertifikat l;
        QVERIFY(l.siap());
        l.buka(QStringLiteral("/kosong"));
        l.env.server.antrekan(QStringLiteral("simpan-outline-sertifikat"),
                              Balasan::json({{"ok", false}, {"error", "Judul wajib diisi"}}));
        l.env.server.setel(QStringLiteral("simpan-outline-sertifikat"), Balasan::json({{"ok", true}}));
        const auto hasil = tes::mulai(l.nav->push(QStringLiteral("/sertifikat/outline"), extraOutline("", "", 0)));
        QTRY_VERIFY(l.outline);
        HalamanOutline* o = l.outline;
        QCOMPARE(o->form()->appBar()->judul(), QStringLiteral("Outline Baru"));
        QVERIFY(!o->tombolHapus());
        o->kolomJudul()->lineEdit()->setText(QStringLiteral(" Ahli K3 Umum "));
        o->daftarMateri()->editor(0)->setPlainText(QStringLiteral("Dasar K3\nSMK3"));
        o->form()->tombolSimpan()->click();
        QTRY_COMPARE(o->form()->banner()->teks(), QStringLiteral("Judul wajib diisi"));
        QCOMPARE(o->daftarMateri()->teksBaris(), (QStringList{"Dasar K3", "SMK3"}));
        o->form()->tombolSimpan()->click();
        QTRY_VERIFY(hasil->selesai);
        QCOMPARE(*hasil->hasil, Json(true));
        QCOMPARE(l.body(QStringLiteral("simpan-outline-sertifikat")),
                 QStringList(2, QStringLiteral(R"({"judul":" Ahli K3 Umum ","materi":"Dasar K3\nSMK3"})")));
        QVERIFY(l.pesan().contains(QStringLiteral("Outline tersimpan")));
    }

    // Deleting asks nothing, sends the id and closes with true; a refusal stays in the banner.
    void hapusOutline()
    {
        LingkunganSertifikat l;
        QVERIFY(l.siap());
        l.buka(QStringLiteral("/kosong"));
        l.env.server.antrekan(QStringLiteral("hapus-outline-sertifikat"), Balasan::json({{"ok", false}}));
        l.env.server.setel(QStringLiteral("hapus-outline-sertifikat"), Balasan::json({{"ok", true}}));
        const auto hasil =
            tes::mulai(l.nav->push(QStringLiteral("/sertifikat/outline"), extraOutline("K3", "A\nB", 5)));
        QTRY_VERIFY(l.outline);
        HalamanOutline* o = l.outline;
        QCOMPARE(o->form()->appBar()->judul(), QStringLiteral("Ubah Outline"));
        QCOMPARE(o->kolomJudul()->teks(), QStringLiteral("K3"));
        QCOMPARE(o->daftarMateri()->teksBaris(), (QStringList{"A", "B"}));
        o->tombolHapus()->click();
        QTRY_COMPARE(o->form()->banner()->teks(), QStringLiteral("Gagal"));
        o->tombolHapus()->click();
        QTRY_VERIFY(hasil->selesai);
        QCOMPARE(*hasil->hasil, Json(true));
        QCOMPARE(l.body(QStringLiteral("hapus-outline-sertifikat")), QStringList(2, QStringLiteral(R"({"id":5})")));
        QVERIFY(l.pesan().contains(QStringLiteral("Outline dihapus")));
    }

    // The preview asks with the materials only, again after an edit.
    void pratinjauOutline()
    {
        LingkunganSertifikat l;
        QVERIFY(l.siap());
        l.buka(QStringLiteral("/kosong"));
        tes::mulai(l.nav->push(QStringLiteral("/sertifikat/outline"), extraOutline("K3", "A", 5)));
        QTRY_VERIFY(l.outline);
        QTRY_COMPARE(l.body(QStringLiteral("pratinjau-outline-sertifikat")), QStringList{R"({"materi":"A"})"});
        l.outline->daftarMateri()->tombolTambah()->click();
        QTest::keyClicks(l.outline->daftarMateri()->editor(1), QStringLiteral("B"));
        QTRY_COMPARE(l.body(QStringLiteral("pratinjau-outline-sertifikat")).value(1),
                     QStringLiteral(R"({"materi":"A\nB"})"));
    }

    void halamanPdf_data()
    {
        QTest::addColumn<Json>("ids");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("keterangan");
        QTest::newRow("satu") << Json::array({7}) << "PDF Sertifikat"
                              << "";
        QTest::newRow("dua") << Json::array({7, 3}) << "PDF 2 Sertifikat"
                             << "(2 sertifikat, urut nama)";
    }
    // Title and caption by the number of ids; the version goes into the preview's body.
    void halamanPdf()
    {
        QFETCH(Json, ids);
        QFETCH(QString, judul);
        QFETCH(QString, keterangan);
        LingkunganSertifikat l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("pdf-sertifikat"),
                           Balasan::json({{"ok", true}, {"jumlah", ids.size()}, {"pdf", tes_dana::pdfBase64()}}));
        l.buka(QStringLiteral("/kosong"));
        tes::mulai(l.nav->push(QStringLiteral("/sertifikat/pdf"), Json{{"ids", ids}}));
        QTRY_VERIFY(l.pdf);
        QCOMPARE(l.pdf->findChild<AppBar*>()->judul(), judul);
        QTRY_COMPARE(l.pdf->pratinjau()->keterangan(), std::optional<QString>(keterangan));
        const QString idTeks = QString::fromStdString(ids.dump());
        QCOMPARE(l.body(QStringLiteral("pdf-sertifikat")).front(),
                 QStringLiteral(R"({"ids":%1,"versi":"soft"})").arg(idTeks));
        l.pdf->pilihVersi()->tombol(QStringLiteral("cetak"))->click();
        QCOMPARE(l.pdf->versi(), QStringLiteral("cetak"));
        QVERIFY(l.pdf->findChild<QLabel*>(QStringLiteral("penjelasanVersi"))
                    ->text()
                    .startsWith(QStringLiteral("Hanya teks + QR untuk kertas F4")));
        QTRY_COMPARE(l.body(QStringLiteral("pdf-sertifikat")).value(1),
                     QStringLiteral(R"({"ids":%1,"versi":"cetak"})").arg(idTeks));
    }

    // The server makes the PDF: while it does, the page closed and opened again asks for nothing more, and the
    // buttons that open the page are off until the answer.
    void pdfSekaliSetelahDitutup()
    {
        LingkunganSertifikat l;
        QVERIFY(l.siap());
        const QString aksi = QStringLiteral("pdf-sertifikat");
        // Late enough for a loaded machine to close and open the page before it; the client waits for it.
        l.env.api->setOpsi(LingkunganApi::opsiKirimanBesar());
        l.env.server.setel(aksi, Balasan::json({{"ok", true}, {"pdf", tes_dana::pdfBase64()}}).denganTunda(4000ms));
        l.buka(QStringLiteral("/kosong"));
        QWidget* asal = l.layar->currentWidget();
        QPushButton tombol;
        QPushButton lain;
        sertifikat_pdf::ikat(&tombol, *l.layanan, {7});
        sertifikat_pdf::ikat(&lain, *l.layanan, {7, 3});
        sertifikat_pdf::buka(asal, *l.layanan, {7});
        QTRY_VERIFY(l.pdf);
        QTRY_COMPARE(l.env.server.jumlah(aksi), 1);
        QVERIFY(!tombol.isEnabled());
        QVERIFY(lain.isEnabled());
        l.nav->pop(Json());
        QTRY_VERIFY(!l.pdf);
        sertifikat_pdf::buka(asal, *l.layanan, {7});
        QTest::qWait(50);
        QVERIFY(!l.pdf);
        QCOMPARE(l.env.server.jumlah(aksi), 1);
        QTRY_VERIFY_WITH_TIMEOUT(tombol.isEnabled(), 15000);
        sertifikat_pdf::buka(asal, *l.layanan, {7});
        QTRY_VERIFY(l.pdf);
        QTRY_COMPARE(l.env.server.jumlah(aksi), 2);
    }

    // "Buka / Unduh" saves the PDF under the server's name made safe and offers it; a refusal says why in red.
    void unduh()
    {
        LingkunganSertifikat l;
        QVERIFY(l.siap());
        l.buka(QStringLiteral("/kosong"));
        tes::mulai(l.nav->push(QStringLiteral("/sertifikat/pdf"), Json{{"ids", {7}}}));
        QTRY_VERIFY(l.pdf);
        QTRY_VERIFY(!l.pdf->pratinjau()->memuat());
        l.env.server.setel(
            QStringLiteral("pdf-sertifikat"),
            Balasan::json({{"ok", true}, {"pdf", tes_dana::pdfBase64()}, {"namaFile", "Sertifikat QOR/K3: Eka.pdf"}})
                .denganTunda(200ms));
        l.pdf->tombolUnduh()->click();
        QVERIFY(l.pdf->tombolUnduh()->memuat());
        QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
        QVERIFY(!l.pdf->tombolUnduh()->memuat());
        const QString folder = temp_files::direktoriDokumen().value_or(QString());
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("Sertifikat QOR_K3_ Eka.pdf"))));
        dialog_kit::panelTerbuka().back()->tutup(QVariant());

        l.env.server.setel(QStringLiteral("pdf-sertifikat"), Balasan::json({{"ok", false}, {"error", "Belum terbit"}}));
        l.pdf->tombolUnduh()->click();
        QTRY_VERIFY(l.pesan().contains(QStringLiteral("Belum terbit")));
        QCOMPARE(l.warnaPesan().back(), theme::c(theme::warna::galat));
    }
};

QTEST_MAIN(TestSertifikatPdf)
#include "test_pdf.moc"
