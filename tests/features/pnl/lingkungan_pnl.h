// The fixture of the PnL screens' tests: the router-based screen-test fixture of tests/support (shared services
// over the test server with a signed-in user, the program's own router over its route table so pushes and pops run
// as in the program, and small readers of what the user sees: message bars, the open dialog, labels and buttons by
// name).
#pragma once

#include "layar/layar_rute.h"

namespace tes_pnl {

using tes_layar::parse;
using tes_layar::teks;
using Layar = LayarRute;

} // namespace tes_pnl
