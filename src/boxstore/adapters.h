// The three built-in adapters: date-times (id 18), local date-times (id 16), big integers (id 17).
#pragma once

#include "boxstore/type_adapter.h"

namespace kopa {

// Milliseconds since the epoch (rounded down) as an integer, then the UTC flag.
class DateTimeWithTimezoneAdapter : public TypeAdapter {
public:
    std::uint8_t typeId() const override { return 18; }
    bool handlesExactly(const BoxValue& value) const override;
    bool handles(const BoxValue& value) const override;
    BoxValue read(BinaryReaderImpl& reader) const override;
    void write(BinaryWriterImpl& writer, const BoxValue& value) const override;
};

// Milliseconds only; reads back as a local DateTimeWithoutTZ.
class DateTimeAdapter : public TypeAdapter {
public:
    std::uint8_t typeId() const override { return 16; }
    bool handlesExactly(const BoxValue& value) const override;
    bool handles(const BoxValue& value) const override;
    BoxValue read(BinaryReaderImpl& reader) const override;
    void write(BinaryWriterImpl& writer, const BoxValue& value) const override;
};

// One byte of character count, then the decimal text (at most 255 characters).
class BigIntAdapter : public TypeAdapter {
public:
    std::uint8_t typeId() const override { return 17; }
    bool handlesExactly(const BoxValue& value) const override;
    bool handles(const BoxValue& value) const override;
    BoxValue read(BinaryReaderImpl& reader) const override;
    void write(BinaryWriterImpl& writer, const BoxValue& value) const override;
};

// Milliseconds of a date-time, rounded towards negative infinity.
std::int64_t floorMilliseconds(std::int64_t microseconds);

} // namespace kopa
