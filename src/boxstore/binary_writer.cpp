/*
 * Encodes values, keys and whole frames into one growing buffer, in the layout that
 * BinaryReaderImpl decodes. Writers reserve room first and then store at a shared position; a
 * value is written as a type byte followed by its content, with lists and maps recursing under a
 * depth limit. A frame is assembled in place: its length field is left open, key and encrypted
 * value follow, then the length is filled in and the checksum appended. An exception leaves the
 * bytes written so far in the buffer, and reset() starts it over.
 */
#include "boxstore/binary_writer.h"

#include "boxstore/crc32.h"
#include "boxstore/frame.h"
#include "boxstore/kopa_aes_cipher.h"
#include "boxstore/kopa_error.h"
#include "boxstore/kopa_list_impl.h"
#include "boxstore/type_ids.h"
#include "boxstore/type_registry.h"
#include "boxstore/utf8.h"

#include <bit>
#include <cstring>
#include <limits>

namespace kopa {

namespace {

// The smallest power of two not below needed: 260 gives 512, 256 stays 256, and 0 gives 1.
std::size_t growTo(std::size_t needed)
{
    std::size_t size = 1;
    while (size < needed)
        size *= 2;
    return size;
}

// The typed list layouts carry no type byte per element and so cannot express an absent one;
// write() uses this to fall back to the general list.
bool listHasAbsent(const BoxList& list)
{
    for (const auto& item : list.items()) {
        if (item.isAbsent())
            return true;
    }
    return false;
}

// Borrows the list's type name for the message from an empty list of the same kind.
[[noreturn]] void wrongElement(const BoxList& list, const BoxValue& item)
{
    throw KopaError("Cannot write, a " + BoxValue(std::make_shared<BoxList>(list.kind())).typeName() +
                    " holds a value of type " + item.typeName() + ".");
}

} // namespace

BinaryWriterImpl::BinaryWriterImpl(const TypeRegistryImpl& registry)
    : registry_(registry)
    , buffer_(new std::uint8_t[kInitialBufferSize])
    , capacity_(kInitialBufferSize)
{
}

// Makes the writer ready for new content. Clearing depth_ and position_ is enough for a small
// buffer; one grown past kKeptBufferSize is given back, so that a single large value does not hold
// its memory for good.
void BinaryWriterImpl::reset()
{
    position_ = 0;
    depth_ = 0;
    if (capacity_ > kKeptBufferSize) {
        buffer_.reset(new std::uint8_t[kInitialBufferSize]);
        capacity_ = kInitialBufferSize;
    }
}

void BinaryWriterImpl::ensure(std::size_t n)
{
    if (capacity_ - position_ >= n)
        return;
    // Keeps position_ + n within a quarter of the size range, so that neither doubling it below
    // nor rounding up to a power of two can overflow.
    if (n > std::numeric_limits<std::size_t>::max() / 4 - position_)
        throw KopaError("Cannot write, the value is too large.");
    // Asks for twice the need, then rounds up: position 100 and n = 30 give 260 and so 512 bytes.
    // Repeated small writes therefore seldom reallocate.
    const std::size_t size = growTo(2 * (position_ + n));
    std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[size]);
    std::memcpy(grown.get(), buffer_.get(), position_);
    // The old buffer is freed here. Code that must find a place again after a write keeps an
    // index, as writeFrame does, and not a pointer.
    buffer_ = std::move(grown);
    capacity_ = size;
}

// Neither reserves room nor moves the position, so it can also fill in a field left open earlier.
void BinaryWriterImpl::putUint32At(std::size_t at, std::uint32_t n)
{
    buffer_[at] = static_cast<std::uint8_t>(n);
    buffer_[at + 1] = static_cast<std::uint8_t>(n >> 8);
    buffer_[at + 2] = static_cast<std::uint8_t>(n >> 16);
    buffer_[at + 3] = static_cast<std::uint8_t>(n >> 24);
}

void BinaryWriterImpl::writeByte(std::uint8_t byte)
{
    ensure(1);
    writeUnchecked(byte);
}

void BinaryWriterImpl::writeUint32(std::uint32_t n)
{
    ensure(4);
    putUint32At(position_, n);
    position_ += 4;
}

// Counts are stored in 32 bits; a larger one is refused, since cutting it off would make the
// reader take the wrong number of elements.
void BinaryWriterImpl::writeCount(std::size_t n)
{
    if (n > std::numeric_limits<std::uint32_t>::max())
        throw KopaError("Cannot write, more than 4294967295 elements or bytes.");
    writeUint32(static_cast<std::uint32_t>(n));
}

// The caller must have reserved 8 bytes. The lowest byte goes first, which is the order readDouble
// expects.
void BinaryWriterImpl::writeDoubleUnchecked(double x)
{
    auto bits = std::bit_cast<std::uint64_t>(x);
    for (int i = 0; i < 8; ++i, bits >>= 8)
        writeUnchecked(static_cast<std::uint8_t>(bits));
}

