// Libraries of the program's own that are loaded when first needed instead of at start (the PDF engine, the
// network), so that a start does not wait for the system libraries behind them.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace modul_dinamis {

// The folders a module is looked for in, in order: beside the program (an installed program and the build's own),
// its install folder ../lib/kasora, and beside the library this code is in (where the program's layers are shared
// libraries, as in the test build). Never a folder fixed at build time, where another user of the machine could put
// a file of that name after the build is gone, and never one named relative to the working folder.
QStringList tempat();

// The entry point `pintu` of the module `nama` (its file name without "lib" or the suffix): of the copy already in
// the process when a program links it (the tests), else of the first one found in tempat(). The module stays loaded
// for the run. nullptr when there is none, with the reasons in galat. The places are read on the calling thread:
// a thread of its own is handed them.
QFunctionPointer muat(const QString& nama, const char* pintu, QString* galat, const QStringList& diTempat = tempat());

} // namespace modul_dinamis
