// SHA-256 (FIPS 180-4) of a byte string, in the box store itself: the box hashes its key when it opens, and
// loading libcrypto for that alone costs a few megabytes of resident memory before anything is encrypted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kopa {

std::array<std::uint8_t, 32> sha256(const std::uint8_t* data, std::size_t length);

// What the hash works in: the running state, the message schedule and the padded last blocks, which hold
// the tail of the message (all of a key shorter than 56 bytes). sha256 keeps it on its own stack and wipes it
// before returning, so no copy of a hashed key stays behind.
struct RuangSha256 {
    std::uint32_t h[8];
    std::uint32_t w[64];
    std::uint8_t akhir[128];
};
// The same hash worked in a given room, which is wiped (all zero) when it returns.
std::array<std::uint8_t, 32> sha256(const std::uint8_t* data, std::size_t length, RuangSha256& ruang);

} // namespace kopa
