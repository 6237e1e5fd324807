// An adapter stores values of one type under its own type id.
#pragma once

#include "boxstore/box_value.h"

#include <cstdint>

namespace kopa {

class BinaryReaderImpl;
class BinaryWriterImpl;

class TypeAdapter {
public:
    virtual ~TypeAdapter() = default;
    virtual std::uint8_t typeId() const = 0;
    // The value is exactly of the handled type.
    virtual bool handlesExactly(const BoxValue& value) const = 0;
    // The value is of the handled type or of a subtype of it.
    virtual bool handles(const BoxValue& value) const = 0;
    // The payload after the type id.
    virtual BoxValue read(BinaryReaderImpl& reader) const = 0;
    virtual void write(BinaryWriterImpl& writer, const BoxValue& value) const = 0;
};

} // namespace kopa
