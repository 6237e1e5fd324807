/*
 * Turns typed amounts, decimals and whole numbers into exact integers and writes them back as
 * text. Money is held in cents, a decimal as its digits plus the count of those after the mark.
 * Each reader answers with a value, with kosong for blank input, or with a galat text to show.
 * Shape and length are checked before the digits are converted, so the conversion cannot overflow.
 * Doubles come in only at the edges, and tepatSebagaiReal makes sure that an amount survives that
 * step.
 */
#include "core/nominal.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace nominal {

namespace {

// Any 18 digits fit in a qint64, whose largest value has 19, so toLongLong cannot fail after this
// check.
constexpr int kMaksDigitDesimal = 18;

bool digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool semuaDigit(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!digit(c))
            return false;
    return true;
}

// Digits grouped by three from the right with tanda.
QString kelompokkan(const QString& angka, QChar tanda)
{
    QString out;
    const qsizetype n = angka.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A mark goes in wherever a multiple of three digits remains: 1234567 gets one before the
        // 2 and one before the 5, giving 1.234.567.
        if (i > 0 && (n - i) % 3 == 0)
            out += tanda;
        out += angka.at(i);
    }
    return out;
}

// "1.500.000" with tanda "." : one to three digits, then groups of three, the first digit not a 0.
bool berkelompok(QStringView s, QChar tanda)
{
    const auto bagian = s.split(tanda);
    // "1500.000" fails on its four leading digits and "0.500" on its leading 0; text without any
    // mark gives a single part and fails too.
    if (bagian.size() < 2 || bagian.front().isEmpty() || bagian.front().size() > 3 || !semuaDigit(bagian.front()) ||
        bagian.front().front() == QLatin1Char('0'))
        return false;
    for (qsizetype i = 1; i < bagian.size(); ++i)
        if (bagian.at(i).size() != 3 || !semuaDigit(bagian.at(i)))
            return false;
    return true;
}

QString tanpaNolDepan(QString s)
{
    qsizetype i = 0;
    // Stops before the last digit, so "000" becomes "0" and not the empty text.
    while (i + 1 < s.size() && s.at(i) == QLatin1Char('0'))
        ++i;
    return s.mid(i);
}

// Leading "-" and blanks after it.
bool ambilMinus(QString& t)
{
    // Takes one minus only: "--5" leaves "-5", which the readers then refuse as no number.
    if (!t.startsWith(QLatin1Char('-')))
        return false;
    t = t.mid(1).trimmed();
    return true;
}

Bacaan tolak(const QString& galat)
{
    Bacaan b;
    b.galat = galat;
    return b;
}

BacaanDesimal tolakDesimal(const QString& galat)
{
    BacaanDesimal b;
    b.galat = galat;
    return b;
}

QString contohDesimal()
{
    return QStringLiteral("Tulis angka seperti 1500 atau 2,5");
}

} // namespace

QString contoh(Sen sen)
{
    return sen == Sen::Boleh ? QStringLiteral("Tulis nominal seperti 1.500.000 atau 1.500.000,50")
                             : QStringLiteral("Tulis nominal seperti 1.500.000 (tanpa sen)");
}

