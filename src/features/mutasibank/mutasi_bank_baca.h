// Reading a bank statement exported from internet banking (CSV or TXT): splitting the text into a table, finding
// the header and the columns, reading incoming amounts, and suggesting the unpaid invoices an amount may pay.
// Everything here is free of side effects except bacaFile, which only reads the file.
#pragma once

#include "core/json.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace mutasi_bank {

using Tabel = QList<QStringList>;

// The largest statement file read (5 MB); a file of exactly this size is read.
inline constexpr qint64 kBatasUkuran = 5'242'880;

// White space at both ends removed: the Unicode white-space characters and the byte-order mark U+FEFF.
QString rapikan(const QString& teks);
// The separator of a text: ";", "," or tab, whichever occurs most in its first 10 lines (quotes not minded);
// on equal counts ";" before "," before tab, so a text without any of them gets ";". Lines end at a line feed, a
// carriage return, or both.
QChar pemisah(const QString& teks);
// The table of a text: rows of trimmed cells, split at the separator outside double quotes ("" inside quotes is
// one quote; separators and line breaks inside quotes stay in the cell; an unclosed quote runs to the end). A line
// feed, a carriage return or the pair ends a row; rows whose cells are all empty are left out.
Tabel pecahCsv(const QString& teks);

// How a column of amounts writes its decimals, decided from all its values: Indonesian ("1.500.000,00"),
// English ("1,500,000.00"), undecided (whole amounts only, where a single "." or "," before three digits groups
// thousands), or mixed (values that give both writings; a value that does not say which is not read).
enum class Tulisan { Indonesia, Inggris, TakTentu, Campur };
Tulisan tulisanKolom(const QStringList& nilai);

// One amount cell read: its direction and its amount in cents (above 0 for Masuk and Keluar).
struct Sel {
    enum class Arah { Kosong, Masuk, Keluar, TakTerbaca };
    Arah arah = Arah::Kosong;
    qint64 sen = 0;
    bool bertanda = false; // a CR/DR, K/D mark, a minus or parentheses said the direction
    bool berkode = false;  // a CR/DR or K/D mark said it
    QString alasan;        // why it cannot be read
};
// Reads an amount cell in its column's writing: an optional "Rp"/"IDR", a mark (CR, C, K, KR, KREDIT, CREDIT for
// money coming in; DR, D, DB, DEBET, DEBIT for money going out; glued or apart, with or without a dot), parentheses
// or a leading or trailing minus for money going out. An empty cell or a zero amount is Kosong; letters that are
// no mark, two marks that disagree, or digits the writing does not allow are TakTerbaca with the reason.
Sel bacaSel(const QString& sel, Tulisan tulisan);
// The incoming amount of a cell read on its own (its writing decided from the cell alone), greater than 0.
std::optional<double> angkaMasuk(const QString& sel);

// The columns of a statement. The incoming amount comes from a credit column (beside a debit column), or from one
// amount column whose values carry marks or signs, or whose direction stands in a separate mark column ("D/K").
struct Kolom {
    int tanggal = 0;
    int keterangan = 1;
    int nominal = 0; // the credit column, or the one amount column
    int debit = -1;  // a separate debit column, or -1
    int tanda = -1;  // a separate debit/credit mark column, or -1
    bool operator==(const Kolom&) const = default;
};
// The columns guessed from the header's words (whole words, any case): date "tanggal", "tgl", "date"; description
// "keterangan", "uraian", "deskripsi", "description", "remark", "berita", "narasi", "detail"; a debit column
// ("debet", "debit", "dr", "db", "keluar", "penarikan", "withdrawal"); a credit column ("kredit", "credit", "cr",
// "kr", "masuk", "setoran", "deposit"); a mark column (both kinds of word, as "D/K" or "Debet/Kredit"); balance
// columns ("saldo", "balance") are never amounts; an amount column ("jumlah", "amount", "mutasi", "nominal",
// "nilai"). Without a credit or amount column, the last column that is not a balance.
Kolom tebakKolom(const QStringList& header);

// A statement as the screen holds it.
struct Mutasi {
    QStringList header;
    Tabel data; // the rows after the header with at least as many cells as the header less one
    Kolom kolom;
};
// The header is the first row with more than 2 non-empty cells that names a date and an amount column (else the
// first row with more than 2 non-empty cells); nothing when there is none.
std::optional<Mutasi> dariTabel(const Tabel& tabel);

enum class GagalBaca {
    TerlaluBesar, // "File terlalu besar (maks 5 MB)"
    TidakTerbaca, // the file cannot be opened or read
    BukanTabel,   // "Isi file tidak terbaca sebagai tabel"
};
// The message shown for a failed read.
QString pesanGagal(GagalBaca g);
// Whether a date cell holds a date ("15/01/2024", "2024-01-15", "15 Jan 2024", with or without a time), not a
// summary's words ("Total Kredit").
bool miripTanggal(const QString& sel);
// The text of a file's bytes: UTF-16 when it begins with a byte-order mark, else UTF-8 (malformed bytes become
// U+FFFD).
QString teksFile(const QByteArray& isi);
// Reads a statement file: at most kBatasUkuran bytes, decoded by teksFile.
std::variant<Mutasi, GagalBaca> bacaFile(const QString& path);

// One incoming amount of the statement.
struct Entri {
    // Date, description, amount in cents and the occurrence of that same line (1 for the first, 2 for the
    // second...): repeats of one line are told apart, and a line keeps its identity in a longer export.
    QString id;
    QString tgl; // the date cell as it stands
    QString ket; // the description cell as it stands
    qint64 sen = 0;
    double nominal = 0; // sen as the real number sent
};
// A data row that could not be read: never given an amount, listed with the reason.
struct TakTerbaca {
    int baris = 0;  // its place among the data rows, from 0
    QString isi;    // its cells joined by " | "
    QString alasan; // why
};
struct Bacaan {
    std::vector<Entri> masuk;           // money coming in, in the file's order
    std::vector<TakTerbaca> takTerbaca; // rows that could not be read, in the file's order
    int keluar = 0;                     // rows of money going out, left aside
};
// Reads every data row: money coming in becomes an entry; money going out is counted; a row without an amount is
// left out; anything else is listed as unread with its reason (cells past the header's width, a cell that cannot
// be read, a debit and a credit on one row, a direction that cannot be told, an incoming amount without a date).
Bacaan baca(const Mutasi& m);
// The entries of baca.
std::vector<Entri> entri(const Mutasi& m);

// The invoices that can still receive a payment: rows of the reply's `data` with `kurangBayar` above 0 and a
// `status` other than "Void", in the server's order.
std::vector<Json> invoiceBelumLunas(const Json& reply);

// A suggested invoice: its index in the invoice list and its score (2 to 6).
struct Saran {
    int indeks = 0;
    int skor = 0;
    bool operator==(const Saran&) const = default;
};
// Up to three invoices an incoming amount may pay, best first (equal scores in list order): +2 when the amount is
// within less than 1 of the unpaid rest, +3 when the description holds the invoice number, +1 when it holds a
// word (4 or more letters) of the company name without PT, CV, TBK or PERSERO. Suggested only with a score of at
// least 2 and an amount not above the rest + 1.
std::vector<Saran> cocokkan(const std::vector<Json>& invoice, const QString& keterangan, double nominal);

} // namespace mutasi_bank
