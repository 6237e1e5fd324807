// The upper cards of the PnL detail, built from the detail's record: the header card with the title, client and
// kind and its four figures, and the information rows (empty values are left out).
#pragma once

#include "core/json.h"

class QWidget;

namespace pnl_detail_kartu {

// The header card "kartuHeaderPnl": title, "client · kind", then revenue and profit budgets, realised revenue and
// margin (each figure labelled "ringkasan:<label>").
QWidget* kartuHeader(const Json& detail);
// The information rows "barisInfo": status, event date, participants, author and approval note, each value
// labelled "nilai:<label>".
QWidget* barisInfo(const Json& detail);

} // namespace pnl_detail_kartu
