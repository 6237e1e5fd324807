/*
 * Loads the expense list for one mark filter and posts a mark for one row, keeping the outcome in
 * a state that the screen draws. A load remembers its filter, takes a number from mulai, and after
 * the reply touches the state only if that number is still the newest. A mark that the server
 * accepts runs the same load again with the remembered filter, so rows and counts both come fresh
 * from the server.
 */
#include "features/verifikasi/verifikasi_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"

#include <QPointer>

namespace verifikasi {

Json bodyDaftar(const QString& status)
{
    Json filter = Json::object();
    filter["status"] = json::dariTeks(status);
    filter["kelompok"] = "";
    Json body = Json::object();
    body["filter"] = std::move(filter);
    return body;
}

// Gives an empty string when pengenal yields no key for the row.
QString kunciBaris(const Json& baris)
{
    return json::pengenal(baris, {"tipe", "refId"}, QLatin1Char('|')).value_or(QString());
}

QString pesanBarisTakLengkap()
{
    return QStringLiteral("Data pengeluaran ini tidak lengkap (jenis atau nomornya kosong), tidak bisa ditandai");
}

} // namespace verifikasi

VerifikasiController::VerifikasiController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<VerifikasiState>(layanan, parent)
{
}

VerifikasiController& verifikasiControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<VerifikasiController>();
}

void VerifikasiController::reset()
{
    // The filter is empty before the emptied state is announced.
    filter_.clear();
    MuatTerbaru<VerifikasiState>::reset();
}

QCoro::Task<> VerifikasiController::muat(QString status)
{
    QPointer<VerifikasiController> self(this);
    filter_ = status;
    const quint64 ke = mulai();
    const Json reply =
        co_await layanan_.apiClient().post(QStringLiteral("daftar-verifikasi"), verifikasi::bodyDaftar(status));
    // An outdated reply is dropped whole, its error included, so a slow failure cannot cover the
    // list of a later filter.
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat verifikasi"))) {
        gagal(*galat);
        co_return;
    }
    // Built from the defaults, so loading is false and an earlier error is gone once this state is
    // set.
    VerifikasiState s;
    s.ringkasan = json::objek(reply, "ringkasan");
    s.periode = json::teks(reply, "periode");
    const Json& items = json::larik(reply, "items");
    s.items.assign(items.begin(), items.end());
    setState(std::move(s));
}

QCoro::Task<std::optional<QString>> VerifikasiController::tandai(QString tipe, QString refId, QString status,
                                                                 QString catatan)
{
    if (tipe.trimmed().isEmpty() || refId.trimmed().isEmpty())
        co_return verifikasi::pesanBarisTakLengkap();
    QPointer<VerifikasiController> self(this);
    Json body = Json::object();
    body["tipe"] = json::dariTeks(tipe);
    body["refId"] = json::dariTeks(refId);
    body["status"] = json::dariTeks(status);
    body["catatan"] = json::dariTeks(catatan);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("tandai-verifikasi"), std::move(body));
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal menandai verifikasi")))
        co_return galat;
    // The mark is already accepted here: a reload that fails shows in the state only, and the
    // answer stays nullopt.
    if (self) {
        auto muatLagi = muat(filter_);
        co_await std::move(muatLagi);
    }
    co_return std::nullopt;
}
