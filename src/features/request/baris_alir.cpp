/*
 * Lines widgets up in rows that break at the available width. One private pass, tata, does the
 * measuring and the placing: heightForWidth runs it dry to learn the height, setGeometry runs it
 * again to move the items, so both agree on the breaks. The layout owns the items in its list.
 */
#include "features/request/baris_alir.h"

#include <QWidget>

BarisAlir::BarisAlir(QWidget* parent, int jarakH, int jarakV) : QLayout(parent), jarakH_(jarakH), jarakV_(jarakV)
{
    setContentsMargins(0, 0, 0, 0);
}

BarisAlir::~BarisAlir()
{
    // takeAt gives null once the list is empty, which ends the loop.
    while (QLayoutItem* it = takeAt(0))
        delete it;
}

void BarisAlir::addItem(QLayoutItem* item)
{
    item_.append(item);
}

QLayoutItem* BarisAlir::itemAt(int i) const
{
    return i >= 0 && i < item_.size() ? item_.at(i) : nullptr;
}

QLayoutItem* BarisAlir::takeAt(int i)
{
    return i >= 0 && i < item_.size() ? item_.takeAt(i) : nullptr;
}

int BarisAlir::heightForWidth(int lebar) const
{
    return tata(QRect(0, 0, lebar, 0), true);
}

QSize BarisAlir::minimumSize() const
{
    QSize s;
    for (const QLayoutItem* it : item_)
        s = s.expandedTo(it->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize BarisAlir::sizeHint() const
{
    return minimumSize();
}

void BarisAlir::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    tata(r, false);
}

int BarisAlir::tata(const QRect& r, bool uji) const
{
    const QMargins m = contentsMargins();
    const QRect area = r.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int tinggiBaris = 0;
    for (QLayoutItem* it : item_) {
        // isHidden, not isVisible: before the window is shown no widget is visible yet, but they
        // still need room.
        if (it->widget() && it->widget()->isHidden())
            continue;
        const QSize s = it->sizeHint();
        // The + 1 is there because QRect::right() is x + width - 1. With width 100, gap 8 and two
        // items of 46, the second starts at 54 and ends at exactly 100, so it stays. The first
        // item of a row stays even when too wide.
        if (x > area.x() && x + s.width() > area.right() + 1) {
            x = area.x();
            y += tinggiBaris + jarakV_;
            tinggiBaris = 0;
        }
        if (!uji)
            it->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + jarakH_;
        tinggiBaris = std::max(tinggiBaris, s.height());
    }
    // Two rows of 30 with a gap of 8 and no margins give 68.
    return y + tinggiBaris - r.y() + m.bottom();
}
