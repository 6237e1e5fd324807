// Start-up measurement: with KASORA_UKUR_MULAI set, the program reports its first paint and quits; with
// KASORA_UKUR_MULAI=siap it reports once start-up is ready (the window painted, the queue open, input taken).
#pragma once

class QWidget;

namespace ukur_mulai {
// When KASORA_UKUR_MULAI is set: after the window's first paint, prints one line
// "KASORA_UKUR_MULAI waktu_ns=<wall clock, ns since the epoch> vmrss_kb=<resident memory>" and quits.
// Costs nothing otherwise.
void pasangJikaDiminta(QWidget& jendela);
// The same for the first paint of any window of the program (set before the window exists).
void pasangJikaDiminta();
// Start-up is ready: with KASORA_UKUR_MULAI=siap the report is printed now (or at the first paint, if later).
void laporSiap();
// True once the report was printed. Start-up goes on after the first paint (the queue opens), and a quit
// asked for before the event loop runs does nothing: the program checks this before it enters the loop.
bool sudahDilaporkan();
// A field of /proc/self/status in kB (for example "VmHWM", the peak resident memory), -1 when it cannot be read.
long long statusKb(const char* nama);
// The process's resident memory in kB (VmRSS), -1 when it cannot be read.
long long vmRssKb();
} // namespace ukur_mulai
