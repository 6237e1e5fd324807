/*
 * Turns a bank statement exported as CSV into incoming payments and suggests the invoices they may
 * belong to. bacaFile() decodes the bytes, splits them into cells and finds the header and its
 * columns; baca() then goes through the rows and sorts them into incoming entries, a count of
 * outgoing ones, and rows it could not read with the reason. Contradictory or missing direction
 * marks are reported rather than guessed. cocokkan() works separately on one payment and a list of
 * invoices, which invoiceBelumLunas() can supply.
 */
#include "features/mutasibank/mutasi_bank_baca.h"
#include "features/mutasibank/mutasi_bank_sel.h"

#include "core/nominal.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace mutasi_bank {

namespace {

// QChar::isSpace() does not cover U+FEFF, the byte-order mark; left in, it would stick to the
// first cell.
bool putih(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

int jumlahIsi(const QStringList& baris)
{
    return static_cast<int>(std::count_if(baris.begin(), baris.end(), [](const QString& s) { return !s.isEmpty(); }));
}

} // namespace

QString rapikan(const QString& teks)
{
    qsizetype awal = 0;
    qsizetype akhir = teks.size();
    while (awal < akhir && putih(teks.at(awal)))
        ++awal;
    while (akhir > awal && putih(teks.at(akhir - 1)))
        --akhir;
    return teks.mid(awal, akhir - awal);
}

QChar pemisah(const QString& teks)
{
    // The first 10 lines, ended by a line feed, a carriage return or both.
    qsizetype batas = teks.size();
    // A CR LF pair is counted at its line feed alone, so it makes one line. With fewer than ten
    // line ends the whole text is examined.
    int baris = 0;
    for (qsizetype i = 0; i < teks.size(); ++i) {
        const QChar c = teks.at(i);
        const bool akhir = c == QLatin1Char('\n') ||
                           (c == QLatin1Char('\r') && (i + 1 >= teks.size() || teks.at(i + 1) != QLatin1Char('\n')));
        if (akhir && ++baris == 10) {
            batas = i;
            break;
        }
    }
    const QStringView awal = QStringView(teks).left(batas);
    const qsizetype titikKoma = awal.count(QLatin1Char(';'));
    const qsizetype koma = awal.count(QLatin1Char(','));
    const qsizetype tab = awal.count(QLatin1Char('\t'));
    // The most frequent character wins and ties go to the semicolon, then the comma: 12 commas
    // against 4 semicolons give a comma, 4 against 4 a semicolon, and a text with none of the
    // three a semicolon.
    if (titikKoma >= koma && titikKoma >= tab)
        return QLatin1Char(';');
    if (koma >= tab)
        return QLatin1Char(',');
    return QLatin1Char('\t');
}

// Walks through the text once, with kutip telling whether the position is inside quotes. In
// a;"x;""y""" the quoted separator is kept as text and each doubled quote gives one, so the cells
// are a and x;"y".
Tabel pecahCsv(const QString& teks)
{
    const QChar sep = pemisah(teks);
    Tabel tabel;
    QStringList baris;
    QString sel;
    bool kutip = false;
    const auto tutupBaris = [&] {
        baris.append(rapikan(sel));
        sel.clear();
        // Rows without a filled cell are dropped, but empty cells within a kept row stay, so that
        // the column positions hold.
        if (jumlahIsi(baris) > 0)
            tabel.append(baris);
        baris.clear();
    };
    for (qsizetype i = 0; i < teks.size(); ++i) {
        const QChar c = teks.at(i);
        if (kutip) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < teks.size() && teks.at(i + 1) == QLatin1Char('"')) {
                    sel += QLatin1Char('"');
                    ++i;
                } else {
                    kutip = false;
                }
            } else {
                sel += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            kutip = true;
        } else if (c == sep) {
            baris.append(rapikan(sel));
            sel.clear();
        } else if (c == QLatin1Char('\r')) {
            // CR LF is one line end; a lone CR (older exports) is one too.
            if (i + 1 < teks.size() && teks.at(i + 1) == QLatin1Char('\n'))
                ++i;
            tutupBaris();
        } else if (c == QLatin1Char('\n')) {
            tutupBaris();
        } else {
            sel += c;
        }
    }
    // The last line may lack a line end; without this step its cells would be lost.
    if (!sel.isEmpty() || !baris.isEmpty())
        tutupBaris();
    return tabel;
}

