// Spinner: the turning progress arc shown while something loads; it turns only while it is visible.
#pragma once

#include <QTimer>
#include <QWidget>

class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int ukuran = 32, qreal tebal = 3, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {ukuran_, ukuran_}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    int ukuran_;
    qreal tebal_;
    int sudut_ = 0;
    QTimer putar_;
};
