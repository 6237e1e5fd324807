#include "shared/widgets/pesan_form.h"

#include "shared/widgets/error_banner.h"
#include "shared/widgets/message_bar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace pesan_form {
namespace {

// The scroll area whose content holds w.
QScrollArea* gulirDari(QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(p); s && s->widget() && s->widget()->isAncestorOf(w))
            return s;
    return nullptr;
}

// The widget laid out right after w in its parent's layout: it stands below the banner and moves with it.
QWidget* sesudah(QWidget* w)
{
    QLayout* l = w->parentWidget() ? w->parentWidget()->layout() : nullptr;
    if (!l)
        return nullptr;
    for (int i = l->indexOf(w) + 1; i >= 1 && i < l->count(); ++i)
        if (QWidget* x = l->itemAt(i)->widget(); x && !x->isHidden())
            return x;
    return nullptr;
}

} // namespace

void tampilkan(ErrorBanner* banner, const std::optional<QString>& pesan)
{
    if (!banner)
        return;
    const bool ada = pesan && !pesan->isEmpty();
    QScrollArea* gulir = gulirDari(banner);
    QWidget* patokan = sesudah(banner);
    if (!gulir || !patokan || !gulir->isVisible()) {
        banner->setTeks(pesan);
        return;
    }
    QWidget* isi = gulir->widget();
    QScrollBar* bar = gulir->verticalScrollBar();
    const int nilai = bar->value();
    const int sebelum = patokan->mapTo(isi, QPoint()).y();
    banner->setTeks(pesan);
    // Lay out now (nested layouts post their requests one level at a time), so the new place is known.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    bar->setValue(nilai + patokan->mapTo(isi, QPoint()).y() - sebelum);
    if (!ada)
        return;
    const QRect diLayar(banner->mapTo(gulir->viewport(), QPoint()), banner->size());
    if (!gulir->viewport()->rect().contains(diLayar))
        message_bar::galat(banner, *pesan);
}

} // namespace pesan_form
