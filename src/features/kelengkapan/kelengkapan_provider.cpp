/*
 * Turns the completeness actions into server posts and each reply into what a caller can use: rows
 * in the list state, an error text or nothing, or the raw reply. The own list lives in the state
 * inherited from DaftarMuat, and a request marked done refreshes it through muat. The full list
 * bypasses that state, so fetching it leaves the own rows untouched.
 */
#include "features/kelengkapan/kelengkapan_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>
#include <QWidget>

#include <cmath>

namespace {
Json bodyMinta(const QString& refTipe, const QString& refId, const QString& catatan)
{
    Json b = Json::object();
    b["refTipe"] = json::dariTeks(refTipe);
    b["refId"] = json::dariTeks(refId);
    b["catatan"] = json::dariTeks(catatan);
    return b;
}
} // namespace

KelengkapanController::KelengkapanController(Layanan& layanan, QObject* parent)
    : DaftarMuat(layanan, parent)
{
}

KelengkapanController& kelengkapanControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<KelengkapanController>();
}

QCoro::Task<> KelengkapanController::muat()
{
    return muatDari(QStringLiteral("daftar-perlu-dilengkapi-saya"), std::nullopt,
                    QStringLiteral("Gagal memuat kelengkapan dokumen"));
}

QCoro::Task<std::optional<QString>> KelengkapanController::mintaKelengkapan(QString refTipe, QString refId,
                                                                            QString catatan)
{
    const Json reply =
        co_await layanan_.apiClient().post(QStringLiteral("minta-kelengkapan"), bodyMinta(refTipe, refId, catatan));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal meminta kelengkapan"));
}

QCoro::Task<std::optional<QString>> KelengkapanController::tandaiDilengkapi(qint64 id)
{
    QPointer<KelengkapanController> self(this);
    Json body = Json::object();
    body["id"] = id;
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("tandai-dilengkapi"), std::move(body));
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal menandai selesai")))
        co_return galat;
    // The reload is awaited, so the caller resumes with the own list already renewed. Its outcome
    // does not change the answer, because the mark itself went through.
    if (self)
        co_await muat();
    co_return std::nullopt;
}

QCoro::Task<Json> KelengkapanController::daftarSemuaAktif()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-semua-kelengkapan"));
}

namespace kelengkapan_provider {

// A float with a whole value counts too: 12.0 gives 12, while 12.5, the text "12" and a missing id
// give nothing.
std::optional<qint64> idBaris(const Json& baris)
{
    const Json* id = json::ambil(baris, "id");
    if (!id)
        return std::nullopt;
    if (id->is_number_integer())
        return id->is_number_unsigned() ? static_cast<qint64>(id->get<std::uint64_t>()) : id->get<std::int64_t>();
    if (id->is_number_float()) {
        const double d = id->get<double>();
        // The bound lies below 2^53 (about 9.007e15), up to which a double holds every whole
        // number exactly, so the cast neither overflows nor lands on a neighbouring id.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return static_cast<qint64>(d);
    }
    return std::nullopt;
}

} // namespace kelengkapan_provider
