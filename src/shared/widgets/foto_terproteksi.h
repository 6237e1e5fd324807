// FotoTerproteksi: an image the server hands out only to a signed-in user, fetched once with the session's cookies.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>

class ApiClient;
class Spinner;

namespace foto_terproteksi {
// Decodes a picture: only a JPEG, PNG or WEBP, told from its first bytes and read by that format's reader alone
// (Qt never picks a reader by content, so no other format's plugin runs), of at most jenis_berkas::kBatasGambar
// bytes. putar applies the orientation the picture records. A null image for anything else.
QImage baca(const QByteArray& isi, bool putar = false);
} // namespace foto_terproteksi

class FotoTerproteksi : public QWidget {
    Q_OBJECT
public:
    // Fetches the bytes at an address (ApiClient::unduhFile); nothing when the fetch failed.
    using Pengunduh = std::function<QCoro::Task<std::optional<QByteArray>>(QString alamat)>;
    enum class Keadaan { Memuat, Gagal, Ada };

    FotoTerproteksi(Pengunduh unduh, const QString& alamat, qreal tinggi, QWidget* parent = nullptr);
    FotoTerproteksi(ApiClient& api, const QString& alamat, qreal tinggi, QWidget* parent = nullptr);

    Keadaan keadaan() const { return keadaan_; }
    QString alamat() const { return alamat_; }
    // A new address is only remembered: the image is loaded once per element.
    void setAlamat(const QString& alamat) { alamat_ = alamat; }

signals:
    void selesaiMemuat(bool berhasil);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QCoro::Task<> muat(Pengunduh unduh);

    QString alamat_;
    Keadaan keadaan_ = Keadaan::Memuat;
    QImage gambar_;
    Spinner* spinner_;
};
