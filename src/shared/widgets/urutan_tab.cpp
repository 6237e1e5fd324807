#include "shared/widgets/urutan_tab.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace urutan_tab {
namespace {

// Whether w sits inside a drop-down or number box below akar (its inner line edit belongs to the box).
bool dalamKotak(const QWidget* w, const QWidget* akar)
{
    for (const QWidget* p = w->parentWidget(); p && p != akar; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

// Whether Tab stops at w itself: it takes focus by Tab, shows, hands the focus to no other widget, and is no
// scroll container or part of a box.
bool berhenti(const QWidget* w, const QWidget* akar)
{
    return !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(akar) &&
           !qobject_cast<const QScrollArea*>(w) && !dalamKotak(w, akar);
}

// Whether Tab pressed in w is w's own key: text in an editable text area that does not pass Tab on, or a move
// between the cells of a table.
bool tabMilikSendiri(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return !e->tabChangesFocus() && !e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(w))
        return !e->tabChangesFocus() && !e->isReadOnly();
    if (const auto* v = qobject_cast<const QAbstractItemView*>(w))
        return v->tabKeyNavigation();
    return false;
}

const char* const kPenanda = "kasoraUrutanTab";
const char* const kLingkar = "kasoraUrutanTabLingkar";

// Tab from the last stop (or from akar itself, holding the focus with no stop chosen) to the first, Shift+Tab
// the other way round.
bool putar(QWidget* akar, bool maju)
{
    const QList<QWidget*> urutan = urutanTerlihat(akar);
    for (qsizetype n = 0; n < urutan.size(); ++n) {
        QWidget* w = urutan.at(maju ? n : urutan.size() - 1 - n);
        if (!w->isEnabled())
            continue;
        w->setFocus(maju ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        for (QWidget* p = w->parentWidget(); p && p != akar; p = p->parentWidget())
            if (auto* gulir = qobject_cast<QScrollArea*>(p))
                gulir->ensureWidgetVisible(w);
        return true;
    }
    return true; // nothing to stop at: the focus stays where it is, inside
}

// Sees every Tab and Shift+Tab before the focused widget does, and moves the focus in visual order when the
// focus is inside a marked container.
class Penjaga final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<const QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) ||
            (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QWidget* fokus = QApplication::focusWidget();
        if (!fokus || obj != fokus || tabMilikSendiri(fokus))
            return false;
        const bool maju = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
        for (QWidget* p = fokus; p; p = p->parentWidget()) {
            if (!p->property(kPenanda).toBool())
                continue;
            if (p == fokus)
                return p->property(kLingkar).toBool() && putar(p, maju);
            if (pindah(p, maju))
                return true;
            if (p->property(kLingkar).toBool())
                return putar(p, maju);
            // Past the end of an inner container: the next marked one around it carries on.
        }
        return false;
    }
};

} // namespace

QList<QWidget*> urutanTerlihat(QWidget* akar)
{
    struct Letak {
        QWidget* w;
        QRect r;
    };
    std::vector<Letak> semua;
    if (!akar)
        return {};
    for (QWidget* w : akar->findChildren<QWidget*>())
        if (berhenti(w, akar))
            semua.push_back({w, QRect(w->mapTo(akar, QPoint(0, 0)), w->size())});
    std::stable_sort(semua.begin(), semua.end(), [](const Letak& a, const Letak& b) { return a.r.top() < b.r.top(); });

    QList<QWidget*> hasil;
    std::size_t awal = 0;
    while (awal < semua.size()) {
        // A row: every widget whose top lies above the bottom of the row's first (topmost) widget.
        const int bawah = semua[awal].r.bottom();
        std::size_t akhir = awal + 1;
        while (akhir < semua.size() && semua[akhir].r.top() <= bawah)
            ++akhir;
        std::stable_sort(semua.begin() + static_cast<std::ptrdiff_t>(awal),
                         semua.begin() + static_cast<std::ptrdiff_t>(akhir),
                         [](const Letak& a, const Letak& b) { return a.r.left() < b.r.left(); });
        for (std::size_t i = awal; i < akhir; ++i)
            hasil << semua[i].w;
        awal = akhir;
    }
    return hasil;
}

bool pindah(QWidget* akar, bool maju)
{
    QWidget* fokus = QApplication::focusWidget();
    if (!akar || !fokus || !akar->isAncestorOf(fokus))
        return false;
    const QList<QWidget*> urutan = urutanTerlihat(akar);
    qsizetype kini = urutan.indexOf(fokus);
    if (kini < 0) // inside a drop-down or number box
        for (qsizetype i = 0; i < urutan.size() && kini < 0; ++i)
            if (urutan.at(i)->isAncestorOf(fokus))
                kini = i;
    if (kini < 0)
        return false;
    const qsizetype langkah = maju ? 1 : -1;
    for (qsizetype i = kini + langkah; i >= 0 && i < urutan.size(); i += langkah) {
        QWidget* w = urutan.at(i);
        if (!w->isEnabled())
            continue;
        w->setFocus(maju ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        for (QWidget* p = w->parentWidget(); p && p != akar->parentWidget(); p = p->parentWidget())
            if (auto* gulir = qobject_cast<QScrollArea*>(p))
                gulir->ensureWidgetVisible(w);
        return true;
    }
    return false;
}

void pasang(QWidget* akar, bool lingkar)
{
    if (!akar)
        return;
    akar->setProperty(kPenanda, true);
    akar->setProperty(kLingkar, lingkar);
    static QPointer<Penjaga> penjaga;
    if (!penjaga && qApp) {
        penjaga = new Penjaga(qApp);
        qApp->installEventFilter(penjaga);
    }
}

} // namespace urutan_tab
