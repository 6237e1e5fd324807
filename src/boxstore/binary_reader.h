// Turns the box file's bytes back into keys, values and frames.
#pragma once

#include "boxstore/box_key.h"
#include "boxstore/box_value.h"
#include "boxstore/frame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kopa {

class TypeRegistryImpl;
class KopaAesCipher;

class BinaryReaderImpl {
public:
    // Reads from bytes[0 .. limit); the bytes must outlive the reader.
    BinaryReaderImpl(const std::uint8_t* bytes, std::size_t length, const TypeRegistryImpl& registry);
    BinaryReaderImpl(const std::uint8_t* bytes, std::size_t length, const TypeRegistryImpl& registry,
                     std::size_t limit);

    std::size_t availableBytes() const { return limit_ - position_; }
    std::size_t usedBytes() const { return position_; }
    void skip(std::size_t n);

    std::uint8_t readByte();
    std::uint32_t readUint32();
    std::int64_t readInt(); // a binary64, truncated towards zero
    double readDouble();
    bool readBool();                               // any non-zero byte is true
    std::string readString(std::size_t byteCount); // strict UTF-8
    ByteArray readByteList(std::size_t count);

    // One typed value.
    BoxValue read();
    // Moves past one typed value, failing exactly where read() would, without building it.
    void skipValue();
    BoxKey readKey();
    // The frame at the read position, or nothing when it is not sound (short, too small,
    // or failing its checksum). Errors after a passed checksum propagate.
    std::optional<Frame> readFrame(KopaAesCipher& cipher, std::int64_t frameOffset);

    // The first steps of readFrame: nothing when the frame is not sound; else its length,
    // with the key read and the limit set at the end of the value part (vector and
    // ciphertext, empty for a deletion). finishFrame moves past the checksum.
    struct FrameHead {
        std::uint32_t length;
        BoxKey key;
    };
    std::optional<FrameHead> beginFrame(const KopaAesCipher& cipher);
    void finishFrame();

    void limitAvailableBytes(std::size_t n); // _limitAvailableBytes
    void resetLimit();                       // _resetLimit

private:
    void need(std::size_t n) const;
    BoxValue readTyped(std::uint8_t typeId);
    BoxValue readKopaList();
    void skipTyped(std::uint8_t typeId);
    void skipText(std::size_t byteCount);
    void enterNested();

    const std::uint8_t* bytes_;
    std::size_t length_;
    const TypeRegistryImpl& registry_;
    std::size_t limit_;
    std::size_t position_ = 0;
    int depth_ = 0;
    std::vector<std::uint8_t> plain_; // decrypted values, reused from frame to frame
};

// A binary64 to an integer, truncated towards zero and clamped to the 64-bit range;
// not-a-number and infinities fail with a KopaError.
std::int64_t doubleToInt(double x);

} // namespace kopa
