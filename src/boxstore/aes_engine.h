// AES-128 or AES-256 with its round keys expanded once, run in CBC mode over whole blocks: on the processor's AES
// instructions where it has them (aes_ni.h), otherwise through libcrypto. Both give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct evp_cipher_ctx_st;

namespace kopa {

namespace libcrypto {
struct Fungsi;
}
namespace aesni {
class Kunci;
}

class AesEngine {
public:
    enum class Jalur {
        otomatis,  // the processor's AES instructions when it has them, else libcrypto
        aesNi,     // the processor's AES instructions (only where aesni::tersedia())
        libcrypto, // libcrypto, loaded on first use
    };

    // Expands the round keys of the key (panjangKunci 32 bytes for AES-256, 16 for AES-128) for one direction.
    AesEngine(const std::uint8_t* key, bool forEncryption, Jalur jalur = Jalur::otomatis,
              std::size_t panjangKunci = 32);
    ~AesEngine();
    AesEngine(const AesEngine&) = delete;
    AesEngine& operator=(const AesEngine&) = delete;

    // Starts a CBC chain with the 16-byte vector; the round keys are kept.
    void startChain(const std::uint8_t* iv);
    // Continues the chain over blocks × 16 bytes; `in` may be `out` itself, otherwise they must not overlap.
    void processBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

    // The path this engine runs on (never otomatis).
    Jalur jalur() const { return jalur_; }

    // What otomatis means for the engines made from now on in this process: the processor's instructions when
    // it has them; a test sets another path to write with one and read with the other.
    static Jalur jalurOtomatis();
    static void setelJalurOtomatis(Jalur jalur);

private:
    Jalur jalur_;
    std::unique_ptr<aesni::Kunci> ni_;
    const libcrypto::Fungsi* c_ = nullptr;
    evp_cipher_ctx_st* ctx_ = nullptr;
};

} // namespace kopa
