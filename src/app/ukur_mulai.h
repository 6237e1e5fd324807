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
// True once the report was printed. Start-up goes on after the first paint (the queue opens), and a quit
// asked for before the event loop runs does nothing: the program checks this before it enters the loop.
bool sudahDilaporkan();
// The process's resident memory in kB (VmRSS), -1 when it cannot be read.
long long vmRssKb();
} // namespace ukur_mulai
