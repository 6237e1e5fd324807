// The fixture of the invoice tests: the screen-test fixture of tests/support.
#pragma once

#include "layar/lingkungan_layar.h"

using NavigatorInvoice = NavigatorTes;
using LingkunganInvoice = LingkunganLayar;
namespace tes_invoice = tes_layar;
