// The application's look: the palette's named colours, one QPalette, one style sheet and the Inter typeface.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;

namespace theme {

// The named colours (ARGB) every screen and kit piece draws with.
namespace warna {
inline constexpr QRgb primer = 0xFF1766D6;
inline constexpr QRgb permukaan = 0xFFE7ECF2;      // surface, page background
inline constexpr QRgb tinta = 0xFF1C2533;          // main text
inline constexpr QRgb sekunder = 0xFF566173;       // secondary text, field labels, icons
inline constexpr QRgb tombolGaris = 0xFF364152;    // outlined button text, list-tile icons
inline constexpr QRgb garis = 0xFFD2DAE4;          // lines, dividers, outlines
inline constexpr QRgb isianKolom = 0xFFDDE3EB;     // text-field fill
inline constexpr QRgb galat = 0xFFC8321F;          // error
inline constexpr QRgb bayanganGelap = 0x8C9EACC2;  // soft shadow
inline constexpr QRgb bayanganTerang = 0xE6FFFFFF; // light shadow
inline constexpr QRgb galatIsi = 0xFFFEF3F2;       // error box fill
inline constexpr QRgb galatBingkai = 0xFFFDA29B;   // error box border
inline constexpr QRgb galatTeks = 0xFF912018;      // error box text
inline constexpr QRgb antre = 0xFFB45309;          // queued (amber)
inline constexpr QRgb sukses = 0xFF15803D;         // success (green) message bars
inline constexpr QRgb seretAktif = 0xFFD6E4FA;     // drop zone fill while dragging over
inline constexpr QRgb abuKotak = 0xFFF2F4F7;       // placeholder box of a missing image
inline constexpr QRgb hijauTua = 0xFF0F5132;       // selection-sum bar

// Status colours: a status pill's text and, at 12 % opacity, its fill; also status dots and progress bars.
inline constexpr QRgb statusHijau = 0xFF2E7D32;     // approved, paid, done
inline constexpr QRgb statusOranye = 0xFFEF6C00;    // waiting, pending
inline constexpr QRgb statusOranyeTua = 0xFFE65100; // needs attention
inline constexpr QRgb statusAmber = 0xFFF57C00;     // in progress
inline constexpr QRgb statusMerah = 0xFFC62828;     // rejected, void
inline constexpr QRgb statusBiru = 0xFF1565C0;      // open, active
inline constexpr QRgb statusNila = 0xFF3949AB;      // waiting for a decision (indigo)
inline constexpr QRgb statusAbu = 0xFF757575;       // draft, closed, unknown
inline constexpr QRgb statusUngu = 0xFF7B1FA2;      // conflict
inline constexpr QRgb statusAbuBiru = 0xFF546E7A;   // uncertain
inline constexpr QRgb statusRedup = 0x61000000;     // no status at all

inline constexpr QRgb peringatan = 0xFFEA580C;    // warnings: orange bars, the task bell
inline constexpr QRgb peringatanIsi = 0xFFFFF7ED; // fill of a warning card
inline constexpr QRgb amberTerang = 0xFFF59E0B;   // the floating feedback button
inline constexpr QRgb abuNetral = 0xFF6B7280;     // neutral grey text
inline constexpr QRgb internalIsi = 0xFFFFF4D6;   // internal (staff-only) message fill
inline constexpr QRgb internalTeks = 0xFF92400E;  // internal message label
inline constexpr QRgb infoIsi = 0xFFE8F1FD;       // information box fill
inline constexpr QRgb infoTeks = 0xFF1D4ED8;      // information box text
inline constexpr QRgb tirai = 0x66000000;         // dimming under a drawer
} // namespace warna

inline QColor c(QRgb argb)
{
    return QColor::fromRgba(argb);
}
// "#AARRGGBB"-free CSS form "rgba(r,g,b,a)" of a named colour, for style sheets.
QString css(QRgb argb);

// The family name of the bundled Inter typeface ("Inter").
QString keluargaHuruf();
// Makes the Inter and Material Icons typefaces available once: each weight the system's fonts lack is
// registered from the bundled copy. True when Inter is available.
bool muatHuruf();
// Only the weights the sign-in page and the program icon use (regular, bold, extra bold) and the icons;
// muatHuruf adds the rest. Start-up adds the rest right after the first paint.
bool muatHurufAwal();
// Registers one bundled font file (for example "Inter-Bold.otf") whatever the system has; the families it
// brings, none when it cannot be registered.
QStringList daftarkanHurufBawaan(const char* nama);
// The Inter font at a pixel size and weight.
QFont huruf(int pixelSize, int bobot = 400);

struct QorTheme {
    QPalette palette;
    QString styleSheet;
    QFont font;
};

// Builds the theme (and registers the typefaces, or with semuaHuruf false only muatHurufAwal's); the app root
// installs it once with pasang().
QorTheme buildQorTheme(bool semuaHuruf = true);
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
// Buttons that delete or void carry the dynamic property "bahaya" = true: red fill, or red text when outlined
// or text buttons (tombol::setBahaya).
inline constexpr const char* kPropBahaya = "bahaya";
// Buttons that undo or replace something already final carry "peringatan" = true: orange text on outlined and
// text buttons (tombol::setPeringatan).
inline constexpr const char* kPropPeringatan = "peringatan";

} // namespace theme
