/*
 * Reads a file front to back through a sliding buffer, and gathers writes into larger ones; the
 * writer needs a final flush(), as its last bytes otherwise stay in memory.
 */
#include "boxstore/buffered_file.h"

#include <cstring>

namespace kopa {

BufferedFileReader::BufferedFileReader(const file_io::File& file, std::size_t bufferSize)
    : file_(file)
    , buffer_(bufferSize)
{
}

std::size_t BufferedFileReader::loadBytes(std::size_t n)
{
    const std::size_t remaining = valid_ - position_;
    if (remaining < n) {
        if (buffer_.size() < n)
            buffer_.resize(n);
        // Unread bytes move to the front, so earlier current() pointers go stale. With 10 unread
        // in a 100-byte buffer, up to 90 more are read.
        std::memmove(buffer_.data(), buffer_.data() + position_, remaining);
        position_ = 0;
        const std::size_t got = file_.readAt(totalRead_, buffer_.data() + remaining, buffer_.size() - remaining);
        valid_ = remaining + got;
        totalRead_ += got;
    }
    return valid_ - position_;
}

void BufferedFileWriter::write(const std::uint8_t* bytes, std::size_t n)
{
    collected_.insert(collected_.end(), bytes, bytes + n);
    if (collected_.size() >= kThreshold)
        flush();
}

void BufferedFileWriter::flush()
{
    if (collected_.empty())
        return;
    file_.writeAt(written_, collected_.data(), collected_.size());
    // Advanced only after a successful write, so a flush repeated after an error writes the same
    // range.
    written_ += collected_.size();
    collected_.clear();
}

} // namespace kopa
