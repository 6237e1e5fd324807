// Modular exponentiation of 1024-bit numbers, for a Diffie-Hellman key agreement over a fixed group: the private
// exponent never decides a branch or a memory address, so neither the time taken nor the cache lines touched tell
// anything of it. No library: the box store's other primitives load none either.
#pragma once

#include <array>
#include <cstdint>

namespace kopa::bil1024 {

// A number of 1024 bits, big-endian.
using Angka = std::array<std::uint8_t, 128>;

// basis^eksponen mod modulus. The modulus is odd (its value is public, as is the time it takes to prepare) and
// the basis smaller than it; else std::invalid_argument. Only the low bitEksponen bits of the exponent are read
// (a public length, 1 to 1024; the time goes with it, not with the bits): a private exponent shorter than the
// modulus is as safe in a group this size and takes a fraction of the time. Every intermediate value is wiped
// before it returns.
Angka pangkatModulo(const Angka& basis, const Angka& eksponen, const Angka& modulus, int bitEksponen = 1024);

// a < b, for public values (the time depends on where they first differ).
bool kurangDari(const Angka& a, const Angka& b) noexcept;

} // namespace kopa::bil1024
