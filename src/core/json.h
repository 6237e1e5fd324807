// Reading untrusted JSON (server replies, stored maps) without ever throwing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

using Json = nlohmann::ordered_json;

namespace json {

// The value under key when v is an object holding it; nullptr otherwise.
const Json* ambil(const Json& v, std::string_view key);

// Text of a scalar: a string as it is, a number's digits (integers without ".0"), true/false;
// null and absent give the empty text; an array or object gives its compact JSON text.
QString teks(const Json& v);
QString teks(const Json& obj, std::string_view key);
// Like teks, but nothing when the key is absent or null.
std::optional<QString> teksOpsional(const Json& obj, std::string_view key);

// A number from a number or from numeric text (trimmed, "." as decimal point); otherwise the fallback.
// A non-finite result also gives the fallback.
double angka(const Json& v, double bawaan = 0);
double angka(const Json& obj, std::string_view key, double bawaan = 0);
// angka() truncated toward zero and clamped to the 64-bit range.
qint64 bulat(const Json& v, qint64 bawaan = 0);
qint64 bulat(const Json& obj, std::string_view key, qint64 bawaan = 0);

// True only for the boolean true.
bool benar(const Json& v);
bool benar(const Json& obj, std::string_view key);

// The array under key, or a shared empty array.
const Json& larik(const Json& obj, std::string_view key);
// The object under key, or a shared empty object.
const Json& objek(const Json& obj, std::string_view key);
// Texts of the array's elements (each through teks); empty when not an array.
QStringList daftarTeks(const Json& obj, std::string_view key);

// Parses UTF-8 JSON text; nothing when it is not valid JSON.
std::optional<Json> parse(const QByteArray& utf8);
std::optional<Json> parse(std::string_view utf8);
// Compact JSON text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string dump(const Json& v);
QByteArray dumpBytes(const Json& v);

// Edges between QString and JSON strings.
inline Json dariTeks(const QString& s)
{
    return Json(s.toStdString());
}
inline std::string s(const QString& q)
{
    return q.toStdString();
}
inline QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace json
