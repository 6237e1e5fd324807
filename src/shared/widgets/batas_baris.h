// batas_baris: a detail page or a sheet is not a list page, so it shows at most a hundred rows of a reply's list,
// then one grey line that says how many more there are. A huge reply never freezes the screen.
#pragma once

#include "core/json.h"

#include <QString>

#include <cstddef>
#include <functional>

class QBoxLayout;
class QLabel;
class QWidget;

namespace batas_baris {

inline constexpr std::size_t kMaks = 100;

// The grey line "… dan <sisa> <benda> lainnya" (object name "sisaBaris").
QLabel* catatanSisa(std::size_t sisa, const QString& benda);

// Adds catatanSisa to v.
void tambahCatatan(QBoxLayout* v, std::size_t sisa, const QString& benda);

// Calls tambahSatu for each of the first maks rows of baris (any range with size()), then adds catatanSisa to v
// when rows were left out.
template <typename Baris, typename F>
void tambah(QBoxLayout* v, const Baris& baris, const QString& benda, F&& tambahSatu, std::size_t maks = kMaks)
{
    std::size_t n = 0;
    for (const auto& r : baris) {
        if (n == maks) {
            tambahCatatan(v, static_cast<std::size_t>(baris.size()) - maks, benda);
            return;
        }
        ++n;
        tambahSatu(r);
    }
}

// For rows the user works on (lines that are edited, moved or deleted), where every row must be reachable: adds
// the widget buat makes for each of the first maks rows of baris (nullptr: none), then a text button "Tampilkan
// <n> <benda> lainnya" (object name "tombolSisaBaris") that adds the next maks rows in its place, until all are
// shown. buat is kept by the button, so it may capture only what outlives it (the screen).
void tambahBertahap(QBoxLayout* v, const Json& baris, const QString& benda, std::function<QWidget*(const Json&)> buat,
                    std::size_t maks = kMaks);

} // namespace batas_baris
