// SHA-256 (FIPS 180-4) of a byte string, in the box store itself: the box hashes its key when it opens, and
// loading libcrypto for that alone costs a few megabytes of resident memory before anything is encrypted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kopa {

std::array<std::uint8_t, 32> sha256(const std::uint8_t* data, std::size_t length);

} // namespace kopa
