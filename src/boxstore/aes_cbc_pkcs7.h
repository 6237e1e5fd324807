// AES in CBC mode with PKCS#7 padding (AES-256 for a 32-byte key, AES-128 for a 16-byte one); round keys made on
// first use per direction.
#pragma once

#include "boxstore/aes_engine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace kopa {

class AesCbcPkcs7 {
public:
    // Throws std::invalid_argument for a key neither 16 nor 32 bytes long.
    explicit AesCbcPkcs7(std::span<const std::uint8_t> key);
    ~AesCbcPkcs7();
    AesCbcPkcs7(const AesCbcPkcs7&) = delete;
    AesCbcPkcs7& operator=(const AesCbcPkcs7&) = delete;

    // Writes 16 × (n / 16 + 1) bytes at out + outPos and returns that count. `in` may be out + outPos
    // (encryption where the plaintext lies).
    std::size_t encrypt(const std::uint8_t* iv, const std::uint8_t* in, std::size_t n, std::uint8_t* out,
                        std::size_t outPos);
    // Decrypts c bytes from in + inPos into out (room for c bytes); returns the plaintext length.
    // A bad pad block fails with the ArgumentError "Invalid or corrupted pad block".
    std::size_t decrypt(const std::uint8_t* iv, const std::uint8_t* in, std::size_t inPos, std::size_t c,
                        std::uint8_t* out);
    // Decrypts a vector followed by c bytes of ciphertext where they lie; the plaintext
    // starts 16 bytes in. Returns the plaintext length.
    std::size_t decryptInPlace(std::uint8_t* ivAndCiphertext, std::size_t c);

private:
    std::array<std::uint8_t, 32> key_;
    std::size_t panjangKunci_;
    std::unique_ptr<AesEngine> encryptionKeys_;
    std::unique_ptr<AesEngine> decryptionKeys_;
};

} // namespace kopa
