// Strict UTF-8 checks for texts that go into or come out of a box file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kopa::utf8 {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValid(std::string_view bytes);

// The bytes as a text; malformed UTF-8 fails with a FormatError.
std::string decodeStrict(const std::uint8_t* bytes, std::size_t length);

} // namespace kopa::utf8
