// The one place that takes an exclusive, non-blocking lock on a whole open file.
#pragma once

#include <system_error>

namespace kopa {

// Locks the open file (a POSIX descriptor, or a CRT descriptor on Windows) for this process.
// Fails at once, without waiting, when another process holds the lock.
std::error_code lockFileExclusive(int fd);

} // namespace kopa
