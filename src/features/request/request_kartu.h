// The card of one request on the request list, made once and filled again for other requests as the list scrolls.
#pragma once

#include "core/json.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "features/request/request_list_screen.h"

#include <functional>

class Layanan;
class QWidget;

namespace request_kartu {

using Jalankan = std::function<void(request_list::Aksi, const Json&)>;

// A card for the list's rows: its buttons act, through jalankan, on the request it shows when pressed.
QWidget* buat(Layanan& layanan, KeteranganDok::Berubah muatUlang, Jalankan jalankan);
// Fills w (made by buat) with r; false when w is no request card.
bool isi(QWidget* w, const Json& r, bool finance);

} // namespace request_kartu
