// Count badges: a pill with a number beside a text, and an icon button that carries one over its icon.
// (Kit candidates: the dashboard's bell and the message button use them.)
#pragma once

#include "shared/widgets/label_teks.h"
#include <QColor>

#include <QLabel>
#include <QString>
#include <QToolButton>

// A small rounded pill with white text on a colour (red by default); the empty text hides it.
class Lencana final : public LabelTeks {
    Q_OBJECT
public:
    explicit Lencana(const QString& teks = {}, QColor warna = QColor(), QWidget* parent = nullptr);
    void setTeks(const QString& teks);
    void setWarna(const QColor& warna);
    QColor warna() const { return warna_; }

private:
    void gaya();
    QColor warna_;
};

// An icon button of the app bar with a red count badge over the top right of its icon; the empty text hides it.
class TombolLencana : public QToolButton {
    Q_OBJECT
public:
    TombolLencana(const QString& namaIkon, const QString& tooltip, QWidget* parent = nullptr);
    void setLencana(const QString& teks);
    QString lencana() const { return lencana_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString lencana_;
};
