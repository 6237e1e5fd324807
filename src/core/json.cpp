/*
 * Reads JSON leniently: a missing key or an unsuitable type gives an empty value or the caller's
 * default instead of an exception. The readers that take a key look it up through ambil(), which
 * also reports it to the observer, and then treat the value found. parse() lets alasanTolak()
 * check size and nesting before the library builds anything.
 */
#include "core/json.h"

#include "core/json_pengamat.h"
#include <QLocale>

#include <cmath>
#include <limits>

namespace json {

namespace {
// larik() answers by reference, so its empty result must outlive the call; a static does.
const Json& kosongLarik()
{
    static const Json v = Json::array();
    return v;
}
const Json& kosongObjek()
{
    static const Json v = Json::object();
    return v;
}
PengamatKunci pengamat = nullptr;
} // namespace

void setPengamatKunci(PengamatKunci p)
{
    pengamat = p;
}

// The pointer leads into v and holds only while v lives unchanged. A key present with the value
// null gives a non-null pointer, and the observer also hears of keys that turn out to be missing.
const Json* ambil(const Json& v, std::string_view key)
{
    if (!v.is_object())
        return nullptr;
    if (pengamat)
        pengamat(key);
    auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

QString teks(const Json& v)
{
    switch (v.type()) {
    case Json::value_t::string:
        return QString::fromStdString(v.get_ref<const std::string&>());
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    case Json::value_t::boolean:
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer:
        return QString::number(v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(v.get<std::uint64_t>());
    case Json::value_t::number_float: {
        const double d = v.get<double>();
        // A whole number stored as a float prints without exponent or fraction: 2500000.0 gives
        // "2500000". The bound of 1e15 keeps the cast well inside qint64.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        // The shortest text that reads back as the same number (32.7, not 32.700000000000003).
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    // Arrays and objects come out as compact JSON text.
    default:
        return QString::fromStdString(dump(v));
    }
}

QString teks(const Json& obj, std::string_view key)
{
    const Json* v = ambil(obj, key);
    return v ? teks(*v) : QString();
}

std::optional<QString> teksOpsional(const Json& obj, std::string_view key)
{
    const Json* v = ambil(obj, key);
    // Null counts as absent, but an empty string does not: it comes back as an empty text.
    if (!v || v->is_null())
        return std::nullopt;
    return teks(*v);
}

double angka(const Json& v, double bawaan)
{
    double d = bawaan;
    if (v.is_number()) {
        d = v.get<double>();
    } else if (v.is_string()) {
        bool ok = false;
        // Surrounding blanks are allowed, so " 12.5 " gives 12.5, while "1.250.000" does not parse
        // and leaves the default.
        const double p = QString::fromStdString(v.get_ref<const std::string&>()).trimmed().toDouble(&ok);
        if (ok)
            d = p;
    }
    return std::isfinite(d) ? d : bawaan;
}

double angka(const Json& obj, std::string_view key, double bawaan)
{
    const Json* v = ambil(obj, key);
    return v ? angka(*v, bawaan) : bawaan;
}

qint64 bulat(const Json& v, qint64 bawaan)
{
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                  : static_cast<qint64>(u);
    }
    // NaN serves as the default because angka() never answers it for a value it could read, so it
    // marks a failed reading apart from a real 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double d = angka(v, nan);
    if (std::isnan(d))
        return bawaan;
    // Fractions are cut toward zero: 2.7 gives 2 and "-2.7" gives -2. The range tests must precede
    // the cast, which is undefined for a double outside qint64.
    const double t = std::trunc(d);
    // 2^63 is exactly representable; anything at or beyond it is clamped.
    if (t >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (t < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(t);
}

qint64 bulat(const Json& obj, std::string_view key, qint64 bawaan)
{
    const Json* v = ambil(obj, key);
    return v ? bulat(*v, bawaan) : bawaan;
}

bool benar(const Json& v)
{
    return v.is_boolean() && v.get<bool>();
}

bool benar(const Json& obj, std::string_view key)
{
    const Json* v = ambil(obj, key);
    return v && benar(*v);
}

// The reference may point into obj, so obj must outlive its use; do not pass a temporary.
const Json& larik(const Json& obj, std::string_view key)
{
    const Json* v = ambil(obj, key);
    return v && v->is_array() ? *v : kosongLarik();
}

// Elements that are not objects are skipped, so positions may differ from the array's. The copies
// stay valid after obj is gone.
std::vector<Json> objekLarik(const Json& obj, std::string_view key)
{
    std::vector<Json> out;
    for (const Json& e : larik(obj, key))
        if (e.is_object())
            out.push_back(e);
    return out;
}

const Json& objek(const Json& obj, std::string_view key)
{
    const Json* v = ambil(obj, key);
    return v && v->is_object() ? *v : kosongObjek();
}

// No element is skipped, so positions match the array; a null becomes an empty text.
QStringList daftarTeks(const Json& obj, std::string_view key)
{
    QStringList out;
    for (const Json& e : larik(obj, key))
        out.append(teks(e));
    return out;
}

QString alasanTolak(std::string_view utf8)
{
    if (utf8.size() > static_cast<std::size_t>(kUkuranMaks))
        return QStringLiteral("lebih dari %1 MB").arg(kUkuranMaks / (1024 * 1024));
    // Brackets inside strings do not count; an escaped quote does not end one.
    int dalam = 0;
    bool diTeks = false;
    bool lolos = false;
    // Going byte by byte is sound in UTF-8, where no byte of a multi-byte character equals a
    // quote, backslash or bracket.
    for (const char c : utf8) {
        if (diTeks) {
            // lolos covers exactly one character. In "a\\" the second backslash is the escaped
            // one, so the quote after it ends the string.
            if (lolos)
                lolos = false;
            else if (c == '\\')
                lolos = true;
            else if (c == '"')
                diTeks = false;
            continue;
        }
        switch (c) {
        case '"':
            diTeks = true;
            break;
        case '[':
        case '{':
            // Depth equal to kKedalamanMaks still passes; one more level is refused.
            if (++dalam > kKedalamanMaks)
                return QStringLiteral("bersarang lebih dari %1 tingkat").arg(kKedalamanMaks);
            break;
        case ']':
        case '}':
            // Bracket kinds and balance are not checked here; mismatched text is left for the
            // parser to refuse.
            --dalam;
            break;
        default:
            break;
        }
    }
    return {};
}

std::optional<Json> parse(std::string_view utf8)
{
    if (!alasanTolak(utf8).isEmpty())
        return std::nullopt;
    // With exceptions off, a syntax error shows up as a discarded value, which must not reach the
    // caller.
    Json v = Json::parse(utf8.begin(), utf8.end(), nullptr, /*allow_exceptions=*/false);
    if (v.is_discarded())
        return std::nullopt;
    return v;
}

std::optional<Json> parse(const QByteArray& utf8)
{
    return parse(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string dump(const Json& v)
{
    // Writes compact text and keeps non-ASCII characters as they are. Invalid UTF-8 in a string is
    // replaced with U+FFFD, where the library's default would throw.
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QByteArray dumpBytes(const Json& v)
{
    return QByteArray::fromStdString(dump(v));
}

} // namespace json
