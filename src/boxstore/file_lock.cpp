/*
 * Asks the system for an exclusive lock without waiting, through LockFileEx or flock, and returns
 * the system's error code rather than throwing.
 */
#include "boxstore/file_lock.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <sys/file.h>
#endif

namespace kopa {

std::error_code lockFileExclusive(int fd)
{
#ifdef _WIN32
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    OVERLAPPED overlapped{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &overlapped))
        return std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return {};
#else
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A signal can interrupt the call, so EINTR alone leads to another try.
        if (errno != EINTR)
            return std::error_code(errno, std::generic_category());
    }
    return {};
#endif
}

} // namespace kopa
