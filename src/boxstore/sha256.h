// SHA-256 (FIPS 180-4) of a byte string, and the HMAC and HKDF built on it, in the box store itself: the box hashes its
// key when it opens, and loading libcrypto for that alone costs a few megabytes of resident memory before anything is
// encrypted.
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

// HMAC-SHA256 of data under the key; the padded key and the inner hash are wiped before it returns.
std::array<std::uint8_t, 32> hmacSha256(const std::uint8_t* kunci, std::size_t panjangKunci, const std::uint8_t* data,
                                        std::size_t length);

// HKDF with HMAC-SHA256: a key of panjangKeluar bytes (at most 255 × 32) drawn from the input key material, with
// the salt (none: 32 zero bytes) and the info. Every intermediate key is wiped; the output is the caller's to wipe.
void hkdfSha256(const std::uint8_t* masukan, std::size_t panjangMasukan, const std::uint8_t* garam,
                std::size_t panjangGaram, const std::uint8_t* info, std::size_t panjangInfo, std::uint8_t* keluar,
                std::size_t panjangKeluar);

} // namespace kopa