Bacaan bacaRupiah(const QString& teks, Sen sen, bool bolehNegatif)
{
    QString t = teks.trimmed();
    bool negatif = ambilMinus(t);
    static const QRegularExpression awalan(QStringLiteral("^(rp\\.?|idr)"), QRegularExpression::CaseInsensitiveOption);
    if (const auto m = awalan.match(t); m.hasMatch())
        t = t.mid(m.capturedLength()).trimmed();
    // The minus may stand before or after the prefix, as in "-Rp 500" and "Rp -500". It is looked
    // for again only when none was found, so "-Rp -500" keeps a dash and is refused below.
    if (!negatif)
        negatif = ambilMinus(t);
    // A prefix alone, such as "Rp", counts as blank, while a lone minus is an error.
    if (t.isEmpty()) {
        if (negatif)
            return tolak(contoh(sen));
        Bacaan b;
        b.kosong = true;
        return b;
    }
    // "Rp 1.500.000,-": the dash stands for no cents.
    if (t.endsWith(QLatin1String(",-")))
        t.chop(2);
    // Either plain digits or full groups of three, then at most two digits after a comma: "1500,5"
    // passes and "1.50" does not.
    static const QRegularExpression bentuk(QStringLiteral("^([0-9]+|[0-9]{1,3}(?:\\.[0-9]{3})+)(?:,([0-9]{1,2}))?$"));
    const auto m = bentuk.match(t);
    if (!m.hasMatch())
        return tolak(contoh(sen));
    QString utuh = m.captured(1);
    // The pattern lets "0.500" through as a group, so it is refused here; "0500" without a mark is
    // taken as 500.
    if (utuh.contains(QLatin1Char('.')) && utuh.startsWith(QLatin1Char('0')))
        return tolak(contoh(sen));
    utuh = tanpaNolDepan(utuh.remove(QLatin1Char('.')));
    // Fifteen digits times 100 plus the cents stay below 1e17, well inside a qint64.
    if (utuh.size() > 15)
        return tolak(QStringLiteral("Nominal terlalu besar"));
    // Padded on the right, so ",5" means 50 cents; with no decimals this is "00".
    const QString pecahan = m.captured(2).leftJustified(2, QLatin1Char('0'));
    const qint64 sens = pecahan.toLongLong();
    // Only cents other than zero are refused, so "1.500,00" is still accepted.
    if (sen == Sen::Tanpa && sens != 0)
        return tolak(QStringLiteral("Nominal ini tanpa sen: tulis seperti 1.500.000"));
    if (negatif && !bolehNegatif)
        return tolak(QStringLiteral("Nominal tidak boleh minus"));
    const qint64 jumlah = utuh.toLongLong() * 100 + sens;
    // Very large amounts leave a double no room for cents: 999.999.999.999.999,99 would turn into
    // 1000000000000000, while the same amount without cents passes.
    if (!tepatSebagaiReal(jumlah))
        return tolak(QStringLiteral("Nominal sebesar ini tidak bisa memuat sen: tulis tanpa sen"));
    Bacaan b;
    b.sen = negatif ? -jumlah : jumlah;
    return b;
}

QString tulisRupiah(qint64 sen)
{
    const bool negatif = sen < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart.
    const quint64 mutlak = negatif ? 0 - static_cast<quint64>(sen) : static_cast<quint64>(sen);
    QString t = kelompokkan(QString::number(mutlak / 100), QLatin1Char('.'));
    // Cents are written only when there are any, always with two digits: 150050 gives "1.500,50",
    // 150000 gives "1.500" and 5 gives "0,05".
    if (const quint64 sisa = mutlak % 100; sisa != 0)
        t += QLatin1Char(',') + QString::number(sisa).rightJustified(2, QLatin1Char('0'));
    return negatif ? QLatin1Char('-') + t : t;
}

bool tepatSebagaiReal(qint64 sen)
{
    // The shortest writing of the double, as the body's JSON carries it, against the amount's own digits.
    const quint64 mutlak = sen < 0 ? 0 - static_cast<quint64>(sen) : static_cast<quint64>(sen);
    QString harap = QString::number(mutlak / 100);
    if (const quint64 sisa = mutlak % 100; sisa != 0) {
        QString p = QString::number(sisa).rightJustified(2, QLatin1Char('0'));
        // The shortest writing has no trailing zero, so 50 cents must be compared as ".5".
        if (p.endsWith(QLatin1Char('0')))
            p.chop(1);
        harap += QLatin1Char('.') + p;
    }
    // harap is built without a sign, hence the absolute value.
    return QString::number(std::fabs(keReal(sen)), 'f', QLocale::FloatingPointShortest) == harap;
}

double keReal(qint64 sen)
{
    // One correctly rounded division while the cents are exact as a double; past that the whole rupiah
    // (exact up to 2^53) and the cents apart.
    constexpr qint64 kTepat = qint64{1} << 53;
    if (sen > -kTepat && sen < kTepat)
        return static_cast<double>(sen) / 100.0;
    // Division and remainder both truncate toward zero, so for a negative amount both parts are
    // negative and add up rightly.
    return static_cast<double>(sen / 100) + static_cast<double>(sen % 100) / 100.0;
}

