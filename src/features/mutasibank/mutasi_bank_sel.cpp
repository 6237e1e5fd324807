/*
 * Turns the text of one amount cell into cents and a direction. A cell is first split into bare
 * digits, a debit/credit mark and a minus; the digits are then read with "." and "," in the roles
 * that the column's writing gives them. A caller therefore has to run tulisanKolom over the whole
 * column first and pass its result to bacaSel with each cell. Nothing is kept between calls, and a
 * cell that can't be read comes back with a reason instead of a guessed amount.
 */
#include "features/mutasibank/mutasi_bank_sel.h"

#include "core/nominal.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// Reading one amount cell of a statement: its marks, its sign and its digits in the column's writing.
namespace mutasi_bank {

namespace {

// What a value's digits say of its column's writing: 1 Indonesian, 2 English, 0 nothing.
int bukti(const QString& angka)
{
    const qsizetype titik = angka.count(QLatin1Char('.'));
    const qsizetype koma = angka.count(QLatin1Char(','));
    // With both marks present, the last one is the decimal mark: "1.500.000,50" gives 1 and
    // "1,500,000.50" gives 2.
    if (titik > 0 && koma > 0)
        return angka.lastIndexOf(QLatin1Char(',')) > angka.lastIndexOf(QLatin1Char('.')) ? 1 : 2;
    if (titik + koma > 1)
        return titik > 0 ? 1 : 2; // a mark that stands more than once groups thousands
    if (titik + koma == 1) {
        const qsizetype i = std::max(angka.indexOf(QLatin1Char('.')), angka.indexOf(QLatin1Char(',')));
        const qsizetype sesudah = angka.size() - i - 1;
        if (sesudah == 1 || sesudah == 2)
            return titik > 0 ? 2 : 1; // one or two digits after a single mark: decimals
    }
    // A single mark before three digits stays undecided: "1.500" is 1500 in one writing and one
    // and a half in the other.
    return 0;
}

bool semuaDigit(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// "1.500.000" grouped by tanda, or plain digits.
bool utuhSah(const QString& utuh, QChar tanda)
{
    if (!utuh.contains(tanda))
        return semuaDigit(utuh);
    // The first group may have one to three digits and each later one needs exactly three, so
    // "1.500.000" passes while "1500.000" and "1..500" fail.
    const QStringList bagian = utuh.split(tanda);
    if (bagian.front().isEmpty() || bagian.front().size() > 3 || !semuaDigit(bagian.front()))
        return false;
    for (qsizetype i = 1; i < bagian.size(); ++i)
        if (bagian.at(i).size() != 3 || !semuaDigit(bagian.at(i)))
            return false;
    return true;
}

// The cents of digits written with desimal as the decimal mark and ribuan grouping thousands.
std::optional<qint64> senDari(const QString& angka, QChar desimal, QChar ribuan)
{
    // "1.500.000,5" with "," as desimal splits into "1.500.000" and "5"; the fraction is padded to
    // "50", which gives 150000050 cents. Without a decimal mark the fraction is empty and pads to
    // "00".
    QString utuh = angka;
    QString pecahan;
    if (const qsizetype i = angka.lastIndexOf(desimal); i >= 0) {
        utuh = angka.left(i);
        pecahan = angka.mid(i + 1);
        if (pecahan.isEmpty() || pecahan.size() > 2 || !semuaDigit(pecahan))
            return std::nullopt;
    }
    if (utuh.isEmpty() || !utuhSah(utuh, ribuan))
        return std::nullopt;
    utuh.remove(ribuan);
    // Leading zeros go before the length check, so that they don't count towards the limit; the
    // last digit stays, which keeps "000" readable as "0".
    while (utuh.size() > 1 && utuh.startsWith(QLatin1Char('0')))
        utuh.remove(0, 1);
    // Fifteen digits times 100 still fit in a qint64; a longer number is refused rather than
    // overflowing.
    if (utuh.size() > 15)
        return std::nullopt;
    return utuh.toLongLong() * 100 + pecahan.leftJustified(2, QLatin1Char('0')).toLongLong();
}

Tanda tandaKata(const QString& kata)
{
    static const QStringList masuk = {QStringLiteral("CR"),   QStringLiteral("C"),      QStringLiteral("K"),
                                      QStringLiteral("KR"),   QStringLiteral("KREDIT"), QStringLiteral("CREDIT"),
                                      QStringLiteral("MASUK")};
    static const QStringList keluar = {QStringLiteral("DR"),    QStringLiteral("D"),     QStringLiteral("DB"),
                                       QStringLiteral("DEBET"), QStringLiteral("DEBIT"), QStringLiteral("KELUAR")};
    // The whole word has to match, in either case: "db" is a mark, "dbx" is Asing.
    const QString k = kata.toUpper();
    if (masuk.contains(k))
        return Tanda::Masuk;
    if (keluar.contains(k))
        return Tanda::Keluar;
    return Tanda::Asing;
}

struct Pecah {
    // Filled only when the split succeeds; check galat before using it.
    QString angka;              // digits, "." and ","
    Tanda tanda = Tanda::Tidak; // the mark found
    bool minus = false;
    QString galat;
};

// Splits a cell into its digits, its mark and its sign.
Pecah pecahSel(const QString& sel)
{
    Pecah p;
    QString t = rapikan(sel);
    // The optional dot belongs to the word: in "Rp.1.500" it is taken out with "Rp", otherwise
    // ".1.500" would be left as the digits.
    static const QRegularExpression huruf(QStringLiteral("[A-Za-z]+\\.?"));
    QString sisa;
    qsizetype dari = 0;
    for (auto it = huruf.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        sisa += t.mid(dari, m.capturedStart() - dari);
        dari = m.capturedEnd();
        QString kata = m.captured();
        if (kata.endsWith(QLatin1Char('.')))
            kata.chop(1);
        if (kata.compare(QLatin1String("Rp"), Qt::CaseInsensitive) == 0 ||
            kata.compare(QLatin1String("IDR"), Qt::CaseInsensitive) == 0)
            continue;
        const Tanda tanda = tandaKata(kata);
        if (tanda == Tanda::Asing) {
            p.galat = QStringLiteral("tulisan \"%1\" bukan tanda debet/kredit").arg(m.captured());
            return p;
        }
        // The same mark may stand twice; only two opposite marks are refused.
        if (p.tanda != Tanda::Tidak && p.tanda != tanda) {
            p.galat = QStringLiteral("tanda debet dan kredit sekaligus");
            return p;
        }
        p.tanda = tanda;
    }
    sisa += t.mid(dari);
    // Spaces may group digits or stand between sign and number, so they go before the sign checks
    // look at the first and last character.
    sisa.remove(QLatin1Char(' '));
    sisa.remove(QChar(0x00A0));
    // "1.500.000,-" and "1.500.000,00,-": the ",-" says there are no cents, it is no minus.
    if (sisa.endsWith(QLatin1String(",-")))
        sisa.chop(2);
    if (sisa.startsWith(QLatin1Char('(')) && sisa.endsWith(QLatin1Char(')'))) {
        p.minus = true;
        sisa = sisa.mid(1, sisa.size() - 2);
    }
    if (sisa.startsWith(QLatin1Char('+'))) {
        sisa.remove(0, 1);
    } else if (sisa.startsWith(QLatin1Char('-'))) {
        // The sign is flipped, not set, so a minus inside parentheses cancels them: "(-500)" ends
        // with minus false.
        p.minus = !p.minus;
        sisa.remove(0, 1);
    } else if (sisa.endsWith(QLatin1Char('-'))) {
        p.minus = !p.minus;
        sisa.chop(1);
    }
    for (QChar c : sisa)
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.') && c != QLatin1Char(',')) {
            p.galat = QStringLiteral("angka \"%1\" tidak terbaca").arg(rapikan(sel));
            return p;
        }
    p.angka = sisa;
    return p;
}

} // namespace

// The debit/credit mark of a mark column's cell.
Tanda tandaSel(const QString& sel)
{
    const QString t = rapikan(sel);
    if (t.isEmpty())
        return Tanda::Tidak;
    // Drops one closing dot, so that "CR." is found in the word lists as "CR".
    QString kata = t;
    if (kata.endsWith(QLatin1Char('.')))
        kata.chop(1);
    return tandaKata(kata);
}

Tulisan tulisanKolom(const QStringList& nilai)
{
    // Only whether a count is above zero matters: one cell of the other writing makes the column
    // Campur, however many agree. For "1.500" and "2.000,50" only the second is evidence, and the
    // column is Indonesia, so bacaSel reads the first as 150000 cents.
    int indonesia = 0;
    int inggris = 0;
    for (const QString& v : nilai) {
        const Pecah p = pecahSel(v);
        // A cell that can't be split has no say in the column's writing.
        if (!p.galat.isEmpty())
            continue;
        const int b = bukti(p.angka);
        indonesia += b == 1;
        inggris += b == 2;
    }
    if (indonesia > 0 && inggris > 0)
        return Tulisan::Campur;
    if (indonesia > 0)
        return Tulisan::Indonesia;
    if (inggris > 0)
        return Tulisan::Inggris;
    return Tulisan::TakTentu;
}

Sel bacaSel(const QString& sel, Tulisan tulisan)
{
    Sel s;
    // An empty cell is no failure: it returns the untouched Sel, as a zero amount does further
    // down.
    if (rapikan(sel).isEmpty())
        return s;
    const Pecah p = pecahSel(sel);
    const auto gagal = [&s](const QString& alasan) {
        s.arah = Sel::Arah::TakTerbaca;
        s.alasan = alasan;
        return s;
    };
    if (!p.galat.isEmpty())
        return gagal(p.galat);
    static const QRegularExpression angka(QStringLiteral("[0-9]"));
    if (!p.angka.contains(angka))
        return gagal(QStringLiteral("tidak ada angka"));
    if (tulisan == Tulisan::Campur || tulisan == Tulisan::TakTentu) {
        // A value that says its own writing is read by it; one that does not, in a mixed column, is not read.
        const int b = bukti(p.angka);
        if (b != 0)
            tulisan = b == 1 ? Tulisan::Indonesia : Tulisan::Inggris;
        else if (tulisan == Tulisan::Campur &&
                 (p.angka.contains(QLatin1Char('.')) || p.angka.contains(QLatin1Char(','))))
            return gagal(
                QStringLiteral("angka \"%1\" bisa dibaca dua cara di kolom yang penulisannya bercampur").arg(p.angka));
    }
    // Each writing swaps the roles of the two marks. A column known as Indonesia or Inggris is
    // applied strictly, so "1,500.00" in an Indonesian column fails instead of being read the
    // other way.
    std::optional<qint64> sen;
    if (tulisan == Tulisan::Inggris)
        sen = senDari(p.angka, QLatin1Char('.'), QLatin1Char(','));
    else if (tulisan == Tulisan::Indonesia)
        sen = senDari(p.angka, QLatin1Char(','), QLatin1Char('.'));
    else // whole amounts: a single mark before three digits groups thousands
        sen = senDari(p.angka, QChar(), p.angka.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char('.'));
    if (!sen)
        return gagal(QStringLiteral("angka \"%1\" tidak terbaca").arg(p.angka));
    if (*sen == 0)
        return s;
    // A credit mark and a minus contradict each other. A debit mark with a minus agrees and stays
    // Keluar.
    if (p.tanda == Tanda::Masuk && p.minus)
        return gagal(QStringLiteral("tanda kredit dengan minus"));
    // The amount stays positive; only arah carries the direction. berkode is true just for a
    // written mark, bertanda for a minus as well, and a cell with neither counts as Masuk.
    s.sen = *sen;
    s.bertanda = p.tanda != Tanda::Tidak || p.minus;
    s.berkode = p.tanda != Tanda::Tidak;
    s.arah = (p.tanda == Tanda::Keluar || p.minus) ? Sel::Arah::Keluar : Sel::Arah::Masuk;
    return s;
}

std::optional<double> angkaMasuk(const QString& sel)
{
    // The cell is its own column here. One value can't give evidence for both writings, so the
    // result is never Campur, and "1.500" falls to the grouping rule of bacaSel.
    const Sel s = bacaSel(sel, tulisanKolom({sel}));
    if (s.arah != Sel::Arah::Masuk)
        return std::nullopt;
    return nominal::keReal(s.sen);
}

} // namespace mutasi_bank
