// Start-up measurement: with KASORA_UKUR_MULAI set, the program reports its first paint and quits.
#pragma once

class QWidget;

namespace ukur_mulai {
// When KASORA_UKUR_MULAI is set: after the window's first paint, prints one line
// "KASORA_UKUR_MULAI waktu_ns=<wall clock, ns since the epoch> vmrss_kb=<resident memory>" and quits.
// Costs nothing otherwise.
void pasangJikaDiminta(QWidget& jendela);
// The same for the first paint of any window of the program (set before the window exists).
void pasangJikaDiminta();
} // namespace ukur_mulai
