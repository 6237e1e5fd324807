/*
 * Lays a dimmed layer over its host with the menu at the left edge, and removes itself when an
 * entry is picked, Escape is pressed or the area beside the menu is clicked. These ways all end in
 * tutup(), and closing also deletes the object, so a pointer from buka() must not be used beyond
 * that.
 */
#include "features/menu/laci_menu.h"
#include "shared/warna.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

LaciMenu::LaciMenu(QWidget* host, Layanan& layanan, MenuSamping::Navigasi navigasi, int jumlahAntrean)
    : QWidget(host)
{
    setObjectName(QStringLiteral("laciMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    // The callback can outlast the drawer, so it reaches it through a guarded pointer; navigasi
    // still runs when the drawer is gone.
    QPointer<LaciMenu> self(this);
    auto pilih = [self, navigasi = std::move(navigasi)](const QString& rute) {
        if (self)
            self->tutup();
        if (navigasi)
            navigasi(rute);
    };
    menu_ = new MenuSamping(layanan, pilih, jumlahAntrean, false, this);
    host->installEventFilter(this);
    setGeometry(host->rect());
    menu_->setGeometry(0, 0, std::min(kLebar, width()), height());
}

LaciMenu* LaciMenu::buka(QWidget* host, Layanan& layanan, MenuSamping::Navigasi navigasi, int jumlahAntrean)
{
    // Over the whole window, so nothing floating over the page (the feedback button) stands on the menu.
    QWidget* atas = host && host->window() ? host->window() : host;
    auto* laci = new LaciMenu(atas, layanan, std::move(navigasi), jumlahAntrean);
    laci->show();
    laci->raise();
    laci->setFocus();
    return laci;
}

void LaciMenu::tutup()
{
    close();
}

bool LaciMenu::eventFilter(QObject* o, QEvent* e)
{
    // The drawer is in no layout, so it copies the host's size by hand; a 280 px window gives a
    // 280 px menu, an 800 px one stops at 304.
    if (o == parentWidget() && e->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        menu_->setGeometry(0, 0, std::min(kLebar, width()), height());
    }
    return QWidget::eventFilter(o, e);
}

void LaciMenu::mousePressEvent(QMouseEvent* e)
{
    if (!menu_->geometry().contains(e->position().toPoint()))
        tutup();
}

void LaciMenu::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        tutup();
        return;
    }
    QWidget::keyPressEvent(e);
}

void LaciMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::c(theme::warna::tirai));
}
