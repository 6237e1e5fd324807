/*
 * Paints the two kinds of clickable row used in the side menu by hand instead of with child
 * widgets. Both are QAbstractButton, so clicks, keyboard handling and the pressed state come from
 * Qt, while paintEvent() works out the positions itself. sizeHint() and painting rely on the same
 * measures and have to change together.
 */
#include "features/menu/menu_baris.h"

#include "shared/ikon.h"
#include "shared/warna.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kTinggiBaris = 44;
} // namespace

// huruf_ is taken from nama_ after its fallback, which works because nama_ is declared first and
// members are initialised in declaration order; a blank name thus gives "K".
KepalaMenu::KepalaMenu(const QString& nama, bool docked, QWidget* parent)
    : QAbstractButton(parent)
    , nama_(nama.trimmed().isEmpty() ? QStringLiteral("Kasora") : nama)
    , huruf_(nama_.left(1).toUpper())
    , docked_(docked)
{
    setObjectName(QStringLiteral("menuHeader"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Lihat profil"));
    setAccessibleName(nama_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize KepalaMenu::sizeHint() const
{
    // Top offset, 44 px avatar and 16 px below it: 80 px docked, 108 px otherwise. paintEvent()
    // repeats the same offsets.
    const int atas = docked_ ? 20 : 48;
    return {200, atas + 44 + 16};
}

void KepalaMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse())
        p.fillRect(rect(), theme::c(theme::warna::isianKolom));
    const int atas = docked_ ? 20 : 48;
    const QRect avatar(16, atas, 44, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::c(theme::warna::primer));
    p.drawEllipse(avatar);
    p.setPen(Qt::white);
    p.setFont(theme::huruf(17, 700));
    p.drawText(avatar, Qt::AlignCenter, huruf_);

    // QRect::right() is the last pixel inside, here 59, so the text starts at 72, 12 px after the
    // avatar.
    const int kiri = avatar.right() + 13;
    const int lebar = width() - kiri - 16;
    QFont fNama = theme::huruf(15, 800);
    p.setFont(fNama);
    p.setPen(theme::c(theme::warna::tinta));
    const QString namaPotong = QFontMetrics(fNama).elidedText(nama_, Qt::ElideRight, lebar);
    p.drawText(QRect(kiri, atas + 2, lebar, 22), Qt::AlignLeft | Qt::AlignVCenter, namaPotong);
    p.setFont(theme::huruf(12, 400));
    p.setPen(theme::c(theme::warna::sekunder));
    p.drawText(QRect(kiri, atas + 24, lebar, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lihat profil"));
}

BarisMenu::BarisMenu(const QString& label, const QString& ikon, int lencana, QWidget* parent)
    : QAbstractButton(parent)
    , ikon_(ikon)
    , lencana_(lencana)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover, true);
}

QSize BarisMenu::sizeHint() const
{
    return {200, kTinggiBaris};
}

void BarisMenu::enterEvent(QEnterEvent* e)
{
    sorot_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void BarisMenu::leaveEvent(QEvent* e)
{
    sorot_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void BarisMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Keyboard focus gets the same background as hovering and pressing, so a row reached with Tab
    // can be seen.
    if (sorot_ || isDown() || hasFocus()) {
        QPainterPath jalur;
        jalur.addRoundedRect(QRectF(rect()).adjusted(6, 2, -6, -2), 10, 10);
        p.fillPath(jalur, theme::c(theme::warna::isianKolom));
    }
    const QRect kotakIkon(16, (height() - 24) / 2, 24, 24);
    p.setFont(ikon::font(24));
    p.setPen(theme::c(theme::warna::primer));
    p.drawText(kotakIkon, Qt::AlignCenter, ikon::glyph(ikon_));

    if (lencana_ > 0) {
        const QString t = lencana_ > 99 ? QStringLiteral("99+") : QString::number(lencana_);
        const QFont f = theme::huruf(10, 700);
        // With a height of 16 and a radius of 8, the minimum width of 16 makes the badge of a
        // narrow text a circle, while a longer one such as "99+" stretches it.
        const int lebar = std::max(16, QFontMetrics(f).horizontalAdvance(t) + 8);
        const QRect kotak(kotakIkon.right() - 6, kotakIkon.top() - 5, lebar, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::c(theme::warna::galat));
        p.drawRoundedRect(kotak, 8, 8);
        p.setPen(Qt::white);
        p.setFont(f);
        p.drawText(kotak, Qt::AlignCenter, t);
    }

    p.setFont(theme::huruf(14, 500));
    p.setPen(theme::c(theme::warna::tinta));
    // The icon's last pixel is 39, so the label begins at 56; the remaining width less 12 px
    // decides where it is elided.
    const int kiri = kotakIkon.right() + 17;
    const QRect kotakTeks(kiri, 0, width() - kiri - 12, height());
    p.drawText(kotakTeks, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, kotakTeks.width()));
}
