/*
 * Checks UTF-8 with one scan that measures the well-formed prefix; a text is valid when that
 * prefix covers its whole length, and otherwise the prefix length is the offset named in the
 * error.
 */
#include "boxstore/utf8.h"

#include "boxstore/kopa_error.h"

#include <cstring>

namespace kopa::utf8 {

namespace {

// Length of the well-formed prefix of bytes.
std::size_t validPrefix(const unsigned char* s, std::size_t n)
{
    std::size_t i = 0;
    while (i < n) {
        // ASCII 32, then 8 bytes at a time.
        while (n - i >= 32) {
            std::uint64_t w[4];
            std::memcpy(w, s + i, 32);
            // A set top bit in one of the 32 bytes marks non-ASCII, which the byte-wise part below
            // must decode.
            if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) != 0)
                break;
            i += 32;
        }
        while (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned char lo = 0x80, hi = 0xBF;
        // 0xC0 and 0xC1 are left out because they could start nothing but overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // Narrowing the second byte rejects overlong forms after 0xE0 and surrogates after
            // 0xED: ED A0 80 would be U+D800, but A0 exceeds the limit 9F, so the scan stops
            // there.
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return i;
        }
        // A sequence cut off by the end is malformed; this check also keeps the reads below inside
        // the buffer.
        if (n - i < len)
            return i;
        if (s[i + 1] < lo || s[i + 1] > hi)
            return i;
        for (std::size_t k = 2; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return i;
        }
        i += len;
    }
    return n;
}

} // namespace

bool isValid(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    return validPrefix(s, bytes.size()) == bytes.size();
}

std::string decodeStrict(const std::uint8_t* bytes, std::size_t length)
{
    const std::size_t ok = validPrefix(bytes, length);
    if (ok != length)
        throw FormatError("Malformed UTF-8 (at offset " + std::to_string(ok) + ")");
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

} // namespace kopa::utf8
