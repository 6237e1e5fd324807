// Inside the dialog kit only: the answers tests queued for the next modal, shared by its source files.
#pragma once

#include <QString>
#include <QVariant>

#include <coroutine>
#include <optional>

namespace dialog_kit::dalam {
// The next queued answer (setNextAnswer), taken; nothing when none is queued.
std::optional<QVariant> ambilJawaban();
// The next queued file name (setNextFileName), taken; nothing when none is queued.
std::optional<QString> ambilNamaFile();
// Resumes a wait whose dialog went with its window, once control is back in the event loop. The window is then
// gone whole, and the page that waited finds its guard empty instead of running on a half-destroyed object.
void lanjutkanSetelahHancur(std::coroutine_handle<> h);
} // namespace dialog_kit::dalam
