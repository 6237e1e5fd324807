// The PDF module loaded at run time: pages drawn at a resolution, one page or all, bytes that are no PDF, and
// a print job that refuses what it cannot print.
#include "shared/widgets/pdf_modul.h"

#include "contoh_pdf.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPageSize>
#include <QtTest>

namespace {

// An A5 PDF with n pages.
QByteArray pdf(int halaman)
{
    return tes::pdfContoh(halaman);
}

} // namespace

class TstPdfModul : public QObject {
    Q_OBJECT
private slots:
    void dimuat()
    {
        QVERIFY2(pdf_modul::mesin(), qPrintable(pdf_modul::galatMuat()));
        QVERIFY(pdf_modul::galatMuat().isEmpty());
        // One engine for the run.
        QCOMPARE(pdf_modul::mesin(), pdf_modul::mesin());
    }

    // Looked for only beside the program, in its install folder and in an absolute folder the run names; never
    // in a folder fixed at build time.
    void tempat_data()
    {
        QTest::addColumn<QString>("dirLain"); // KASORA_DIR_MODUL; null: not set
        QTest::addColumn<bool>("ditambah");
        QTest::newRow("tanpa folder lain") << QString() << false;
        QTest::newRow("folder mutlak") << QStringLiteral("/opt/kasora/modul") << true;
        QTest::newRow("folder relatif diabaikan") << QStringLiteral("modul") << false;
    }
    void tempat()
    {
        QFETCH(QString, dirLain);
        QFETCH(bool, ditambah);
        const QByteArray lama = qgetenv("KASORA_DIR_MODUL");
        const bool adaLama = qEnvironmentVariableIsSet("KASORA_DIR_MODUL");
        if (dirLain.isNull())
            qunsetenv("KASORA_DIR_MODUL");
        else
            qputenv("KASORA_DIR_MODUL", dirLain.toUtf8());
        const QStringList tempat = pdf_modul::tempatModul();
        if (adaLama)
            qputenv("KASORA_DIR_MODUL", lama);
        else
            qunsetenv("KASORA_DIR_MODUL");
        const QString program = QCoreApplication::applicationDirPath();
        QStringList harap{program, QDir::cleanPath(program + QStringLiteral("/../lib/kasora"))};
        if (ditambah)
            harap << dirLain;
        QCOMPARE(tempat, harap);
    }

    void render_data()
    {
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<int>("halaman"); // -1: every page
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("jumlah");
        QTest::newRow("semua halaman") << pdf(3) << -1 << 72.0 << 3;
        QTest::newRow("satu halaman") << pdf(3) << 2 << 72.0 << 1;
        QTest::newRow("dua kali resolusi") << pdf(1) << -1 << 144.0 << 1;
        QTest::newRow("halaman di luar dokumen") << pdf(2) << 3 << 72.0 << 0;
        QTest::newRow("halaman nol") << pdf(2) << 0 << 72.0 << 0;
        QTest::newRow("bukan PDF") << QByteArray("bukan pdf sama sekali") << -1 << 72.0 << 0;
        QTest::newRow("kosong") << QByteArray() << -1 << 72.0 << 0;
    }
    void render()
    {
        QFETCH(QByteArray, isi);
        QFETCH(int, halaman);
        QFETCH(double, dpi);
        QFETCH(int, jumlah);
        pdf_modul::Mesin* mesin = pdf_modul::mesin();
        QVERIFY(mesin);
        const std::optional<int> pilih = halaman < 0 ? std::nullopt : std::optional<int>(halaman);
        const QList<QImage> gambar = mesin->render(isi, pilih, dpi);
        QCOMPARE(gambar.size(), jumlah);
        // A5 is 420 x 595 points: the pictures follow the resolution asked for.
        const QSize a5 = (QPageSize(QPageSize::A5).size(QPageSize::Point) * dpi / 72.0).toSize();
        for (const QImage& g : gambar) {
            QVERIFY(!g.isNull());
            QVERIFY2(qAbs(g.width() - a5.width()) <= 1 && qAbs(g.height() - a5.height()) <= 1,
                     qPrintable(QStringLiteral("%1x%2").arg(g.width()).arg(g.height())));
        }
    }

    void cetakanMenolakBukanPdf()
    {
        pdf_modul::Mesin* mesin = pdf_modul::mesin();
        QVERIFY(mesin);
        std::unique_ptr<pdf_modul::Cetakan> cetakan = mesin->buatCetakan(QStringLiteral("nota.pdf"));
        QVERIFY(cetakan);
        QCOMPARE(cetakan->cetak(QByteArray("bukan pdf")),
                 std::optional<QString>(QStringLiteral("dokumen bukan PDF yang bisa dicetak")));
        QWidget induk;
        std::unique_ptr<QDialog> dialog(cetakan->buatDialog(&induk));
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), &induk);
        QVERIFY(!dialog->isVisible());
    }
};

QTEST_MAIN(TstPdfModul)
#include "tst_pdf_modul.moc"
