// The built-in type ids of the value encoding and the key type bytes.
#pragma once

#include <cstdint>

namespace kopa::typeid_ {

inline constexpr std::uint8_t kNull = 0;
inline constexpr std::uint8_t kInt = 1;
inline constexpr std::uint8_t kDouble = 2;
inline constexpr std::uint8_t kBool = 3;
inline constexpr std::uint8_t kString = 4;
inline constexpr std::uint8_t kByteList = 5;
inline constexpr std::uint8_t kIntList = 6;
inline constexpr std::uint8_t kDoubleList = 7;
inline constexpr std::uint8_t kBoolList = 8;
inline constexpr std::uint8_t kStringList = 9;
inline constexpr std::uint8_t kList = 10;
inline constexpr std::uint8_t kMap = 11;
inline constexpr std::uint8_t kKopaList = 12;

inline constexpr std::uint8_t kKeyInt = 0;
inline constexpr std::uint8_t kKeyText = 1;

} // namespace kopa::typeid_
