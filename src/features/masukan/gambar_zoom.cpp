/*
 * Draws one image through a scale and an offset, which fitting, zooming and dragging all change
 * and paintEvent applies. A flag records whether the user has zoomed or moved the picture: until
 * then each resize fits it again, afterwards the chosen view is kept until the next fit.
 */
#include "features/masukan/gambar_zoom.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

GambarZoom::GambarZoom(QImage gambar, QWidget* parent)
    : QWidget(parent)
    , gambar_(std::move(gambar))
{
    setObjectName(QStringLiteral("gambarZoom"));
    setMinimumSize(240, 200);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
}

QSize GambarZoom::sizeHint() const
{
    return gambar_.size().boundedTo(QSize(520, 440)).expandedTo(minimumSize());
}

qreal GambarZoom::skalaPas() const
{
    if (gambar_.isNull() || gambar_.width() == 0 || gambar_.height() == 0)
        return 1;
    // The last bound of 1 keeps small pictures from being enlarged: 1040x400 in a 520x440 box
    // gives min(0.5, 1.1, 1) = 0.5.
    return std::min({qreal(width()) / gambar_.width(), qreal(height()) / gambar_.height(), qreal(1)});
}

void GambarZoom::pas()
{
    skala_ = skalaPas();
    geser_ = QPointF((width() - gambar_.width() * skala_) / 2, (height() - gambar_.height() * skala_) / 2);
    diubah_ = false;
    update();
}

void GambarZoom::zoom(qreal faktor, QPointF titik)
{
    const qreal baru = std::clamp(skala_ * faktor, skalaPas() / 2, qreal(8));
    // Uses the factor left after clamping, so at a limit f is 1 and the picture doesn't drift.
    // With titik 100, geser_ 20 and f 2, the offset becomes 100 - 80 * 2 = -60.
    const qreal f = baru / skala_;
    geser_ = titik - (titik - geser_) * f;
    skala_ = baru;
    diubah_ = true;
    update();
}

void GambarZoom::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(rect());
    p.translate(geser_);
    p.scale(skala_, skala_);
    p.drawImage(QPointF(0, 0), gambar_);
}

void GambarZoom::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!diubah_)
        pas();
}

void GambarZoom::wheelEvent(QWheelEvent* e)
{
    // A delta of 120 is one step of 1.2; finer wheels give fractions, so 60 zooms by the square
    // root of 1.2.
    const qreal langkah = e->angleDelta().y() / 120.0;
    if (langkah != 0)
        zoom(std::pow(1.2, langkah), e->position());
    e->accept();
}

void GambarZoom::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        menarik_ = true;
        tarikDari_ = e->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void GambarZoom::mouseMoveEvent(QMouseEvent* e)
{
    if (!menarik_)
        return;
    geser_ += e->position() - tarikDari_;
    tarikDari_ = e->position();
    diubah_ = true;
    update();
}

void GambarZoom::mouseReleaseEvent(QMouseEvent*)
{
    menarik_ = false;
    setCursor(Qt::OpenHandCursor);
}

void GambarZoom::mouseDoubleClickEvent(QMouseEvent*)
{
    pas();
}

void GambarZoom::keyPressEvent(QKeyEvent* e)
{
    const QPointF tengah(width() / 2.0, height() / 2.0);
    if (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal)
        zoom(1.2, tengah);
    else if (e->key() == Qt::Key_Minus)
        zoom(1 / 1.2, tengah);
    else if (e->key() == Qt::Key_0)
        pas();
    else
        QWidget::keyPressEvent(e);
}
