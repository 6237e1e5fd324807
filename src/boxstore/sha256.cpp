/*
 * Computes SHA-256 and builds HMAC and HKDF on it in layers. hkdfSha256 calls hmacSha256 once to
 * extract a key and once per 32-byte output block; each HMAC runs hashDenganAwalan two or three
 * times, and that feeds 64-byte blocks to olahBlok. The optional prefix block lets HMAC put its
 * padded key before the data without joining them in a buffer. The working room comes from the
 * caller and is wiped after each hash, so it can be used again at once.
 */
#include "boxstore/sha256.h"

#include "boxstore/libcrypto.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kopa {

namespace {

constexpr std::uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Rotates right: putar(1, 2) is 0x40000000. n must lie between 1 and 31, as a shift by 32 is
// undefined; the callers pass 2 to 25.
constexpr std::uint32_t putar(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// Mixes one 64-byte block into h. The schedule w belongs to the caller, so it is wiped together
// with the rest of the room.
void olahBlok(std::uint32_t (&h)[8], std::uint32_t (&w)[64], const std::uint8_t* blok)
{
    // Bytes are joined big-endian by shifts, so neither the host's byte order nor the alignment of
    // blok matters.
    for (int i = 0; i < 16; ++i)
        w[i] = (std::uint32_t{blok[4 * i]} << 24) | (std::uint32_t{blok[4 * i + 1]} << 16) |
               (std::uint32_t{blok[4 * i + 2]} << 8) | std::uint32_t{blok[4 * i + 3]};
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = putar(w[i - 15], 7) ^ putar(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = putar(w[i - 2], 17) ^ putar(w[i - 2], 19) ^ (w[i - 2] >> 10);
        // Sums wrap modulo 2^32, as the algorithm requires; the unsigned type makes that well
        // defined.
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = putar(e, 6) ^ putar(e, 11) ^ putar(e, 25);
        const std::uint32_t pilih = (e & f) ^ (~e & g);
        const std::uint32_t t1 = k + s1 + pilih + kK[i] + w[i];
        const std::uint32_t s0 = putar(a, 2) ^ putar(a, 13) ^ putar(a, 22);
        const std::uint32_t mayoritas = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + mayoritas;
        // The order matters: each variable is copied on before it is overwritten, and e takes the
        // old d before d changes.
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Added to the old state, not stored over it, so the result depends on all the blocks before.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += k;
}

} // namespace

std::array<std::uint8_t, 32> sha256(const std::uint8_t* data, std::size_t length)
{
    RuangSha256 ruang;
    return sha256(data, length, ruang);
}

namespace {

// The hash of awalan (one whole block, or none) followed by the message, worked in ruang, which is wiped.
std::array<std::uint8_t, 32> hashDenganAwalan(const std::uint8_t* awalan, const std::uint8_t* data, std::size_t length,
                                              RuangSha256& ruang)
{
    static constexpr std::uint32_t kAwal[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    auto& h = ruang.h;
    auto& w = ruang.w;
    auto& akhir = ruang.akhir;
    // Sets the state afresh, so the room may arrive uninitialised or wiped by an earlier hash.
    std::memcpy(h, kAwal, sizeof h);
    if (awalan)
        olahBlok(h, w, awalan);
    std::size_t sisa = length;
    const std::uint8_t* p = data;
    for (; sisa >= 64; sisa -= 64, p += 64)
        olahBlok(h, w, p);
    // The tail, a 0x80 byte, zeros, and the message length in bits (big-endian) end the last one or two blocks.
    std::memset(akhir, 0, sizeof akhir);
    // With nothing left, p may be null, which memcpy must not be given even for zero bytes.
    if (sisa > 0)
        std::memcpy(akhir, p, sisa);
    akhir[sisa] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 bytes: a tail of 55 just fills one block, a tail
    // of 56 needs a second.
    const std::size_t blokAkhir = sisa < 56 ? 64 : 128;
    // The prefix counts as part of the message: 32 bytes after a key block give (32 + 64) * 8 =
    // 768 bits, stored as 0x03 0x00 in the last two bytes.
    const std::uint64_t bit = (static_cast<std::uint64_t>(length) + (awalan ? 64 : 0)) * 8;
    for (int i = 0; i < 8; ++i)
        akhir[blokAkhir - 1 - i] = static_cast<std::uint8_t>(bit >> (8 * i));
    olahBlok(h, w, akhir);
    if (blokAkhir == 128)
        olahBlok(h, w, akhir + 64);
    // Copied out before the wipe, which clears h as well.
    std::array<std::uint8_t, 32> hasil{};
    for (int i = 0; i < 8; ++i) {
        hasil[4 * i] = static_cast<std::uint8_t>(h[i] >> 24);
        hasil[4 * i + 1] = static_cast<std::uint8_t>(h[i] >> 16);
        hasil[4 * i + 2] = static_cast<std::uint8_t>(h[i] >> 8);
        hasil[4 * i + 3] = static_cast<std::uint8_t>(h[i]);
    }
    libcrypto::hapusRahasia(&ruang, sizeof ruang);
    return hasil;
}

// The key of an HMAC and what is worked out from it; wiped before the HMAC returns.
struct RuangHmac {
    // Shared by all hashes of one HMAC. dalam holds the hash of an overlong key first and the
    // inner hash later.
    RuangSha256 sha;
    std::uint8_t blok[64];
    std::array<std::uint8_t, 32> dalam;
};

} // namespace

std::array<std::uint8_t, 32> sha256(const std::uint8_t* data, std::size_t length, RuangSha256& ruang)
{
    return hashDenganAwalan(nullptr, data, length, ruang);
}

std::array<std::uint8_t, 32> hmacSha256(const std::uint8_t* kunci, std::size_t panjangKunci, const std::uint8_t* data,
                                        std::size_t length)
{
    RuangHmac r;
    // A key longer than a block is hashed first; a shorter one is padded with zeros.
    std::memset(r.blok, 0, sizeof r.blok);
    // A key of exactly 64 bytes is used as it is.
    if (panjangKunci > sizeof r.blok) {
        r.dalam = hashDenganAwalan(nullptr, kunci, panjangKunci, r.sha);
        std::memcpy(r.blok, r.dalam.data(), r.dalam.size());
    } else if (panjangKunci > 0) {
        std::memcpy(r.blok, kunci, panjangKunci);
    }
    for (auto& b : r.blok)
        b ^= 0x36;
    r.dalam = hashDenganAwalan(r.blok, data, length, r.sha);
    // Takes the inner pad off and puts the outer one on in one step: (k ^ 0x36) ^ 0x36 ^ 0x5c is k
    // ^ 0x5c, so no second copy of the key is needed.
    for (auto& b : r.blok)
        b ^= 0x36 ^ 0x5c;
    // Reading r.dalam is fine here, since the hash wipes only r.sha.
    const auto hasil = hashDenganAwalan(r.blok, r.dalam.data(), r.dalam.size(), r.sha);
    libcrypto::hapusRahasia(&r, sizeof r);
    return hasil;
}

void hkdfSha256(const std::uint8_t* masukan, std::size_t panjangMasukan, const std::uint8_t* garam,
                std::size_t panjangGaram, const std::uint8_t* info, std::size_t panjangInfo, std::uint8_t* keluar,
                std::size_t panjangKeluar)
{
    // The block number is a single byte starting at 1, so 255 blocks of 32 bytes are the limit;
    // beyond that it would wrap to 0.
    if (panjangKeluar > 255 * 32)
        throw std::invalid_argument("HKDF-SHA256 gives at most 8160 bytes.");
    // Without salt the extraction takes a block of zeros (a key of 32 zero bytes, padded).
    static constexpr std::uint8_t kTanpaGaram[32] = {};
    if (panjangGaram == 0) {
        garam = kTanpaGaram;
        panjangGaram = sizeof kTanpaGaram;
    }
    std::array<std::uint8_t, 32> prk = hmacSha256(garam, panjangGaram, masukan, panjangMasukan);
    // Each block: the block before (none for the first), the info and the block's number.
    std::vector<std::uint8_t> pesan(32 + panjangInfo + 1);
    std::array<std::uint8_t, 32> blok{};
    std::size_t ditulis = 0;
    for (std::uint8_t nomor = 1; ditulis < panjangKeluar; ++nomor) {
        // The first message has no previous block, so info starts at 0 and not at 32. With 10
        // bytes of info the first message is 11 bytes long and the later ones 43.
        const std::size_t sebelum = nomor == 1 ? 0 : blok.size();
        std::memcpy(pesan.data(), blok.data(), sebelum);
        if (panjangInfo > 0)
            std::memcpy(pesan.data() + sebelum, info, panjangInfo);
        pesan[sebelum + panjangInfo] = nomor;
        blok = hmacSha256(prk.data(), prk.size(), pesan.data(), sebelum + panjangInfo + 1);
        // The last block may be cut: for 40 bytes of output the first gives 32 and the second 8.
        const std::size_t n = std::min(blok.size(), panjangKeluar - ditulis);
        std::memcpy(keluar + ditulis, blok.data(), n);
        ditulis += n;
    }
    libcrypto::hapusRahasia(pesan.data(), pesan.size());
    libcrypto::hapusRahasia(blok.data(), blok.size());
    libcrypto::hapusRahasia(prk.data(), prk.size());
}

} // namespace kopa
