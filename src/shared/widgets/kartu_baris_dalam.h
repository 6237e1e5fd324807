// Inside the card builder only: the marks and line widgets a card is made of, shared by its making
// (kartu_baris.cpp) and its refill (kartu_baris_isi.cpp).
#pragma once

#include <functional>

class QLabel;
class QWidget;

namespace kartu_baris::dalam {
// Which line of the builder a widget of the card shows (1 a detail line, 2 the amount, 3 a named part, 4 the row of
// buttons).
inline constexpr const char* kJenisIsi = "kasoraJenisIsi";
// The name of a part, button or footer a card keeps across rows, and the card's mark.
inline constexpr const char* kNamaBagian = "kasoraBagianKartu";
inline constexpr const char* kKartuBaris = "kasoraKartuBaris";

// A detail line (or, with jumlah, the amount line), marked with its kind and empty.
QLabel* labelIsi(bool jumlah);
// The row of a card's buttons, right-aligned and empty.
QWidget* barisAksi();
// Sets what a click on the card's content runs for the row it now shows (nothing: no click, no hand cursor).
void setelKlik(QWidget* isi, std::function<void()> klik);
} // namespace kartu_baris::dalam
