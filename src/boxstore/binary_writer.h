// Turns keys, values and frames into the box file's bytes.
#pragma once

#include "boxstore/box_key.h"
#include "boxstore/box_value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace kopa {

class TypeRegistryImpl;
class KopaAesCipher;
class KopaListImpl;
struct Frame;

class BinaryWriterImpl {
public:
    static constexpr std::size_t kInitialBufferSize = 4096;
    // Lists and maps nested deeper than this cannot be written (nor read back).
    static constexpr int kMaxNesting = 512;

    // A writer that is reset keeps its buffer up to this size.
    static constexpr std::size_t kKeptBufferSize = 1024 * 1024;

    explicit BinaryWriterImpl(const TypeRegistryImpl& registry);

    // Empties the writer for reuse, keeping its buffer unless a large write grew it past kKeptBufferSize.
    void reset();

    // The value as its type id and payload.
    void write(const BoxValue& value);
    // Integer keys 0 to 2^32 - 1, text keys up to 255 UTF-8 bytes; others fail with a KopaError.
    void writeKey(const BoxKey& key);

    void writeByte(std::uint8_t byte);
    void writeUint32(std::uint32_t n);
    void writeInt(std::int64_t n);
    void writeDouble(double x);
    void writeBool(bool b);
    void writeString(std::string_view text, bool writeByteCount = true);
    void writeBytes(const std::uint8_t* bytes, std::size_t n);

    void writeByteList(const ByteArray& bytes);
    void writeIntList(const BoxList& list);
    void writeDoubleList(const BoxList& list);
    void writeBoolList(const BoxList& list);
    void writeStringList(const BoxList& list);
    void writeList(const BoxList& list);
    void writeMap(const BoxMap& map);
    void writeKopaList(KopaListImpl& list);

    // Appends the frame (length, key, encrypted value, checksum); returns its length.
    std::uint32_t writeFrame(const Frame& frame, KopaAesCipher& cipher);

    // The bytes written so far.
    std::span<const std::uint8_t> toBytes() const { return {buffer_.get(), position_}; }
    std::size_t capacity() const { return capacity_; }
    std::size_t position() const { return position_; }

private:
    void ensure(std::size_t n); // grows the buffer before a write of n bytes
    void putUint32At(std::size_t at, std::uint32_t n);
    void writeCount(std::size_t n);
    void writeUnchecked(std::uint8_t byte) { buffer_[position_++] = byte; }
    void writeDoubleUnchecked(double x);

    const TypeRegistryImpl& registry_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t position_ = 0;
    int depth_ = 0;
};

} // namespace kopa
