/*
 * Swaps the icon of a push button for a turning arc while work runs, without moving the text. The
 * idle icon is kept in ikon_, so it can be replaced during the work and appears when
 * setMemuat(false) puts it back. A timer advances the angle and asks for a repaint, and paintEvent
 * draws the arc over the blank icon's place.
 */
#include "shared/widgets/tombol_ikon_memuat.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/label_kit.h"

#include <QPainter>
#include <QPixmap>

namespace {
QColor warnaIkon(tombol::Gaya gaya)
{
    switch (gaya) {
    case tombol::Gaya::Raised:
    case tombol::Gaya::Filled:
        return Qt::white;
    case tombol::Gaya::Outlined:
        return theme::c(theme::warna::tombolGaris);
    case tombol::Gaya::Text:
        return theme::c(theme::warna::primer);
    }
    return Qt::white;
}
} // namespace

TombolIkonMemuat::TombolIkonMemuat(const QString& teks, tombol::Gaya gaya, const QString& namaIkon, QWidget* parent)
    : QPushButton(teks, parent)
    , gaya_(gaya)
{
    // Made as tombol::buat makes a button of that kind, so it looks and walks like the others.
    setCursor(Qt::PointingHandCursor);
    // The name has to be set before setGaya, which draws the icon that ikon_ then keeps.
    setProperty("kasoraIkon", namaIkon);
    setIconSize(QSize(18, 18));
    tombol::setGaya(this, gaya);
    label_kit::tandai(this, label_kit::Jenis::Tombol, teks);
    ikon_ = icon();
    // 8 degrees every 16 ms makes 45 steps, a full turn in about 720 ms.
    putar_.setInterval(16);
    connect(&putar_, &QTimer::timeout, this, [this] {
        sudut_ = (sudut_ + 8) % 360;
        update();
    });
}

void TombolIkonMemuat::setIkon(const QString& namaIkon, std::optional<QColor> warna)
{
    ikon_ = ikon::icon(namaIkon, warna.value_or(warnaIkon(gaya_)), 18);
    // While loading, the new icon is only stored; setting it now would show it under the arc.
    if (!memuat_)
        setIcon(ikon_);
}

void TombolIkonMemuat::setMemuat(bool memuat)
{
    if (memuat == memuat_)
        return;
    memuat_ = memuat;
    if (memuat) {
        // A blank icon of the same size keeps the text where it was.
        QPixmap kosong(iconSize());
        kosong.fill(Qt::transparent);
        setIcon(QIcon(kosong));
        putar_.start();
    } else {
        putar_.stop();
        setIcon(ikon_);
    }
    setProperty("memuat", memuat);
    update();
}

void TombolIkonMemuat::paintEvent(QPaintEvent* e)
{
    // The base class paints first, so the arc lands on top of the button.
    QPushButton::paintEvent(e);
    if (!memuat_)
        return;
    // Where the style puts the icon: icon, a 4 px gap and the text, centred together.
    const int lebarTeks = fontMetrics().horizontalAdvance(text());
    const int lebarIkon = iconSize().width();
    const int lebarLabel = lebarIkon + (text().isEmpty() ? 0 : 4 + lebarTeks);
    // For a width of 120 and a text of 60 the label is 18 + 4 + 60 = 82 wide, so x = 19 + 2 = 21:
    // the left edge of the icon plus half of what the 14 px arc leaves free in 18.
    const qreal x = (width() - lebarLabel) / 2.0 + (lebarIkon - kUkuranPutar) / 2.0;
    const QRectF kotak(QPointF(x, (height() - kUkuranPutar) / 2.0), QSizeF(kUkuranPutar, kUkuranPutar));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor warna = warnaIkon(gaya_);
    if (!isEnabled())
        warna.setAlphaF(0.6F);
    p.setPen(QPen(warna, 2, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree and grow counter-clockwise, so the negative start turns
    // the three-quarter arc clockwise.
    p.drawArc(kotak, -sudut_ * 16, 270 * 16);
}
