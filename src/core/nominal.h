// Reading amounts typed by people, exactly or not at all. Rupiah are read as Indonesians write them
// ("1.500.000", "1500000", "Rp 1.500.000", "1.500.000,50", "Rp 1.500.000,-") into whole cents; anything that
// could mean another number ("150000.5", "1,500,000", "1.50.000", "12a") is refused with a message, never
// guessed. Other decimal numbers (quantities, US-dollar prices, rates, weights) are read the same way with
// either decimal mark, and refused where the mark cannot be told from thousands ("1.500").
// Sums of money are made on the cents, never by adding doubles.
#pragma once

#include <QString>

#include <optional>

namespace nominal {

// Whether an amount may carry cents. A whole amount still reads ",00" (and ",-") as no cents.
enum class Sen { Tanpa, Boleh };

// The largest whole part read: 15 digits.
inline constexpr qint64 kMaksUtuh = 999'999'999'999'999;
// Whether the real number sent for an amount of cents (keReal) is written back as exactly that amount: true for
// every whole amount the reader takes and for amounts with cents up to about ten trillion rupiah; a larger amount
// with cents would reach the server as another number.
bool tepatSebagaiReal(qint64 sen);

struct Bacaan {
    bool kosong = false;       // nothing typed (blanks, or only "Rp")
    std::optional<qint64> sen; // the amount in whole cents, when read
    QString galat;             // why the text was refused; empty when read or empty
    bool terbaca() const { return sen.has_value(); }
};

// Reads a typed rupiah amount. Cents the body cannot carry exactly (tepatSebagaiReal) are refused.
// A minus sign ("-1.500", "Rp -1.500", "-Rp1.500") is read only when allowed.
Bacaan bacaRupiah(const QString& teks, Sen sen = Sen::Boleh, bool bolehNegatif = false);
// The canonical writing of an amount of cents, as the field shows it after editing: "1.500.000",
// "1.500.000,50", "-1.500". Read back by bacaRupiah it gives the same cents.
QString tulisRupiah(qint64 sen);
// The real number sent for an amount of cents (150000050 gives 1500000.5).
double keReal(qint64 sen);
// The cents of a real amount (a stored or server value), rounded to the nearest cent; nothing for a non-finite
// amount or one past the largest.
std::optional<qint64> dariReal(double nilai);
// The message of a field that cannot read its text.
QString contoh(Sen sen);

// An exact decimal number: angka / 10^skala.
struct Desimal {
    qint64 angka = 0;
    int skala = 0;
    double real() const;
    bool operator==(const Desimal&) const = default;
};
struct BacaanDesimal {
    bool kosong = false;
    std::optional<Desimal> nilai;
    QString galat;
    bool terbaca() const { return nilai.has_value(); }
};
// Reads a typed decimal number with "," or "." as its decimal mark: "2,5", "2.5", "1.500,25", "1,500.25",
// "1500", "0.125". A single mark followed by exactly three digits after a whole part of one to three digits
// (other than 0) could be thousands or decimals ("1.500", "2,125") and is refused; so are wrong groups, more
// decimals than maksDesimal, letters, and a minus sign unless allowed.
BacaanDesimal bacaDesimal(const QString& teks, int maksDesimal = 6, bool bolehNegatif = false);
// "1500.5", "2", "-0.25": "." as the decimal mark, no grouping, no trailing zeros; exactly three decimals after
// a whole part that bacaDesimal would find ambiguous get a fourth "0" ("1.1250"), so the text reads back the same.
QString tulisDesimal(const Desimal& d);
// The decimal of a real number as it is written shortest (1.5 gives 15 / 10); nothing when not finite or too long.
std::optional<Desimal> desimalDari(double nilai);

// A whole number typed by people (a count, days, an order number): "25", "1200" or "1.200" with "." grouping
// thousands. Decimals ("2,5"), words ("25 orang"), other groupings and a minus sign unless allowed are refused.
struct BacaanBulat {
    bool kosong = false;
    std::optional<qint64> nilai;
    QString galat;
    bool terbaca() const { return nilai.has_value(); }
};
BacaanBulat bacaBulat(const QString& teks, bool bolehNegatif = false);

} // namespace nominal
