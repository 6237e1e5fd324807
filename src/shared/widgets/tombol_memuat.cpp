#include "shared/widgets/tombol_memuat.h"

#include "shared/widgets/label_kit.h"

#include <QPainter>

TombolMemuat::TombolMemuat(const QString& teks, QWidget* parent)
    : QPushButton(teks, parent)
    , teks_(teks)
{
    // The feedback walk reads the label also while the text gives way to the spinner.
    label_kit::tandai(this, label_kit::Jenis::Tombol, teks);
    putar_.setInterval(16);
    connect(&putar_, &QTimer::timeout, this, [this] {
        sudut_ = (sudut_ + 8) % 360;
        update();
    });
}

void TombolMemuat::setMemuat(bool memuat)
{
    if (memuat == memuat_)
        return;
    memuat_ = memuat;
    setEnabled(!memuat);
    if (memuat) {
        teks_ = text();
        setText(QString());
        putar_.start();
    } else {
        putar_.stop();
        setText(teks_);
    }
    setProperty("memuat", memuat);
    update();
}

void TombolMemuat::paintEvent(QPaintEvent* e)
{
    QPushButton::paintEvent(e);
    if (!memuat_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = 18;
    const QRectF kotak(QPointF((width() - d) / 2, (height() - d) / 2), QSizeF(d, d));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in sixteenths of a degree, counter-clockwise.
    p.drawArc(kotak, -sudut_ * 16, 270 * 16);
}
