/*
 * Turns an arc by advancing an angle on a timer that runs between the show and hide events.
 */
#include "shared/widgets/spinner.h"

#include "shared/warna.h"

#include <QPainter>

Spinner::Spinner(int ukuran, qreal tebal, QWidget* parent)
    : QWidget(parent)
    , ukuran_(ukuran)
    , tebal_(tebal)
{
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(ukuran, ukuran);
    putar_.setInterval(16);
    connect(&putar_, &QTimer::timeout, this, [this] {
        // 6 degrees every 16 ms makes a full turn in 60 ticks, about a second.
        sudut_ = (sudut_ + 6) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pena(theme::c(theme::warna::primer), tebal_, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pena);
    const qreal d = tebal_ / 2 + 1;
    // Qt counts in sixteenths of a degree; the negative start turns the arc clockwise.
    p.drawArc(QRectF(rect()).adjusted(d, d, -d, -d), -sudut_ * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent*)
{
    putar_.start();
}

void Spinner::hideEvent(QHideEvent*)
{
    putar_.stop();
}
