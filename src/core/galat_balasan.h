// The outcome of a server action as the text to show: nothing when the reply says ok, else its error or a fallback.
#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace galat_balasan {

inline std::optional<QString> dari(const Json& reply, const QString& cadangan)
{
    if (json::benar(reply, "ok"))
        return std::nullopt;
    return json::teksOpsional(reply, "error").value_or(cadangan);
}

} // namespace galat_balasan
