/*
 * Shows count badges in two ways: a label that a style sheet turns into a pill, and a tool button
 * that paints the pill over its own icon. In both, the text decides whether a badge is seen at
 * all.
 */
#include "shared/widgets/lencana.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/label_kit.h"

#include <QFontMetrics>
#include <QPainter>

Lencana::Lencana(const QString& teks, QColor warna, QWidget* parent)
    : LabelTeks(parent)
    , warna_(warna.isValid() ? warna : theme::c(theme::warna::galat))
{
    setObjectName(QStringLiteral("lencana"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFont(theme::huruf(11, 700));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label_kit::abaikan(this);
    gaya();
    setTeks(teks);
}

void Lencana::setTeks(const QString& teks)
{
    setText(teks);
    setMinimumWidth(20);
    setVisible(!teks.isEmpty());
}

void Lencana::setWarna(const QColor& warna)
{
    warna_ = warna;
    gaya();
}

void Lencana::gaya()
{
    // The colour reaches the screen only through this style sheet, so a change of warna_ needs
    // another call. name() gives #rrggbb, which leaves out any transparency.
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 10px; padding: 1px 7px; "
                                 "min-height: 18px; }")
                      .arg(warna_.name()));
}

TombolLencana::TombolLencana(const QString& namaIkon, const QString& tooltip, QWidget* parent)
    : QToolButton(parent)
{
    setProperty("gaya", "ikon");
    setIcon(ikon::icon(namaIkon, theme::c(theme::warna::tinta)));
    setIconSize(QSize(24, 24));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    setMinimumSize(40, 40);
}

void TombolLencana::setLencana(const QString& teks)
{
    if (teks == lencana_)
        return;
    lencana_ = teks;
    update();
}

void TombolLencana::paintEvent(QPaintEvent* e)
{
    // The button paints first, so that the badge lies over the icon.
    QToolButton::paintEvent(e);
    if (lencana_.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = theme::huruf(10, 700);
    // Never narrower than its height of 16: a text 6 wide gives 14, raised to 16 (a circle), and
    // one 20 wide gives 28.
    const int lebar = std::max(16, QFontMetrics(f).horizontalAdvance(lencana_) + 8);
    const int tengahX = width() / 2 + 8;
    QRect kotak(tengahX - 4, 3, lebar, 16);
    // On a button 40 wide the badge starts at 24. At 16 wide its last pixel is 39 and it stays; at
    // 28 wide it would end at 51, so it moves left to start at 12.
    if (kotak.right() >= width())
        kotak.moveRight(width() - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::c(theme::warna::galat));
    p.drawRoundedRect(kotak, 8, 8);
    p.setPen(Qt::white);
    p.setFont(f);
    p.drawText(kotak, Qt::AlignCenter, lencana_);
}
