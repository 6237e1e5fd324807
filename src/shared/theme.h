// Building and installing the application's look: one QPalette, one style sheet and the Inter typeface, from the
// named colours of warna.h (which is all a screen needs).
#pragma once

#include "shared/warna.h"

#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;

namespace theme {

// The family name of the bundled Inter typeface ("Inter").
QString keluargaHuruf();
// Makes the Inter and Material Icons typefaces available once: each weight the system's fonts lack is
// registered from the bundled copy. True when Inter is available.
bool muatHuruf();
// Only the weights the sign-in page uses (regular, bold, extra bold); muatHuruf adds the rest. Start-up adds the
// rest right after the first paint.
bool muatHurufAwal();
// The Material Icons typeface alone, for text drawn in it (ikon::font); always the bundled copy. True when it is
// available. The icons themselves (ikon::icon) are drawn from the bundled file without it.
bool muatHurufIkon();
// Whether muatHurufIkon has run (start-up does without it until text is drawn in the typeface).
bool hurufIkonDimuat();
// Registers one bundled font file (for example "Inter-Bold.otf") whatever the system has; the families it
// brings, none when it cannot be registered.
QStringList daftarkanHurufBawaan(const char* nama);

struct QorTheme {
    QPalette palette;
    QString styleSheet;
    QFont font;
};

// Builds the theme (and registers the typefaces, or with semuaHuruf false only muatHurufAwal's); the app root
// installs it once with pasang().
QorTheme buildQorTheme(bool semuaHuruf = true);
// The same theme without registering any typeface. Its font only names Inter: start-up installs it while the system's
// font configuration is still being read (the style sheet is parsed there), and registers the typefaces once that
// read has ended, before any text is measured.
QorTheme temaTanpaHuruf();
// Installs the theme on the application: Fusion style, palette, font and style sheet.
void pasang(QApplication& app, const QorTheme& tema);

} // namespace theme
