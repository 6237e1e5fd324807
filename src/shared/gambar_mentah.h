// Pictures the build stores as raw pixels (from a PNG, at the sizes a screen draws them): shown at start
// without decoding and without looking for image plugins.
#pragma once

#include <QImage>
#include <QString>

namespace gambar_mentah {

// The raw picture at a resource path, read where it lies when it can be; a null image when it is missing,
// damaged or not a raw picture.
QImage muat(const QString& path);
// The same from the file's bytes, which must outlive the image when they lie on a 4-byte boundary (the image
// then uses them in place).
QImage dariData(const uchar* data, qsizetype panjang);

} // namespace gambar_mentah