std::optional<qint64> dariReal(double nilai)
{
    // Tested before llround, whose result is unspecified for a value that does not fit.
    if (!std::isfinite(nilai) || std::fabs(nilai) > static_cast<double>(kMaksUtuh))
        return std::nullopt;
    // Rounded, not cut off: 0.29 * 100 comes out just below 29 as a double and must still give 29
    // cents.
    return static_cast<qint64>(std::llround(nilai * 100.0));
}

double Desimal::real() const
{
    return static_cast<double>(angka) / std::pow(10.0, skala);
}

BacaanDesimal bacaDesimal(const QString& teks, int maksDesimal, bool bolehNegatif)
{
    QString t = teks.trimmed();
    const bool negatif = ambilMinus(t);
    if (t.isEmpty()) {
        if (negatif)
            return tolakDesimal(contohDesimal());
        BacaanDesimal b;
        b.kosong = true;
        return b;
    }
    for (QChar c : t)
        if (!digit(c) && c != QLatin1Char('.') && c != QLatin1Char(','))
            return tolakDesimal(contohDesimal());
    const qsizetype titik = t.count(QLatin1Char('.'));
    const qsizetype koma = t.count(QLatin1Char(','));
    QString utuh = t;
    QString pecahan;
    if (titik > 0 && koma > 0) {
        // Both marks: the last one is the decimal mark and stands once; the other groups thousands.
        const qsizetype akhir = std::max(t.lastIndexOf(QLatin1Char('.')), t.lastIndexOf(QLatin1Char(',')));
        // "1.234,5" and "1,234.5" both end up as utuh "1234" and pecahan "5".
        const QChar tanda = t.at(akhir);
        const QChar ribuan = tanda == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
        utuh = t.left(akhir);
        pecahan = t.mid(akhir + 1);
        if (t.count(tanda) != 1 || !berkelompok(utuh, ribuan) || !semuaDigit(pecahan))
            return tolakDesimal(contohDesimal());
        utuh.remove(ribuan);
    } else if (titik + koma > 1) {
        // One mark several times: thousands only.
        if (!berkelompok(t, titik > 0 ? QLatin1Char('.') : QLatin1Char(',')))
            return tolakDesimal(contohDesimal());
        utuh.remove(QLatin1Char('.'));
        utuh.remove(QLatin1Char(','));
    } else if (titik + koma == 1) {
        // One of the two marks is absent and gives -1, so the larger index is that of the mark
        // present.
        const qsizetype i = std::max(t.indexOf(QLatin1Char('.')), t.indexOf(QLatin1Char(',')));
        utuh = t.left(i);
        pecahan = t.mid(i + 1);
        if (!semuaDigit(utuh) || !semuaDigit(pecahan))
            return tolakDesimal(contohDesimal());
        // Three digits after a single mark can be thousands or decimals, so "1.500" is refused and
        // the message offers 1500 or 1,5. "0,125" and "1500,125" pass, since neither can be a
        // thousands group.
        if (pecahan.size() == 3 && utuh.size() <= 3 && utuh.front() != QLatin1Char('0')) {
            QString desimal = pecahan;
            while (desimal.endsWith(QLatin1Char('0')))
                desimal.chop(1);
            return tolakDesimal(
                QStringLiteral("%1 bisa berarti ribuan atau desimal: tulis %2, atau %3 bila desimal")
                    .arg(t, utuh + pecahan, desimal.isEmpty() ? utuh : utuh + QLatin1Char(',') + desimal));
        }
    }
    // Counts the digits as typed, so "0,500" has three decimals even though the zeros add nothing.
    if (pecahan.size() > maksDesimal)
        return tolakDesimal(QStringLiteral("Paling banyak %1 angka di belakang koma").arg(maksDesimal));
    // The mark is dropped and its place kept in skala: "2,5" becomes 25 with scale 1, "0,05"
    // becomes 5 with scale 2. Leading zeros do not count toward the length.
    const QString semua = tanpaNolDepan(utuh + pecahan);
    if (semua.size() > kMaksDigitDesimal)
        return tolakDesimal(QStringLiteral("Angka terlalu besar"));
    if (negatif && !bolehNegatif)
        return tolakDesimal(QStringLiteral("Angka tidak boleh minus"));
    const qint64 angka = semua.toLongLong();
    BacaanDesimal b;
    b.nilai = Desimal{negatif ? -angka : angka, static_cast<int>(pecahan.size())};
    return b;
}

