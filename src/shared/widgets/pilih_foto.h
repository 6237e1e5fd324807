// pilih_foto: the "Pilih foto" dialog (a drop zone and the image file dialog) that answers one JPG, PNG or WEBP file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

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
