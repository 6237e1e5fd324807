// AES-256 with its round keys expanded once, run in CBC mode over whole blocks (libcrypto).
#pragma once

#include <cstddef>
#include <cstdint>

struct evp_cipher_ctx_st;

namespace kopa {

namespace libcrypto {
struct Fungsi;
}

class AesEngine {
public:
    // Expands the round keys of the 32-byte key for one direction.
    AesEngine(const std::uint8_t* key, bool forEncryption);
    ~AesEngine();
    AesEngine(const AesEngine&) = delete;
    AesEngine& operator=(const AesEngine&) = delete;

    // Starts a CBC chain with the 16-byte vector; the round keys are kept.
    void startChain(const std::uint8_t* iv);
    // Continues the chain over blocks × 16 bytes; input and output must not overlap.
    void processBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

private:
    const libcrypto::Fungsi& c_;
    evp_cipher_ctx_st* ctx_ = nullptr;
};

} // namespace kopa
