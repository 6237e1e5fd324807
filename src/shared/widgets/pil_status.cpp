#include "shared/widgets/pil_status.h"

#include "shared/warna.h"
#include "shared/widgets/label_kit.h"

#include <QPainter>

namespace {
constexpr int kDatar = 10; // inner spacing left and right
constexpr int kTegak = 3;  // inner spacing above and below
} // namespace

PilStatus::PilStatus(const QString& teks, const QColor& warna, QWidget* parent)
    : QLabel(parent)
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
    warna_ = warna.isValid() ? warna : theme::c(theme::warna::statusAbu);
    setText(teks);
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
    return {fm.horizontalAdvance(text()) + 2 * kDatar, fm.height() + 2 * kTegak};
}

void PilStatus::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal jari = r.height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(warnaIsi());
    p.drawRoundedRect(r, jari, jari);
    p.setPen(warna_);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}
