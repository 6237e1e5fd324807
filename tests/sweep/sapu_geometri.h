// The sweep's check of floating buttons: the feedback button (placed over the window as the app places it) and a
// page's own floating button never lie over an enabled control of the page.
#pragma once

#include <QString>

class Layanan;
class Navigator;
class QWidget;

namespace sapu_geometri {
// The controls a floating button covers in jendela, as "button: control, control", one line per button; empty
// when none covers any. The feedback button is shown for the check only and goes again.
QString periksa(QWidget* jendela, Layanan& layanan, Navigator& nav);
} // namespace sapu_geometri
