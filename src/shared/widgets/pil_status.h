// PilStatus: a status shown as a pill: small bold text in the status colour on the same colour at 12 % opacity,
// with fully rounded ends.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class PilStatus final : public QLabel {
    Q_OBJECT
public:
    explicit PilStatus(const QString& teks, const QColor& warna, QWidget* parent = nullptr);

    void setWarna(const QColor& warna);
    QColor warna() const { return warna_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor warna_;
};
