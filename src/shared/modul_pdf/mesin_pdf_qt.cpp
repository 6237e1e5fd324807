// The PDF engine of the kasora_pdf module: QtPdf draws the pages, QtPrintSupport prints them.
#include "shared/widgets/pdf_modul.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>

namespace {

// QPdfDocument reads from a file: the bytes go to a private temporary file for as long as the document is open.
class DokumenSementara {
public:
    bool buka(const QByteArray& pdf)
    {
        // The flush matters because load() opens the file by name and would not see bytes still
        // waiting in the buffer of tmp_.
        if (pdf.isEmpty() || !tmp_.open() || tmp_.write(pdf) != pdf.size() || !tmp_.flush())
            return false;
        return doc_.load(tmp_.fileName()) == QPdfDocument::Error::None;
    }
    QPdfDocument& doc() { return doc_; }

private:
    QTemporaryFile tmp_;
    // Declared after tmp_ and so destroyed first: the document closes before its file is removed.
    QPdfDocument doc_;
};

class CetakanQt final : public pdf_modul::Cetakan {
public:
    explicit CetakanQt(const QString& nama)
        : printer_(QPrinter::HighResolution)
    {
        printer_.setDocName(nama);
        printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                           QPageLayout::Millimeter));
    }

    // The dialog works on printer_ through a pointer, so this object must outlive it; what the
    // user picks there is what cetak() prints with.
    QDialog* buatDialog(QWidget* induk) override { return new QPrintDialog(&printer_, induk); }

    std::optional<QString> cetak(const QByteArray& pdf) override
    {
        DokumenSementara d;
        if (!d.buka(pdf) || d.doc().pageCount() < 1)
            return QStringLiteral("dokumen bukan PDF yang bisa dicetak");
        QPainter p;
        if (!p.begin(&printer_))
            return QStringLiteral("printer tidak bisa dipakai");
        const QRect halaman = printer_.pageLayout().paintRectPixels(printer_.resolution());
        for (int i = 0; i < d.doc().pageCount(); ++i) {
            if (i > 0)
                printer_.newPage();
            const QSizeF ukuranPt = d.doc().pagePointSize(i);
            // Points are 1/72 inch: 595 x 842 pt at 1200 dpi gives 9917 x 14033 pixels, which are
            // then fitted into the printable area, growing or shrinking with the proportions kept.
            const QSize target =
                (ukuranPt * printer_.resolution() / 72.0).toSize().scaled(halaman.size(), Qt::KeepAspectRatio);
            const QImage img = d.doc().render(i, target);
            if (img.isNull())
                return QStringLiteral("halaman %1 tidak bisa dicetak").arg(i + 1);
            // The painter's origin is the corner of the printable area, so the margins need no
            // offset.
            p.drawImage(QPoint(0, 0), img);
        }
        p.end();
        return std::nullopt;
    }

private:
    QPrinter printer_;
};

class MesinQt final : public pdf_modul::Mesin {
public:
    QList<QImage> render(const QByteArray& pdf, std::optional<int> halaman, double dpi) override
    {
        QList<QImage> hasil;
        DokumenSementara d;
        if (!d.buka(pdf))
            return hasil;
        const int n = d.doc().pageCount();
        int dari = 0;
        int sampai = n;
        if (halaman) {
            // Page numbers count from 1: page 3 of 5 gives the range 2 to 3, while 0 or 6 returns
            // an empty list.
            dari = *halaman - 1;
            sampai = dari + 1;
            if (dari < 0 || dari >= n)
                return hasil;
        }
        for (int i = dari; i < sampai; ++i) {
            const QSize ukuran = (d.doc().pagePointSize(i) * dpi / 72.0).toSize();
            // Stopping rather than skipping keeps the images in step with the page numbers; the
            // pages drawn so far are still returned.
            if (ukuran.isEmpty())
                break;
            QImage img = d.doc().render(i, ukuran);
            if (img.isNull())
                break;
            hasil << img;
        }
        return hasil;
    }

    std::unique_ptr<pdf_modul::Cetakan> buatCetakan(const QString& namaDokumen) override
    {
        return std::make_unique<CetakanQt>(namaDokumen);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT pdf_modul::Mesin* kasora_buat_mesin_pdf()
{
    // Built on the first call and shared by later ones; the caller must not delete it.
    static MesinQt mesin;
    return &mesin;
}
