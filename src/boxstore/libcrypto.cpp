#include "boxstore/libcrypto.h"

#include <cstring>
#include <dlfcn.h>
#include <openssl/opensslv.h>
#include <stdexcept>
#include <string>

namespace kopa::libcrypto {

namespace {

#define KOPA_STR2(x) #x
#define KOPA_STR(x) KOPA_STR2(x)
// The major version the program was built against names the library (its ABI).
constexpr const char* kNamaPustaka = "libcrypto.so." KOPA_STR(OPENSSL_VERSION_MAJOR);

template <typename T> void ambil(void* pustaka, T& tujuan, const char* nama)
{
    void* alamat = ::dlsym(pustaka, nama);
    if (!alamat)
        throw std::runtime_error(std::string(kNamaPustaka) + " has no " + nama + ".");
    tujuan = reinterpret_cast<T>(alamat);
}

Fungsi muat()
{
    // Kept open for the whole run. RTLD_LOCAL: the symbols are reached only through the table below.
    void* pustaka = ::dlopen(kNamaPustaka, RTLD_NOW | RTLD_LOCAL);
    if (!pustaka) {
        const char* galat = ::dlerror();
        throw std::runtime_error(std::string("Cannot load ") + kNamaPustaka + ": " + (galat ? galat : "unknown error"));
    }
    Fungsi f{};
    ambil(pustaka, f.cipherCtxNew, "EVP_CIPHER_CTX_new");
    ambil(pustaka, f.cipherCtxFree, "EVP_CIPHER_CTX_free");
    ambil(pustaka, f.cipherCtxSetPadding, "EVP_CIPHER_CTX_set_padding");
    ambil(pustaka, f.cipherInitEx, "EVP_CipherInit_ex");
    ambil(pustaka, f.cipherUpdate, "EVP_CipherUpdate");
    ambil(pustaka, f.aes256Cbc, "EVP_aes_256_cbc");
    ambil(pustaka, f.aes128Cbc, "EVP_aes_128_cbc");
    return f;
}

} // namespace

const Fungsi& fungsi()
{
    // A failed load throws out of the initialiser and is tried again on the next call.
    static const Fungsi f = muat();
    return f;
}

void hapusRahasia(void* data, std::size_t n) noexcept
{
    if (n > 0)
        ::explicit_bzero(data, n);
}

} // namespace kopa::libcrypto
