// The system's font configuration, read ahead of the window on a thread of its own.
//
// Reading it (every configuration file of the system's font service, parsed as XML, and the font caches) is the
// largest single piece of a start and does not need the window: started first thing in main, it runs while the
// application object, the window and the tray are made, and the window's thread finds it done when it first
// measures text.
#pragma once

#include <QFuture>

namespace huruf_sistem {

// Starts the read on a thread of its own; once per run, and nothing where the platform has no such service.
void mulaiBaca();

// Finished once that read has ended (at once when none was started): start-up awaits it in its event loop, doing
// what needs no font meanwhile, then calls tungguBaca.
QFuture<void> bacaan();

// Waits for that read to end; returns at once when it has ended or was never started. Called before the window's
// thread first asks for a font: the service would otherwise read the whole configuration a second time there.
void tungguBaca();

// The configuration that read left current (fontconfig's FcConfig), once tungguBaca has returned; null when no read
// was started or it failed.
const void* konfigurasiTerbaca();

} // namespace huruf_sistem
