// The message of a form whose banner stands at the top of a scrolled column: showing or clearing it never moves
// what is under the pointer (the scroll position takes up the banner's change of height), and a message whose
// banner is then out of view also shows as a red message bar, so a press on "Simpan" at the bottom of a long
// form never seems to do nothing.
#pragma once

#include <QString>

#include <optional>

class ErrorBanner;

namespace pesan_form {

void tampilkan(ErrorBanner* banner, const std::optional<QString>& pesan);

} // namespace pesan_form
