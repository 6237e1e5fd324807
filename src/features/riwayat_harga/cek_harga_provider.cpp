#include "features/riwayat_harga/cek_harga_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

CekHargaController::CekHargaController(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
    connect(&layanan_.session(), &SessionStore::berubah, this, [this] {
        if (layanan_.session().sudahMasuk())
            return;
        ++generasi_;
        setState(CekHargaState{});
    });
}

CekHargaController& cekHargaControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<CekHargaController>();
}

void CekHargaController::setState(CekHargaState s)
{
    state_ = std::move(s);
    emit berubah();
}

QCoro::Task<> CekHargaController::cari(QString keyword)
{
    QPointer<CekHargaController> self(this);
    const quint64 generasi = generasi_;
    CekHargaState mulai;
    mulai.loading = true;
    setState(std::move(mulai));
    Json body = Json::object();
    body["keyword"] = json::s(keyword);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("cari-histori-harga"), std::move(body));
    if (!self || generasi != generasi_)
        co_return;
    CekHargaState s;
    if (json::benar(reply, "ok")) {
        s.ditemukan = json::bulat(reply, "ditemukan", 0);
        const Json& ringkasan = json::objek(reply, "ringkasan");
        s.ringkasan = ringkasan.is_object() ? ringkasan : Json::object();
        for (const Json& r : json::larik(reply, "data"))
            s.rows.push_back(r);
    } else {
        s.error = hasil_aksi::pesan(reply, QStringLiteral("Gagal mencari histori harga"));
    }
    setState(std::move(s));
}

QCoro::Task<std::optional<QString>> CekHargaController::simpanCatatan(QString ref, QString catatan)
{
    Json body = Json::object();
    body["ref"] = json::s(ref);
    body["catatan"] = json::s(catatan);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("simpan-catatan-harga"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal menyimpan catatan"));
}
