// TataAlir: a layout that puts its items in a row and wraps them onto further rows when the width runs out
// (rows of chips and of small card actions).
#pragma once

#include <QLayout>
#include <QList>

class TataAlir final : public QLayout {
public:
    explicit TataAlir(QWidget* parent = nullptr, int jarakX = 8, int jarakY = 8);
    ~TataAlir() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(item_.size()); }
    QLayoutItem* itemAt(int i) const override { return item_.value(i); }
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override { return susun(QRect(0, 0, lebar, 0), true); }
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect& r) override;

private:
    int susun(const QRect& r, bool ukurSaja) const;

    QList<QLayoutItem*> item_;
    int jarakX_;
    int jarakY_;
};
