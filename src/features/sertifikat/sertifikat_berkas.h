// The files of a certificate: telling a stored file's type from its first bytes, the names it is written under,
// and picking a PDF or a picture to upload.
#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QString>
#include <qcorotask.h>

#include <optional>

class QWidget;

namespace sertifikat_berkas {

// The extension of a downloaded file told from its first bytes (jenis_berkas::ekstensi): "pdf", "png", "jpg" or
// "webp"; nothing for anything else (such a file is never written or opened).
std::optional<QString> jenisDariIsi(const QByteArray& isi);

// The base name of a stored file, "sertifikat_<certificate id>_<file id>", and of a proof of dispatch,
// "bukti_kirim_<shipping id>"; the ids as whole numbers.
QString dasarArsip(qint64 idSertifikat, qint64 idFile);
QString dasarBukti(qint64 idKirim);
// The name written to disk: the base with every run of characters other than A-Z, a-z and 0-9 made one "_",
// then "." and the extension.
QString namaBerkas(const QString& dasar, const QString& ekstensi);

// A file picked for upload: its name, its path and its real media type.
struct FilePilihan {
    QString nama;
    QString path;
    QString mime; // "application/pdf", "image/jpeg", "image/png" or "image/webp"
    // {"base64": the LampiranFoto of the file}: the server receives the file's bytes as Base64 text.
    Json peta() const;
};

// The answer of pilihFile: a file, nothing (the user cancelled; galat empty), or a refusal to show (galat).
struct HasilPilih {
    std::optional<FilePilihan> file;
    QString galat;
};

// Asks "File PDF" or "Foto / gambar"; the first opens the system file dialog for PDFs, the second the photo
// dialog. A picture is labelled with the type its bytes tell; a file that is no JPG, PNG or WEBP picture, or
// that cannot be read, is refused.
QCoro::Task<HasilPilih> pilihFile(QWidget* konteks);

} // namespace sertifikat_berkas
