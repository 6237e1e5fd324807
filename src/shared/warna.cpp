/*
 * Gives the named colours their values and turns them and the typeface into what Qt takes: css()
 * writes a colour for a style sheet, huruf() makes a font. The constants get external linkage from
 * the extern declarations in warna.h, so that header must stay included; a const defined without
 * one would be private to this file. The top byte of each value is its opacity.
 */
#include "shared/warna.h"

#include "shared/theme.h"

#include <QFont>
#include <QString>

namespace theme {

namespace warna {
const QRgb primer = 0xFF1766D6;
const QRgb permukaan = 0xFFE7ECF2;
const QRgb tinta = 0xFF1C2533;
const QRgb sekunder = 0xFF566173;
const QRgb tombolGaris = 0xFF364152;
const QRgb garis = 0xFFD2DAE4;
const QRgb isianKolom = 0xFFDDE3EB;
const QRgb galat = 0xFFC8321F;
const QRgb bayanganGelap = 0x8C9EACC2;
const QRgb bayanganTerang = 0xE6FFFFFF;
const QRgb galatIsi = 0xFFFEF3F2;
const QRgb galatBingkai = 0xFFFDA29B;
const QRgb galatTeks = 0xFF912018;
const QRgb antre = 0xFFB45309;
const QRgb sukses = 0xFF15803D;
const QRgb seretAktif = 0xFFD6E4FA;
const QRgb abuKotak = 0xFFF2F4F7;
const QRgb hijauTua = 0xFF0F5132;
const QRgb statusHijau = 0xFF2E7D32;
const QRgb statusOranye = 0xFFEF6C00;
const QRgb statusOranyeTua = 0xFFE65100;
const QRgb statusAmber = 0xFFF57C00;
const QRgb statusMerah = 0xFFC62828;
const QRgb statusBiru = 0xFF1565C0;
const QRgb statusNila = 0xFF3949AB;
const QRgb statusAbu = 0xFF757575;
const QRgb statusUngu = 0xFF7B1FA2;
const QRgb statusAbuBiru = 0xFF546E7A;
// 0x61 is 97 of 255, so this is black at about 38 % opacity.
const QRgb statusRedup = 0x61000000;
const QRgb peringatan = 0xFFEA580C;
const QRgb peringatanIsi = 0xFFFFF7ED;
const QRgb amberTerang = 0xFFF59E0B;
const QRgb abuNetral = 0xFF6B7280;
const QRgb internalIsi = 0xFFFFF4D6;
const QRgb internalTeks = 0xFF92400E;
const QRgb infoIsi = 0xFFE8F1FD;
const QRgb infoTeks = 0xFF1D4ED8;
const QRgb tirai = 0x66000000;
} // namespace warna

QString css(QRgb argb)
{
    // Alpha stays on the 0 to 255 scale: 0xFF1766D6 becomes rgba(23,102,214,255).
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(qRed(argb)).arg(qGreen(argb)).arg(qBlue(argb)).arg(qAlpha(argb));
}

QString keluargaHuruf()
{
    return QStringLiteral("Inter");
}

QFont huruf(int pixelSize, int bobot)
{
    QFont f(keluargaHuruf());
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(bobot));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace theme
