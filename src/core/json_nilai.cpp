/*
 * Reads flags and identifiers from parsed JSON by testing a value's type before any typed access,
 * so an odd value ends in false or nothing rather than an exception. The keyed overloads find the
 * value with ambil and pass it to the single-value ones; nomor and the joined identifier build on
 * pengenal.
 */
#include "core/json_nilai.h"

#include <cmath>

namespace json {

bool bendera(const Json& v)
{
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() == 1;
    return v.is_string() && v.get_ref<const std::string&>() == "1";
}

bool bendera(const Json& obj, std::string_view key)
{
    const Json* v = ambil(obj, key);
    return v && bendera(*v);
}

std::optional<QString> pengenal(const Json& v)
{
    if (v.is_string()) {
        QString t = teks(v);
        if (t.trimmed().isEmpty())
            return std::nullopt;
        return t;
    }
    if (v.is_number_integer() || v.is_number_unsigned())
        return teks(v);
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 12.0 counts as whole and 12.5 does not. Below 1e15 a double still holds each whole
        // number exactly, so two different identifiers cannot fall together.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return teks(v);
    }
    return std::nullopt;
}

std::optional<QString> pengenal(const Json& obj, std::string_view key)
{
    const Json* v = ambil(obj, key);
    return v ? pengenal(*v) : std::nullopt;
}

std::optional<qint64> nomor(const Json& obj, std::string_view key)
{
    const std::optional<QString> id = pengenal(obj, key);
    bool angka = false;
    // angka stays false for text such as "A12" or a number beyond 64 bits, which then gives
    // nothing, as 0 does.
    const qint64 n = id ? id->toLongLong(&angka) : 0;
    if (!angka || n <= 0)
        return std::nullopt;
    return n;
}

std::optional<QString> pengenal(const Json& obj, std::initializer_list<std::string_view> keys, QChar pemisah)
{
    QString gabungan;
    bool pertama = true;
    for (std::string_view key : keys) {
        const auto id = pengenal(obj, key);
        if (!id)
            return std::nullopt;
        if (!pertama)
            gabungan += pemisah;
        gabungan += *id;
        pertama = false;
    }
    return gabungan;
}

} // namespace json
