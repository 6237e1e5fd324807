// Build tool: turns a picture into the raw pixels that gambar_mentah::muat shows without decoding.
//   kasora_gambar_mentah <input picture> <output file> <width and height in pixels>
// The picture is scaled smoothly into that square, keeping its proportions.
#include "shared/gambar_mentah_format.h"

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <input picture> <output file> <size>\n", argv[0]);
        return 2;
    }
    const int ukuran = QByteArray(argv[3]).toInt();
    QImage gambar(QString::fromLocal8Bit(argv[1]));
    if (gambar.isNull() || ukuran <= 0) {
        std::fprintf(stderr, "%s: cannot read %s at size %s\n", argv[0], argv[1], argv[3]);
        return 1;
    }
    gambar = gambar.scaled(ukuran, ukuran, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile keluar(QString::fromLocal8Bit(argv[2]));
    if (!keluar.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        keluar.write(gambar_mentah::kepala(gambar.width(), gambar.height())) < 0 ||
        keluar.write(reinterpret_cast<const char*>(gambar.constBits()), gambar.sizeInBytes()) != gambar.sizeInBytes()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
