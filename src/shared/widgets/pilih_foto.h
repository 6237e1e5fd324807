// pilih_foto: the "Pilih foto" dialog (a drop zone and the image file dialog) that answers one JPG, PNG or WEBP file.
#pragma once

#include "core/hasil_aksi.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>

namespace pilih_foto {

struct FileFoto {
    QString path;
    QString nama;
    bool operator==(const FileFoto&) const = default;
};

// The extension (text after the last ".", the whole name without one), lower-cased, is jpg, jpeg, png or webp.
bool diterima(const QString& namaFile);
// The picture's real media type told from its first bytes: "image/jpeg", "image/png" or "image/webp"; the
// empty text when the bytes are none of these (whatever the file's name says).
QString jenisMime(const QByteArray& isi);
// Opens the dialog; answers the chosen file, or nothing when the user closed it without one.
QCoro::Task<std::optional<FileFoto>> pilihSumberFoto(QWidget* konteks);

// A picked photo as it is sent: its bytes, read now, and their real media type.
struct FotoTerbaca {
    FileFoto file;
    QByteArray isi;
    QString mime;
};
// Reads a picked photo for sending: the bytes and their type, or the refusal to show (the file can no longer be
// read, or its bytes are no JPG, PNG or WEBP), in Indonesian.
struct Bacaan {
    std::optional<FotoTerbaca> foto;
    QString galat;
};
Bacaan baca(const FileFoto& file);
// The refusal of a photo picked earlier (a form's) that can no longer be read as a picture; nothing when it can.
std::optional<QString> periksa(const FileFoto& file);

// The upload of a picked photo (its bytes as the server takes them), answering the write's outcome.
using KirimFoto = std::function<QCoro::Task<HasilAksi>(FotoTerbaca foto)>;
// A photo upload as a task of the runner's action door (aksi_kit::jalankanTanya / pasang): picks a photo (nothing
// when none was picked or konteks went away), reads it, and sends it through kirim; a file that can no longer be
// read, or is no picture, is refused with its message and nothing is sent.
QCoro::Task<std::optional<HasilAksi>> unggah(QWidget* konteks, KirimFoto kirim);

} // namespace pilih_foto

// KotakSeret: the drop zone of the photo dialog (360 x 200, radius 16); a refused file sets its red line.
class KotakSeret : public QWidget {
    Q_OBJECT
public:
    explicit KotakSeret(QWidget* parent = nullptr);
    bool seretDiAtas() const { return seret_; }
    QString error() const { return error_; }
    // Offers a file to the acceptance test: accepted files are announced, others set the error line.
    void tawarkan(const QString& path);

signals:
    void fileDiterima(const QString& path);

protected:
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool seret_ = false;
    QString error_;
};
