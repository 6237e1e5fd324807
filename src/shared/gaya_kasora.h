// The application's style: Fusion with the kit's habits (texts drawn as they are, "&" never a shortcut marker
// outside Qt's own windows and menus; push buttons as wide as their text drawn; visible check boxes; a focus ring;
// Enter pressing the focused button).
#pragma once

class QApplication;

namespace theme {

// Sets the style and installs its event filters on app (once).
void pasangGaya(QApplication& app);

} // namespace theme
