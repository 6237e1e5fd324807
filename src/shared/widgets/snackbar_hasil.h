// The outcome of a write as a message bar: queued (amber), success (green, the caller's text) or the error (red).
#pragma once

#include "core/json.h"

#include <QString>

class QWidget;

namespace snackbar_hasil {

inline constexpr const char* kTeksDiantrekan = "Tersimpan, akan dikirim saat online";

// ok exactly true and _diantrekan exactly true: amber "Tersimpan, akan dikirim saat online" for 4 s;
// ok exactly true: teksSukses on green; anything else: the reply's error as text (or "Gagal") on red.
void tampilkanHasilAksi(QWidget* konteks, const Json& reply, const QString& teksSukses);

} // namespace snackbar_hasil
