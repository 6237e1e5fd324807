// The fixture of the payables tests: the screen-test fixture of tests/support.
#pragma once

#include "layar/lingkungan_layar.h"

using NavigatorHutang = NavigatorTes;
using LingkunganHutang = LingkunganLayar;
namespace tes_hutang = tes_layar;
