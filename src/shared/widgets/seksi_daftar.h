// List sections: rows grouped under headers that show the group's name, its row count and its sum, for lists
// shown by month, by category or by person. The sections are flattened into the rows of the kit's list page
// (HalamanDaftar), a header being a row of its own, so long lists stay lazy.
//
//   auto seksi = seksi_daftar::kelompokkan(rows, [](const Json& r) { return bulanDari(r); },
//                                          [](const Json& r) { return json::angka(r, "nominal"); });
//   halaman->tampilkan(false, error, seksi_daftar::ratakan(seksi));
//   // in the card maker: if (seksi_daftar::kepala(baris)) return seksi_daftar::buatKepala(baris);
#pragma once

#include "core/json.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace seksi_daftar {

struct Seksi {
    QString judul;
    std::vector<Json> baris;
    double jumlah = 0;
};

// Groups rows by their key in the order each key is first met; sums nilai per group (no nilai: sum 0).
std::vector<Seksi> kelompokkan(const std::vector<Json>& baris, const std::function<QString(const Json&)>& kunci,
                               const std::function<double(const Json&)>& nilai = {});
// One header row {"_seksi": title, "_banyak": count, "_jumlah": sum} before each group's rows.
std::vector<Json> ratakan(const std::vector<Seksi>& seksi);
// Whether a flattened row is a header.
bool kepala(const Json& baris);
// The header widget of a header row: the title left, "<n> item · Rp<sum>" right.
QWidget* buatKepala(const Json& baris, QWidget* parent = nullptr);
// Fills a header widget made by buatKepala with another header row; false when w is no such header.
bool isiKepala(QWidget* w, const Json& baris);

} // namespace seksi_daftar
