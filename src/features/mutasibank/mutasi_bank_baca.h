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
// on equal counts ";" before "," before tab, so a text without any of them gets ";".
QChar pemisah(const QString& teks);
// The table of a text: rows of trimmed cells, split at the separator outside double quotes ("" inside quotes is
// one quote; separators and line breaks inside quotes stay in the cell; an unclosed quote runs to the end), line
// feeds end rows, carriage returns outside quotes are dropped, and rows whose cells are all empty are left out.
Tabel pecahCsv(const QString& teks);
// The incoming amount of a cell, greater than 0; nothing for a debit (the whole word DB, D, DEBET or DEBIT in any
// case, or a leading "-"), an empty cell or no positive number. A "." or "," followed by one or two digits at the
// end starts the decimals; every other "." and "," groups thousands.
std::optional<double> angkaMasuk(const QString& sel);

// The columns read as the statement's date, description and incoming amount.
struct Kolom {
    int tanggal = 0;
    int keterangan = 1;
    int nominal = 0;
    bool operator==(const Kolom&) const = default;
};
// The first header cell from the left that holds one of a column's words (any case, anywhere in the cell):
// date "tanggal", "tgl", "date" (else column 0); description "keterangan", "uraian", "deskripsi", "description",
// "remark" (else 1); amount "kredit", "credit", "masuk", "jumlah", "amount", "mutasi" (else the last column).
Kolom tebakKolom(const QStringList& header);

// A statement as the screen holds it.
struct Mutasi {
    QStringList header;
    Tabel data; // the rows after the header with at least as many cells as the header less one
    Kolom kolom;
};
// The header is the first row with more than 2 non-empty cells; nothing when there is none.
std::optional<Mutasi> dariTabel(const Tabel& tabel);

enum class GagalBaca {
    TerlaluBesar, // "File terlalu besar (maks 5 MB)"
    TidakTerbaca, // the file cannot be opened or read
    BukanTabel,   // "Isi file tidak terbaca sebagai tabel"
};
// The message shown for a failed read.
QString pesanGagal(GagalBaca g);
// Reads a statement file: at most kBatasUkuran bytes, decoded as UTF-8 (malformed bytes become U+FFFD).
std::variant<Mutasi, GagalBaca> bacaFile(const QString& path);

// One incoming amount of the statement.
struct Entri {
    QString id;  // the row's place, date, description and amount: two equal lines are two entries
    QString tgl; // the date cell as it stands
    QString ket; // the description cell as it stands
    double nominal = 0;
};
// The entries of the data rows whose amount cell is an incoming amount, in the file's order; a cell of a column
// the row lacks reads as the empty text.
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
