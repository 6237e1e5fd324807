/*
 * Decodes the little-endian binary form of keys and values out of bytes the reader does not own.
 * Reads check the bytes left against a movable limit and then advance one shared position. A
 * leading type byte selects the decoding; lists and maps recurse through the same reader, with a
 * depth counter bounding the recursion, and type ids not built in go to registered adapters. A
 * second path walks over a value without building it and fails on the same input.
 */
#include "boxstore/binary_reader.h"

#include "boxstore/binary_writer.h"
#include "boxstore/kopa_error.h"
#include "boxstore/kopa_impl.h"
#include "boxstore/kopa_list_impl.h"
#include "boxstore/type_ids.h"
#include "boxstore/type_registry.h"
#include "boxstore/utf8.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace kopa {

std::int64_t doubleToInt(double x)
{
    if (!std::isfinite(x))
        throw KopaError("Cannot read an integer from " + std::string(std::isnan(x) ? "NaN" : "Infinity") + ".");
    // 2^63 is one past the largest 64-bit integer, and casting a double outside the range is
    // undefined, so such values are clamped before the cast.
    if (x >= 0x1p63)
        return std::numeric_limits<std::int64_t>::max();
    // Strictly less: -2^63 is exactly the smallest 64-bit integer and goes through the cast
    // unchanged.
    if (x < -0x1p63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

BinaryReaderImpl::BinaryReaderImpl(const std::uint8_t* bytes, std::size_t length, const TypeRegistryImpl& registry)
    : BinaryReaderImpl(bytes, length, registry, length)
{
}

// A limit beyond the length is cut down to it, so limit_ <= length_ holds from the start and the
// bounds checks never let a read past the buffer.
BinaryReaderImpl::BinaryReaderImpl(const std::uint8_t* bytes, std::size_t length, const TypeRegistryImpl& registry,
                                   std::size_t limit)
    : bytes_(bytes)
    , length_(length)
    , registry_(registry)
    , limit_(limit < length ? limit : length)
{
}

void BinaryReaderImpl::need(std::size_t n) const
{
    // position_ stays at or below limit_, so the difference cannot wrap, whereas position_ + n
    // could overflow for a huge n. With limit 10 and position 7, n = 3 passes and n = 4 throws.
    if (limit_ - position_ < n)
        throw RangeError(kNotEnoughBytes);
}

void BinaryReaderImpl::skip(std::size_t n)
{
    need(n);
    position_ += n;
}

// Narrows the reader to the next n bytes, counted from the position and not from the start of the
// buffer: n = 20 at position 4 puts the limit at 24. The check keeps the new limit within the old
// one.
void BinaryReaderImpl::limitAvailableBytes(std::size_t n)
{
    need(n);
    limit_ = position_ + n;
}

void BinaryReaderImpl::resetLimit()
{
    limit_ = length_;
}

std::uint8_t BinaryReaderImpl::readByte()
{
    need(1);
    return bytes_[position_++];
}

// Assembled byte by byte, so neither the host's byte order nor the alignment matters: 01 02 00 00
// gives 513.
std::uint32_t BinaryReaderImpl::readUint32()
{
    need(4);
    const std::uint8_t* p = bytes_ + position_;
    position_ += 4;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

double BinaryReaderImpl::readDouble()
{
    need(8);
    std::uint64_t bits = 0;
    // Runs from the last byte to the first, so that byte 7 ends up in the top bits, whatever the
    // host's byte order.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes_[position_ + static_cast<std::size_t>(i)];
    position_ += 8;
    return std::bit_cast<double>(bits);
}

std::int64_t BinaryReaderImpl::readInt()
{
    return doubleToInt(readDouble());
}

bool BinaryReaderImpl::readBool()
{
    return readByte() != 0;
}

std::string BinaryReaderImpl::readString(std::size_t byteCount)
{
    need(byteCount);
    // The position moves only after decoding, so invalid text leaves it at the first byte of the
    // text.
    std::string text = utf8::decodeStrict(bytes_ + position_, byteCount);
    position_ += byteCount;
    return text;
}

ByteArray BinaryReaderImpl::readByteList(std::size_t count)
{
    need(count);
    ByteArray bytes(bytes_ + position_, bytes_ + position_ + count);
    position_ += count;
    return bytes;
}

// A type byte, then either four bytes of unsigned integer or a length byte and that many bytes of
// UTF-8.
BoxKey BinaryReaderImpl::readKey()
{
    const std::uint8_t type = readByte();
    if (type == typeid_::kKeyInt)
        return BoxKey(readUint32());
    if (type == typeid_::kKeyText) {
        const std::size_t n = readByte();
        return BoxKey(readString(n));
    }
    throw KopaError("Unsupported key type. Frame might be corrupted.");
}

BoxValue BinaryReaderImpl::readKopaList()
{
    const std::uint32_t count = readUint32();
    const std::size_t nameLength = readByte();
    need(nameLength);
    std::string name(reinterpret_cast<const char*>(bytes_ + position_), nameLength);
    position_ += nameLength;
    std::vector<BoxKey> keys;
    // The count comes from the data and may be corrupt, so it does not size the allocation alone.
    // A key takes at least 2 bytes (type and length of an empty text), so 100 bytes left reserve
    // at most 50 keys.
    keys.reserve(std::min<std::size_t>(count, availableBytes() / 2));
    for (std::uint32_t i = 0; i < count; ++i)
        keys.push_back(readKey());
    return BoxValue(std::make_shared<KopaListImpl>(std::move(name), std::move(keys), &Kopa()));
}

// Throws before counting, so a refused level leaves depth_ as it was. Callers set up their guard
// right after this call, which takes the level back on return and on an exception alike.
void BinaryReaderImpl::enterNested()
{
    if (depth_ >= BinaryWriterImpl::kMaxNesting)
        throw KopaError("Cannot read, lists and maps are nested more than " +
                        std::to_string(BinaryWriterImpl::kMaxNesting) + " levels deep.");
    ++depth_;
}

BoxValue BinaryReaderImpl::read()
{
    return readTyped(readByte());
}

BoxValue BinaryReaderImpl::readTyped(std::uint8_t typeId)
{
    switch (typeId) {
    case typeid_::kNull:
        return {};
    case typeid_::kInt:
        return BoxValue(readInt());
    case typeid_::kDouble:
        return BoxValue(readDouble());
    case typeid_::kBool:
        return BoxValue(readBool());
    case typeid_::kString:
        return BoxValue(readString(readUint32()));
    case typeid_::kByteList:
        return BoxValue(readByteList(readUint32()));
    case typeid_::kIntList:
    case typeid_::kDoubleList:
    case typeid_::kBoolList: {
        const std::size_t count = readUint32();
        const std::size_t width = typeId == typeid_::kBoolList ? 1 : 8;
        // Dividing the bytes left avoids the overflow that count * width could have: 20 bytes left
        // allow 2 elements of width 8. Once this passes, the reserve below is bounded by the data
        // too.
        if (count > availableBytes() / width)
            throw RangeError(kNotEnoughBytes);
        std::vector<BoxValue> items;
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (typeId == typeid_::kIntList)
                items.emplace_back(readInt());
            else if (typeId == typeid_::kDoubleList)
                items.emplace_back(readDouble());
            else
                items.emplace_back(readBool());
        }
        const ListKind kind = typeId == typeid_::kIntList      ? ListKind::integer
                              : typeId == typeid_::kDoubleList ? ListKind::floating
                                                               : ListKind::boolean;
        return BoxValue(BoxList(kind, std::move(items)));
    }
    case typeid_::kStringList: {
        const std::size_t count = readUint32();
        std::vector<BoxValue> items;
        // Each text needs at least its 4-byte length, which bounds the reservation; the loop still
        // runs to the full count and throws when the bytes run out.
        items.reserve(std::min(count, availableBytes() / 4));
        for (std::size_t i = 0; i < count; ++i)
            items.emplace_back(readString(readUint32()));
        return BoxValue(BoxList(ListKind::text, std::move(items)));
    }
    case typeid_::kList:
    case typeid_::kMap: {
        enterNested();
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        const std::size_t count = readUint32();
        if (typeId == typeid_::kList) {
            std::vector<BoxValue> items;
            // An element takes at least its type byte, hence one slot per byte left at most.
            items.reserve(std::min(count, availableBytes()));
            for (std::size_t i = 0; i < count; ++i)
                items.push_back(read());
            return BoxValue(BoxList(ListKind::any, std::move(items)));
        }
        auto map = std::make_shared<BoxMap>();
        // An entry is at least two type bytes, one for the key and one for the value.
        map->reserve(std::min(count, availableBytes() / 2));
        for (std::size_t i = 0; i < count; ++i) {
            // Two separate statements, because the order in which function arguments are evaluated
            // is not fixed and the key comes first in the data.
            BoxValue key = read();
            BoxValue value = read();
            map->set(std::move(key), std::move(value));
        }
        return BoxValue(std::move(map));
    }
    case typeid_::kKopaList:
        return readKopaList();
    default:
        break;
    }
    const ResolvedAdapter* resolved = registry_.findAdapterForTypeId(typeId);
    if (!resolved)
        throw KopaError("Cannot read, unknown typeId: " + std::to_string(typeId) +
                        ". Did you forget to register an adapter?");
    // The adapter continues on this same reader, so its reads share the position, the limit and
    // the nesting depth.
    return resolved->adapter->read(*this);
}

void BinaryReaderImpl::skipText(std::size_t byteCount)
{
    need(byteCount);
    const auto* text = reinterpret_cast<const char*>(bytes_ + position_);
    // Validating in place spares building a string for good text; need() has already made sure
    // that the view stays within the limit.
    if (!utf8::isValid(std::string_view(text, byteCount)))
        utf8::decodeStrict(bytes_ + position_, byteCount); // raises the decoder's own error
    position_ += byteCount;
}

void BinaryReaderImpl::skipValue()
{
    skipTyped(readByte());
}

// Mirrors readTyped: the same checks in the same order, so a value that passes here
// decodes without error later.
void BinaryReaderImpl::skipTyped(std::uint8_t typeId)
{
    switch (typeId) {
    case typeid_::kNull:
        return;
    case typeid_::kInt:
        // Read and not just skipped, because NaN and infinities must fail here as they do in
        // readTyped.
        readInt();
        return;
    case typeid_::kDouble:
        // Any 8 bytes make a valid double, so there is nothing to check but the length.
        skip(8);
        return;
    case typeid_::kBool:
        skip(1);
        return;
    case typeid_::kString:
        skipText(readUint32());
        return;
    case typeid_::kByteList:
        skip(readUint32());
        return;
    case typeid_::kIntList:
    case typeid_::kDoubleList:
    case typeid_::kBoolList: {
        const std::size_t count = readUint32();
        const std::size_t width = typeId == typeid_::kBoolList ? 1 : 8;
        if (count > availableBytes() / width)
            throw RangeError(kNotEnoughBytes);
        // Integers are converted one by one for the same reason as a single one; doubles and bools
        // cannot fail and are passed over in one step.
        if (typeId == typeid_::kIntList) {
            for (std::size_t i = 0; i < count; ++i)
                readInt();
        } else {
            // No need() here: the count was checked against the bytes left just above, so the
            // product neither overflows nor passes the limit.
            position_ += count * width;
        }
        return;
    }
    case typeid_::kStringList: {
        const std::size_t count = readUint32();
        for (std::size_t i = 0; i < count; ++i)
            skipText(readUint32());
        return;
    }
    case typeid_::kList:
    case typeid_::kMap: {
        enterNested();
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        const std::size_t count = readUint32();
        // A map entry is two values in a row, so a map of 3 entries skips 6 values.
        const std::size_t values = typeId == typeid_::kMap ? 2 : 1;
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t k = 0; k < values; ++k)
                skipValue();
        }
        return;
    }
    default:
        break;
    }
    // Key lists and adapter values are rare and small: read them whole.
    readTyped(typeId);
}

} // namespace kopa
