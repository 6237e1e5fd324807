// The look every screen draws with: the named colours, the Inter typeface and the kinds of button. The colour
// values live in warna.cpp, so changing one rebuilds one file; building and installing the palette and the
// style sheet is theme.h's, which only start-up and the shell need.
#pragma once

#include <QColor>

class QFont;
class QString;

namespace theme {

// The named colours (ARGB) every screen and kit piece draws with.
namespace warna {
extern const QRgb primer;
extern const QRgb permukaan;      // surface, page background
extern const QRgb tinta;          // main text
extern const QRgb sekunder;       // secondary text, field labels, icons
extern const QRgb tombolGaris;    // outlined button text, list-tile icons
extern const QRgb garis;          // lines, dividers, outlines
extern const QRgb isianKolom;     // text-field fill
extern const QRgb galat;          // error
extern const QRgb bayanganGelap;  // soft shadow
extern const QRgb bayanganTerang; // light shadow
extern const QRgb galatIsi;       // error box fill
extern const QRgb galatBingkai;   // error box border
extern const QRgb galatTeks;      // error box text
extern const QRgb antre;          // queued (amber)
extern const QRgb sukses;         // success (green) message bars
extern const QRgb seretAktif;     // drop zone fill while dragging over
extern const QRgb abuKotak;       // placeholder box of a missing image
extern const QRgb hijauTua;       // selection-sum bar

// Status colours: a status pill's text and, at 12 % opacity, its fill; also status dots and progress bars.
extern const QRgb statusHijau;     // approved, paid, done
extern const QRgb statusOranye;    // waiting, pending
extern const QRgb statusOranyeTua; // needs attention
extern const QRgb statusAmber;     // in progress
extern const QRgb statusMerah;     // rejected, void
extern const QRgb statusBiru;      // open, active
extern const QRgb statusNila;      // waiting for a decision (indigo)
extern const QRgb statusAbu;       // draft, closed, unknown
extern const QRgb statusUngu;      // conflict
extern const QRgb statusAbuBiru;   // uncertain
extern const QRgb statusRedup;     // no status at all

extern const QRgb peringatan;    // warnings: orange bars, the task bell
extern const QRgb peringatanIsi; // fill of a warning card
extern const QRgb amberTerang;   // the floating feedback button
extern const QRgb abuNetral;     // neutral grey text
extern const QRgb internalIsi;   // internal (staff-only) message fill
extern const QRgb internalTeks;  // internal message label
extern const QRgb infoIsi;       // information box fill
extern const QRgb infoTeks;      // information box text
extern const QRgb tirai;         // dimming under a drawer
} // namespace warna

inline QColor c(QRgb argb)
{
    return QColor::fromRgba(argb);
}
// "#AARRGGBB"-free CSS form "rgba(r,g,b,a)" of a named colour, for style sheets.
QString css(QRgb argb);

// The Inter font at a pixel size and weight.
QFont huruf(int pixelSize, int bobot = 400);

// Kinds of button in the style sheet, set as the dynamic property "gaya".
namespace gaya {
inline constexpr const char* raised = "raised";
inline constexpr const char* filled = "filled";
inline constexpr const char* outlined = "outlined";
inline constexpr const char* text = "text";
inline constexpr const char* chip = "chip";
} // namespace gaya
// Buttons that delete or void carry the dynamic property "bahaya" = true: red fill, or red text when outlined
// or text buttons (tombol::setBahaya).
inline constexpr const char* kPropBahaya = "bahaya";
// Buttons that undo or replace something already final carry "peringatan" = true: orange text on outlined and
// text buttons (tombol::setPeringatan).
inline constexpr const char* kPropPeringatan = "peringatan";

} // namespace theme
