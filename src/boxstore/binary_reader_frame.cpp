// Reading one frame: length, checksum continued from the key's CRC, key, encrypted value.
#include "boxstore/binary_reader.h"

#include "boxstore/crc32.h"
#include "boxstore/kopa_aes_cipher.h"

#include <vector>

namespace kopa {

// The length counts itself and the checksum: a frame of 40 bytes has 4 of length, 32 of key and
// value, and 4 of checksum. An unsound frame puts the position back to its start.
auto BinaryReaderImpl::beginFrame(const KopaAesCipher& cipher) -> std::optional<FrameHead>
{
    if (availableBytes() < 4)
        return std::nullopt;
    const std::size_t start = position_;
    const std::uint32_t length = readUint32();
    // Testing for 8 first keeps length - 4 and length - 8 from wrapping below zero.
    if (length < 8 || availableBytes() < length - 4) {
        position_ = start;
        return std::nullopt;
    }
    const std::uint8_t* stored = bytes_ + start + length - 4;
    const std::uint32_t checksum =
        static_cast<std::uint32_t>(stored[0]) | (static_cast<std::uint32_t>(stored[1]) << 8) |
        (static_cast<std::uint32_t>(stored[2]) << 16) | (static_cast<std::uint32_t>(stored[3]) << 24);
    // The CRC covers the length field too and starts from the key's CRC, so a frame written with
    // another key normally fails here, before its key is parsed.
    if (Crc32::compute(bytes_ + start, length - 4, cipher.keyCrc()) != checksum) {
        position_ = start;
        return std::nullopt;
    }
    // The position is already past the length field, so the limit falls exactly where the checksum
    // begins.
    limitAvailableBytes(length - 8);
    return FrameHead{length, readKey()};
}

void BinaryReaderImpl::finishFrame()
{
    // Jumps to the end of the value part, since decrypting does not move the position. The limit
    // must be widened before the checksum can be skipped.
    position_ = limit_;
    resetLimit();
    skip(4);
}

std::optional<Frame> BinaryReaderImpl::readFrame(KopaAesCipher& cipher, std::int64_t frameOffset)
{
    std::optional<FrameHead> head = beginFrame(cipher);
    if (!head)
        return std::nullopt;
    // Starts as a deletion and becomes a live frame only if bytes remain after the key.
    Frame frame = Frame::deletion(std::move(head->key));
    if (availableBytes() > 0) {
        const std::size_t n = availableBytes();
        // The buffer only grows, so plainLength and not its size tells how much of it belongs to
        // this frame.
        if (plain_.size() < n)
            plain_.resize(n);
        const std::size_t plainLength = cipher.decrypt(bytes_, position_, n, plain_.data());
        BinaryReaderImpl valueReader(plain_.data(), plainLength, registry_);
        frame.value = valueReader.read();
        frame.deleted = false;
    }
    frame.length = head->length;
    frame.offset = frameOffset;
    finishFrame();
    return frame;
}

const BoxValue& Frame::decodedValue()
{
    // Decodes on first use and keeps the result. The encoding is released only after a successful
    // read, so a failed one can be repeated.
    if (encoded) {
        BinaryReaderImpl reader(encoded.get(), encodedLength, *registry);
        value = reader.read();
        encoded.reset();
        encodedLength = 0;
    }
    return value;
}

} // namespace kopa
