// The money amounts a selection holds, read from its text (see hitung_pilih.h).
#include "shared/widgets/hitung_pilih.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace hitung_pilih {

namespace {
bool minus(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2212);
}

// The program's own negative form puts the minus before the currency ("-Rp1.500"): a minus right before a
// token that starts with a currency counts, unless it joins two words or numbers ("Rp1.000-Rp2.000").
bool minusDiDepan(const QString& teks, qsizetype awal)
{
    if (awal < 1 || awal >= teks.size() || teks.at(awal).isDigit() || !minus(teks.at(awal - 1)))
        return false;
    return awal < 2 || !teks.at(awal - 2).isLetterOrNumber();
}

// One amount found in a selected text: its digits with "." as the decimal point, and its sign.
struct AngkaDitemukan {
    QString angka;
    bool negatif = false;
};

QList<AngkaDitemukan> temukanAngka(const QString& teks)
{
    static const QRegularExpression token(
        QString::fromUtf8(R"((?:Rp\.?\s?|USD\s?|\$\s?)?[-−]?\(?(?:\d{1,3}(?:\.\d{3})+|\d+)(?:,\d+)?\)?)"));
    static const QRegularExpression jumlah(QString::fromUtf8(
        R"(^(?:(?:Rp\.?\s?|USD\s?|\$\s?)[-−]?\(?(?:\d{1,3}(?:\.\d{3})+|\d+)(?:,\d+)?\)?|[-−]?\(?\d{1,3}(?:\.\d{3})+(?:,\d+)?\)?)$)"));
    QList<AngkaDitemukan> hasil;
    auto it = token.globalMatch(teks);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString t = m.captured(0).trimmed();
        if (t.isEmpty() || !jumlah.match(t).hasMatch())
            continue;
        AngkaDitemukan a;
        a.negatif = t.contains(QLatin1Char('-')) || t.contains(QChar(0x2212)) ||
                    (t.contains(QLatin1Char('(')) && t.contains(QLatin1Char(')'))) ||
                    minusDiDepan(teks, m.capturedStart(0));
        for (QChar ch : t)
            if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.') || ch == QLatin1Char(','))
                a.angka += ch;
        a.angka.remove(QLatin1Char('.'));
        a.angka.replace(QLatin1Char(','), QLatin1Char('.'));
        hasil << a;
    }
    return hasil;
}

// The cents of "1500.755" (digits and at most one "."), halves away from zero; nothing past 18 digits.
std::optional<qint64> senDari(const QString& angka)
{
    const qsizetype titik = angka.indexOf(QLatin1Char('.'));
    const QString utuh = titik < 0 ? angka : angka.left(titik);
    const QString pecahan = titik < 0 ? QString() : angka.mid(titik + 1);
    QString digit = utuh + pecahan.leftJustified(2, QLatin1Char('0')).left(2);
    while (digit.size() > 1 && digit.startsWith(QLatin1Char('0')))
        digit.remove(0, 1);
    if (digit.size() > 17)
        return std::nullopt;
    bool ok = false;
    qint64 sen = digit.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (pecahan.size() > 2 && pecahan.at(2) >= QLatin1Char('5'))
        ++sen;
    return sen;
}

} // namespace

QList<double> angkaTerpilih(const QString& teks)
{
    QList<double> hasil;
    for (const AngkaDitemukan& a : temukanAngka(teks)) {
        bool ok = false;
        const double v = a.angka.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            continue;
        hasil << (a.negatif ? -v : v);
    }
    return hasil;
}

QList<qint64> senTerpilih(const QString& teks)
{
    QList<qint64> hasil;
    for (const AngkaDitemukan& a : temukanAngka(teks))
        if (const auto sen = senDari(a.angka))
            hasil << (a.negatif ? -*sen : *sen);
    return hasil;
}

qint64 jumlahSen(const QString& teks)
{
    qint64 total = 0;
    for (qint64 sen : senTerpilih(teks))
        total += sen;
    return total;
}

} // namespace hitung_pilih
