/*
 * Draws a status as a pill sized to its text. setStatus stores the colour and text and asks for a
 * new layout and repaint; sizeHint and paintEvent share the same side spacing, so text that fits
 * the hint is not cut when drawn.
 */
#include "shared/widgets/pil_status.h"

#include "shared/warna.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/teks_label.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kDatar = 10;         // inner spacing left and right
constexpr int kTegak = 3;          // inner spacing above and below
constexpr int kLebarPilMaks = 240; // a longer status is cut with "…"
} // namespace

PilStatus::PilStatus(const QString& teks, const QColor& warna, QWidget* parent)
    : LabelTeks(parent)
{
    setObjectName(QStringLiteral("pilStatus"));
    setTextFormat(Qt::PlainText);
    setFont(theme::huruf(11, 700));
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label_kit::abaikan(this);
    setStatus(teks, warna);
}

void PilStatus::setStatus(const QString& teks, const QColor& warna)
{
    // An invalid colour falls back to grey, so warna_ is always usable for painting.
    warna_ = warna.isValid() ? warna : theme::c(theme::warna::statusAbu);
    setText(teks_label::potong(teks));
    updateGeometry();
    update();
}

QColor PilStatus::warnaIsi() const
{
    QColor c = warna_;
    c.setAlphaF(0.12);
    return c;
}

QSize PilStatus::sizeHint() const
{
    const QFontMetrics fm(font());
    // Text 300 wide would need 320 and is capped at 240, which leaves 220 for the elided text in
    // paintEvent.
    return {std::min(fm.horizontalAdvance(text()) + 2 * kDatar, kLebarPilMaks), fm.height() + 2 * kTegak};
}

void PilStatus::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF latar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height as radius makes both ends semicircles.
    const qreal jari = latar.height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(warnaIsi());
    p.drawRoundedRect(latar, jari, jari);
    p.setPen(warna_);
    p.setFont(font());
    const QRect r = rect().adjusted(kDatar, 0, -kDatar, 0);
    p.drawText(r, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}
