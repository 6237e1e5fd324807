/*
 * Fetches one image through a function it is given and paints it cropped to fill a fixed-height
 * box. The constructor starts muat, which waits for the bytes, has baca decode them and settles
 * keadaan_; paintEvent then picks the picture or the failure text from that state. While the state
 * is still Memuat, nothing is painted and the child spinner shows instead.
 */
#include "shared/widgets/foto_terproteksi.h"

#include "core/jenis_berkas.h"
#include "shared/warna.h"
#include "shared/widgets/spinner.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace foto_terproteksi {

QImage baca(const QByteArray& isi, bool putar)
{
    // The size limit comes first, so oversized bytes are neither examined nor decoded.
    if (isi.size() > jenis_berkas::kBatasGambar)
        return {};
    const QString mime = jenis_berkas::mimeGambar(isi);
    const char* format = mime == QLatin1String("image/jpeg")   ? "jpeg"
                         : mime == QLatin1String("image/png")  ? "png"
                         : mime == QLatin1String("image/webp") ? "webp"
                                                               : nullptr;
    if (!format)
        return {};
    QBuffer buf;
    buf.setData(isi);
    if (!buf.open(QIODevice::ReadOnly))
        return {};
    QImageReader r(&buf, format);
    r.setAutoDetectImageFormat(false);
    r.setAutoTransform(putar);
    return r.read();
}

} // namespace foto_terproteksi

FotoTerproteksi::FotoTerproteksi(Pengunduh unduh, const QString& alamat, qreal tinggi, QWidget* parent)
    : QWidget(parent)
    , alamat_(alamat)
    , spinner_(new Spinner(18, 2, this))
{
    setObjectName(QStringLiteral("fotoTerproteksi"));
    setFixedHeight(qRound(tinggi));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* l = new QVBoxLayout(this);
    l->addWidget(spinner_, 0, Qt::AlignCenter);
    if (alamat_.isEmpty()) {
        // This path emits no selesaiMemuat; the outcome can be read from keadaan() once the
        // constructor returns.
        keadaan_ = Keadaan::Gagal; // nothing to fetch
        spinner_->hide();
        return;
    }
    muat(std::move(unduh));
}

// The function is taken by value, so it lives in the coroutine until the fetch answers, long after
// the constructor's own parameter is gone.
QCoro::Task<> FotoTerproteksi::muat(Pengunduh unduh)
{
    QPointer<FotoTerproteksi> diri(this);
    const QString alamat = alamat_;
    const std::optional<QByteArray> bytes = co_await unduh(alamat);
    // The widget may be destroyed during the wait; no member may be touched before this check.
    if (!diri)
        co_return;
    spinner_->hide();
    if (bytes && !bytes->isEmpty())
        gambar_ = foto_terproteksi::baca(*bytes);
    // A null image stands for each way to fail: no answer, empty bytes, a refused format or size,
    // or a failed decode.
    keadaan_ = gambar_.isNull() ? Keadaan::Gagal : Keadaan::Ada;
    update();
    emit selesaiMemuat(keadaan_ == Keadaan::Ada);
}

void FotoTerproteksi::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (keadaan_ == Keadaan::Gagal) {
        p.fillRect(rect(), theme::c(theme::warna::abuKotak));
        p.setFont(theme::huruf(12));
        p.setPen(QColor(0, 0, 0, 0x8A));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Bukti tidak bisa dimuat"));
    } else if (keadaan_ == Keadaan::Ada) {
        // Cover: scaled until the box is filled, the overflow cropped.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // For a 600x600 image in a 300x150 box, ukuran is 300x300; sumber then starts at (0, 150)
        // and measures 600x300 in image pixels, the middle band of the picture.
        const QSizeF ukuran = QSizeF(gambar_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF sumber((ukuran.width() - width()) / 2 * gambar_.width() / ukuran.width(),
                            (ukuran.height() - height()) / 2 * gambar_.height() / ukuran.height(),
                            width() * gambar_.width() / ukuran.width(), height() * gambar_.height() / ukuran.height());
        p.drawImage(QRectF(rect()), gambar_, sumber);
    }
}
