// Reading untrusted JSON (server replies, stored maps) without ever throwing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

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
// The elements of the array under key that are objects, in their order (rows of a list; anything else is left out).
std::vector<Json> objekLarik(const Json& obj, std::string_view key);
// The object under key, or a shared empty object.
const Json& objek(const Json& obj, std::string_view key);
// Texts of the array's elements (each through teks); empty when not an array.
QStringList daftarTeks(const Json& obj, std::string_view key);

// The limits on JSON text read from outside. Every value the program parses stays within them, so the code that
// copies, dumps or walks a value recursively (nlohmann's copy and dump among it) never runs out of stack, and no
// text is parsed whole that could not be held a few times over. Replies are a few levels deep; 64 leaves room
// for any shape a server means while staying far below the depth whose recursive copy breaks the stack.
inline constexpr int kKedalamanMaks = 64;
inline constexpr qsizetype kUkuranMaks = qsizetype(32) * 1024 * 1024;
// Why parse would refuse the text for its limits ("bersarang lebih dari 64 tingkat", "lebih dari 32 MB"); the
// empty text when it is within them (it may still not be valid JSON).
QString alasanTolak(std::string_view utf8);

// Parses UTF-8 JSON text; nothing when it is not valid JSON or exceeds the limits above.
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
