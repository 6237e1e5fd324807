// Material Icons glyphs by name: the one way screens and kit pieces draw icons.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QStringView>

#include <optional>

class QLabel;
class QWidget;

namespace ikon {

// The code point of a named icon ("refresh", "print", ...); nothing for a name not in the table.
std::optional<char32_t> kodeTitik(QStringView nama);
// Adds or replaces a name in the table (for icons the table does not list yet).
void daftarkan(const QString& nama, char32_t kode);
// The glyph text of a named icon; the empty text for an unknown name.
QString glyph(QStringView nama);
// The Material Icons font at a pixel size.
QFont font(int pixelSize);
// The icon painted in a colour at a size (for buttons and actions); a null icon for an unknown name.
QIcon icon(QStringView nama, QColor warna, int ukuran = 24);
// The icon drawn as the outline of its glyph only (the outlined form of a filled icon), 1.5 px wide.
QIcon garis(QStringView nama, const QColor& warna, int ukuran = 24);
// A label showing the glyph in a colour at a size.
QLabel* label(QStringView nama, int ukuran, QColor warna, QWidget* parent = nullptr);

} // namespace ikon
