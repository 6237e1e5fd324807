/*
 * Runs the price-history search and saves notes on its records. cari() publishes a loading state
 * without rows, posts the keyword, then replaces that state with the result or an error.
 * simpanCatatan() leaves the state as it was, so a caller that wants the new note in the rows has
 * to search again.
 */
#include "features/riwayat_harga/cek_harga_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

CekHargaController::CekHargaController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<CekHargaState>(layanan, parent)
{
}

CekHargaController& cekHargaControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<CekHargaController>();
}

QCoro::Task<> CekHargaController::cari(QString keyword)
{
    QPointer<CekHargaController> self(this);
    const quint64 ke = mulaiMuat();
    CekHargaState kosong;
    kosong.loading = true;
    setState(std::move(kosong));
    Json body = Json::object();
    body["keyword"] = json::s(keyword);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("cari-histori-harga"), std::move(body));
    if (!self || !masihTerbaru(ke))
        co_return;
    CekHargaState s;
    // On an error the count stays 0 and the summary and rows stay empty, so no old result stands
    // beside the message.
    s.error = hasil_aksi::galat(reply, QStringLiteral("Gagal mencari histori harga"));
    if (!s.error) {
        s.ditemukan = json::bulat(reply, "ditemukan", 0);
        const Json& ringkasan = json::objek(reply, "ringkasan");
        s.ringkasan = ringkasan.is_object() ? ringkasan : Json::object();
        for (const Json& r : json::larik(reply, "data"))
            s.rows.push_back(r);
    }
    setState(std::move(s));
}

QCoro::Task<std::optional<QString>> CekHargaController::simpanCatatan(QString ref, QString catatan)
{
    Json body = Json::object();
    body["ref"] = json::s(ref);
    body["catatan"] = json::s(catatan);
    // No member is used after this wait, so no QPointer is needed.
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("simpan-catatan-harga"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal menyimpan catatan"));
}
