// satu_jalan: one Kasora per user. A second start asks the running one to bring its window forward and ends
// quietly; when the running one cannot be reached but holds the offline queue, the second start says in one
// sentence that Kasora is already running.
#pragma once

#include <QString>

#include <exception>
#include <functional>

class QObject;

namespace satu_jalan {

// The sentence a second start shows when the running program could not be asked to show itself.
QString pesanSudahBerjalan();

// The channel's name for this user on this machine.
QString namaBawaan();

// Asks a Kasora already listening on nama to show its window; true when one answered (this start then ends).
bool mintaYangBerjalan(const QString& nama, int batasMs = 1500);

// From now on every later start that asks on nama runs tampilkan; false when the channel could not be opened
// (the program runs on without it). The listener belongs to pemilik.
bool dengarkan(const QString& nama, std::function<void()> tampilkan, QObject* pemilik);

// The text of a start-up failure: the offline queue held by another running Kasora gives pesanSudahBerjalan,
// without the system's text and paths; anything else its own text.
QString galatMulai(const std::exception& e);

} // namespace satu_jalan
