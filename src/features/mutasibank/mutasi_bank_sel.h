// The direction marks of a statement's cells, shared by the cell reader and the table reader.
#pragma once

#include "features/mutasibank/mutasi_bank_baca.h"

#include <QString>

namespace mutasi_bank {

enum class Tanda { Tidak, Masuk, Keluar, Asing };
// The debit/credit mark of a mark column's cell ("D", "K", "CR.", "Debet"...): Tidak for an empty cell, Asing for
// a word that is no mark.
Tanda tandaSel(const QString& sel);

} // namespace mutasi_bank
