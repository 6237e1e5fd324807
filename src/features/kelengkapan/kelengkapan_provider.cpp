#include "features/kelengkapan/kelengkapan_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"
#include "shared/theme.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/message_bar.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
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

KelengkapanState KelengkapanState::salin(std::optional<QString> error_, bool loading_) const
{
    KelengkapanState s = *this;
    s.error = std::move(error_);
    s.loading = loading_;
    return s;
}

KelengkapanController::KelengkapanController(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
    connect(&layanan_.session(), &SessionStore::berubah, this, [this] {
        if (!layanan_.session().sudahMasuk())
            reset();
    });
}

KelengkapanController& kelengkapanControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<KelengkapanController>();
}

void KelengkapanController::setState(KelengkapanState s)
{
    state_ = std::move(s);
    emit berubah();
}

void KelengkapanController::reset()
{
    ++muatKe_;
    setState(KelengkapanState{});
}

QCoro::Task<> KelengkapanController::muat()
{
    QPointer<KelengkapanController> self(this);
    const quint64 ke = ++muatKe_;
    setState(state_.salin(std::nullopt, true));
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-perlu-dilengkapi-saya"));
    if (!self || ke != muatKe_)
        co_return;
    if (!json::benar(reply, "ok")) {
        setState(state_.salin(hasil_aksi::galat(reply, QStringLiteral("Gagal memuat kelengkapan dokumen")), false));
        co_return;
    }
    KelengkapanState s;
    const Json& data = json::larik(reply, "data");
    s.rows.assign(data.begin(), data.end());
    setState(std::move(s));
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
    if (self)
        co_await muat();
    co_return std::nullopt;
}

QCoro::Task<Json> KelengkapanController::daftarSemuaAktif()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-semua-kelengkapan"));
}

namespace kelengkapan_provider {

std::optional<qint64> idBaris(const Json& baris)
{
    const Json* id = json::ambil(baris, "id");
    if (!id)
        return std::nullopt;
    if (id->is_number_integer())
        return id->is_number_unsigned() ? static_cast<qint64>(id->get<std::uint64_t>()) : id->get<std::int64_t>();
    if (id->is_number_float()) {
        const double d = id->get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return static_cast<qint64>(d);
    }
    return std::nullopt;
}

QCoro::Task<> bukaMintaKelengkapan(QWidget* konteks, Layanan& layanan, QString refTipe, QString refId)
{
    QPointer<QWidget> k(konteks);
    // "Kirim" closes the dialog whatever the field holds; a blank note is answered below.
    const auto catatan = co_await dialog_kit::mintaTeks(konteks, QStringLiteral("Minta Kelengkapan"),
                                                        QStringLiteral("Apa yang kurang? (wajib)"), {}, 0, 3, false,
                                                        QStringLiteral("Kirim"));
    if (!catatan)
        co_return;
    const QString teks = catatan->trimmed();
    if (teks.isEmpty()) {
        if (k)
            message_bar::tampilkan(k, QStringLiteral("Catatan wajib diisi"), theme::c(theme::warna::galat),
                                   std::chrono::seconds(4));
        co_return;
    }
    auto tugas = kelengkapanControllerProvider(layanan).mintaKelengkapan(refTipe, refId, teks);
    const std::optional<QString> galat = co_await std::move(tugas);
    if (!k)
        co_return;
    if (!galat)
        message_bar::tampilkan(k, QStringLiteral("Permintaan kelengkapan terkirim"), theme::c(theme::warna::sukses));
    else
        message_bar::tampilkan(k, *galat, theme::c(theme::warna::galat));
}

} // namespace kelengkapan_provider
