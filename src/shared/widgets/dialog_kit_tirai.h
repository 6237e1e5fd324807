// Inside the dialog kit only: the dimmed cover a panel lies on.
#pragma once

#include "shared/widgets/dialog_kit.h"

#include <QPointer>
#include <QWidget>

namespace dialog_kit {

// The dimmed cover over the window; a click on it (outside the panel) dismisses the panel. It keeps the panel placed
// as the window or the panel's content changes size.
class Panel::Tirai : public QWidget {
public:
    Tirai(QWidget* jendela, Panel* panel, Bentuk bentuk);
    // Covers the window and places the panel: a dialog in the middle, a sheet at the bottom.
    void tata();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The height the panel wants at a width: its content's full height where the layout knows it.
    int tinggiUntuk(int lebar) const;

    QPointer<Panel> panel_; // goes with the cover, or before it when it was closed while busy
    Bentuk bentuk_;
};

} // namespace dialog_kit
