// The approval inbox's cards: title, detail lines, the main amount and the "Tolak" / "Setujui" pair, one
// layout per kind of document.
#pragma once

#include "core/json.h"
#include "features/approval/approval_provider.h"

#include <QString>

#include <functional>
#include <vector>

class ApiClient;
class QWidget;

namespace approval_kartu {

// The tab label before the count ("Request (", ...), and the sentence of an empty queue.
QString labelTab(JenisApproval jenis);
QString kalimatKosong(JenisApproval jenis);

// The lines a card shows under its bold title, as texts (for a row of that kind).
QString judul(JenisApproval jenis, const Json& baris);

// Makes the card of a row; the two buttons call tolak and setujui. objectNames: "kartuApproval",
// "tombolTolak", "tombolSetujui", "labelJumlah".
QWidget* buat(JenisApproval jenis, const Json& baris, ApiClient& api, std::function<void()> tolak,
              std::function<void()> setujui);
// Fills a card made by buat (for another row of the list) with baris instead of making one; false, with the
// card untouched, when it cannot show baris (another kind, an optional part the one row has and the other lacks,
// or a card with a photo, which shows its own document's photo only).
bool isiUlang(QWidget* kartu, JenisApproval jenis, const Json& baris, std::function<void()> tolak,
              std::function<void()> setujui);

} // namespace approval_kartu
