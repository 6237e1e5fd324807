#include "desktop/penahan_kunci.h"

#include "desktop/layar_kunci.h"
#include "shared/widgets/dialog_kit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <utility>

PenahanKunci::PenahanKunci(QWidget* layarKunci, QWidget* halaman, QWidget* jendela, QObject* parent)
    : QObject(parent)
    , layar_(layarKunci)
    , halaman_(halaman)
    , jendela_(jendela)
{
}

QWidget* PenahanKunci::jendela() const
{
    if (jendela_)
        return jendela_;
    return layar_ ? layar_->window() : nullptr;
}

PenahanKunci::~PenahanKunci()
{
    if (aktif_)
        qApp->removeEventFilter(this);
}

bool PenahanKunci::perluDitahan(const QWidget* w) const
{
    // The way to the lock screen stays (also while the page is not yet in the main window).
    if (!layar_ || !w || w == layar_ || w == halaman_ || layar_kunci::bagian(w) || w->isAncestorOf(layar_))
        return false;
    const QWidget* utama = jendela();
    if (w->isWindow()) {
        if (w == utama)
            return false;
        switch (w->windowType()) {
        case Qt::ToolTip:
        case Qt::Desktop:
            return false;
        case Qt::Popup:
            // The tray's menu has no parent and stays usable; a page's menus and lists do not.
            return w->parentWidget() != nullptr;
        default:
            return true;
        }
    }
    // Floating over the page: a child of the main window beside the page.
    return w->parentWidget() == utama;
}

void PenahanKunci::tahanSatu(QWidget* w)
{
    if (w->isWindow() && w->windowType() == Qt::Popup) {
        w->close(); // a menu or a drop-down list closes and is not brought back
        return;
    }
    const auto ada = std::find_if(ditahan_.begin(), ditahan_.end(), [w](const Ditahan& d) { return d.widget == w; });
    if (ada == ditahan_.end()) {
        const bool matikan = !w->testAttribute(Qt::WA_ForceDisabled);
        ditahan_.push_back({w, matikan});
        if (matikan)
            w->setEnabled(false);
    }
    w->hide();
}

void PenahanKunci::tahan()
{
    if (aktif_ || !layar_)
        return;
    aktif_ = true;
    QWidget* f = QApplication::focusWidget();
    fokus_ = (f && !layar_->isAncestorOf(f) && !layar_kunci::bagian(f->window())) ? f : nullptr;
    QToolTip::hideText();

    // Over the page first (bottom to top), then the other windows; also what is shown but not yet on screen
    // (a window hidden in the tray).
    QList<QWidget*> calon;
    for (QObject* o : jendela()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            calon << w;
    }
    calon << QApplication::topLevelWidgets();
    for (const QPointer<QWidget> w : calon) {
        if (w && !w->isHidden() && perluDitahan(w))
            tahanSatu(w);
    }
    // What shows from now on is held as it shows.
    qApp->installEventFilter(this);
}

void PenahanKunci::izinkanSelama(const std::function<void()>& f)
{
    const bool lama = std::exchange(izin_, true);
    f();
    izin_ = lama;
}

std::vector<PenahanKunci::Ditahan> PenahanKunci::ambilSemua()
{
    if (aktif_) {
        aktif_ = false;
        qApp->removeEventFilter(this);
    }
    std::vector<Ditahan> semua = std::exchange(ditahan_, {});
    for (const Ditahan& d : semua) {
        if (d.widget && d.dimatikan)
            d.widget->setEnabled(true);
    }
    return semua;
}

void PenahanKunci::lepas()
{
    const std::vector<Ditahan> semua = ambilSemua();
    for (const Ditahan& d : semua) {
        if (!d.widget)
            continue;
        d.widget->show();
        d.widget->raise();
    }
    const QPointer<QWidget> f = std::exchange(fokus_, nullptr);
    if (f && f->isVisible() && f->isEnabled()) {
        f->activateWindow();
        f->setFocus();
    }
}

void PenahanKunci::tutupSemua()
{
    const std::vector<Ditahan> semua = ambilSemua();
    fokus_ = nullptr;
    // Topmost first; a closed panel's waiter runs at once and may close or delete others.
    for (auto it = semua.rbegin(); it != semua.rend(); ++it) {
        const QPointer<QWidget> w = it->widget;
        if (!w)
            continue;
        if (auto* d = qobject_cast<QDialog*>(w.data())) {
            d->reject();
            continue;
        }
        QList<QPointer<dialog_kit::Panel>> panel;
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka()) {
            if (p == w.data() || w->isAncestorOf(p))
                panel << p;
        }
        for (const QPointer<dialog_kit::Panel>& p : panel) {
            if (p)
                p->tutup(QVariant());
        }
        if (panel.isEmpty() && w)
            w->close();
    }
}

bool PenahanKunci::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::ShowToParent && aktif_ && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        if (izin_)
            layar_kunci::tandaiBagian(w);
        else if (perluDitahan(w))
            tahanSatu(w);
    }
    return false;
}
