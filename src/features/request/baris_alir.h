// BarisAlir: a layout that lines its widgets up left to right and wraps to a new line when the width runs out
// (the small action buttons of a list card). Written so that it can move into the screen kit as it stands.
#pragma once

#include <QLayout>
#include <QList>

class BarisAlir : public QLayout {
public:
    explicit BarisAlir(QWidget* parent = nullptr, int jarakH = 8, int jarakV = 8);
    ~BarisAlir() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(item_.size()); }
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& r) override;

private:
    int tata(const QRect& r, bool uji) const;

    QList<QLayoutItem*> item_;
    int jarakH_;
    int jarakV_;
};
