/*
 * Arranges layout items in lines that wrap at the available width. One routine, tata(), does the
 * walk for both uses: heightForWidth() runs it as a trial that only measures, and setGeometry()
 * runs it to place the items. Sharing the walk keeps the reported height in step with the real
 * placement.
 */
#include "features/permintaandana/tata_alir.h"

#include <QWidget>

#include <algorithm>

TataAlir::TataAlir(QWidget* parent, int jarakH, int jarakV)
    : QLayout(parent)
    , jarakH_(jarakH)
    , jarakV_(jarakV)
{
    setContentsMargins(0, 0, 0, 0);
}

TataAlir::~TataAlir()
{
    // The layout owns its items; takeAt(0) returns null once the list is empty, which ends the
    // loop.
    while (QLayoutItem* it = takeAt(0))
        delete it;
}

void TataAlir::addItem(QLayoutItem* item)
{
    item_.append(item);
}

int TataAlir::count() const
{
    return static_cast<int>(item_.size());
}

QLayoutItem* TataAlir::itemAt(int index) const
{
    return index >= 0 && index < item_.size() ? item_.at(index) : nullptr;
}

QLayoutItem* TataAlir::takeAt(int index)
{
    return index >= 0 && index < item_.size() ? item_.takeAt(index) : nullptr;
}

Qt::Orientations TataAlir::expandingDirections() const
{
    return {};
}

bool TataAlir::hasHeightForWidth() const
{
    return true;
}

int TataAlir::heightForWidth(int width) const
{
    return tata(QRect(0, 0, width, 0), true);
}

QSize TataAlir::minimumSize() const
{
    QSize s;
    // The widest and the tallest item set the minimum, since the layout can shrink until each line
    // holds a single item.
    for (const QLayoutItem* it : item_)
        s = s.expandedTo(it->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TataAlir::sizeHint() const
{
    // One line of everything: the width the row would like.
    int w = 0;
    int h = 0;
    for (const QLayoutItem* it : item_) {
        if (it->isEmpty())
            continue;
        w += (w > 0 ? jarakH_ : 0) + it->sizeHint().width();
        h = std::max(h, it->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

void TataAlir::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    tata(rect, false);
}

int TataAlir::tata(const QRect& rect, bool uji) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x();
    int y = area.y();
    int tinggiBaris = 0;
    for (QLayoutItem* it : item_) {
        if (it->isEmpty())
            continue;
        const QSize s = it->sizeHint();
        // QRect::right() is x + width - 1, hence the + 1. With width 100, gap 8 and items of 40,
        // the third would span 96 to 136 and wraps. The first item of a line never wraps, so an
        // item that is too wide leaves no empty line above it.
        if (x > area.x() && x + s.width() > area.right() + 1) {
            x = area.x();
            y += tinggiBaris + jarakV_;
            tinggiBaris = 0;
        }
        // An item wider than the whole area is narrowed to fit.
        if (!uji)
            it->setGeometry(QRect(QPoint(x, y), QSize(std::min(s.width(), area.width()), s.height())));
        x += s.width() + jarakH_;
        tinggiBaris = std::max(tinggiBaris, s.height());
    }
    // The top margin is already in y. Two lines of height 20 with gap 8 and no margins give 28 +
    // 20 = 48.
    return y + tinggiBaris - rect.y() + m.bottom();
}
