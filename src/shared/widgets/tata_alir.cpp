/*
 * Flows items into rows. The single routine susun both measures and places, so the height reported
 * for a width and the real placement follow the same wrapping rules.
 */
#include "shared/widgets/tata_alir.h"

#include <QWidget>

#include <vector>

TataAlir::TataAlir(QWidget* parent, int jarakX, int jarakY)
    : QLayout(parent)
    , jarakX_(jarakX)
    , jarakY_(jarakY)
{
    setContentsMargins(0, 0, 0, 0);
}

TataAlir::~TataAlir()
{
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* i = takeAt(0))
        delete i;
}

void TataAlir::addItem(QLayoutItem* item)
{
    item_.append(item);
}

QLayoutItem* TataAlir::takeAt(int i)
{
    return i >= 0 && i < item_.size() ? item_.takeAt(i) : nullptr;
}

QSize TataAlir::minimumSize() const
{
    QSize s;
    // The largest single item sets the minimum, since rows can wrap down to one item each.
    for (const QLayoutItem* i : item_)
        s = s.expandedTo(i->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TataAlir::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    susun(r, false);
}

int TataAlir::susun(const QRect& r, bool ukurSaja) const
{
    const QMargins m = contentsMargins();
    const QRect area = r.marginsRemoved(m);
    int x = area.x();
    int y = area.y();
    int tinggiBaris = 0;
    // The items of the row being filled; each row is placed once it is full, its items centred in its height.
    std::vector<std::pair<QLayoutItem*, QPoint>> baris;
    // Placing waits for the row's end because centring needs its final height: an item 24 high in
    // a row of 40 moves down 8.
    const auto tempatkan = [&] {
        if (!ukurSaja)
            for (auto& [item, p] : baris) {
                const QSize s = item->sizeHint();
                item->setGeometry(QRect(QPoint(p.x(), p.y() + (tinggiBaris - s.height()) / 2), s));
            }
        baris.clear();
    };
    for (QLayoutItem* i : item_) {
        if (i->isEmpty())
            continue;
        const QSize s = i->sizeHint();
        // The first item of a row never wraps, even when too wide. QRect::right() is one less than
        // the true edge, hence the + 1.
        if (x > area.x() && x + s.width() > area.right() + 1) {
            tempatkan();
            x = area.x();
            y += tinggiBaris + jarakY_;
            tinggiBaris = 0;
        }
        baris.emplace_back(i, QPoint(x, y));
        x += s.width() + jarakX_;
        tinggiBaris = std::max(tinggiBaris, s.height());
    }
    tempatkan();
    return y + tinggiBaris - r.y() + m.bottom();
}
