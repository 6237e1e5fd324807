// One entry of a box as it sits in the box file: a key with a value, or a deletion.
#pragma once

#include "boxstore/box_key.h"
#include "boxstore/box_value.h"

#include <cstdint>

namespace kopa {

struct Frame {
    BoxKey key;
    BoxValue value;      // absent for a deletion frame
    bool deleted = false;
    std::uint32_t length = 0;  // size in the file, set when written or read
    std::int64_t offset = -1;  // position in the box file; -1 until written

    static Frame deletion(BoxKey k) { return Frame{std::move(k), {}, true}; }
    static Frame withValue(BoxKey k, BoxValue v) { return Frame{std::move(k), std::move(v), false}; }
};

} // namespace kopa
