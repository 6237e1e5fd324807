#include "shared/widgets/fokus_awal.h"

#include "shared/widgets/dialog_kit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <optional>
#include <utility>

namespace fokus_awal {
namespace {

constexpr int kCoba = 60; // tries 50 ms apart while the page loads

bool bidang(const QWidget* w)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return !e->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

} // namespace

QWidget* bidangPertama(QWidget* halaman)
{
    if (!halaman)
        return nullptr;
    QWidget* terbaik = nullptr;
    std::optional<std::pair<int, int>> letakTerbaik;
    const auto semua = halaman->findChildren<QWidget*>();
    for (QWidget* w : semua) {
        if (!bidang(w))
            continue;
        // The line edit inside an editable drop-down or a number box is the box itself.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        const QPoint p = w->mapTo(halaman, QPoint(0, 0));
        const std::pair<int, int> letak{p.y(), p.x()};
        if (!letakTerbaik || letak < *letakTerbaik) {
            letakTerbaik = letak;
            terbaik = w;
        }
    }
    return terbaik;
}

namespace {

// One try; a page still loading (its fields held disabled) is tried again a little later, for a while, unless
// the user has meanwhile moved the keyboard (lalu: where it was at the try before).
void coba(QPointer<QWidget> h, int sisa, QPointer<QWidget> lalu)
{
    if (!h || !h->isVisible() || !dialog_kit::panelTerbuka().isEmpty())
        return;
    // A field already chosen stays; a container that took the keyboard when the window came up (a scroll area)
    // or the menu entry that opened the page gives it on to the first field.
    QWidget* f = QApplication::focusWidget();
    if (f && h->isAncestorOf(f) && bidang(f))
        return;
    if (lalu != f && sisa < kCoba)
        return;
    if (QWidget* w = bidangPertama(h)) {
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (sisa > 0)
        QTimer::singleShot(50, h, [h, sisa, f = QPointer<QWidget>(f)] { coba(h, sisa - 1, f); });
}

} // namespace

void pasang(QWidget* halaman)
{
    QPointer<QWidget> h(halaman);
    QTimer::singleShot(0, halaman, [h] { coba(h, kCoba, QApplication::focusWidget()); });
}

} // namespace fokus_awal
