#include "boxstore/aes_cbc_pkcs7.h"

#include "boxstore/kopa_error.h"
#include "boxstore/libcrypto.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kopa {

AesCbcPkcs7::AesCbcPkcs7(std::span<const std::uint8_t> key)
    : key_{}
    , panjangKunci_(key.size())
{
    if (panjangKunci_ != 16 && panjangKunci_ != 32)
        throw std::invalid_argument("An AES key is 16 or 32 bytes long.");
    std::copy(key.begin(), key.end(), key_.begin());
}

AesCbcPkcs7::~AesCbcPkcs7()
{
    libcrypto::hapusRahasia(key_.data(), key_.size());
}

std::size_t AesCbcPkcs7::encrypt(const std::uint8_t* iv, const std::uint8_t* in, std::size_t n, std::uint8_t* out,
                                 std::size_t outPos)
{
    if (!encryptionKeys_)
        encryptionKeys_ = std::make_unique<AesEngine>(key_.data(), true, AesEngine::Jalur::otomatis, panjangKunci_);
    const std::size_t full = n / 16;
    encryptionKeys_->startChain(iv);
    encryptionKeys_->processBlocks(in, out + outPos, full);
    // The padded last block: the remaining bytes, then 16 - r bytes of value 16 - r.
    std::uint8_t last[16];
    const std::size_t rest = n % 16;
    if (rest > 0)
        std::memcpy(last, in + full * 16, rest);
    std::memset(last + rest, static_cast<int>(16 - rest), 16 - rest);
    encryptionKeys_->processBlocks(last, out + outPos + full * 16, 1);
    libcrypto::hapusRahasia(last, sizeof last);
    return 16 * (full + 1);
}

namespace {

// Checks the PKCS#7 padding at the end of c plaintext bytes; the plaintext length.
std::size_t unpad(const std::uint8_t* plain, std::size_t c)
{
    const std::uint8_t pad = plain[c - 1];
    bool sound = pad >= 1 && pad <= 16;
    for (std::size_t i = 0; sound && i < pad; ++i)
        sound = plain[c - 1 - i] == pad;
    if (!sound)
        throw ArgumentError("Invalid or corrupted pad block");
    return c - pad;
}

} // namespace

std::size_t AesCbcPkcs7::decrypt(const std::uint8_t* iv, const std::uint8_t* in, std::size_t inPos, std::size_t c,
                                 std::uint8_t* out)
{
    if (c == 0 || c % 16 != 0)
        throw ArgumentError("Invalid or corrupted pad block");
    if (!decryptionKeys_)
        decryptionKeys_ = std::make_unique<AesEngine>(key_.data(), false, AesEngine::Jalur::otomatis, panjangKunci_);
    decryptionKeys_->startChain(iv);
    decryptionKeys_->processBlocks(in + inPos, out, c / 16);
    return unpad(out, c);
}

std::size_t AesCbcPkcs7::decryptInPlace(std::uint8_t* ivAndCiphertext, std::size_t c)
{
    if (c == 0 || c % 16 != 0)
        throw ArgumentError("Invalid or corrupted pad block");
    if (!decryptionKeys_)
        decryptionKeys_ = std::make_unique<AesEngine>(key_.data(), false, AesEngine::Jalur::otomatis, panjangKunci_);
    // In CBC each plaintext block depends only on its own and the preceding ciphertext
    // block, so decrypting the vector as a block of its own chains every real block
    // correctly without setting up a new chain; only that first output block is junk.
    decryptionKeys_->processBlocks(ivAndCiphertext, ivAndCiphertext, c / 16 + 1);
    return unpad(ivAndCiphertext + 16, c);
}

} // namespace kopa
