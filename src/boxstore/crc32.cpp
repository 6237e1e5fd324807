/*
 * Computes CRC-32 through zlib, with a span overload that clamps its range.
 */
#include "boxstore/crc32.h"

#include <algorithm>
#include <zlib.h>

namespace kopa {

std::uint32_t Crc32::compute(const std::uint8_t* bytes, std::size_t length, std::uint32_t crc)
{
    return static_cast<std::uint32_t>(crc32_z(crc, bytes, length));
}

std::uint32_t Crc32::compute(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length,
                             std::uint32_t crc)
{
    // The offset is clamped first so the subtraction cannot wrap: for 10 bytes, offset 8 and
    // length 5 cover 2 bytes.
    offset = std::min(offset, bytes.size());
    length = std::min(length, bytes.size() - offset);
    return compute(bytes.data() + offset, length, crc);
}

} // namespace kopa
