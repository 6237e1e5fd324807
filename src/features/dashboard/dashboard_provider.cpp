/*
 * Loads the dashboard from one server reply and publishes it as a new state. Each load takes a
 * number from mulai, and a reply is used only if its load is still the newest when it arrives.
 * Errors go through gagal, good replies through setState.
 */
#include "features/dashboard/dashboard_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

namespace {

std::vector<Json> barisDari(const Json& reply, std::string_view kunci)
{
    const Json& l = json::larik(reply, kunci);
    // The rows are copied because the reply dies with the coroutine.
    return std::vector<Json>(l.begin(), l.end());
}

// An integer as it stands, else its text read as a whole number; 0 when absent or not one.
qint64 bilanganBulat(const Json& reply, std::string_view kunci)
{
    const Json* v = json::ambil(reply, kunci);
    if (!v)
        return 0;
    if (v->is_number_integer())
        return json::bulat(*v);
    bool ok = false;
    // "12" with spaces around it gives 12, while "12.5" fails to parse and gives 0.
    const qint64 n = json::teks(*v).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

DashboardController::DashboardController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<DashboardState>(layanan, parent)
{
}

QCoro::Task<> DashboardController::muat()
{
    QPointer<DashboardController> self(this);
    const quint64 ke = mulai();
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("data-dashboard"));
    // self must be tested first, since masihTerbaru reads the controller.
    if (!self || !masihTerbaru(ke))
        co_return;

    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat dashboard"))) {
        gagal(*galat);
        co_return;
    }

    // Starting from defaults leaves loading false and error empty.
    DashboardState s;
    s.nama = json::teks(reply, "nama");
    s.role = json::teks(reply, "role");
    s.kartu = barisDari(reply, "kartu");
    s.tugas = barisDari(reply, "tugas");
    s.daftar = barisDari(reply, "daftar");
    s.totalTerlihat = bilanganBulat(reply, "totalTerlihat");
    setState(std::move(s));
}
