// Compiled with -maes on x86-64 (see CMakeLists.txt); nothing here runs unless tersedia() said yes.
#include "boxstore/aes_ni.h"

#include "boxstore/libcrypto.h"

#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && defined(__AES__)
#include <cpuid.h>
#include <immintrin.h>
#define KOPA_AESNI 1
#endif

namespace kopa::aesni {

#if defined(KOPA_AESNI)

namespace {

// The two halves of one step of the AES-256 key schedule (FIPS 197, 5.2): the word made from the previous
// round key with SubWord/RotWord and the round constant (w), folded into the running prefix xor of k.
inline __m128i lipat(__m128i k, __m128i w) noexcept
{
    __m128i t = _mm_slli_si128(k, 4);
    k = _mm_xor_si128(k, t);
    t = _mm_slli_si128(t, 4);
    k = _mm_xor_si128(k, t);
    t = _mm_slli_si128(t, 4);
    k = _mm_xor_si128(k, t);
    return _mm_xor_si128(k, w);
}

// Even round keys: RotWord, SubWord and the round constant on the last word of the odd key before.
template <int Rcon> inline __m128i genap(__m128i sebelum, __m128i ganjil) noexcept
{
    return lipat(sebelum, _mm_shuffle_epi32(_mm_aeskeygenassist_si128(ganjil, Rcon), 0xff));
}

// Odd round keys: SubWord alone of the last word of the even key before.
inline __m128i ganjil(__m128i genapBaru, __m128i ganjilSebelum) noexcept
{
    return lipat(ganjilSebelum, _mm_shuffle_epi32(_mm_aeskeygenassist_si128(genapBaru, 0), 0xaa));
}

// AES-128 (FIPS 197, 5.2): each round key from the one before, through the same fold.
void kembangkan128(const std::uint8_t* key, __m128i* k) noexcept
{
    k[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    k[1] = genap<0x01>(k[0], k[0]);
    k[2] = genap<0x02>(k[1], k[1]);
    k[3] = genap<0x04>(k[2], k[2]);
    k[4] = genap<0x08>(k[3], k[3]);
    k[5] = genap<0x10>(k[4], k[4]);
    k[6] = genap<0x20>(k[5], k[5]);
    k[7] = genap<0x40>(k[6], k[6]);
    k[8] = genap<0x80>(k[7], k[7]);
    k[9] = genap<0x1b>(k[8], k[8]);
    k[10] = genap<0x36>(k[9], k[9]);
}

void kembangkan256(const std::uint8_t* key, __m128i* k) noexcept
{
    k[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    k[1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16));
    k[2] = genap<0x01>(k[0], k[1]);
    k[3] = ganjil(k[2], k[1]);
    k[4] = genap<0x02>(k[2], k[3]);
    k[5] = ganjil(k[4], k[3]);
    k[6] = genap<0x04>(k[4], k[5]);
    k[7] = ganjil(k[6], k[5]);
    k[8] = genap<0x08>(k[6], k[7]);
    k[9] = ganjil(k[8], k[7]);
    k[10] = genap<0x10>(k[8], k[9]);
    k[11] = ganjil(k[10], k[9]);
    k[12] = genap<0x20>(k[10], k[11]);
    k[13] = ganjil(k[12], k[11]);
    k[14] = genap<0x40>(k[12], k[13]);
}

// The blocks decrypted side by side: each AES instruction has a latency of several cycles, which the
// independent blocks of a CBC decryption fill.
constexpr std::size_t kSejajar = 8;

} // namespace

bool tersedia() noexcept
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & bit_AES) != 0 && (d & bit_SSE2) != 0;
}

