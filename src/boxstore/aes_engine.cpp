/*
 * Runs AES-CBC over whole blocks through one of two back ends, fixed when an engine is
 * constructed. Afterwards either ni_ or ctx_ is set, and the methods branch on ni_. A caller
 * starts a chain with a vector, then processes blocks in as many calls as it likes, because the
 * chaining state carries over between calls.
 */
#include "boxstore/aes_engine.h"

#include "boxstore/aes_ni.h"
#include "boxstore/libcrypto.h"

#include <atomic>
#include <climits>
#include <stdexcept>

namespace kopa {

namespace {

[[noreturn]] void cryptoFailure()
{
    throw std::runtime_error("AES operation failed in libcrypto.");
}

// The path otomatis stands for; otomatis itself here means "ask the processor".
std::atomic<AesEngine::Jalur> pilihan{AesEngine::Jalur::otomatis};

} // namespace

AesEngine::Jalur AesEngine::jalurOtomatis()
{
    const Jalur p = pilihan.load(std::memory_order_relaxed);
    if (p != Jalur::otomatis)
        return p;
    // The processor is asked once per process; the function-local static makes the first call
    // thread-safe.
    static const bool adaAesNi = aesni::tersedia();
    return adaAesNi ? Jalur::aesNi : Jalur::libcrypto;
}

void AesEngine::setelJalurOtomatis(Jalur jalur)
{
    if (jalur == Jalur::aesNi && !aesni::tersedia())
        throw std::invalid_argument("This processor has no AES instructions.");
    pilihan.store(jalur, std::memory_order_relaxed);
}

// The automatic choice is resolved here, so a later setelJalurOtomatis does not affect engines
// that already exist.
AesEngine::AesEngine(const std::uint8_t* key, bool forEncryption, Jalur jalur, std::size_t panjangKunci)
    : jalur_(jalur == Jalur::otomatis ? jalurOtomatis() : jalur)
{
    if (panjangKunci != 16 && panjangKunci != 32)
        throw std::invalid_argument("An AES key is 16 or 32 bytes long.");
    if (jalur_ == Jalur::aesNi) {
        if (!aesni::tersedia())
            throw std::invalid_argument("This processor has no AES instructions.");
        ni_ = std::make_unique<aesni::Kunci>(key, forEncryption, panjangKunci);
        return;
    }
    c_ = &libcrypto::fungsi();
    ctx_ = c_->cipherCtxNew();
    if (!ctx_)
        cryptoFailure();
    // Padding is off so that each update returns as many bytes as it was given. With it on,
    // decryption would hold back the last block and the length check in processBlocks would fail.
    if (c_->cipherInitEx(ctx_, panjangKunci == 16 ? c_->aes128Cbc() : c_->aes256Cbc(), nullptr, key, nullptr,
                         forEncryption ? 1 : 0) != 1 ||
        c_->cipherCtxSetPadding(ctx_, 0) != 1) {
        // The destructor does not run when a constructor throws, so the context is freed here.
        c_->cipherCtxFree(ctx_);
        cryptoFailure();
    }
}

AesEngine::~AesEngine()
{
    if (ctx_)
        c_->cipherCtxFree(ctx_);
}

void AesEngine::startChain(const std::uint8_t* iv)
{
    if (ni_) {
        ni_->mulaiRantai(iv);
        return;
    }
    // No cipher and no key: only the vector is replaced, the expanded key stays.
    if (c_->cipherInitEx(ctx_, nullptr, nullptr, nullptr, iv, -1) != 1)
        cryptoFailure();
}

void AesEngine::processBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks)
{
    if (ni_) {
        ni_->proses(in, out, blocks);
        return;
    }
    // The update call takes an int length, so longer input goes in steps of the largest multiple
    // of 16 that fits: 134217727 × 16 = 2147483632 bytes.
    constexpr std::size_t kStep = (INT_MAX / 16) * 16;
    std::size_t remaining = blocks * 16;
    while (remaining > 0) {
        const std::size_t n = remaining < kStep ? remaining : kStep;
        int written = 0;
        if (c_->cipherUpdate(ctx_, out, &written, in, static_cast<int>(n)) != 1 ||
            static_cast<std::size_t>(written) != n)
            cryptoFailure();
        in += n;
        out += n;
        remaining -= n;
    }
}

} // namespace kopa
