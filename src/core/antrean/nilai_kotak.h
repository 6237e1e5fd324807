// Json values in and out of the box store's own value types.
#pragma once

#include "boxstore/box_value.h"
#include "core/json.h"

namespace nilai_kotak {
// null → absent, booleans, integers (64-bit), floats, texts, arrays → lists, objects → maps with text keys
// (order kept), binary → byte arrays.
kopa::BoxValue keKotak(const Json& v);
// The reverse; date-times become ISO-8601 text, big integers their decimal text, map keys their text form,
// values no Json can hold (program objects, key lists) become null.
Json dariKotak(const kopa::BoxValue& v);
} // namespace nilai_kotak
