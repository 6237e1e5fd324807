/*
 * Turns PnL operations into server requests and interprets their replies. Simple writes build a
 * body with bodyNo or bodyPos and pass through tulis, which reduces the reply to an error text or
 * nothing; creation, detail, automatic fills and the candidate list hand back the raw JSON
 * instead. The list state is loaded by muat, and deletion is the one write that calls it itself,
 * so after other writes the caller must reload what it shows. The pnl helpers at the end serve
 * display and number reading.
 */
#include "features/pnl/pnl_provider.h"
#include "core/nominal.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "shared/warna.h"

#include <QPointer>

#include <cmath>

namespace {

Json bodyNo(const QString& noPnl)
{
    Json b = Json::object();
    b["noPnl"] = json::s(noPnl);
    return b;
}

Json bodyPos(const QString& noPnl, qint64 idPos)
{
    // Line requests extend the PnL body, so idPos is always sent together with the noPnl it
    // belongs to.
    Json b = bodyNo(noPnl);
    b["idPos"] = idPos;
    return b;
}

Json tanggal(const std::optional<QDate>& d)
{
    // A date not chosen and an invalid one are both sent as JSON null, not as an empty string.
    if (!d || !d->isValid())
        return nullptr;
    return json::s(d->toString(QStringLiteral("yyyy-MM-dd")));
}

// A JSON real even for a whole value (1 is sent as 1.0); a non-finite value is sent as 0.0.
double nyata(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

// Free text is trimmed here, so callers can pass fields as typed; jenis goes out unchanged. The
// participants arrive as text and leave as an integer.
Json PnlFormBaru::json() const
{
    Json f = Json::object();
    f["judul"] = json::s(judul.trimmed());
    f["jenis"] = json::s(jenis);
    f["klien"] = json::s(klien.trimmed());
    f["kodeKegiatan"] = json::s(kodeKegiatan.trimmed());
    f["tanggalKegiatan"] = tanggal(mulai);
    f["tanggalSelesai"] = tanggal(selesai);
    f["jumlahPeserta"] = pnl::bacaPeserta(peserta);
    return f;
}

PnlController::PnlController(Layanan& layanan, QObject* parent)
    : DaftarMuat(layanan, parent)
{
}

PnlController& pnlControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<PnlController>();
}

QCoro::Task<> PnlController::muat()
{
    Json body = Json::object();
    body["filter"] = Json::object();
    // The task from muatDari is returned directly; the body is moved into it and the fallback text
    // travels along for a failed load.
    return muatDari(QStringLiteral("daftar-pnl"), std::move(body), QStringLiteral("Gagal memuat PNL"));
}

QCoro::Task<Json> PnlController::buat(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    // Creation uses postBisaDiantrekan where the other requests made directly here use post. The
    // raw reply goes back to the caller, which has to judge the outcome and reload the list.
    co_return co_await layanan_.apiClient().postBisaDiantrekan(QStringLiteral("buat-pnl"), std::move(body));
}

QCoro::Task<Json> PnlController::detail(QString noPnl)
{
    co_return co_await layanan_.apiClient().post(QStringLiteral("detail-pnl"), bodyNo(noPnl));
}

// The shared path of the simple writes. Its parameters are taken by value because the coroutine
// suspends during the request, and references to the callers' temporaries would dangle by then. No
// member is touched after the await, so no guard on the controller is needed here.
QCoro::Task<std::optional<QString>> PnlController::tulis(QString aksi, Json body, QString cadangan)
{
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    co_return hasil_aksi::galat(reply, cadangan);
}

QCoro::Task<std::optional<QString>> PnlController::ajukan(QString noPnl)
{
    return tulis(QStringLiteral("ajukan-pnl"), bodyNo(noPnl), QStringLiteral("Gagal mengajukan PNL"));
}

QCoro::Task<std::optional<QString>> PnlController::terbitkan(QString noPnl)
{
    return tulis(QStringLiteral("terbitkan-pnl"), bodyNo(noPnl), QStringLiteral("Gagal menerbitkan PNL"));
}

QCoro::Task<std::optional<QString>> PnlController::tutup(QString noPnl)
{
    return tulis(QStringLiteral("tutup-pnl"), bodyNo(noPnl), QStringLiteral("Gagal menutup PNL"));
}

QCoro::Task<std::optional<QString>> PnlController::bukaKunci(QString noPnl, QString catatan)
{
    Json body = bodyNo(noPnl);
    Json form = Json::object();
    // The note is sent even when it is empty, so the form always carries the key.
    form["catatan"] = json::s(catatan);
    body["form"] = std::move(form);
    return tulis(QStringLiteral("buka-kunci-pnl"), std::move(body), QStringLiteral("Gagal membuka kunci PNL"));
}

// Does not use tulis, because a successful deletion must also refresh the list. An error returns
// before the reload and leaves the list state untouched.
QCoro::Task<std::optional<QString>> PnlController::hapusPnl(QString noPnl)
{
    QPointer<PnlController> self(this);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("hapus-pnl"), bodyNo(noPnl));
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal menghapus PNL")))
        co_return galat;
    // The controller may be gone once the reply arrives; the reload is then skipped, yet the
    // deletion still counts as a success. The outcome of the reload itself is not reported in the
    // answer either.
    if (self)
        co_await muat();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> PnlController::ubahHeader(QString noPnl, QString judul, QString klien,
                                                              Json jumlahPeserta)
{
    Json body = bodyNo(noPnl);
    Json form = Json::object();
    form["judul"] = json::s(judul);
    form["klien"] = json::s(klien);
    // Passed on as JSON without conversion, so a stored count keeps the number form in which it
    // came.
    form["jumlahPeserta"] = jumlahPeserta;
    body["form"] = std::move(form);
    return tulis(QStringLiteral("ubah-pnl-header"), std::move(body), QStringLiteral("Gagal mengubah header"));
}

QCoro::Task<std::optional<QString>> PnlController::tambahPos(QString noPnl, QString tipe, QString namaPos, double qty,
                                                             double harga)
{
    Json body = bodyNo(noPnl);
    Json form = Json::object();
    // The type is sent only when a line is added. ubahPos has no such key, which matches FormPos
    // offering the type for new lines only.
    form["tipe"] = json::s(tipe);
    form["namaPos"] = json::s(namaPos);
    form["qty"] = nyata(qty);
    form["harga"] = nyata(harga);
    body["form"] = std::move(form);
    return tulis(QStringLiteral("tambah-pnl-pos"), std::move(body), QStringLiteral("Gagal menambah pos"));
}

QCoro::Task<std::optional<QString>> PnlController::ubahPos(QString noPnl, qint64 idPos, QString namaPos, double qty,
                                                           double harga)
{
    Json body = bodyPos(noPnl, idPos);
    Json form = Json::object();
    form["namaPos"] = json::s(namaPos);
    // Quantity and price pass through nyata, since JSON has no notation for NaN or infinity.
    form["qty"] = nyata(qty);
    form["harga"] = nyata(harga);
    body["form"] = std::move(form);
    return tulis(QStringLiteral("ubah-pnl-pos"), std::move(body), QStringLiteral("Gagal mengubah pos"));
}

QCoro::Task<std::optional<QString>> PnlController::hapusPos(QString noPnl, qint64 idPos)
{
    return tulis(QStringLiteral("hapus-pnl-pos"), bodyPos(noPnl, idPos), QStringLiteral("Gagal menghapus pos"));
}

QCoro::Task<std::optional<QString>> PnlController::pindahPos(QString noPnl, qint64 idPos, QString arah)
{
    Json body = bodyPos(noPnl, idPos);
    // The direction sits beside idPos at the top level of the body, not inside a "form" object as
    // edited values do.
    body["arah"] = json::s(arah);
    return tulis(QStringLiteral("pindah-pnl-pos"), std::move(body), QStringLiteral("Gagal memindah urutan pos"));
}

QCoro::Task<std::optional<QString>> PnlController::ubahRealisasi(QString noPnl, qint64 idPos, double realisasi)
{
    Json body = bodyPos(noPnl, idPos);
    Json form = Json::object();
    // The amount replaces nothing else on the line: this request carries only the realised value,
    // apart from ubahPos with its name, quantity and price.
    form["realisasi"] = nyata(realisasi);
    body["form"] = std::move(form);
    return tulis(QStringLiteral("ubah-pnl-realisasi"), std::move(body), QStringLiteral("Gagal mengisi realisasi"));
}

QCoro::Task<Json> PnlController::isiRealisasiOtomatis(QString noPnl)
{
    // This and the next two fills return the whole reply, so the caller must check it for an error
    // itself.
    co_return co_await layanan_.apiClient().post(QStringLiteral("isi-realisasi-otomatis-pnl"), bodyNo(noPnl));
}

QCoro::Task<Json> PnlController::isiRealisasiDariHutang(QString noPnl)
{
    co_return co_await layanan_.apiClient().post(QStringLiteral("isi-realisasi-hutang-pnl"), bodyNo(noPnl));
}

QCoro::Task<Json> PnlController::isiRealisasiDariFeeTrainer(QString noPnl)
{
    co_return co_await layanan_.apiClient().post(QStringLiteral("isi-realisasi-feetrainer-pnl"), bodyNo(noPnl));
}

QCoro::Task<Json> PnlController::daftarCalonPic()
{
    co_return co_await layanan_.apiClient().post(QStringLiteral("daftar-calon-pic"), Json::object());
}

QCoro::Task<std::optional<QString>> PnlController::buatPot(QString noPnl, QString picUserId)
{
    Json body = bodyNo(noPnl);
    // Like arah, the holder's id is a top-level key and not part of a "form".
    body["picUserId"] = json::s(picUserId);
    return tulis(QStringLiteral("buat-pot-pnl"), std::move(body), QStringLiteral("Gagal membuat pot"));
}

namespace pnl {

QColor warnaStatus(const QString& status)
{
    // The comparison is exact and case-sensitive: "Terbit" is green, but "terbit", an empty status
    // or an unknown one falls through to the dim colour at the end.
    if (status == QLatin1String("Terbit") || status == QLatin1String("Selesai"))
        return theme::c(theme::warna::statusHijau);
    if (status == QLatin1String("Diajukan"))
        return theme::c(theme::warna::statusOranye);
    if (status == QLatin1String("Ditolak"))
        return theme::c(theme::warna::statusMerah);
    if (status == QLatin1String("Draft"))
        return theme::c(theme::warna::statusAbu);
    return theme::c(theme::warna::statusRedup);
}

qint64 bacaPeserta(const QString& teks)
{
    // Text that yields no whole number counts as 0, so callers cannot tell it from a typed 0.
    return nominal::bacaBulat(teks).nilai.value_or(0);
}

QString persen(double nilai)
{
    // NaN and infinity are shown as "0.0%". Finite values get one decimal with a point whatever
    // the locale: 12.34 becomes "12.3%" and 5 becomes "5.0%".
    if (!std::isfinite(nilai))
        nilai = 0;
    return QString::number(nilai, 'f', 1) + QLatin1Char('%');
}

} // namespace pnl
