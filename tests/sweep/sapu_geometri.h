// The sweep's check of a page's geometry: the feedback button (placed over the window as the app places it) and a
// page's own floating button never lie over an enabled control of the page, and no part of the page fills the whole
// window again with the colour already under it.
#pragma once

#include <QString>
#include <QStringList>

class Layanan;
class Navigator;
class QWidget;

namespace sapu_geometri {
// The controls a floating button covers in jendela, as "button: control, control", one line per button; empty
// when none covers any. The feedback button is shown for the check only and goes again.
QString periksa(QWidget* jendela, Layanan& layanan, Navigator& nav);
// The widgets of jendela that cover (nearly) all of it and fill themselves with the brush already painted under them,
// one line each; empty when none does.
QStringList isiGanda(QWidget* jendela);
} // namespace sapu_geometri
