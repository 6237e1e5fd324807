/*
 * Fetches the transactions to correct and the category master, and posts one correction at a time.
 * The controller is shared through Layanan, so the reload that follows a successful correction
 * reaches whoever listens to it.
 */
#include "features/tinjau/tinjau_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

TinjauController::TinjauController(Layanan& layanan, QObject* parent)
    : DaftarMuat(layanan, parent)
{
}

TinjauController& tinjauControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<TinjauController>();
}

QCoro::Task<> TinjauController::muat()
{
    return muatDari(QStringLiteral("daftar-perlu-tinjau"), std::nullopt, QStringLiteral("Gagal memuat data"));
}

QCoro::Task<std::optional<QString>> TinjauController::perbaiki(QString idBaris, QString kodeBaru)
{
    // Both checks come before the post, so a refused call leaves the server and the list as they
    // were.
    if (idBaris.trimmed().isEmpty())
        co_return QStringLiteral("Transaksi ini tidak punya nomor baris, kategorinya tidak bisa diperbaiki");
    if (kodeBaru.isEmpty())
        co_return QStringLiteral("Pilih rincian kategori dulu");
    QPointer<TinjauController> self(this);
    Json body = Json::object();
    body["idBaris"] = json::dariTeks(idBaris);
    body["kodeBaru"] = json::dariTeks(kodeBaru);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("perbaiki-kategori"), std::move(body));
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memperbaiki kategori")))
        co_return galat;
    // The server has already accepted the correction at this point. The answer is therefore
    // success even if the reload fails or the controller is gone and no reload is made.
    if (self)
        co_await muat();
    co_return std::nullopt;
}

QCoro::Task<Json> TinjauController::daftarKategori()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-kategori"));
}
