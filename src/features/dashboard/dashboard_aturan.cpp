// The dashboard's rules: which page a key opens, the task summary, badge and card texts, task colours.
#include "features/dashboard/dashboard_screen.h"

#include "core/antrean/antrean_store.h"
#include "core/layanan.h"
#include "core/session.h"
#include "features/antrean/konfirmasi_logout.h"
#include "features/dashboard/dashboard_provider.h"
#include "features/menu/laci_menu.h"
#include "features/menu/menu_samping.h"
#include "features/pesan/tombol_pesan.h"
#include "features/profil/profil_ringkas.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/lencana.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

namespace dashboard {

// Keys are matched exactly, including case. The route can't be built by putting a slash before the
// key: "request" and "permintaandana" share "/approval", "master" opens "/masterdata" and
// "email-queue" opens "/emailqueue". A new page therefore needs its own row here, or its cards and
// tasks end in the "belum tersedia" message.
std::optional<QString> ruteHalaman(const QString& kunci)
{
    static const QHash<QString, QString> peta = {
        {QStringLiteral("pettycash"), QStringLiteral("/pettycash")},
        {QStringLiteral("invoice"), QStringLiteral("/invoice")},
        {QStringLiteral("approval"), QStringLiteral("/approval")},
        {QStringLiteral("request"), QStringLiteral("/approval")},
        {QStringLiteral("permintaandana"), QStringLiteral("/approval")},
        {QStringLiteral("cashflow"), QStringLiteral("/cashflow")},
        {QStringLiteral("hutang"), QStringLiteral("/hutang")},
        {QStringLiteral("history"), QStringLiteral("/history")},
        {QStringLiteral("aset"), QStringLiteral("/aset")},
        {QStringLiteral("feetrainer"), QStringLiteral("/feetrainer")},
        {QStringLiteral("etoll"), QStringLiteral("/etoll")},
        {QStringLiteral("closing"), QStringLiteral("/closing")},
        {QStringLiteral("tinjau"), QStringLiteral("/tinjau")},
        {QStringLiteral("tagihanrutin"), QStringLiteral("/tagihanrutin")},
        {QStringLiteral("pengiriman"), QStringLiteral("/pengiriman")},
        {QStringLiteral("sertifikat"), QStringLiteral("/sertifikat")},
        {QStringLiteral("mutasibank"), QStringLiteral("/mutasibank")},
        {QStringLiteral("masukan"), QStringLiteral("/masukan")},
        {QStringLiteral("po"), QStringLiteral("/po")},
        {QStringLiteral("pnl"), QStringLiteral("/pnl")},
        {QStringLiteral("pengeluaranpribadi"), QStringLiteral("/pengeluaranpribadi")},
        {QStringLiteral("akuntansi"), QStringLiteral("/akuntansi")},
        {QStringLiteral("auditlog"), QStringLiteral("/auditlog")},
        {QStringLiteral("email-queue"), QStringLiteral("/emailqueue")},
        {QStringLiteral("integritas"), QStringLiteral("/integritas")},
        {QStringLiteral("backup"), QStringLiteral("/backup")},
        {QStringLiteral("izin"), QStringLiteral("/izin")},
        {QStringLiteral("master"), QStringLiteral("/masterdata")},
        {QStringLiteral("kelengkapan"), QStringLiteral("/kelengkapan")},
        {QStringLiteral("direktur"), QStringLiteral("/direktur")},
        {QStringLiteral("verifikasi"), QStringLiteral("/verifikasi")},
        {QStringLiteral("ads"), QStringLiteral("/ads")},
        {QStringLiteral("cekharga"), QStringLiteral("/cekharga")},
    };
    const auto it = peta.constFind(kunci);
    if (it == peta.constEnd())
        return std::nullopt;
    return it.value();
}

// Counts items, not rows, and sorts in one pass by collecting the other rows apart. For danger 0,
// warning 3, danger 2 and a plain 5, the first row is dropped, total is 10, mendesak is 2, and
// urut holds danger 2, warning 3, plain 5. The rows are copied, so the result stays valid after
// the source list is replaced.
RingkasanTugas ringkasTugas(const std::vector<Json>& tugas)
{
    RingkasanTugas r;
    std::vector<Json> lain;
    for (const Json& t : tugas) {
        const qint64 n = json::bulat(t, "jumlah");
        // Rows with zero or a negative jumlah are skipped before the sums, so a negative one can't
        // lower the total, and the task sheet doesn't list them.
        if (n <= 0)
            continue;
        r.total += n;
        if (json::teks(t, "warna") == QLatin1String("danger")) {
            r.mendesak += n;
            r.urut.push_back(t);
        } else {
            lain.push_back(t);
        }
    }
    // Appending the rest after the loop keeps the server's order inside both groups without a
    // sort.
    r.urut.insert(r.urut.end(), lain.begin(), lain.end());
    return r;
}

QString teksLencana(qint64 total)
{
    // Zero and negative totals give an empty text; 99 still shows as "99", and 100 is the first to
    // become "99+".
    if (total <= 0)
        return {};
    return total > 99 ? QStringLiteral("99+") : QString::number(total);
}

QString nilaiKartu(const Json& kartu)
{
    if (json::teks(kartu, "tipe") == QLatin1String("uang")) {
        // The raw JSON value is handed over rather than its text, so formatRupiah sees the type
        // the server sent. When "nilai" is absent it receives a null Json, which avoids
        // dereferencing the null pointer.
        const Json* nilai = json::ambil(kartu, "nilai");
        return format::formatRupiah(nilai ? *nilai : Json());
    }
    return json::teks(kartu, "nilai");
}

QColor warnaTugas(const Json& tugas)
{
    // Any text other than "danger" or "warning" falls through to the primary colour, so a colour
    // name the program doesn't know still gives a usable badge. Only "danger" also counts as
    // urgent in ringkasTugas.
    const QString w = json::teks(tugas, "warna");
    if (w == QLatin1String("danger"))
        return theme::c(theme::warna::galat);
    if (w == QLatin1String("warning"))
        return theme::c(kOranye);
    return theme::c(theme::warna::primer);
}

} // namespace dashboard
