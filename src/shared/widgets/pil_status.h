// PilStatus: the status pill every screen shows a document's status with: small bold text in the status colour
// on the same colour at 12 % opacity, with fully rounded ends.
#pragma once

#include "shared/widgets/label_teks.h"
#include <QColor>

#include <QLabel>

class PilStatus final : public LabelTeks {
    Q_OBJECT
public:
    // The colour is one of theme::warna's status colours; the text is the server's status word, unchanged.
    explicit PilStatus(const QString& teks, const QColor& warna, QWidget* parent = nullptr);

    void setStatus(const QString& teks, const QColor& warna);
    QColor warna() const { return warna_; }
    // The fill: the colour at 12 % opacity.
    QColor warnaIsi() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor warna_;
};
