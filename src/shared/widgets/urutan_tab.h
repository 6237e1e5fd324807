// urutan_tab: Tab and Shift+Tab go through a form in the order the user sees its fields (rows from top to bottom,
// left to right within a row), whatever order the fields were made or added in. HalamanForm, FormDenganPratinjau
// and every dialog or sheet of dialog_kit are marked with pasang; past the first or last field Qt's own order
// takes over. A text area that takes Tab as text, and a table that moves between its cells with it, keep it.
#pragma once

#include <QList>

class QWidget;

namespace urutan_tab {

// The widgets under akar that Tab stops at, shown now, in visual order: sorted by their top edge into rows (a
// widget that starts above the bottom of the row's first widget joins that row), each row from left to right.
// Widgets that hand their focus to another (a labelled field to its line edit), pure scroll containers and the
// parts inside a drop-down or number box are left out.
QList<QWidget*> urutanTerlihat(QWidget* akar);

// Moves the focus from the stop holding it under akar to the next (maju) or previous enabled stop in visual
// order, scrolling it into view. False when the focus is not under akar or has no stop beyond it in that
// direction (nothing moves).
bool pindah(QWidget* akar, bool maju);

// From now on Tab and Shift+Tab pressed in a field under akar move as pindah does; the innermost marked
// container around the focus decides. With lingkar, Tab past the last stop comes round to the first (and
// Shift+Tab before the first to the last), so the keyboard stays inside akar (a dialog or sheet).
void pasang(QWidget* akar, bool lingkar = false);

} // namespace urutan_tab
