// jenis_berkas: what a file is, told from its first bytes rather than from its name or from what a server says.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace jenis_berkas {

// The largest picture fetched or decoded (receipts and photos are sent at a few MB at most).
inline constexpr qint64 kBatasGambar = qint64(10) * 1024 * 1024;

// True when the bytes begin a PDF: "%PDF-", so more than four bytes (a bare "%PDF" is not one).
bool pdf(const QByteArray& isi);
// The picture's media type: "image/jpeg" (FF D8 FF), "image/png" (the PNG signature) or "image/webp" (a RIFF
// WEBP); the empty text for anything else.
QString mimeGambar(const QByteArray& isi);
// The media type of a PDF or of such a picture; the empty text for anything else.
QString mime(const QByteArray& isi);
// The extension that fits the bytes: "pdf", "jpg", "png" or "webp"; nothing for anything else (such a file is
// never written or opened).
std::optional<QString> ekstensi(const QByteArray& isi);

} // namespace jenis_berkas
