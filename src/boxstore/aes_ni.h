// AES-128 and AES-256 in CBC mode on the processor's AES instructions (x86-64 AES-NI), chosen at run time when the
// processor has them: the box then never loads libcrypto (a few megabytes resident) to encrypt or decrypt.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kopa::aesni {

// True when the processor has the AES instructions (CPUID); false on other architectures.
bool tersedia() noexcept;

// The round keys of one direction (11 for a 16-byte key, 15 for a 32-byte one) and the running CBC vector, wiped
// when destroyed. Only made where tersedia() is true.
class Kunci {
public:
    // Expands the round keys of the key (panjangKunci 16 or 32 bytes) for encryption or for decryption.
    Kunci(const std::uint8_t* key, bool untukEnkripsi, std::size_t panjangKunci = 32) noexcept;
    ~Kunci();
    Kunci(const Kunci&) = delete;
    Kunci& operator=(const Kunci&) = delete;

    void mulaiRantai(const std::uint8_t* iv) noexcept;
    // Continues the chain over blocks × 16 bytes; `in` may be `out` itself.
    void proses(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) noexcept;

private:
    // Unread where the file is built without the instructions (another processor, the fuzzer's build).
    [[maybe_unused]] alignas(16) std::uint8_t putaran_[15 * 16];
    [[maybe_unused]] alignas(16) std::uint8_t rantai_[16];
    [[maybe_unused]] bool enkripsi_;
    [[maybe_unused]] int jumlahPutaran_;
};

} // namespace kopa::aesni
