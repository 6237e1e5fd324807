#include "boxstore/lock_file.h"

#include "boxstore/file_lock.h"

#include <sys/stat.h>

namespace kopa {

namespace {

// True when the path still names the locked file (a holder may have deleted it meanwhile).
bool sameFile(const file_io::File& file, const std::filesystem::path& path)
{
    struct stat opened {
    }, named{};
    if (::fstat(file.fd(), &opened) != 0 || ::stat(path.c_str(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

LockFile::LockFile(std::filesystem::path path)
    : path_(std::move(path))
{
    for (;;) {
        file_io::File candidate(path_, file_io::Mode::write);
        if (const std::error_code ec = lockFileExclusive(candidate.fd()))
            throw std::filesystem::filesystem_error("Cannot lock box, it is in use by another process", path_, ec);
        if (sameFile(candidate, path_)) {
            candidate.truncate(0);
            file_ = std::move(candidate);
            return;
        }
        // The file was deleted by its previous holder after we opened it: try the new one.
    }
}

void LockFile::release()
{
    if (!file_.isOpen())
        return;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    file_.close();
}

} // namespace kopa
