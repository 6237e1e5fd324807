// Thin wrappers over the operating system's file calls, raising filesystem_error on failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kopa::file_io {

enum class Mode {
    read,      // existing file, read only
    write,     // created if missing (0600), write only, contents kept
    truncate,  // created if missing (0600) or emptied, write only
    createNew, // must not exist yet (0600), write only
};

// An open file descriptor that closes itself.
class File {
public:
    File() = default;
    File(const std::filesystem::path& path, Mode mode);
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    std::uint64_t length() const;
    // Reads up to n bytes at the offset; returns the count read (less only at the end of the file).
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) const;
    std::vector<std::uint8_t> readAll() const;
    // One write call for all bytes (continued only if the system writes fewer).
    void writeAt(std::uint64_t offset, const std::uint8_t* bytes, std::size_t n);
    void truncate(std::uint64_t length);
    // Flushes the file's data to stable storage.
    void sync();
    void close();

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

// Makes a rename or a new file in the folder durable.
void syncFolder(const std::filesystem::path& folder);

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int error);

} // namespace kopa::file_io
