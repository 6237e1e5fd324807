/*
 * Wraps a POSIX file descriptor in an owning File whose reads and writes name their own offset, so
 * calls share no file position. Opening, reading and writing resume after a signal, and partial
 * transfers are continued. Errors end in fail(), which throws a filesystem_error with the path and
 * the system's code. Written data is durable only after sync(), and a new or renamed file also
 * needs syncFolder() on its folder.
 */
#include "boxstore/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

#include <unistd.h>

// POSIX only: this file is the one to port for another platform (FlushFileBuffers for sync).
namespace kopa::file_io {

namespace {
int openFile(const std::filesystem::path& p, int flags, int mode)
{
    return ::open(p.c_str(), flags, mode);
}
int syncFd(int fd)
{
    // Flushes the data and the metadata needed to read it back, such as a grown length, but may
    // leave out timestamps.
    return ::fdatasync(fd);
}
int truncateFd(int fd, std::uint64_t n)
{
    return ::ftruncate(fd, static_cast<off_t>(n));
}
constexpr int kCloexec = O_CLOEXEC;
} // namespace

void fail(const char* what, const std::filesystem::path& path, int error)
{
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

File::File(const std::filesystem::path& path, Mode mode)
    : path_(path)
{
    int flags = kCloexec;
    switch (mode) {
    case Mode::read:
        flags |= O_RDONLY;
        break;
    case Mode::write:
        // Keeps existing content, unlike truncate; createNew instead fails when the file is
        // already there.
        flags |= O_WRONLY | O_CREAT;
        break;
    case Mode::truncate:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case Mode::createNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    }
    do {
        // The mode applies only when the file is created: its owner may read and write it, others
        // may not.
        fd_ = openFile(path, flags, 0600);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        fail("Cannot open file", path, errno);
}

File::~File()
{
    if (fd_ >= 0)
        ::close(fd_);
}

File::File(File&& other) noexcept
    : fd_(other.fd_)
    , path_(std::move(other.path_))
{
    // The moved-from object must give up the descriptor, or its destructor would close it under
    // the new owner.
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

std::uint64_t File::length() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail("Cannot read file size", path_, errno);
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t File::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) const
{
    std::size_t done = 0;
    while (done < n) {
        // Continues where a short read stopped: if 60 of 100 bytes arrive, the next call asks for
        // 40 at offset + 60.
        const auto got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot read file", path_, errno);
        }
        // End of file is no error here; the caller sees it as a count below n.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::vector<std::uint8_t> File::readAll() const
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length()));
    // Cuts the vector to what was read, in case the file shrank after its length was taken.
    bytes.resize(readAt(0, bytes.data(), bytes.size()));
    return bytes;
}

void File::writeAt(std::uint64_t offset, const std::uint8_t* bytes, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const auto put = ::pwrite(fd_, bytes + done, n - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot write file", path_, errno);
        }
        // A write without progress would loop forever, so it is reported as a full disk.
        if (put == 0)
            fail("Cannot write file", path_, ENOSPC);
        done += static_cast<std::size_t>(put);
    }
}

void File::truncate(std::uint64_t length)
{
    if (truncateFd(fd_, length) != 0)
        fail("Cannot truncate file", path_, errno);
}

void File::sync()
{
    if (syncFd(fd_) != 0)
        fail("Cannot flush file to disk", path_, errno);
}

void File::close()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    // Cleared before closing, so that the destructor does not close the number again if this
    // throws.
    fd_ = -1;
    // EINTR counts as closed: Linux has released the descriptor by then, and a retry could hit a
    // file that has since reused the number.
    if (::close(fd) != 0 && errno != EINTR)
        fail("Cannot close file", path_, errno);
}

void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail("Cannot open folder", folder, errno);
    const int rc = ::fsync(fd);
    // Saved at once, because the close that follows may overwrite errno.
    const int error = errno;
    ::close(fd);
    // EINVAL is let through, as some file systems do not support syncing a folder.
    if (rc != 0 && error != EINVAL)
        fail("Cannot flush folder to disk", folder, error);
}

} // namespace kopa::file_io
