// Secret random bytes (keys, initialisation vectors) from the kernel's random source, the one libcrypto's
// generator is seeded from, so that making a key or a vector does not load libcrypto.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kopa {

// Fills n bytes; blocks only until the kernel's source has been seeded once after boot. Throws
// std::runtime_error when the source fails.
void secureRandom(std::uint8_t* out, std::size_t n);

} // namespace kopa
