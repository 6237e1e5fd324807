// Money and date texts as every screen shows them: Rp1.500, -Rp1.500, 07/03/2025.
#pragma once

#include "core/json.h"

#include <QString>

#include <concepts>
#include <cstdint>

namespace format {

// Whole rupiah, digits grouped by "." in threes, "Rp" without a space, "-" before "Rp" when negative.
// A real amount is rounded to the nearest whole rupiah, halves away from zero (2.5 -> Rp3, -0.4 -> Rp0).
// Amounts of any size are written exactly as the rounded double's digits; a non-finite value gives Rp0.
QString formatRupiah(double jumlah);
QString formatRupiah(std::int64_t jumlah);
QString formatRupiah(std::uint64_t jumlah);
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t> && !std::same_as<T, std::uint64_t>) QString
    formatRupiah(T jumlah)
{
    if constexpr (std::is_signed_v<T>)
        return formatRupiah(static_cast<std::int64_t>(jumlah));
    else
        return formatRupiah(static_cast<std::uint64_t>(jumlah));
}
// The amount of a server value (a number or numeric text; anything else counts as 0). Integers
// beyond a double's precision keep every digit.
QString formatRupiah(const Json& jumlah);

// A date as every screen and form shows it: a text that begins with a yyyy-MM-dd date (with or without a time
// after it) as dd/MM/yyyy; any other writing ("31/01/2024", "Maret 2024", a date that does not exist) as it is,
// so a date stored in another writing is never cut into a garbled one. Nothing (null) gives the empty text; a
// number is taken as its digits.
QString tanggalId(const QString& nilai);
QString tanggalId(const Json& nilai);

// Decimal digits grouped by three with "." from the right: "1234567" gives "1.234.567".
QString kelompokkanDigit(const QString& digit);
// The text as it is, or "-" when it is empty (a card line with nothing to say).
inline QString atauStrip(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("-") : s;
}

} // namespace format
