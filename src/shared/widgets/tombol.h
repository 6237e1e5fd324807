// Buttons of the theme's kinds (raised, filled, outlined, text, icon), labelled for the screen-feedback walk.
#pragma once

#include <QString>

class QPushButton;
class QToolButton;
class QWidget;

namespace tombol {

enum class Gaya { Raised, Filled, Outlined, Text };

// A push button of a kind, optionally with a Material icon before the text.
QPushButton* buat(const QString& teks, Gaya gaya = Gaya::Filled, const QString& ikon = {}, QWidget* parent = nullptr);
// Changes a button's kind (and its look).
void setGaya(QPushButton* b, Gaya gaya);
Gaya gaya(const QPushButton* b);
// Changes the Material icon before a button's text (none for an empty name).
void setIkon(QPushButton* b, const QString& namaIkon);
// Marks a button as deleting or voiding (red fill, or red text for outlined and text buttons), or unmarks it.
void setBahaya(QPushButton* b, bool bahaya = true);
bool bahaya(const QPushButton* b);
// Marks an outlined or text button as undoing or replacing something final (orange text), or unmarks it.
void setPeringatan(QPushButton* b, bool peringatan = true);
bool peringatan(const QPushButton* b);
// An icon-only button with a tooltip (not a labelled button for the walk).
QToolButton* ikon(const QString& namaIkon, const QString& tooltip, QWidget* parent = nullptr);

} // namespace tombol