namespace {

// Lower-case words of a header cell ("Mutasi Debet (Rp)" gives mutasi, debet, rp).
QStringList kataKepala(const QString& sel)
{
    static const QRegularExpression bukanHuruf(QStringLiteral("[^a-z]+"));
    return sel.toLower().split(bukanHuruf, Qt::SkipEmptyParts);
}

bool adaKata(const QStringList& kata, std::initializer_list<const char*> daftar)
{
    // Whole words are compared, so "dr" does not match inside "address".
    for (const char* d : daftar)
        if (kata.contains(QLatin1String(d)))
            return true;
    return false;
}

bool kataDebit(const QStringList& k)
{
    return adaKata(k, {"debet", "debit", "dr", "db", "keluar", "penarikan", "withdrawal", "withdrawals"});
}

bool kataKredit(const QStringList& k)
{
    return adaKata(k, {"kredit", "credit", "cr", "kr", "masuk", "setoran", "deposit", "deposits"});
}

// A mark column names both directions; single letters count only here ("D/K", "DB/CR", "Debet/Kredit").
bool kataTanda(const QStringList& k)
{
    return (kataDebit(k) || adaKata(k, {"d"})) && (kataKredit(k) || adaKata(k, {"k", "c"}));
}

bool kataSaldo(const QStringList& k)
{
    return adaKata(k, {"saldo", "balance"});
}

int kolomDengan(const QStringList& header, std::initializer_list<const char*> kata, int cadangan,
                std::initializer_list<int> kecuali = {})
{
    for (int i = 0; i < header.size(); ++i) {
        if (std::find(kecuali.begin(), kecuali.end(), i) != kecuali.end())
            continue;
        if (adaKata(kataKepala(header.at(i)), kata))
            return i;
    }
    return cadangan;
}

QString isiBaris(const QStringList& baris)
{
    QStringList isi;
    for (const QString& s : baris)
        if (!s.isEmpty())
            isi << s;
    return isi.join(QStringLiteral(" | "));
}

} // namespace

// With "Tanggal;Keterangan;Debet;Kredit;Saldo" the debit column is 2 and the amount column 3. With
// "Tanggal;Keterangan;Jumlah;D/K" the amount is 2 and the mark column 3. The first column of each
// kind is used.
Kolom tebakKolom(const QStringList& header)
{
    Kolom k;
    k.tanggal = kolomDengan(header, {"tanggal", "tgl", "date"}, 0);
    k.keterangan = kolomDengan(
        header, {"keterangan", "uraian", "deskripsi", "description", "remark", "berita", "narasi", "detail", "details"},
        1, {k.tanggal});
    int kredit = -1;
    int jumlah = -1;
    int terakhir = -1;
    for (int i = 0; i < header.size(); ++i) {
        const QStringList kata = kataKepala(header.at(i));
        if (i == k.tanggal || i == k.keterangan || kata.isEmpty())
            continue;
        const bool debit = kataDebit(kata);
        const bool masuk = kataKredit(kata);
        // Tested first, because a heading such as "DB/CR" counts as debit and credit alike and
        // would otherwise pass for a debit column. Debit and credit in turn come before the
        // general words, so "Mutasi Debet" is a debit column.
        if (kataTanda(kata)) {
            if (k.tanda < 0)
                k.tanda = i;
        } else if (debit) {
            if (k.debit < 0)
                k.debit = i;
        } else if (masuk) {
            if (kredit < 0)
                kredit = i;
        } else if (kataSaldo(kata)) {
            continue;
        } else if (adaKata(kata, {"jumlah", "amount", "mutasi", "nominal", "nilai"})) {
            if (jumlah < 0)
                jumlah = i;
        }
        if (!kataSaldo(kata))
            terakhir = i;
    }
    if (kredit >= 0) {
        k.nominal = kredit;
        k.tanda = -1; // a credit column says the direction itself
    } else {
        k.debit = -1; // a debit column alone holds no money coming in
        // Without a credit column or a general amount word, the last named column that is not a
        // balance is taken: "Tanggal;Keterangan;Rp;Saldo" gives column 2. max() keeps the index
        // from going below 0 for an empty header.
        k.nominal = jumlah >= 0 ? jumlah : (terakhir >= 0 ? terakhir : std::max(0, int(header.size()) - 1));
    }
    return k;
}

