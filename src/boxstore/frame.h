// One entry of a box as it sits in the box file: a key with a value, or a deletion.
#pragma once

#include "boxstore/box_key.h"
#include "boxstore/box_value.h"

#include <cstdint>
#include <memory>

namespace kopa {

class TypeRegistryImpl;

struct Frame {
    BoxKey key;
    BoxValue value; // absent for a deletion frame; see decodedValue() for loaded frames
    bool deleted = false;
    std::uint32_t length = 0; // size in the file, set when written or read
    std::int64_t offset = -1; // position in the box file; -1 until written

    // A frame loaded from the box file keeps its value as the checked, decrypted typed
    // encoding (inside the buffer the file was read into) until it is first read.
    std::shared_ptr<const std::uint8_t> encoded{};
    std::uint32_t encodedLength = 0;
    const TypeRegistryImpl* registry = nullptr;

    static Frame deletion(BoxKey k) { return Frame{std::move(k), {}, true}; }
    static Frame withValue(BoxKey k, BoxValue v) { return Frame{std::move(k), std::move(v), false}; }

    bool isEncoded() const { return encoded != nullptr; }
    // The value, decoding a loaded frame's bytes on first use (the same object afterwards).
    const BoxValue& decodedValue();
};

} // namespace kopa
