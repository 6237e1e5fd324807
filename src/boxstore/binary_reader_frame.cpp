// Reading one frame: length, checksum continued from the key's CRC, key, encrypted value.
#include "boxstore/binary_reader.h"

#include "boxstore/crc32.h"
#include "boxstore/kopa_aes_cipher.h"

#include <vector>

namespace kopa {

std::optional<Frame> BinaryReaderImpl::readFrame(KopaAesCipher& cipher, std::int64_t frameOffset)
{
    if (availableBytes() < 4)
        return std::nullopt;
    const std::size_t start = position_;
    const std::uint32_t length = readUint32();
    if (length < 8 || availableBytes() < length - 4) {
        position_ = start;
        return std::nullopt;
    }
    const std::uint8_t* stored = bytes_ + start + length - 4;
    const std::uint32_t checksum = static_cast<std::uint32_t>(stored[0]) | (static_cast<std::uint32_t>(stored[1]) << 8) |
                                   (static_cast<std::uint32_t>(stored[2]) << 16) |
                                   (static_cast<std::uint32_t>(stored[3]) << 24);
    if (Crc32::compute(bytes_ + start, length - 4, cipher.keyCrc()) != checksum) {
        position_ = start;
        return std::nullopt;
    }

    limitAvailableBytes(length - 8);
    BoxKey key = readKey();
    Frame frame = Frame::deletion(std::move(key));
    if (availableBytes() > 0) {
        const std::size_t n = availableBytes();
        if (plain_.size() < n)
            plain_.resize(n);
        const std::size_t plainLength = cipher.decrypt(bytes_, position_, n, plain_.data());
        BinaryReaderImpl valueReader(plain_.data(), plainLength, registry_);
        frame.value = valueReader.read();
        frame.deleted = false;
    }
    frame.length = length;
    frame.offset = frameOffset;
    position_ = limit_;
    resetLimit();
    skip(4);
    return frame;
}

} // namespace kopa
