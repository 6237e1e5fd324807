// The label walk of screen feedback: which labels the user sees on the present page and the panels above it.
#include "features/masukan/masukan_screen.h"

#include "shared/navigasi.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/label_kit.h"

#include <QLayout>
#include <QSet>

#include <algorithm>

#include <vector>

namespace masukan_screen {
namespace {

// The widget that carries a navigator (its pages are its children): the highest one of the same navigator.
bool pembawaNavigator(const QWidget* w)
{
    Navigator* nav = navigasi::dari(w);
    if (!nav)
        return false;
    const QWidget* induk = w->parentWidget();
    return !induk || navigasi::dari(induk) != nav;
}

// The children of w that are not hidden, in reading order: those its layout places in the layout's order
// (nested layouts included), then any others (cards of a scrolling list, floating pieces) top to bottom and
// left to right, which before they are placed is the order in which they were made.
void dariTata(const QLayout* tata, const QWidget* w, std::vector<const QWidget*>& ke)
{
    for (int i = 0; i < tata->count(); ++i) {
        QLayoutItem* item = tata->itemAt(i);
        if (!item)
            continue;
        if (QWidget* a = item->widget(); a && a->parentWidget() == w)
            ke.push_back(a);
        else if (const QLayout* dalam = item->layout())
            dariTata(dalam, w, ke);
    }
}

std::vector<const QWidget*> anakTampak(const QWidget* w)
{
    std::vector<const QWidget*> urut;
    if (const QLayout* tata = w->layout())
        dariTata(tata, w, urut);
    std::vector<const QWidget*> lain;
    for (QObject* o : w->children()) {
        auto* a = qobject_cast<QWidget*>(o);
        if (a && std::find(urut.begin(), urut.end(), a) == urut.end())
            lain.push_back(a);
    }
    std::stable_sort(lain.begin(), lain.end(), [](const QWidget* a, const QWidget* b) {
        const QPoint pa = a->pos();
        const QPoint pb = b->pos();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    urut.insert(urut.end(), lain.begin(), lain.end());
    std::erase_if(urut, [](const QWidget* a) { return a->isHidden() || a->isWindow(); });
    return urut;
}

struct Rute {
    const QWidget* akar; // the page, or the panel of a dialog or sheet
    bool halamanPenuh;
    QStringList entri;
};

class Jalan {
public:
    std::vector<Rute> rute;

    // w, then its children depth first; rute is the index of the route w lies in (-1: none yet).
    void jalani(const QWidget* w, int ruteKini)
    {
        if (qobject_cast<const dialog_kit::Panel*>(w) || w->objectName() == QLatin1String("tiraiDialog"))
            return; // panels are their own routes, walked after the pages
        const QWidget* induk = w->parentWidget();
        if (induk && pembawaNavigator(induk))
            ruteKini = ruteUntuk(w, true);
        if (ruteKini >= 0) {
            for (const QString& e : label_kit::labelWidget(w))
                rute[static_cast<std::size_t>(ruteKini)].entri << e;
        }
        for (const QWidget* anak : anakTampak(w))
            jalani(anak, ruteKini);
    }

    void jalaniPanel(const dialog_kit::Panel* p)
    {
        const int i = ruteUntuk(p, false);
        rute[static_cast<std::size_t>(i)].entri << label_kit::labelWidget(p);
        for (const QWidget* anak : anakTampak(p))
            jalani(anak, i);
    }

private:
    int ruteUntuk(const QWidget* akar, bool halamanPenuh)
    {
        for (std::size_t i = 0; i < rute.size(); ++i)
            if (rute[i].akar == akar)
                return static_cast<int>(i);
        rute.push_back(Rute{akar, halamanPenuh, {}});
        return static_cast<int>(rute.size()) - 1;
    }
};

} // namespace

QStringList bagianDiLayar(const QWidget* elemen)
{
    if (!elemen)
        return {};
    Jalan jalan;
    // elemen itself is walked (it may be a page of the navigator, or hold the navigator's view).
    jalan.jalani(elemen, -1);

    // The dialogs and sheets open over the same window, oldest first.
    const QWidget* jendela = elemen->window();
    for (dialog_kit::Panel* p : dialog_kit::panelTerbuka()) {
        if (p->isHidden() || p->window() != jendela)
            continue;
        jalan.jalaniPanel(p);
    }

    // From the last full page that shows a label, with every panel met after it; all routes when none does.
    std::size_t mulai = 0;
    for (std::size_t i = jalan.rute.size(); i-- > 0;) {
        if (jalan.rute[i].halamanPenuh && !jalan.rute[i].entri.isEmpty()) {
            mulai = i;
            break;
        }
    }
    QStringList hasil;
    QSet<QString> sudah;
    for (std::size_t i = mulai; i < jalan.rute.size(); ++i) {
        for (const QString& e : jalan.rute[i].entri) {
            if (sudah.contains(e))
                continue;
            sudah.insert(e);
            hasil << e;
        }
    }
    return hasil;
}

} // namespace masukan_screen
