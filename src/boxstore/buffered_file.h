// Buffered sequential reading and writing of box files during compaction.
#pragma once

#include "boxstore/file_io.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kopa {

class BufferedFileReader {
public:
    static constexpr std::size_t kDefaultBufferSize = 64000;
    // Reads the file from offset 0.
    explicit BufferedFileReader(const file_io::File& file, std::size_t bufferSize = kDefaultBufferSize);

    // Makes at least n bytes available if the file has them; returns the bytes available.
    std::size_t loadBytes(std::size_t n);
    std::size_t remainingInBuffer() const { return valid_ - position_; }
    const std::uint8_t* current() const { return buffer_.data() + position_; }
    void advance(std::size_t n) { position_ += n; }
    std::uint64_t fileOffset() const { return totalRead_ - (valid_ - position_); }

private:
    const file_io::File& file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t valid_ = 0;
    std::size_t position_ = 0;
    std::uint64_t totalRead_ = 0;
};

class BufferedFileWriter {
public:
    static constexpr std::size_t kThreshold = 64000;
    explicit BufferedFileWriter(file_io::File& file)
        : file_(file)
    {
    }

    // Collects the bytes; writes the collection once it reaches the threshold.
    void write(const std::uint8_t* bytes, std::size_t n);
    void flush();
    std::uint64_t written() const { return written_; }

private:
    file_io::File& file_;
    std::vector<std::uint8_t> collected_;
    std::uint64_t written_ = 0;
};

} // namespace kopa
