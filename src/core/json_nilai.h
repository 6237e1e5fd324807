// Reading a row's stored flags and identifiers from untrusted JSON, without ever throwing.
#pragma once

#include "core/json.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace json {

// A stored flag: true for true, for the number 1 and for the text "1"; false for anything else. (A reply's "ok"
// is read with benar: only true counts there.)
bool bendera(const Json& v);
bool bendera(const Json& obj, std::string_view key);

// A row's identifier: the text of a string that is not blank or of a whole number; nothing for a missing, null,
// blank, fractional or structured value, so that a row without one is shown but never acted on.
std::optional<QString> pengenal(const Json& v);
std::optional<QString> pengenal(const Json& obj, std::string_view key);
// A numbered identifier (a room, a certificate): a whole number above 0, also written as text; nothing for any
// other value, so that nothing is opened or sent as number 0.
std::optional<qint64> nomor(const Json& obj, std::string_view key);
// A row named by several keys (a kind and a number): their identifiers joined by pemisah, or nothing when one of
// them is missing.
std::optional<QString> pengenal(const Json& obj, std::initializer_list<std::string_view> keys, QChar pemisah);

} // namespace json
