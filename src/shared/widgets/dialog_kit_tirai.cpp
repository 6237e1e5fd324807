/*
 * Dims the window behind a modal panel and keeps that panel in place. The constructor installs
 * event filters on the window and the panel; their resize and layout events lead to tata(), which
 * fits the cover to the window and sizes the panel with tinggiUntuk(). Mouse presses are accepted
 * here, so they do not travel on to the window.
 */
#include "shared/widgets/dialog_kit_tirai.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace dialog_kit {

Panel::Tirai::Tirai(QWidget* jendela, Panel* panel, Bentuk bentuk)
    : QWidget(jendela)
    , panel_(panel)
    , bentuk_(bentuk)
{
    setObjectName(QStringLiteral("tiraiDialog"));
    setAttribute(Qt::WA_NoSystemBackground);
    jendela->installEventFilter(this);
    panel->installEventFilter(this);
    setGeometry(jendela->rect());
}

void Panel::Tirai::tata()
{
    if (!parentWidget() || !panel_)
        return;
    setGeometry(parentWidget()->rect());
    const QSize w = size();
    if (bentuk_ == Bentuk::Dialog) {
        // In a window 1000 wide the dialog is 560 wide and starts at 220; in one 300 wide it is
        // 280, with 10 left on both sides.
        const int lebar = std::min(560, std::max(280, w.width() - 48));
        const int tinggi = std::min(tinggiUntuk(lebar), w.height() - 48);
        panel_->setGeometry((w.width() - lebar) / 2, (w.height() - tinggi) / 2, lebar, tinggi);
    } else {
        const int lebar = std::min(680, w.width());
        const int tinggi = std::min(tinggiUntuk(lebar), w.height() * 9 / 10);
        panel_->setGeometry((w.width() - lebar) / 2, w.height() - tinggi, lebar, tinggi);
    }
}

int Panel::Tirai::tinggiUntuk(int lebar) const
{
    // Wrapped text grows taller as the panel gets narrower, which sizeHint() alone does not
    // reflect, so the largest of the three heights is used.
    int h = panel_->sizeHint().height();
    if (panel_->hasHeightForWidth())
        h = std::max(h, panel_->heightForWidth(lebar));
    return std::max(h, panel_->minimumSizeHint().height());
}

void Panel::Tirai::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x1C, 0x25, 0x33, 0x73));
}

void Panel::Tirai::mousePressEvent(QMouseEvent* e)
{
    if (panel_ && !panel_->geometry().contains(e->position().toPoint()) && !panel_->sibuk() && panel_->tutupKlikLuar())
        panel_->tutup(QVariant());
    e->accept();
}

bool Panel::Tirai::eventFilter(QObject* o, QEvent* e)
{
    if ((o == parentWidget() && e->type() == QEvent::Resize) ||
        (panel_ && o == panel_.data() && e->type() == QEvent::LayoutRequest && isVisible()))
        tata();
    return QWidget::eventFilter(o, e);
}

} // namespace dialog_kit
