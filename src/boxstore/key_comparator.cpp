#include "boxstore/box_key.h"

#include <algorithm>

namespace kopa {

namespace {

// Decodes the code point that starts at i (lenient: the keys in an index are valid UTF-8).
char32_t codePointAt(const std::string& s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) -> char32_t {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) & 0x3Fu : 0u;
    };
    if (b0 < 0x80)
        return b0;
    if (b0 < 0xE0)
        return ((b0 & 0x1Fu) << 6) | cont(1);
    if (b0 < 0xF0)
        return ((b0 & 0x0Fu) << 12) | (cont(1) << 6) | cont(2);
    return ((b0 & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
}

// The first UTF-16 code unit of a code point.
char32_t firstUnit(char32_t cp)
{
    return cp >= 0x10000 ? 0xD800 + ((cp - 0x10000) >> 10) : cp;
}

int compareTexts(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t at = 0;
    while (at < common && a[at] == b[at])
        ++at;
    if (at == common)
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    const auto ba = static_cast<unsigned char>(a[at]);
    const auto bb = static_cast<unsigned char>(b[at]);
    // Only a lead byte of U+E000..U+FFFF (EE, EF) against one of U+10000.. (F0..F4) orders
    // differently in UTF-16; everything else follows byte order.
    const bool special = (ba >= 0xEE && bb >= 0xEE) && ((ba >= 0xF0) != (bb >= 0xF0));
    if (!special)
        return ba < bb ? -1 : 1;
    const auto mismatch =
        std::make_pair(a.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at));
    // Byte order equals code point order; UTF-16 order differs only between a
    // supplementary character (a surrogate pair) and one of U+E000 to U+FFFF.
    std::size_t i = static_cast<std::size_t>(mismatch.first - a.begin());
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80)
        --i;
    const char32_t ca = codePointAt(a, i);
    const char32_t cb = codePointAt(b, i);
    if (ca == cb) // malformed text: fall back to byte order
        return static_cast<unsigned char>(*mismatch.first) < static_cast<unsigned char>(*mismatch.second) ? -1 : 1;
    const char32_t ua = firstUnit(ca);
    const char32_t ub = firstUnit(cb);
    if (ua != ub)
        return ua < ub ? -1 : 1;
    return ca < cb ? -1 : 1;
}

} // namespace

int defaultKeyComparator(const BoxKey& a, const BoxKey& b)
{
    if (a.isInt() && b.isInt())
        return a.asInt() < b.asInt() ? -1 : (a.asInt() > b.asInt() ? 1 : 0);
    if (a.isInt())
        return -1;
    if (b.isInt())
        return 1;
    return compareTexts(a.asText(), b.asText());
}

} // namespace kopa
