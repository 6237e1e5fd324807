// teks_label: the plain-text, word-wrapping label in the theme's typeface that screens show server text in.
#pragma once

#include "shared/widgets/label_teks.h"

#include <QString>

namespace teks_label {
// The most characters a label shows of a text: a server text of a few hundred KB would otherwise be laid out
// again at every measure, and a list of them takes seconds to settle. 2,000 characters is more than a card or a
// bubble shows in full; the value itself (what is stored or sent back) is never cut.
inline constexpr qsizetype kPanjangTampil = 2000;
// The longest run of characters without a place to wrap that a label shows.
inline constexpr qsizetype kPanjangKata = 40;
// The text as shown: cut to kPanjangTampil characters, "…" added when it was cut, and a zero-width space after
// every kPanjangKata characters of one word.
QString potong(const QString& isi);
// Sets l's text to isi as shown (potong): the way to put a server text into a label made elsewhere or filled again.
void setel(QLabel* l, const QString& isi);

// gaya is an optional style sheet (for example a colour); the text is never read as rich text.
QLabel* teks(const QString& isi, int ukuran = 14, int bobot = 400, const QString& gaya = {});
// The same, with a text colour (CSS colour text) and selectable with the mouse.
QLabel* teksPilih(const QString& isi, int ukuran, int bobot = 400, const QString& warnaCss = {});
// The style sheet of secondary (grey) text.
QString abu();
} // namespace teks_label
