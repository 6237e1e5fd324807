#include "shared/widgets/gulir_halaman.h"

GulirHalaman::GulirHalaman(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
}

bool GulirHalaman::eventFilter(QObject* o, QEvent* e)
{
    // The held widget's events come here first from setWidget on (a resize or a polish before any paint).
    if (QWidget* w = widget(); w && o == w && w->autoFillBackground())
        w->setAutoFillBackground(false);
    return QScrollArea::eventFilter(o, e);
}
