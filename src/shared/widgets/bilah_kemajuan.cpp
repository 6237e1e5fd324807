/*
 * Paints a flat two-layer progress bar: a faint full-width track, then a solid part whose width is
 * the fraction fixed at construction.
 */
#include "shared/widgets/bilah_kemajuan.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Finiteness is tested before clamping because NaN would pass through clamp; infinity therefore
// gives 0, not 1.
BilahKemajuan::BilahKemajuan(double nilai, const QColor& warna, QWidget* parent)
    : QWidget(parent)
    , nilai_(std::clamp(std::isfinite(nilai) ? nilai : 0.0, 0.0, 1.0))
    , warna_(warna)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BilahKemajuan::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r = rect();
    const qreal jari = r.height() / 2.0;
    QColor latar = warna_;
    latar.setAlphaF(0.18);
    p.setBrush(latar);
    p.drawRoundedRect(r, jari, jari);
    if (nilai_ > 0) {
        p.setBrush(warna_);
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * nilai_, r.height()), jari, jari);
    }
}
