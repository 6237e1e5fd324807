/*
 * Shows a form's message without letting the content shift under the pointer, and checks required
 * fields. tampilkan measures the widget below the banner before and after the text changes and
 * moves the scroll bar by the difference; if the banner then lies outside the viewport, the
 * message is repeated as a message bar. periksaWajib returns a text that can be handed to
 * tampilkan, using labelKolom to name the empty fields.
 */
#include "shared/widgets/pesan_form.h"

#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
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
    // indexOf gives -1 for a widget that is not directly in this layout, so i starts at 0 and the
    // loop is skipped. Spacers, nested layouts and hidden widgets are passed over.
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
    // Without a visible scroll area or a widget to measure there is no position to hold, so just
    // the text is set.
    if (!gulir || !patokan || !gulir->isVisible()) {
        banner->setTeks(pesan);
        return;
    }
    QWidget* isi = gulir->widget();
    QScrollBar* bar = gulir->verticalScrollBar();
    // Read both before setTeks, which can change the layout.
    const int nilai = bar->value();
    const int sebelum = patokan->mapTo(isi, QPoint()).y();
    banner->setTeks(pesan);
    // Lay out now (nested layouts post their requests one level at a time), so the new place is known.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // With the bar at 100 and the reference widget moving from y 50 to 90, the new value is 140,
    // so the widget keeps its place on screen.
    bar->setValue(nilai + patokan->mapTo(isi, QPoint()).y() - sebelum);
    if (!ada)
        return;
    // A banner that is even partly outside the viewport counts as unseen.
    const QRect diLayar(banner->mapTo(gulir->viewport(), QPoint()), banner->size());
    if (!gulir->viewport()->rect().contains(diLayar))
        message_bar::galat(banner, *pesan);
}

QString labelKolom(const QWidget* kolom)
{
    QString label;
    if (const auto* t = qobject_cast<const KolomTeks*>(kolom))
        label = t->label();
    else if (const auto* p = qobject_cast<const KolomPilihan*>(kolom))
        label = p->label();
    // A bracket at the very start is kept, otherwise the name would be empty.
    if (const qsizetype kurung = label.indexOf(QStringLiteral(" (")); kurung > 0)
        label.truncate(kurung);
    return label.trimmed();
}

std::optional<QString> periksaWajib(const QList<QWidget*>& kolom)
{
    QStringList kosong;
    QWidget* pertama = nullptr;
    for (QWidget* w : kolom) {
        if (!w || w->isHidden())
            continue;
        bool belum = false;
        // The first matching type decides, so a date field is judged by its date and stored value
        // before the plain text test.
        if (const auto* d = qobject_cast<const KolomTanggal*>(w))
            belum = !d->tanggal() && d->kirim().isEmpty(); // a stored date in another writing is filled
        else if (const auto* t = qobject_cast<const KolomTeks*>(w))
            belum = t->teks().trimmed().isEmpty();
        else if (const auto* p = qobject_cast<const KolomPilihan*>(w))
            belum = !p->kode() || p->kode()->isEmpty();
        if (!belum)
            continue;
        kosong << labelKolom(w);
        if (auto* t = qobject_cast<KolomTeks*>(w))
            t->setError(QStringLiteral("Wajib diisi"));
        if (!pertama)
            pertama = w;
    }
    if (!pertama)
        return std::nullopt;
    // A text field's focus goes to its inner editor, where typing happens.
    if (auto* t = qobject_cast<KolomTeks*>(pertama); t && t->editor())
        t->editor()->setFocus(Qt::OtherFocusReason);
    else
        pertama->setFocus(Qt::OtherFocusReason);
    return QStringLiteral("Belum diisi: ") + kosong.join(QStringLiteral(", "));
}

} // namespace pesan_form
