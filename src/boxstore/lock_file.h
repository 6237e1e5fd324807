// The lock file of an open box: created, exclusively locked while the box is open, and
// deleted only by the process that holds it.
#pragma once

#include "boxstore/file_io.h"

#include <filesystem>

namespace kopa {

class LockFile {
public:
    // Creates (or empties) and locks the file; fails with the platform's file-system error
    // when another process holds it. Nothing is deleted on failure.
    explicit LockFile(std::filesystem::path path);
    // Closing without release() keeps the file (the lock ends with the descriptor).
    ~LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Deletes the file while still holding the lock, then closes it.
    void release();
    bool held() const { return file_.isOpen(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    file_io::File file_;
};

} // namespace kopa
