// The application's look: the palette's named colours, one QPalette, one style sheet and the Inter typeface.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

namespace theme {

// The named colours (ARGB) every screen and kit piece draws with.
namespace warna {
inline constexpr QRgb primer = 0xFF1766D6;
inline constexpr QRgb permukaan = 0xFFE7ECF2;     // surface, page background
inline constexpr QRgb tinta = 0xFF1C2533;         // main text
inline constexpr QRgb sekunder = 0xFF566173;      // secondary text, field labels, icons
inline constexpr QRgb tombolGaris = 0xFF364152;   // outlined button text, list-tile icons
inline constexpr QRgb garis = 0xFFD2DAE4;         // lines, dividers, outlines
inline constexpr QRgb isianKolom = 0xFFDDE3EB;    // text-field fill
inline constexpr QRgb galat = 0xFFC8321F;         // error
inline constexpr QRgb bayanganGelap = 0x8C9EACC2; // soft shadow
inline constexpr QRgb bayanganTerang = 0xE6FFFFFF; // light shadow
inline constexpr QRgb galatIsi = 0xFFFEF3F2;      // error box fill
inline constexpr QRgb galatBingkai = 0xFFFDA29B;  // error box border
inline constexpr QRgb galatTeks = 0xFF912018;     // error box text
inline constexpr QRgb antre = 0xFFB45309;         // queued (amber)
inline constexpr QRgb sukses = 0xFF15803D;        // success (green) message bars
inline constexpr QRgb seretAktif = 0xFFD6E4FA;    // drop zone fill while dragging over
inline constexpr QRgb abuKotak = 0xFFF2F4F7;      // placeholder box of a missing image
inline constexpr QRgb hijauTua = 0xFF0F5132;      // selection-sum bar
} // namespace warna

inline QColor c(QRgb argb) { return QColor::fromRgba(argb); }
// "#AARRGGBB"-free CSS form "rgba(r,g,b,a)" of a named colour, for style sheets.
QString css(QRgb argb);

// The family name of the bundled Inter typeface ("Inter").
QString keluargaHuruf();
// Registers the bundled Inter and Material Icons typefaces once; true when Inter is available.
bool muatHuruf();
// The Inter font at a pixel size and weight.
QFont huruf(int pixelSize, int bobot = 400);

struct QorTheme {
    QPalette palette;
    QString styleSheet;
    QFont font;
};

// Builds the theme (and registers the typefaces); the app root installs it once with pasang().
QorTheme buildQorTheme();
// Installs the theme on the application: Fusion style, palette, font and style sheet.
void pasang(QApplication& app, const QorTheme& tema);

// Kinds of button in the style sheet, set as the dynamic property "gaya".
namespace gaya {
inline constexpr const char* raised = "raised";
inline constexpr const char* filled = "filled";
inline constexpr const char* outlined = "outlined";
inline constexpr const char* text = "text";
inline constexpr const char* chip = "chip";
} // namespace gaya

} // namespace theme
