// libcrypto, opened on first use instead of at program start: the box is opened after the program's first
// paint, and loading the library up front costs start-up time and memory. Only the cipher: the key's hash and
// the random bytes come from sha256.h and secure_random.h, so a box that encrypts nothing never loads it.
#pragma once

#include <cstddef>
#include <openssl/evp.h>

namespace kopa::libcrypto {

struct Fungsi {
    decltype(&::EVP_CIPHER_CTX_new) cipherCtxNew;
    decltype(&::EVP_CIPHER_CTX_free) cipherCtxFree;
    decltype(&::EVP_CIPHER_CTX_set_padding) cipherCtxSetPadding;
    decltype(&::EVP_CipherInit_ex) cipherInitEx;
    decltype(&::EVP_CipherUpdate) cipherUpdate;
    decltype(&::EVP_aes_256_cbc) aes256Cbc;
    decltype(&::EVP_aes_128_cbc) aes128Cbc;
};

// The functions, loaded once for the whole run (safe from any thread); throws std::runtime_error when the
// library or one of them cannot be found.
const Fungsi& fungsi();

// Overwrites secret bytes in a way the compiler cannot drop; needs no library.
void hapusRahasia(void* data, std::size_t n) noexcept;

} // namespace kopa::libcrypto
