// TataAlir: a layout that places its widgets left to right and wraps them onto the next line when the width
// runs out (rows of small card buttons). Written so it can move into the screen kit as it stands.
#pragma once

#include <QLayout>
#include <QList>

class TataAlir : public QLayout {
public:
    explicit TataAlir(QWidget* parent = nullptr, int jarakH = 8, int jarakV = 8);
    ~TataAlir() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int tata(const QRect& rect, bool uji) const;

    QList<QLayoutItem*> item_;
    int jarakH_;
    int jarakV_;
};
