#include "boxstore/aes_engine.h"

#include <climits>
#include <openssl/evp.h>
#include <stdexcept>

namespace kopa {

namespace {
[[noreturn]] void cryptoFailure()
{
    throw std::runtime_error("AES operation failed in libcrypto.");
}
} // namespace

AesEngine::AesEngine(const std::uint8_t* key, bool forEncryption)
    : ctx_(EVP_CIPHER_CTX_new())
{
    if (!ctx_)
        cryptoFailure();
    if (EVP_CipherInit_ex(ctx_, EVP_aes_256_cbc(), nullptr, key, nullptr, forEncryption ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx_, 0) != 1) {
        EVP_CIPHER_CTX_free(ctx_);
        cryptoFailure();
    }
}

AesEngine::~AesEngine()
{
    EVP_CIPHER_CTX_free(ctx_);
}

void AesEngine::startChain(const std::uint8_t* iv)
{
    // No cipher and no key: only the vector is replaced, the expanded key stays.
    if (EVP_CipherInit_ex(ctx_, nullptr, nullptr, nullptr, iv, -1) != 1)
        cryptoFailure();
}

void AesEngine::processBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks)
{
    constexpr std::size_t kStep = (INT_MAX / 16) * 16;
    std::size_t remaining = blocks * 16;
    while (remaining > 0) {
        const std::size_t n = remaining < kStep ? remaining : kStep;
        int written = 0;
        if (EVP_CipherUpdate(ctx_, out, &written, in, static_cast<int>(n)) != 1 ||
            static_cast<std::size_t>(written) != n)
            cryptoFailure();
        in += n;
        out += n;
        remaining -= n;
    }
}

} // namespace kopa
