/*
 * Encrypts and decrypts values, laid out as a 16-byte IV followed by the ciphertext. Both
 * constructors end in init, which stores the key, derives its checksum and builds the cipher
 * object that the other methods call.
 */
#include "boxstore/kopa_aes_cipher.h"

#include "boxstore/crc32.h"
#include "boxstore/kopa_error.h"
#include "boxstore/libcrypto.h"
#include "boxstore/secure_random.h"
#include "boxstore/sha256.h"

#include <algorithm>
#include <stdexcept>

namespace kopa {

namespace {
constexpr const char* kBadKey = "The encryption key has to be a 32 byte (256 bit) array.";
}

KopaAesCipher::KopaAesCipher(const std::vector<int>& key)
{
    if (key.size() != 32)
        throw ArgumentError(kBadKey);
    std::array<std::uint8_t, 32> bytes{};
    for (std::size_t i = 0; i < 32; ++i) {
        // Checked before the cast, which would wrap: 256 would become 0.
        if (key[i] < 0 || key[i] > 255)
            throw ArgumentError(kBadKey);
        bytes[i] = static_cast<std::uint8_t>(key[i]);
    }
    init(bytes);
    libcrypto::hapusRahasia(bytes.data(), bytes.size());
}

KopaAesCipher::KopaAesCipher(std::span<const std::uint8_t> key)
{
    if (key.size() != 32)
        throw ArgumentError(kBadKey);
    init(key);
}

KopaAesCipher::~KopaAesCipher()
{
    libcrypto::hapusRahasia(key_.data(), key_.size());
}

// The source loses its cipher_ as well as its key, so it must not encrypt or decrypt again unless
// assigned a new one.
KopaAesCipher::KopaAesCipher(KopaAesCipher&& other) noexcept
    : key_(other.key_)
    , keyCrc_(other.keyCrc_)
    , cipher_(std::move(other.cipher_))
{
    libcrypto::hapusRahasia(other.key_.data(), other.key_.size());
}

KopaAesCipher& KopaAesCipher::operator=(KopaAesCipher&& other) noexcept
{
    key_ = other.key_;
    keyCrc_ = other.keyCrc_;
    cipher_ = std::move(other.cipher_);
    libcrypto::hapusRahasia(other.key_.data(), other.key_.size());
    return *this;
}

void KopaAesCipher::init(std::span<const std::uint8_t> key)
{
    std::copy(key.begin(), key.end(), key_.begin());
    const std::array<std::uint8_t, 32> digest = sha256(key_.data(), key_.size());
    // Taken over the SHA-256 digest, not the key itself. Changing either step gives the same key a
    // different checksum.
    keyCrc_ = Crc32::compute(digest.data(), digest.size(), 0);
    cipher_ = std::make_unique<AesCbcPkcs7>(std::span<const std::uint8_t, 32>(key_));
}

std::array<std::uint8_t, 16> KopaAesCipher::generateIv()
{
    std::array<std::uint8_t, 16> iv{};
    secureRandom(iv.data(), iv.size());
    return iv;
}

std::size_t KopaAesCipher::encrypt(const std::uint8_t* plain, std::size_t plainLength, std::uint8_t* out,
                                   std::size_t outPos)
{
    // A new IV for each call makes equal plaintexts encrypt differently.
    const auto iv = generateIv();
    std::copy(iv.begin(), iv.end(), out + outPos);
    // PKCS#7 adds 1 to 16 bytes, so 20 plain bytes become 32 and the result is 48 with the IV. The
    // output needs that much room from outPos.
    return 16 + cipher_->encrypt(iv.data(), plain, plainLength, out, outPos + 16);
}

// The caller leaves 16 bytes free before the plaintext for the IV, and room behind it for the
// padding.
std::size_t KopaAesCipher::encryptInPlace(std::uint8_t* ivAndPlain, std::size_t plainLength)
{
    const auto iv = generateIv();
    std::copy(iv.begin(), iv.end(), ivAndPlain);
    return 16 + cipher_->encrypt(iv.data(), ivAndPlain + 16, plainLength, ivAndPlain, 16);
}

std::size_t KopaAesCipher::decrypt(const std::uint8_t* in, std::size_t inPos, std::size_t inLength, std::uint8_t* out)
{
    // The length is unsigned, so subtracting 16 from a shorter one would wrap to a huge value.
    if (inLength < 16)
        throw ArgumentError("Invalid or corrupted pad block");
    return cipher_->decrypt(in + inPos, in, inPos + 16, inLength - 16, out);
}

std::size_t KopaAesCipher::decryptInPlace(std::uint8_t* in, std::size_t inLength)
{
    if (inLength < 16)
        throw ArgumentError("Invalid or corrupted pad block");
    // The plaintext begins at in + 16, where framesFromBuffer picks it up.
    return cipher_->decryptInPlace(in, inLength - 16);
}

} // namespace kopa
