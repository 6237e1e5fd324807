// Errors raised by the box store.
#pragma once

#include <stdexcept>
#include <string>

namespace kopa {

// A failure of the store itself; its text form is "KopaError: <message>".
class KopaError : public std::runtime_error {
public:
    explicit KopaError(const std::string& message)
        : std::runtime_error("KopaError: " + message)
        , message_(message)
    {
    }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// Reading past the available bytes, or a date-time outside its range.
class RangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Malformed UTF-8 or a big integer text that is no decimal number.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A wrong argument: a bad cipher key, a bad pad block, an absent key.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

inline constexpr const char* kNotEnoughBytes = "Not enough bytes available.";

} // namespace kopa
