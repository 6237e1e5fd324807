/*
 * Loads the PDF engine from its module through one exported function and keeps the outcome, engine
 * or error text, for both accessors.
 */
#include "shared/widgets/pdf_modul.h"

#include "core/modul_dinamis.h"

namespace pdf_modul {

namespace {

struct Muatan {
    Mesin* mesin = nullptr;
    QString galat;
};

Muatan muat()
{
    Muatan m;
    QString galat;
    const auto buat = reinterpret_cast<KasoraBuatMesinPdf>(
        modul_dinamis::muat(QStringLiteral("kasora_pdf"), "kasora_buat_mesin_pdf", &galat));
    if (buat)
        m.mesin = buat();
    if (!m.mesin)
        m.galat = QStringLiteral("modul PDF tidak bisa dimuat (%1)")
                      .arg(buat ? QStringLiteral("tidak berisi mesin PDF") : galat);
    return m;
}

const Muatan& muatan()
{
    // A failed load is kept as well: later calls return the same null engine and text without
    // trying again.
    static const Muatan m = muat();
    return m;
}

} // namespace

Mesin* mesin()
{
    return muatan().mesin;
}

QString galatMuat()
{
    return muatan().galat;
}

} // namespace pdf_modul
