#include "shared/widgets/pil_status.h"

#include "shared/theme.h"
#include "shared/widgets/label_kit.h"

#include <QPainter>

PilStatus::PilStatus(const QString& teks, const QColor& warna, QWidget* parent)
    : QLabel(teks, parent) {
    setObjectName(QStringLiteral("pilStatus"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFont(theme::huruf(11, 700));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setContentsMargins(10, 3, 10, 3);
    label_kit::abaikan(this);
    setWarna(warna);
}

void PilStatus::setWarna(const QColor& warna) {
    warna_ = warna;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, warna);
    setPalette(pal);
    update();
}

void PilStatus::paintEvent(QPaintEvent* e) {
    {
        // The ground: the status colour at 12 % of its own opacity, with fully rounded ends.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor isi = warna_;
        isi.setAlphaF(warna_.alphaF() * 0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(isi);
        const qreal r = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
    QLabel::paintEvent(e);
}
