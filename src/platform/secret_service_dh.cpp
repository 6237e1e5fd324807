/*
 * Agrees an AES key with a peer by Diffie-Hellman, then encrypts and decrypts byte arrays under
 * it. A session starts with a private exponent and the public value computed from it; sepakati
 * checks the peer's value, derives the key and sets siap_, which enkripsi and dekripsi both test
 * before they touch the key. Big numbers are 128-byte big-endian arrays, so small values sit at
 * the end.
 */
#include "platform/secret_service_dh.h"

#include "boxstore/aes_cbc_pkcs7.h"
#include "boxstore/bilangan1024.h"
#include "boxstore/libcrypto.h"
#include "boxstore/secure_random.h"
#include "boxstore/sha256.h"
#include "platform/rahasia.h"

#include <algorithm>
#include <stdexcept>

namespace secret_service {

namespace {

using kopa::bil1024::Angka;

// The second Oakley group: p = 2^1024 - 2^960 - 1 + 2^64 * (floor(2^894 pi) + 129093).
constexpr Angka kPrima = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xC9, 0x0F, 0xDA, 0xA2, 0x21, 0x68, 0xC2, 0x34, 0xC4, 0xC6, 0x62,
    0x8B, 0x80, 0xDC, 0x1C, 0xD1, 0x29, 0x02, 0x4E, 0x08, 0x8A, 0x67, 0xCC, 0x74, 0x02, 0x0B, 0xBE, 0xA6, 0x3B, 0x13,
    0x9B, 0x22, 0x51, 0x4A, 0x08, 0x79, 0x8E, 0x34, 0x04, 0xDD, 0xEF, 0x95, 0x19, 0xB3, 0xCD, 0x3A, 0x43, 0x1B, 0x30,
    0x2B, 0x0A, 0x6D, 0xF2, 0x5F, 0x14, 0x37, 0x4F, 0xE1, 0x35, 0x6D, 0x6D, 0x51, 0xC2, 0x45, 0xE4, 0x85, 0xB5, 0x76,
    0x62, 0x5E, 0x7E, 0xC6, 0xF4, 0x4C, 0x42, 0xE9, 0xA6, 0x37, 0xED, 0x6B, 0x0B, 0xFF, 0x5C, 0xB6, 0xF4, 0x06, 0xB7,
    0xED, 0xEE, 0x38, 0x6B, 0xFB, 0x5A, 0x89, 0x9F, 0xA5, 0xAE, 0x9F, 0x24, 0x11, 0x7C, 0x4B, 0x1F, 0xE6, 0x49, 0x28,
    0x66, 0x51, 0xEC, 0xE6, 0x53, 0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

constexpr Angka kPembangkit = [] {
    Angka g{};
    g.back() = 2;
    return g;
}();

} // namespace

constexpr int kBitEksponen = 256;

SesiDh::SesiDh()
    : eksponen_{}
    , bitEksponen_(kBitEksponen)
{
    // Fills offsets 96 to 127, the low 32 bytes in big-endian order; the rest stay zero, so a
    // bitEksponen_ of 256 covers the whole exponent.
    kopa::secureRandom(eksponen_.data() + eksponen_.size() - kBitEksponen / 8, kBitEksponen / 8);
    publik_ = kopa::bil1024::pangkatModulo(kPembangkit, eksponen_, kPrima, bitEksponen_);
}

// publik_ is computed from eksponen_ and bitEksponen_, so both must stay declared before it in the
// class: members are initialised in declaration order.
SesiDh::SesiDh(const Angka& eksponen)
    : eksponen_(eksponen)
    , bitEksponen_(8 * static_cast<int>(sizeof(Angka)))
    , publik_(kopa::bil1024::pangkatModulo(kPembangkit, eksponen_, kPrima, bitEksponen_))
{
}

SesiDh::~SesiDh()
{
    kopa::libcrypto::hapusRahasia(eksponen_.data(), eksponen_.size());
    kopa::libcrypto::hapusRahasia(kunci_.data(), kunci_.size());
}

QByteArray SesiDh::kunciPublik() const
{
    return QByteArray(reinterpret_cast<const char*>(publik_.data()), static_cast<qsizetype>(publik_.size()));
}

bool SesiDh::sepakati(const QByteArray& kunciPublikLayanan)
{
    // Skipping zeros lets a 129-byte value with one leading zero fit; an empty or all-zero value
    // leaves y at 0, which the range check refuses.
    qsizetype awal = 0;
    while (awal < kunciPublikLayanan.size() && kunciPublikLayanan[awal] == '\0')
        ++awal;
    const qsizetype panjang = kunciPublikLayanan.size() - awal;
    if (panjang > static_cast<qsizetype>(sizeof(Angka)))
        return false;
    Angka y{};
    // Aligned to the end: 127 bytes land at offsets 1 to 127. The length check above keeps the
    // start inside y.
    std::copy(kunciPublikLayanan.begin() + awal, kunciPublikLayanan.end(), y.end() - panjang);
    // 0, 1 and p - 1 (and anything from p on) would fix the shared value whatever our exponent.
    Angka batasAtas = kPrima;
    // The last byte of p is 0xFF, so this gives 0xFE with no borrow.
    batasAtas.back() -= 1;
    Angka satu{};
    satu.back() = 1;
    if (!kopa::bil1024::kurangDari(satu, y) || !kopa::bil1024::kurangDari(y, batasAtas))
        return false;
    Angka bersama = kopa::bil1024::pangkatModulo(y, eksponen_, kPrima, bitEksponen_);
    kopa::hkdfSha256(bersama.data(), bersama.size(), nullptr, 0, nullptr, 0, kunci_.data(), kunci_.size());
    kopa::libcrypto::hapusRahasia(bersama.data(), bersama.size());
    // Reached only on success: a refused value returns earlier and leaves the exponent for another
    // try.
    kopa::libcrypto::hapusRahasia(eksponen_.data(), eksponen_.size());
    siap_ = true;
    return true;
}

void SesiDh::enkripsi(const QByteArray& polos, QByteArray& parameter, QByteArray& sandi) const
{
    if (!siap_)
        throw std::logic_error("No key agreed yet.");
    parameter.resize(16);
    kopa::secureRandom(reinterpret_cast<std::uint8_t*>(parameter.data()), 16);
    const auto n = static_cast<std::size_t>(polos.size());
    // PKCS#7 always adds 1 to 16 bytes: 15 bytes give 16, 16 give 32, and empty input gives 16.
    sandi.resize(static_cast<qsizetype>(16 * (n / 16 + 1)));
    kopa::AesCbcPkcs7 aes(kunci_);
    aes.encrypt(reinterpret_cast<const std::uint8_t*>(parameter.constData()),
                reinterpret_cast<const std::uint8_t*>(polos.constData()), n,
                reinterpret_cast<std::uint8_t*>(sandi.data()), 0);
}

bool SesiDh::dekripsi(const QByteArray& parameter, const QByteArray& sandi, QByteArray& polos) const
{
    polos.clear();
    if (!siap_ || parameter.size() != 16 || sandi.isEmpty() || sandi.size() % 16 != 0)
        return false;
    // Padding takes at least one byte, so the plaintext always fits in the ciphertext's size.
    polos.resize(sandi.size());
    try {
        kopa::AesCbcPkcs7 aes(kunci_);
        const std::size_t n =
            aes.decrypt(reinterpret_cast<const std::uint8_t*>(parameter.constData()),
                        reinterpret_cast<const std::uint8_t*>(sandi.constData()), 0,
                        static_cast<std::size_t>(sandi.size()), reinterpret_cast<std::uint8_t*>(polos.data()));
        // Shortened in place: the padding left behind is wiped first.
        kopa::libcrypto::hapusRahasia(polos.data() + n, static_cast<std::size_t>(polos.size()) - n);
        polos.truncate(static_cast<qsizetype>(n));
        return true;
    } catch (const std::exception&) {
        // Decryption may have written some plaintext before it failed, so the buffer is wiped as
        // well as emptied.
        rahasia::hapus(polos);
        return false;
    }
}

} // namespace secret_service