std::optional<Mutasi> dariTabel(const Tabel& tabel)
{
    // The header names a date and an amount; a line above the table with three filled cells ("No. rekening;:;
    // 0123") is not it when a later row is.
    auto kepala = [](const QStringList& baris) {
        bool tanggal = false;
        bool jumlah = false;
        for (const QString& sel : baris) {
            const QStringList kata = kataKepala(sel);
            tanggal = tanggal || adaKata(kata, {"tanggal", "tgl", "date"});
            jumlah = jumlah || kataDebit(kata) || kataKredit(kata) ||
                     adaKata(kata, {"jumlah", "amount", "mutasi", "nominal", "nilai"});
        }
        return tanggal && jumlah;
    };
    qsizetype pilihan = -1;
    for (qsizetype i = 0; i < tabel.size(); ++i) {
        // The first row with three or more filled cells is the fallback; the search ends at the
        // first such row whose words name both a date and an amount, even if it comes later.
        if (jumlahIsi(tabel.at(i)) <= 2)
            continue;
        if (pilihan < 0)
            pilihan = i;
        if (kepala(tabel.at(i))) {
            pilihan = i;
            break;
        }
    }
    if (pilihan < 0)
        return std::nullopt;
    Mutasi m;
    m.header = tabel.at(pilihan);
    // A row may be one cell shorter than the header, as when the last empty cell was left out;
    // shorter lines are dropped. Cells are read with value(), which gives an empty string beyond
    // the end.
    const qsizetype minimum = m.header.size() - 1;
    for (qsizetype j = pilihan + 1; j < tabel.size(); ++j)
        if (tabel.at(j).size() >= minimum)
            m.data.append(tabel.at(j));
    m.kolom = tebakKolom(m.header);
    // A mark column the header does not name ("Tipe" holding D and K): every filled cell of it is a mark.
    if (m.kolom.debit < 0 && m.kolom.tanda < 0) {
        for (int i = 0; i < m.header.size(); ++i) {
            if (i == m.kolom.tanggal || i == m.kolom.keterangan || i == m.kolom.nominal)
                continue;
            int isi = 0;
            bool semuaTanda = true;
            for (const QStringList& baris : m.data) {
                const QString sel = baris.value(i);
                if (sel.isEmpty())
                    continue;
                ++isi;
                const Tanda t = tandaSel(sel);
                semuaTanda = semuaTanda && (t == Tanda::Masuk || t == Tanda::Keluar);
            }
            // A column with no filled cell proves nothing, hence isi > 0; the first column that
            // qualifies is used.
            if (isi > 0 && semuaTanda) {
                m.kolom.tanda = i;
                break;
            }
        }
    }
    return m;
}

QString pesanGagal(GagalBaca g)
{
    switch (g) {
    case GagalBaca::TerlaluBesar:
        return QStringLiteral("File terlalu besar (maks 5 MB)");
    case GagalBaca::TidakTerbaca:
        return QStringLiteral("File tidak bisa dibaca");
    case GagalBaca::BukanTabel:
        break;
    }
    return QStringLiteral("Isi file tidak terbaca sebagai tabel");
}