Kunci::Kunci(const std::uint8_t* key, bool untukEnkripsi, std::size_t panjangKunci) noexcept
    : enkripsi_(untukEnkripsi)
    , jumlahPutaran_(panjangKunci == 16 ? 10 : 14)
{
    std::memset(putaran_, 0, sizeof putaran_);
    auto* k = reinterpret_cast<__m128i*>(putaran_);
    if (jumlahPutaran_ == 10)
        kembangkan128(key, k);
    else
        kembangkan256(key, k);
    if (!untukEnkripsi) {
        // The equivalent inverse cipher (FIPS 197, 5.3.5): the keys in reverse order, the middle ones through
        // InvMixColumns.
        const int n = jumlahPutaran_;
        alignas(16) std::uint8_t maju[sizeof putaran_];
        std::memcpy(maju, putaran_, sizeof maju);
        const auto* m = reinterpret_cast<const __m128i*>(maju);
        k[0] = m[n];
        for (int i = 1; i < n; ++i)
            k[i] = _mm_aesimc_si128(m[n - i]);
        k[n] = m[0];
        libcrypto::hapusRahasia(maju, sizeof maju);
    }
    std::memset(rantai_, 0, sizeof rantai_);
}

void Kunci::mulaiRantai(const std::uint8_t* iv) noexcept
{
    std::memcpy(rantai_, iv, sizeof rantai_);
}

void Kunci::proses(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) noexcept
{
    const auto* k = reinterpret_cast<const __m128i*>(putaran_);
    const int n = jumlahPutaran_;
    __m128i rantai = _mm_load_si128(reinterpret_cast<const __m128i*>(rantai_));
    const auto* masuk = reinterpret_cast<const __m128i*>(in);
    auto* keluar = reinterpret_cast<__m128i*>(out);
    if (enkripsi_) {
        for (std::size_t i = 0; i < blocks; ++i) {
            __m128i x = _mm_xor_si128(_mm_xor_si128(_mm_loadu_si128(masuk + i), rantai), k[0]);
            for (int r = 1; r < n; ++r)
                x = _mm_aesenc_si128(x, k[r]);
            rantai = _mm_aesenclast_si128(x, k[n]);
            _mm_storeu_si128(keluar + i, rantai);
        }
    } else {
        std::size_t i = 0;
        // Every ciphertext block of a group is read before any plaintext is written, so `in` may be `out`.
        for (; i + kSejajar <= blocks; i += kSejajar) {
            __m128i c[kSejajar];
            __m128i x[kSejajar];
            for (std::size_t j = 0; j < kSejajar; ++j) {
                c[j] = _mm_loadu_si128(masuk + i + j);
                x[j] = _mm_xor_si128(c[j], k[0]);
            }
            for (int r = 1; r < n; ++r) {
                for (std::size_t j = 0; j < kSejajar; ++j)
                    x[j] = _mm_aesdec_si128(x[j], k[r]);
            }
            for (std::size_t j = 0; j < kSejajar; ++j) {
                x[j] = _mm_aesdeclast_si128(x[j], k[n]);
                _mm_storeu_si128(keluar + i + j, _mm_xor_si128(x[j], j == 0 ? rantai : c[j - 1]));
            }
            rantai = c[kSejajar - 1];
        }
        for (; i < blocks; ++i) {
            const __m128i c = _mm_loadu_si128(masuk + i);
            __m128i x = _mm_xor_si128(c, k[0]);
            for (int r = 1; r < n; ++r)
                x = _mm_aesdec_si128(x, k[r]);
            _mm_storeu_si128(keluar + i, _mm_xor_si128(_mm_aesdeclast_si128(x, k[n]), rantai));
            rantai = c;
        }
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(rantai_), rantai);
}

#else

bool tersedia() noexcept
{
    return false;
}

// Never made here: AesEngine takes libcrypto where tersedia() is false.
Kunci::Kunci(const std::uint8_t*, bool untukEnkripsi, std::size_t) noexcept
    : putaran_{}
    , rantai_{}
    , enkripsi_(untukEnkripsi)
    , jumlahPutaran_(0)
{
    std::abort();
}

void Kunci::mulaiRantai(const std::uint8_t*) noexcept
{
    std::abort();
}

void Kunci::proses(const std::uint8_t*, std::uint8_t*, std::size_t) noexcept
{
    std::abort();
}

#endif

Kunci::~Kunci()
{
    // The whole object: the round keys, the last block of the chain and the direction.
    libcrypto::hapusRahasia(static_cast<void*>(this), sizeof *this);
}

} // namespace kopa::aesni
