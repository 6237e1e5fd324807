// GulirHalaman: the scroll area every page, sheet and strip of the program scrolls in. Frameless and resizing what
// it holds. Neither it nor what it holds fills its background: both show what lies under them, which is already
// filled (the window is filled by Qt, a card or panel by itself), so a page never paints the whole window over again
// at every paint. QScrollArea::setWidget turns the held widget's fill on; it is turned off again before the widget
// is first shown.
#pragma once

#include <QScrollArea>

class GulirHalaman : public QScrollArea {
    Q_OBJECT
public:
    explicit GulirHalaman(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