void BinaryWriterImpl::writeDouble(double x)
{
    ensure(8);
    writeDoubleUnchecked(x);
}

// Integers are stored as binary64, which holds them exactly up to 2^53 in magnitude; beyond that
// they are rounded to the nearest double.
void BinaryWriterImpl::writeInt(std::int64_t n)
{
    writeDouble(static_cast<double>(n));
}

void BinaryWriterImpl::writeBool(bool b)
{
    writeByte(b ? 1 : 0);
}

// The bytes must not lie in this writer's own buffer, because ensure() may free it before the
// copy.
void BinaryWriterImpl::writeBytes(const std::uint8_t* bytes, std::size_t n)
{
    ensure(n);
    // An empty source may have a null pointer, which memcpy need not accept even for zero bytes.
    if (n > 0)
        std::memcpy(buffer_.get() + position_, bytes, n);
    position_ += n;
}

void BinaryWriterImpl::writeString(std::string_view text, bool writeByteCount)
{
    // Checked before the count goes out, because the reader decodes strictly and would refuse the
    // value later.
    if (!utf8::isValid(text))
        throw KopaError("Cannot write, the text is not valid UTF-8.");
    if (writeByteCount)
        writeCount(text.size());
    writeBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void BinaryWriterImpl::writeKey(const BoxKey& key)
{
    if (key.isInt()) {
        const std::int64_t n = key.asInt();
        // The key has four unsigned bytes in the file; without this check a negative or larger one
        // would be cut down to a different key.
        if (n < 0 || n > 0xFFFFFFFFLL)
            throw KopaError("Integer keys need to be in the range 0 - 0xFFFFFFFF.");
        writeByte(typeid_::kKeyInt);
        writeUint32(static_cast<std::uint32_t>(n));
        return;
    }
    const std::string& text = key.asText();
    // The length is stored in a single byte, so 255 is the most it can tell. Both text checks come
    // before the first byte is written.
    if (text.size() > 255)
        throw KopaError("String keys need to be at most 255 UTF-8 bytes long.");
    if (!utf8::isValid(text))
        throw KopaError("String keys need to be valid UTF-8.");
    writeByte(typeid_::kKeyText);
    writeByte(static_cast<std::uint8_t>(text.size()));
    writeBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void BinaryWriterImpl::writeByteList(const ByteArray& bytes)
{
    writeCount(bytes.size());
    writeBytes(bytes.data(), bytes.size());
}

void BinaryWriterImpl::writeIntList(const BoxList& list)
{
    writeCount(list.size());
    // One reservation for the whole list lets the loop write unchecked. writeCount has already
    // held the size below 2^32, so the product fits a 64-bit size_t.
    ensure(list.size() * 8);
    for (const auto& item : list.items()) {
        const auto* n = item.asInt();
        if (!n)
            wrongElement(list, item);
        writeDoubleUnchecked(static_cast<double>(*n));
    }
}

void BinaryWriterImpl::writeDoubleList(const BoxList& list)
{
    writeCount(list.size());
    ensure(list.size() * 8);
    for (const auto& item : list.items()) {
        const auto* x = item.asDouble();
        if (!x)
            wrongElement(list, item);
        writeDoubleUnchecked(*x);
    }
}

void BinaryWriterImpl::writeBoolList(const BoxList& list)
{
    writeCount(list.size());
    ensure(list.size());
    for (const auto& item : list.items()) {
        const auto* b = item.asBool();
        if (!b)
            wrongElement(list, item);
        writeUnchecked(*b ? 1 : 0);
    }
}

void BinaryWriterImpl::writeStringList(const BoxList& list)
{
    writeCount(list.size());
    for (const auto& item : list.items()) {
        const auto* text = item.asText();
        if (!text)
            wrongElement(list, item);
        writeString(*text);
    }
}

void BinaryWriterImpl::writeList(const BoxList& list)
{
    writeCount(list.size());
    for (const auto& item : list.items())
        write(item);
}

void BinaryWriterImpl::writeMap(const BoxMap& map)
{
    writeCount(map.size());
    for (const auto& [key, value] : map) {
        write(key);
        write(value);
    }
}

void BinaryWriterImpl::writeKopaList(KopaListImpl& list)
{
    // The count and the loop below both work from this one vector, so the number written matches
    // the keys that follow.
    const std::vector<BoxKey> keys = list.presentKeys();
    const std::string& name = list.boxName();
    if (name.size() > 255)
        throw KopaError("Cannot write, the box name of a key list is longer than 255 characters.");
    writeCount(keys.size());
    writeByte(static_cast<std::uint8_t>(name.size()));
    writeBytes(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
    for (const auto& key : keys)
        writeKey(key);
}

// Writes the type byte that readTyped switches on, then the content. Kinds without a case of their
// own go to an adapter.
void BinaryWriterImpl::write(const BoxValue& value)
{
    switch (value.kind()) {
    case ValueKind::absent:
        writeByte(typeid_::kNull);
        return;
    case ValueKind::integer:
        writeByte(typeid_::kInt);
        writeInt(*value.asInt());
        return;
    case ValueKind::floating:
        writeByte(typeid_::kDouble);
        writeDouble(*value.asDouble());
        return;
    case ValueKind::boolean:
        writeByte(typeid_::kBool);
        writeBool(*value.asBool());
        return;
    case ValueKind::text:
        writeByte(typeid_::kString);
        writeString(*value.asText());
        return;
    case ValueKind::keyList:
        writeByte(typeid_::kKopaList);
        writeKopaList(*value.asKeyList());
        return;
    case ValueKind::bytes:
        writeByte(typeid_::kByteList);
        writeByteList(*value.asBytes());
        return;
    case ValueKind::list:
    case ValueKind::map: {
        // Typed lists count as a level here but not in the reader, so nesting that passes this
        // check is within the reader's limit as well.
        if (depth_ >= kMaxNesting)
            throw KopaError("Cannot write, lists and maps are nested more than " + std::to_string(kMaxNesting) +
                            " levels deep.");
        ++depth_;
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        if (const BoxMap* map = value.asMap()) {
            writeByte(typeid_::kMap);
            writeMap(*map);
            return;
        }
        const BoxList& list = *value.asList();
        // Elements then carry their own type bytes. An integer list holding 1, absent, 3 is
        // written this way, and comes back as a list of kind any.
        if (listHasAbsent(list) || list.kind() == ListKind::any) {
            writeByte(typeid_::kList);
            writeList(list);
            return;
        }
        switch (list.kind()) {
        case ListKind::integer:
            writeByte(typeid_::kIntList);
            writeIntList(list);
            return;
        case ListKind::floating:
            writeByte(typeid_::kDoubleList);
            writeDoubleList(list);
            return;
        case ListKind::boolean:
            writeByte(typeid_::kBoolList);
            writeBoolList(list);
            return;
        case ListKind::text:
            writeByte(typeid_::kStringList);
            writeStringList(list);
            return;
        case ListKind::any:
            break;
        }
        return;
    }
    default:
        break;
    }
    const ResolvedAdapter* resolved = registry_.findAdapterForValue(value);
    if (!resolved)
        throw KopaError("Cannot write, unknown type: " + value.typeName() + ". Did you forget to register an adapter?");
    // The id goes before the adapter's own bytes, since readTyped uses it to find the adapter that
    // reads them.
    writeByte(resolved->typeId);
    resolved->adapter->write(*this, value);
}

// Appends one frame and returns its full length, counting the length field and the checksum. The
// position is not taken back on failure, so the caller must not use the buffer's content after an
// exception.
std::uint32_t BinaryWriterImpl::writeFrame(const Frame& frame, KopaAesCipher& cipher)
{
    const std::size_t start = position_;
    ensure(4);
    // Leaves the length field open; its value is known only once the value has been encrypted.
    position_ += 4;
    writeKey(frame.key);
    if (!frame.deleted && frame.isEncoded()) {
        // A loaded frame not yet read: its encoding is already at hand.
        ensure(static_cast<std::size_t>(frame.encodedLength) + 32);
        // The encoded bytes are encrypted as they are, without decoding; the 32 extra bytes
        // reserved leave room for the vector and the padding.
        position_ += cipher.encrypt(frame.encoded.get(), frame.encodedLength, buffer_.get(), position_);
    } else if (!frame.deleted) {
        // The value is encoded where its ciphertext goes, after room for the vector, and encrypted where
        // it lies: no second buffer to make and copy from.
        const std::size_t ivAt = position_;
        ensure(16);
        position_ += 16;
        write(frame.value);
        // What write() added after the vector: with ivAt = 20 and the position now at 65, the
        // plain text has 29 bytes.
        const std::size_t plainLength = position_ - ivAt - 16;
        ensure(16); // the padding block
        // The buffer's address is taken only now, as write() and ensure() may have moved it. The
        // returned size counts from the vector on, hence the sum with ivAt.
        position_ = ivAt + cipher.encryptInPlace(buffer_.get() + ivAt, plainLength);
    }
    // The 4 stands for the checksum still to come: 46 bytes so far make a frame of 50.
    const std::size_t length = position_ - start + 4;
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw KopaError("Cannot write, the frame is larger than 4294967295 bytes.");
    // Must come before the checksum, which covers the length field. The CRC starts from the key's
    // own, as beginFrame expects, and leaves out its own 4 bytes.
    putUint32At(start, static_cast<std::uint32_t>(length));
    const std::uint32_t checksum = Crc32::compute(buffer_.get() + start, length - 4, cipher.keyCrc());
    writeUint32(checksum);
    return static_cast<std::uint32_t>(length);
}

} // namespace kopa
