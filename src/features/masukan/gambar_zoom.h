// GambarZoom: a picture that fits its box at first and can be zoomed (wheel, +/-) and moved (drag);
// a double click fits it again. Written so that it can move into the kit.
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

class GambarZoom final : public QWidget {
    Q_OBJECT
public:
    explicit GambarZoom(QImage gambar, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    qreal skala() const { return skala_; }
    QPointF geser() const { return geser_; }
    // Zooms by a factor around a point of the widget (the picture under it stays in place).
    void zoom(qreal faktor, QPointF titik);
    // Back to the whole picture fitted into the box.
    void pas();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    qreal skalaPas() const;

    QImage gambar_;
    qreal skala_ = 1;
    QPointF geser_; // where the picture's top-left corner stands in the widget
    QPointF tarikDari_;
    bool menarik_ = false;
    bool diubah_ = false; // zoomed or moved since the last fit
};
