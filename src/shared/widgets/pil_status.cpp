#include "shared/widgets/pil_status.h"

#include "shared/theme.h"
#include "shared/widgets/label_kit.h"

PilStatus::PilStatus(const QString& teks, const QColor& warna, QWidget* parent)
    : QLabel(teks, parent) {
    setObjectName(QStringLiteral("pilStatus"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFont(theme::huruf(11, 700));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label_kit::abaikan(this);
    setWarna(warna);
}

void PilStatus::setWarna(const QColor& warna) {
    warna_ = warna;
    setStyleSheet(QStringLiteral("QLabel { color: rgba(%1,%2,%3,%4); background: rgba(%1,%2,%3,%5); "
                                 "border-radius: 10px; padding: 2px 10px; }")
                      .arg(warna.red())
                      .arg(warna.green())
                      .arg(warna.blue())
                      .arg(warna.alphaF())
                      .arg(warna.alphaF() * 0.12));
}
