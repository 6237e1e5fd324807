// The PDF module loaded at run time: pages drawn at a resolution, one page or all, bytes that are no PDF, and
// a print job that refuses what it cannot print.
#include "shared/widgets/pdf_modul.h"

#include "core/modul_dinamis.h"

#include "contoh_pdf.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QTemporaryDir>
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

    // Looked for only beside the program, in its install folder and beside the core library that loads it; never
    // in a folder fixed at build time, and never by the working folder.
    void tempat()
    {
        const QString program = QCoreApplication::applicationDirPath();
        const QStringList tempat = modul_dinamis::tempat();
        QVERIFY(tempat.size() >= 2);
        QCOMPARE(tempat.at(0), program);
        QCOMPARE(tempat.at(1), QDir::cleanPath(program + QStringLiteral("/../lib/kasora")));
        // Any further folder is one the core's code of this run was loaded from.
        QFile peta(QStringLiteral("/proc/self/maps"));
        QVERIFY(peta.open(QIODevice::ReadOnly));
        QStringList dirKit;
        for (const QByteArray& baris : peta.readAll().split('\n')) {
            const qsizetype garis = baris.indexOf('/');
            if (garis < 0)
                continue;
            const QFileInfo berkas(QString::fromLocal8Bit(baris.mid(garis)));
            if (berkas.fileName().startsWith(QLatin1String("libkasora_core")) || berkas.filePath() == program)
                dirKit << QDir::cleanPath(berkas.path());
        }
        for (qsizetype i = 2; i < tempat.size(); ++i)
            QVERIFY2(dirKit.contains(tempat.at(i)), qPrintable(tempat.at(i)));
        for (const QString& dir : tempat)
            QVERIFY2(QDir::isAbsolutePath(dir), qPrintable(dir));
        // Another working folder changes nothing.
        QTemporaryDir lain;
        QVERIFY(lain.isValid());
        const QString kini = QDir::currentPath();
        QVERIFY(QDir::setCurrent(lain.path()));
        const QStringList diLain = modul_dinamis::tempat();
        QVERIFY(QDir::setCurrent(kini));
        QCOMPARE(diLain, tempat);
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
