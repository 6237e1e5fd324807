// Inside the dialog kit only: the answers tests queued for the next modal, shared by its source files.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace dialog_kit::dalam {
// The next queued answer (setNextAnswer), taken; nothing when none is queued.
std::optional<QVariant> ambilJawaban();
// The next queued file name (setNextFileName), taken; nothing when none is queued.
std::optional<QString> ambilNamaFile();
} // namespace dialog_kit::dalam
