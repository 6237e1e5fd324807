// The encrypted passage of secrets to and from the Secret Service: a Diffie-Hellman agreement over the 1024-bit
// MODP group of the IETF (generator 2), its shared value (big-endian, 128 bytes) drawn through HKDF-SHA256 (no
// salt, no info) into an AES-128 key; each secret goes AES-128-CBC with PKCS#7 padding under a vector of its own,
// which travels as the secret's parameters.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace secret_service {

// The session algorithm asked of the service; there is no other (never "plain").
inline constexpr char kAlgoritmaDh[] = "dh-ietf1024-sha256-aes128-cbc-pkcs7";

class SesiDh {
public:
    using Angka = std::array<std::uint8_t, 128>;

    // A private exponent of 256 bits from the system's random source: for a group of 1024 bits that is well over
    // twice its strength, and a quarter of the work of a full-length one.
    SesiDh();
    // A given private exponent (big-endian, all 1024 bits), for checks against values worked out elsewhere.
    explicit SesiDh(const Angka& eksponen);
    // Wipes the exponent and the key.
    ~SesiDh();
    SesiDh(const SesiDh&) = delete;
    SesiDh& operator=(const SesiDh&) = delete;

    // Ours, 128 bytes big-endian, for the service.
    QByteArray kunciPublik() const;
    // Agrees the key with the service's public key (big-endian, leading zeros optional) and wipes the private
    // exponent. False, and no key, for a value outside 2 .. p - 2 or one that does not fit.
    bool sepakati(const QByteArray& kunciPublikLayanan);
    bool siap() const { return siap_; }

    // Encrypts polos under a fresh vector (both written out). Only once siap().
    void enkripsi(const QByteArray& polos, QByteArray& parameter, QByteArray& sandi) const;
    // Decrypts into polos; false for a wrong vector, length or padding (polos then empty).
    bool dekripsi(const QByteArray& parameter, const QByteArray& sandi, QByteArray& polos) const;

private:
    Angka eksponen_;
    int bitEksponen_;
    Angka publik_;
    std::array<std::uint8_t, 16> kunci_{};
    bool siap_ = false;
};

} // namespace secret_service
