// The fixture of the fund-request and expense screens: the screen-test fixture of tests/support (shared services
// over the test server with a real encrypted queue box and a signed-in user, and a window whose navigator stacks
// pages and hands back the value a page closes with), with pictures to pick and to look at.
#pragma once

#include "layar/lingkungan_layar.h"
#include "shared/tema_aplikasi.h"

#include "tugas_latar.h"

#include "core/antrean/antrean_store.h"
#include "platform/secure_store_memori.h"

#include <QFile>
#include <QImage>

using NavigatorDana = NavigatorTes;

struct LingkunganDana : LingkunganLayar {
    LingkunganDana(QSize ukuran = QSize(1200, 900))
        : LingkunganLayar(ukuran)
    {
        jendela->setObjectName(QStringLiteral("jendelaDana"));
    }

    // A small JPEG file in the test's home.
    QString foto(const QString& nama, QColor warna = Qt::red) const
    {
        const QString path = QDir(env.rumah.akar()).filePath(nama);
        QImage img(32, 24, QImage::Format_RGB32);
        img.fill(warna);
        img.save(path, "JPG");
        return path;
    }
    // The simple picture of a folder with the screens, for the eye.
    bool simpanGambar(QWidget* w, const QString& nama) const
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gambar");
        QDir().mkpath(folder);
        return w->grab().save(folder + QLatin1Char('/') + nama + QStringLiteral(".png"));
    }
};

namespace tes_dana {

// A PDF of n pages with a line of text on each, as Base64 text.
inline std::string pdfBase64(int halaman = 1)
{
    const QByteArray pdf = tes::pdfSekali(QStringLiteral("dana:%1").arg(halaman), [halaman](QPdfWriter& w) {
        w.setResolution(96);
        QPainter p(&w);
        for (int i = 0; i < halaman; ++i) {
            if (i > 0)
                w.newPage();
            QFont f = p.font();
            f.setPixelSize(22);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QPointF(60, 80), QStringLiteral("PERMINTAAN DANA MINGGUAN"));
            f.setPixelSize(13);
            f.setBold(false);
            p.setFont(f);
            p.drawText(QPointF(60, 110), QStringLiteral("Halaman %1").arg(i + 1));
            for (int r = 0; r < 6; ++r) {
                p.drawRect(QRectF(60, 140 + r * 28, 600, 28));
                p.drawText(QPointF(70, 160 + r * 28),
                           r == 0 ? QStringLiteral("Keterangan") : QStringLiteral("Rincian %1").arg(r));
                p.drawText(QPointF(520, 160 + r * 28),
                           r == 0 ? QStringLiteral("Nominal") : QStringLiteral("Rp%1.000").arg(r * 125));
            }
        }
    });
    return pdf.toBase64().toStdString();
}

inline void pasangTema()
{
    theme::pasangPadaAplikasi();
}

} // namespace tes_dana

namespace tes_dana {
using tes::Janji;
using tes::mulai;
using tes::mulaiVoid;
} // namespace tes_dana
