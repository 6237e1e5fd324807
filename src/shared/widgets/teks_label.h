// teks_label: the plain-text, word-wrapping label in the theme's typeface that screens show server text in.
#pragma once

#include <QString>

class QLabel;

namespace teks_label {
// gaya is an optional style sheet (for example a colour); the text is never read as rich text.
QLabel* teks(const QString& isi, int ukuran = 14, int bobot = 400, const QString& gaya = {});
// The same, with a text colour (CSS colour text) and selectable with the mouse.
QLabel* teksPilih(const QString& isi, int ukuran, int bobot = 400, const QString& warnaCss = {});
// The style sheet of secondary (grey) text.
QString abu();
} // namespace teks_label
