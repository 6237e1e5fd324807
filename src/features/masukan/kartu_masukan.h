// The card of one suggestion on the list "Masukan Menu": its chips, texts, photo, reply, support, decision and
// delete, its comments and its own comment field; filled again for other suggestions as the list scrolls.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

class MasukanScreen;

namespace kartu_masukan {

// The card of baris on layar's list (the list page fills a card made before with it, or makes one).
KartuBaris kartu(MasukanScreen& layar, const Json& baris);

} // namespace kartu_masukan
