// BilahKemajuan: a thin rounded progress bar (6 px) filled to a fraction, held between 0 and 1 (not a number
// counts as 0), in a colour over the same colour at 18 % opacity.
#pragma once

#include <QColor>
#include <QWidget>

class BilahKemajuan final : public QWidget {
    Q_OBJECT
public:
    explicit BilahKemajuan(double nilai, const QColor& warna, QWidget* parent = nullptr);
    double nilai() const { return nilai_; }
    QColor warna() const { return warna_; }
    QSize sizeHint() const override { return {120, 6}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double nilai_;
    QColor warna_;
};
