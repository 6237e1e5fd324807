// TileDaftar: a clickable list row (leading widget, title over subtitle, trailing widget), like a list tile.
// (Kit candidate: the room list, the user chooser and the dashboard's task sheet use it.)
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>

// A one-line label cut with an ellipsis at its width; text() keeps the whole text.
class LabelPotong final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TileDaftar final : public QAbstractButton {
    Q_OBJECT
public:
    // leading and trailing may be null; an empty subtitle leaves its line out. Dense rows are lower.
    TileDaftar(QWidget* leading, const QString& judul, const QString& subjudul, QWidget* trailing,
               bool padat = false, QWidget* parent = nullptr);

    QLabel* labelJudul() const { return judul_; }
    QLabel* labelSubjudul() const { return subjudul_; }

    // A filled circle (40 px) with a Material icon in the primary colour, for the leading place.
    static QWidget* avatarIkon(const QString& namaIkon, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QLabel* judul_;
    QLabel* subjudul_;
    bool sorot_ = false;
};
