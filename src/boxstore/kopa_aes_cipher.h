// The cipher of a box: AES-256-CBC with PKCS#7 padding and a fresh random vector per frame,
// plus the key's CRC that every frame checksum continues from.
#pragma once

#include "boxstore/aes_cbc_pkcs7.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kopa {

class KopaAesCipher {
public:
    // Exactly 32 integers from 0 to 255; otherwise the ArgumentError
    // "The encryption key has to be a 32 byte (256 bit) array.".
    explicit KopaAesCipher(const std::vector<int>& key);
    explicit KopaAesCipher(std::span<const std::uint8_t> key);
    ~KopaAesCipher();
    KopaAesCipher(KopaAesCipher&&) noexcept;
    KopaAesCipher& operator=(KopaAesCipher&&) noexcept;

    // CRC-32 of the SHA-256 digest of the key.
    std::uint32_t keyCrc() const { return keyCrc_; }

    // Writes a fresh vector and the ciphertext at out + outPos; returns 16 + ciphertext length.
    std::size_t encrypt(const std::uint8_t* plain, std::size_t plainLength, std::uint8_t* out, std::size_t outPos);
    // Encrypts the plainLength bytes that start 16 bytes into ivAndPlain where they lie, with a fresh vector
    // written into those first 16 bytes; room for the padding block must follow the plaintext. Returns
    // 16 + ciphertext length, like encrypt.
    std::size_t encryptInPlace(std::uint8_t* ivAndPlain, std::size_t plainLength);
    // Input: 16 bytes of vector, then ciphertext. Writes the plaintext at out[0] and returns its length.
    std::size_t decrypt(const std::uint8_t* in, std::size_t inPos, std::size_t inLength, std::uint8_t* out);
    // decrypt for a value part (vector and ciphertext, inLength bytes) that may be
    // overwritten: the plaintext is left 16 bytes into it.
    std::size_t decryptInPlace(std::uint8_t* in, std::size_t inLength);

    // 16 bytes from the cryptographically secure random source.
    static std::array<std::uint8_t, 16> generateIv();

private:
    void init(std::span<const std::uint8_t> key);
    std::array<std::uint8_t, 32> key_{};
    std::uint32_t keyCrc_ = 0;
    std::unique_ptr<AesCbcPkcs7> cipher_;
};

} // namespace kopa
