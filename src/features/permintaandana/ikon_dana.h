// Icons the fund and expense screens use that the shared icon table does not list yet.
#pragma once

#include "shared/ikon.h"

namespace ikon_dana {
inline void pastikan()
{
    if (!ikon::kodeTitik(u"checklist"))
        ikon::daftarkan(QStringLiteral("checklist"), 0xe6b1);
    if (!ikon::kodeTitik(u"event_repeat"))
        ikon::daftarkan(QStringLiteral("event_repeat"), 0xeb7b);
    if (!ikon::kodeTitik(u"assignment"))
        ikon::daftarkan(QStringLiteral("assignment"), 0xe85d);
}
} // namespace ikon_dana