bool miripTanggal(const QString& sel)
{
    // Digits in a date's order ("15/01/2024", "2024-01-15", "15.01.24", "15/01") or a day, a month's name and a
    // year ("15 Jan 2024", "15-JAN-24"), with or without a time after.
    static const QRegularExpression angka(
        QStringLiteral(R"(^\d{1,4}[-/.]\d{1,2}(?:[-/.]\d{2,4})?(?:[ T]\d{1,2}[:.]\d{2}(?:[:.]\d{2})?)?$)"));
    static const QRegularExpression nama(
        QStringLiteral(
            R"(^\d{1,2}[ -]?(?:jan|feb|mar|apr|mei|may|jun|jul|agu|agt|aug|sep|okt|oct|nov|des|dec)[a-z]*\.?)"
            R"([ -]?\d{2,4}(?: \d{1,2}[:.]\d{2}(?:[:.]\d{2})?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the shape is checked, not the calendar; it is enough to tell a dated row from a summary
    // line.
    const QString t = rapikan(sel);
    return angka.match(t).hasMatch() || nama.match(t).hasMatch();
}

QString teksFile(const QByteArray& isi)
{
    // Exports from some banks come as UTF-16 with a byte-order mark; the rest as UTF-8.
    if (isi.startsWith("\xFF\xFE") || isi.startsWith("\xFE\xFF")) {
        // The two marker bytes decide the byte order and are cut off by mid(2), so they do not
        // become part of the first cell.
        QStringDecoder dekode(isi.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return dekode(isi.mid(2));
    }
    return QString::fromUtf8(isi);
}

std::variant<Mutasi, GagalBaca> bacaFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return GagalBaca::TidakTerbaca;
    if (f.size() > kBatasUkuran)
        return GagalBaca::TerlaluBesar;
    // One byte past the limit tells a file that grew since its size was asked.
    const QByteArray isi = f.read(kBatasUkuran + 1);
    if (isi.size() > kBatasUkuran)
        return GagalBaca::TerlaluBesar;
    // A failed read can return fewer bytes than the file holds; without this check a cut-off file
    // would be taken for a complete, shorter table.
    if (f.error() != QFileDevice::NoError)
        return GagalBaca::TidakTerbaca;
    auto m = dariTabel(pecahCsv(teksFile(isi)));
    if (!m)
        return GagalBaca::BukanTabel;
    return std::move(*m);
}

Bacaan baca(const Mutasi& m)
{
    Bacaan hasil;
    const Kolom& k = m.kolom;
    // Each amount column's writing is decided from all its values.
    QStringList nilai;
    // Debit and credit values are judged together, so both columns are read by one way of writing.
    for (const QStringList& baris : m.data) {
        nilai << baris.value(k.nominal);
        if (k.debit >= 0)
            nilai << baris.value(k.debit);
    }
    const Tulisan tulisan = tulisanKolom(nilai);
    // An amount column whose values carry marks: an unmarked value there cannot say its direction.
    bool pakaiTanda = false;
    // Asked only when neither a debit nor a mark column gives the direction. One coded value is
    // enough to make the code compulsory for the others.
    if (k.debit < 0 && k.tanda < 0)
        for (const QStringList& baris : m.data)
            pakaiTanda = pakaiTanda || bacaSel(baris.value(k.nominal), tulisan).berkode;

    QHash<QString, int> kemunculan;
    for (qsizetype i = 0; i < m.data.size(); ++i) {
        const QStringList& baris = m.data.at(i);
        const auto takTerbaca = [&](const QString& alasan) {
            // The index counts rows of m.data, after the header and without dropped lines, not
            // lines of the file.
            hasil.takTerbaca.push_back({static_cast<int>(i), isiBaris(baris), alasan});
        };
        // Cells past the header's width: a separator inside an unquoted amount ("1,500,000.00" in a comma file)
        // has moved the columns, so no cell of the row can be trusted.
        bool lebih = false;
        // Empty extra cells, as left by a trailing separator, are accepted; just filled ones
        // reject the row.
        for (qsizetype j = m.header.size(); j < baris.size(); ++j)
            lebih = lebih || !baris.at(j).isEmpty();
        if (lebih) {
            takTerbaca(QStringLiteral("Baris punya kolom lebih banyak dari kepala tabel (angka berkoma tanpa tanda "
                                      "kutip?)"));
            continue;
        }
        const Sel sel = bacaSel(baris.value(k.nominal), tulisan);
        if (sel.arah == Sel::Arah::TakTerbaca) {
            takTerbaca(QStringLiteral("Nominal: ") + sel.alasan);
            continue;
        }
        bool masuk = false;
        if (k.debit >= 0) {
            const Sel debit = bacaSel(baris.value(k.debit), tulisan);
            if (debit.arah == Sel::Arah::TakTerbaca) {
                takTerbaca(QStringLiteral("Debet: ") + debit.alasan);
                continue;
            }
            // With separate columns only one may be filled: both filled is reported, both empty
            // passes on and ends unrecorded at !masuk below.
            if (sel.arah != Sel::Arah::Kosong && debit.arah != Sel::Arah::Kosong) {
                takTerbaca(QStringLiteral("Debet dan kredit sama-sama terisi"));
                continue;
            }
            if (sel.arah == Sel::Arah::Keluar) {
                takTerbaca(QStringLiteral("Kolom kredit berisi nominal keluar"));
                continue;
            }
            if (debit.arah != Sel::Arah::Kosong)
                ++hasil.keluar;
            masuk = sel.arah == Sel::Arah::Masuk;
        } else {
            // An empty amount is no transaction, for example a continuation line, and is passed
            // over without a report.
            if (sel.arah == Sel::Arah::Kosong)
                continue;
            Sel::Arah arah = sel.arah;
            if (k.tanda >= 0) {
                const Tanda t = tandaSel(baris.value(k.tanda));
                if (t == Tanda::Asing) {
                    takTerbaca(QStringLiteral("Tanda D/K \"%1\" tidak dikenal").arg(baris.value(k.tanda)));
                    continue;
                }
                // An empty mark is accepted if the amount carries its own sign, which then
                // decides. If both are present they must agree; if only the mark is present, it
                // sets the direction.
                if (t == Tanda::Tidak && !sel.bertanda) {
                    takTerbaca(QStringLiteral("Tanda D/K kosong"));
                    continue;
                }
                if (t != Tanda::Tidak) {
                    const Sel::Arah dariTanda = t == Tanda::Masuk ? Sel::Arah::Masuk : Sel::Arah::Keluar;
                    if (sel.bertanda && dariTanda != arah) {
                        takTerbaca(QStringLiteral("Tanda D/K berlawanan dengan tanda nominal"));
                        continue;
                    }
                    arah = dariTanda;
                }
            } else if (pakaiTanda && !sel.berkode) {
                takTerbaca(QStringLiteral("Nominal tanpa tanda CR/DR, padahal kolomnya memakai tanda"));
                continue;
            }
            if (arah == Sel::Arah::Keluar)
                ++hasil.keluar;
            masuk = arah == Sel::Arah::Masuk;
        }
        // Outgoing rows leave here after being counted, so the date checks below apply to incoming
        // money only.
        if (!masuk)
            continue;
        Entri e;
        e.tgl = baris.value(k.tanggal);
        e.ket = baris.value(k.keterangan);
        if (e.tgl.isEmpty()) {
            // Totals under the table and continuation lines carry no date: never offer them as a payment.
            takTerbaca(QStringLiteral("Nominal masuk tanpa tanggal (baris jumlah?)"));
            continue;
        }
        if (!miripTanggal(e.tgl)) {
            // "Total Kredit", "Saldo Akhir" in the date column: a summary line, never a payment.
            takTerbaca(QStringLiteral("Kolom tanggal berisi \"%1\", bukan tanggal (baris jumlah?)").arg(e.tgl));
            continue;
        }
        e.sen = sel.sen;
        e.nominal = nominal::keReal(sel.sen);
        const QString kunci = e.tgl + QLatin1Char('|') + e.ket + QLatin1Char('|') + QString::number(e.sen);
        // Equal rows are told apart by a running number: two rows with 15/01/2024, TRF and 150000
        // get the ids "15/01/2024|TRF|150000|1" and "15/01/2024|TRF|150000|2". Reading the same
        // rows again in the same order gives the same ids.
        e.id = kunci + QLatin1Char('|') + QString::number(++kemunculan[kunci]);
        hasil.masuk.push_back(std::move(e));
    }
    return hasil;
}

std::vector<Entri> entri(const Mutasi& m)
{
    return baca(m).masuk;
}

std::vector<Json> invoiceBelumLunas(const Json& reply)
{
    std::vector<Json> out;
    for (const Json& r : json::larik(reply, "data"))
        if (r.is_object() && json::angka(r, "kurangBayar") > 0 && json::teks(r, "status") != QLatin1String("Void"))
            out.push_back(r);
    return out;
}

// Scores each invoice: 3 points if its number is in the description, 2 for an equal amount, 1 for
// a word of the company name. Two points are needed, so a name alone suggests nothing, while a
// partial payment can be found by the invoice number.
std::vector<Saran> cocokkan(const std::vector<Json>& invoice, const QString& keterangan, double nominal)
{
    const QString ket = keterangan.toUpper();
    static const QRegularExpression bentukUsaha(QStringLiteral(R"(\b(PT|CV|TBK|PERSERO)\b)"));
    static const QRegularExpression bukanHuruf(QStringLiteral("[^A-Z0-9 ]"));
    static const QRegularExpression spasi(QStringLiteral(R"(\s+)"));
    std::vector<Saran> saran;
    for (std::size_t i = 0; i < invoice.size(); ++i) {
        const Json& inv = invoice[i];
        const double sisa = json::angka(inv, "kurangBayar");
        int skor = 0;
        if (std::fabs(sisa - nominal) < 1)
            skor += 2;
        const QString no = json::teks(inv, "noInvoice");
        if (!no.isEmpty() && ket.contains(no.toUpper()))
            skor += 3;
        QString nama = json::teks(inv, "perusahaan").toUpper();
        // Upper case comes first, because the patterns know capitals only. "PT. Maju Jaya Tbk"
        // becomes MAJU and JAYA; words under four letters are ignored below, and several matching
        // words still add a single point.
        nama.replace(bentukUsaha, QStringLiteral(" "));
        nama.replace(bukanHuruf, QStringLiteral(" "));
        const QStringList kata = nama.split(spasi, Qt::SkipEmptyParts);
        if (std::any_of(kata.begin(), kata.end(),
                        [&ket](const QString& k) { return k.size() >= 4 && ket.contains(k); }))
            skor += 1;
        // A payment above the amount due is not suggested: with 500000 due, 500001 still passes
        // and 500002 does not. The index stored refers to the list passed in.
        if (skor >= 2 && !(nominal > sisa + 1))
            saran.push_back({static_cast<int>(i), skor});
    }
    // The stable sort leaves invoices with equal scores in their given order before the best three
    // are kept.
    std::stable_sort(saran.begin(), saran.end(), [](const Saran& a, const Saran& b) { return a.skor > b.skor; });
    if (saran.size() > 3)
        saran.resize(3);
    return saran;
}

} // namespace mutasi_bank
