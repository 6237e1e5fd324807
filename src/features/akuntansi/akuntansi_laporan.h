// The three reports of the accounting hub (trial balance, balance sheet, profit and loss) as rows of a list, each
// exactly as the server computed it: the client adds nothing up. A report becomes a list of small row records
// ({"jenis": ...}) that the hub's list pages turn into widgets as they scroll into view.
#pragma once

#include "core/json.h"

#include <vector>

class QWidget;

namespace akuntansi_laporan {

// The rows of each report map; an empty list when the report has nothing to show (the tab's empty sentence).
// A missing list counts as empty, a missing number as 0, a missing or non-true `balance` as not balanced.
std::vector<Json> barisTrialBalance(const Json& trialBalance);
std::vector<Json> barisNeraca(const Json& neraca);
std::vector<Json> barisLabaRugi(const Json& labaRugi);

// A group of accounts: its bold title, one line per account (`saldo`), and the "Total <title>" line; nothing at
// all when the group has no rows.
void grupAkun(std::vector<Json>& out, const QString& judul, const Json& baris, const Json* total);
// One bold line: label at the left, the amount at the right.
Json totalBaris(const QString& label, const Json* jumlah);

// The widget of one report row (a NeuCard for a trial-balance account, plain lines otherwise).
QWidget* buat(const Json& baris);
// Fills a widget buat made (for another row) with baris, when it was made for a row of baris's kind; false otherwise.
bool isi(QWidget* w, const Json& baris);

} // namespace akuntansi_laporan
