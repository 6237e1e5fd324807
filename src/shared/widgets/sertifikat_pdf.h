// sertifikat_pdf: a PDF that the server sent as Base64 text, saved into the temporary documents folder and offered
// to open, print or save (certificates, the toll-card usage report and any other server-made PDF).
#pragma once

#include <QString>
#include <qcorotask.h>

class QWidget;

namespace sertifikat_pdf {

// The server's file name made safe for the disk: every run of characters other than ASCII letters, digits, the
// blank, "." and "-" becomes one "_"; leading and trailing dots and blanks go; an empty name, "." or ".." and the
// device names of Windows become "dokumen.pdf"; the name always ends in ".pdf"; at most 120 characters.
QString namaBerkasPdf(const QString& namaDariServer);

// Decodes the Base64 text, writes it under namaBerkasPdf(namaFile) into the temporary documents folder
// (replacing a file of that name, readable by the user only) and, while layar is still open, offers "Buka",
// "Cetak" and "Simpan ke folder...". Text that is not Base64 or a file that cannot be written shows
// "Gagal: <reason>" in red on layar; nothing is offered then.
QCoro::Task<> bukaPdfBase64(QWidget* layar, QString base64, QString namaFile);

} // namespace sertifikat_pdf
