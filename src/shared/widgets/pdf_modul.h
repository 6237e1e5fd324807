// PDF pages as pictures and PDF printing. They need QtPdf and QtPrintSupport, which live in a module of their
// own (kasora_pdf) loaded on first use, so that the program starts without them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace pdf_modul {

// One print job: its system print dialog, then the printing itself.
class Cetakan {
public:
    virtual ~Cetakan() = default;
    // The system's print dialog for this job, not shown yet; the caller owns it.
    virtual QDialog* buatDialog(QWidget* induk) = 0;
    // Prints the PDF's pages, each scaled into the printable area; an error text on failure.
    virtual std::optional<QString> cetak(const QByteArray& pdf) = 0;
};

class Mesin {
public:
    virtual ~Mesin() = default;
    // The PDF's pages (only `halaman`, counted from 1, when given) at dpi, in page order; stops at the first
    // page that cannot be drawn; empty when the bytes are not a readable PDF.
    virtual QList<QImage> render(const QByteArray& pdf, std::optional<int> halaman, double dpi) = 0;
    // A print job for an A4 portrait document with 20 mm margins, under that document name.
    virtual std::unique_ptr<Cetakan> buatCetakan(const QString& namaDokumen) = 0;
};

// The module's engine, loaded on the first call and kept for the run; nullptr when the module cannot be
// loaded (galatMuat says why).
Mesin* mesin();
QString galatMuat();

} // namespace pdf_modul

// The module's one entry point, "kasora_buat_mesin_pdf": the engine, owned by the module for the whole run.
using KasoraBuatMesinPdf = pdf_modul::Mesin* (*)();
