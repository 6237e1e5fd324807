// CRC-32 (IEEE 802.3, as zlib computes it), continuing from a given CRC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kopa {

class Crc32 {
public:
    // crc32(crc, bytes[offset .. offset + length)) in zlib's terms.
    static std::uint32_t compute(const std::uint8_t* bytes, std::size_t length, std::uint32_t crc = 0);
    static std::uint32_t compute(std::span<const std::uint8_t> bytes, std::size_t offset = 0,
                                 std::size_t length = SIZE_MAX, std::uint32_t crc = 0);
};

} // namespace kopa
