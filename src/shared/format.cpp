#include "shared/format.h"

#include <QDate>

#include <cmath>

namespace format {
namespace {

// "Rp" and the digits of magnitude grouped by ".", with "-" in front when negatif.
QString susun(const QString& digit, bool negatif)
{
    QString hasil;
    hasil.reserve(digit.size() + digit.size() / 3 + 3);
    if (negatif)
        hasil += QLatin1Char('-');
    hasil += QLatin1String("Rp");
    hasil += kelompokkanDigit(digit);
    return hasil;
}

} // namespace

QString kelompokkanDigit(const QString& digit)
{
    QString hasil;
    hasil.reserve(digit.size() + digit.size() / 3);
    const qsizetype n = digit.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            hasil += QLatin1Char('.');
        hasil += digit.at(i);
    }
    return hasil;
}

QString formatRupiah(std::uint64_t jumlah)
{
    return susun(QString::number(jumlah), false);
}

QString formatRupiah(std::int64_t jumlah)
{
    // The magnitude in unsigned arithmetic, so the smallest int64 has no overflow.
    const bool negatif = jumlah < 0;
    const std::uint64_t besar =
        negatif ? std::uint64_t{0} - static_cast<std::uint64_t>(jumlah) : static_cast<std::uint64_t>(jumlah);
    return susun(QString::number(besar), negatif);
}

QString formatRupiah(double jumlah)
{
    if (!std::isfinite(jumlah))
        return susun(QStringLiteral("0"), false);
    const double bulat = std::round(jumlah); // halves away from zero
    if (bulat == 0)
        return susun(QStringLiteral("0"), false); // -0.4 rounds to -0: no sign
    // The exact decimal digits of the (whole) double; never converted to an integer type.
    return susun(QString::number(std::fabs(bulat), 'f', 0), bulat < 0);
}

QString formatRupiah(const Json& jumlah)
{
    if (jumlah.is_number_integer()) {
        if (jumlah.is_number_unsigned())
            return formatRupiah(jumlah.get<std::uint64_t>());
        return formatRupiah(jumlah.get<std::int64_t>());
    }
    return formatRupiah(json::angka(jumlah));
}

QString tanggalId(const QString& nilai)
{
    const QDate d = QDate::fromString(nilai.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : nilai;
}

QString tanggalId(const Json& nilai)
{
    return tanggalId(json::teks(nilai));
}

} // namespace format
