// A box key: an integer (stored as 0 to 2^32 - 1) or a text (at most 255 UTF-8 bytes).
// Keys outside those ranges can be made but fail when they are written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace kopa {

class BoxKey {
public:
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) BoxKey(T n)
        : v_(static_cast<std::int64_t>(n))
    {
    }
    BoxKey(std::string s)
        : v_(std::move(s))
    {
    }
    BoxKey(std::string_view s)
        : v_(std::string(s))
    {
    }
    BoxKey(const char* s)
        : v_(std::string(s))
    {
    }

    bool isInt() const { return v_.index() == 0; }
    std::int64_t asInt() const { return std::get<0>(v_); }
    const std::string& asText() const { return std::get<1>(v_); }
    bool operator==(const BoxKey&) const = default;

private:
    std::variant<std::int64_t, std::string> v_;
};

// Integers first in numeric order, then texts in the order of their UTF-16 code units.
// Negative result when a < b, zero when equal, positive when a > b.
int defaultKeyComparator(const BoxKey& a, const BoxKey& b);

} // namespace kopa