QString tulisDesimal(const Desimal& d)
{
    const bool negatif = d.angka < 0;
    const quint64 mutlak = negatif ? 0 - static_cast<quint64>(d.angka) : static_cast<quint64>(d.angka);
    // Padding to one digit more than the scale leaves at least one before the mark: 5 with scale 2
    // becomes "005" and then "0.05".
    const QString digitSemua = QString::number(mutlak).rightJustified(d.skala + 1, QLatin1Char('0'));
    const QString utuh = digitSemua.left(digitSemua.size() - d.skala);
    QString pecahan = digitSemua.right(d.skala);
    while (pecahan.endsWith(QLatin1Char('0')))
        pecahan.chop(1);
    // bacaDesimal would refuse "1.125" as ambiguous, so it is written "1.1250", the same value in
    // a form that cannot be thousands.
    if (pecahan.size() == 3 && utuh.size() <= 3 && utuh != QLatin1String("0"))
        pecahan += QLatin1Char('0');
    QString t = pecahan.isEmpty() ? utuh : utuh + QLatin1Char('.') + pecahan;
    return negatif && mutlak != 0 ? QLatin1Char('-') + t : t;
}

std::optional<Desimal> desimalDari(double nilai)
{
    if (!std::isfinite(nilai))
        return std::nullopt;
    // The shortest digits that give the same double back, so 0.1 becomes "0.1" and then 1 with
    // scale 1, without binary noise.
    QString t = QString::number(nilai, 'f', QLocale::FloatingPointShortest);
    const bool negatif = t.startsWith(QLatin1Char('-'));
    if (negatif)
        t.remove(0, 1);
    const qsizetype i = t.indexOf(QLatin1Char('.'));
    const QString pecahan = i < 0 ? QString() : t.mid(i + 1);
    const QString semua = tanpaNolDepan(i < 0 ? t : t.left(i) + pecahan);
    // A value such as 1e20 has too many digits for the integer and gives nothing.
    if (semua.size() > kMaksDigitDesimal || !semuaDigit(semua))
        return std::nullopt;
    const qint64 angka = semua.toLongLong();
    return Desimal{negatif ? -angka : angka, static_cast<int>(pecahan.size())};
}

BacaanBulat bacaBulat(const QString& teks, bool bolehNegatif)
{
    QString t = teks.trimmed();
    const bool negatif = ambilMinus(t);
    BacaanBulat b;
    if (t.isEmpty()) {
        if (negatif)
            b.galat = QStringLiteral("Tulis bilangan bulat seperti 25 atau 1.200");
        else
            b.kosong = true;
        return b;
    }
    // "1.200" is taken as 1200 here, unlike in bacaDesimal, because a whole number leaves no
    // second reading. "1.20" is refused, with the message about decimals because it holds a mark.
    if (!semuaDigit(t) && !berkelompok(t, QLatin1Char('.'))) {
        b.galat = t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('.'))
                      ? QStringLiteral("Harus bilangan bulat, tanpa desimal: tulis seperti 25 atau 1.200")
                      : QStringLiteral("Tulis bilangan bulat seperti 25 atau 1.200");
        return b;
    }
    const QString digitSaja = tanpaNolDepan(QString(t).remove(QLatin1Char('.')));
    if (digitSaja.size() > kMaksDigitDesimal) {
        b.galat = QStringLiteral("Angka terlalu besar");
        return b;
    }
    // Goes by the typed sign and not the value, so "-0" is refused as well.
    if (negatif && !bolehNegatif) {
        b.galat = QStringLiteral("Angka tidak boleh minus");
        return b;
    }
    const qint64 n = digitSaja.toLongLong();
    b.nilai = negatif ? -n : n;
    return b;
}

} // namespace nominal
