// The fixture of the purchasing screens' tests: the router-based screen-test fixture of tests/support (shared
// services over the test server with a signed-in user, and the program's own router over its route table, so
// pushes and pops run as in the program).
#pragma once

#include "layar/layar_rute.h"

namespace tes_beli {

using tes_layar::parse;
using tes_layar::teks;

struct Layar : LayarRute {
    Layar()
        : LayarRute(QSize(1000, 1200))
    {
    }
};

} // namespace tes_beli
