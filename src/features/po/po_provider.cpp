/*
 * Sends the purchase order actions to the server and holds the status and file name rules the PO
 * screens share. Calls such as detail(), buat() and ubah() hand the reply back unjudged, while
 * hapus(), voidPo() and kirimEmail() reduce it to an error text or nothing. Delete and void go
 * through tulisLaluMuat(), which reloads the list after a success. Only buat() uses the post that
 * can be queued.
 */
#include "features/po/po_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"
#include "shared/warna.h"
#include "shared/widgets/dokumen_lokal.h"

#include <QPointer>

#include <algorithm>

PoController::PoController(Layanan& layanan, QObject* parent)
    : DaftarMuat(layanan, parent)
{
}

PoController& poControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<PoController>();
}

namespace {

Json bodyNo(const QString& noPo)
{
    Json b = Json::object();
    b["noPo"] = json::s(noPo);
    return b;
}

} // namespace

QCoro::Task<> PoController::muat()
{
    return muatDari(QStringLiteral("daftar-po"), std::nullopt, QStringLiteral("Gagal memuat PO"));
}

QCoro::Task<Json> PoController::detail(QString noPo)
{
    co_return co_await layanan_.apiClient().post(QStringLiteral("detail-po"), bodyNo(noPo));
}

QCoro::Task<Json> PoController::buat(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    co_return co_await layanan_.apiClient().postBisaDiantrekan(QStringLiteral("buat-po"), std::move(body));
}

QCoro::Task<Json> PoController::ubah(QString noPo, Json form)
{
    Json body = bodyNo(noPo);
    body["form"] = std::move(form);
    co_return co_await layanan_.apiClient().post(QStringLiteral("ubah-po"), std::move(body));
}

// The arguments are taken by value because the coroutine still needs cadangan after the wait, when
// a reference to a caller's temporary would dangle.
QCoro::Task<std::optional<QString>> PoController::tulisLaluMuat(QString aksi, Json body, QString cadangan)
{
    QPointer<PoController> self(this);
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    const auto hasil = hasil_aksi::galat(reply, cadangan);
    // The list is reloaded only after a success and only while the controller exists. The outcome
    // of the write is returned either way, so a reload that fails does not turn a finished delete
    // into an error.
    if (!hasil && self)
        co_await muat();
    co_return hasil;
}

QCoro::Task<std::optional<QString>> PoController::hapus(QString noPo)
{
    return tulisLaluMuat(QStringLiteral("hapus-po"), bodyNo(noPo), QStringLiteral("Gagal menghapus PO"));
}

QCoro::Task<std::optional<QString>> PoController::voidPo(QString noPo, QString alasan)
{
    Json body = bodyNo(noPo);
    body["alasan"] = json::s(alasan);
    return tulisLaluMuat(QStringLiteral("void-po"), std::move(body), QStringLiteral("Gagal membatalkan PO"));
}

QCoro::Task<std::optional<QString>> PoController::kirimEmail(QString noPo)
{
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("kirim-email-po"), bodyNo(noPo));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal mengirim email"));
}

QCoro::Task<Json> PoController::cetakUlangPdf(QString noPo)
{
    co_return co_await layanan_.apiClient().post(QStringLiteral("cetak-ulang-po-pdf"), bodyNo(noPo));
}

QCoro::Task<Json> PoController::daftarVendor()
{
    co_return co_await layanan_.apiClient().post(QStringLiteral("daftar-vendor"));
}

namespace po {

QColor warnaStatus(const QString& status)
{
    // The comparisons are exact: "approved" in lower case or an empty status falls through to the
    // dimmed colour at the end.
    if (status == QLatin1String("Approved") || status == QLatin1String("Paid"))
        return theme::c(theme::warna::statusHijau);
    if (status == QLatin1String("Waiting Approval"))
        return theme::c(theme::warna::statusOranye);
    if (status == QLatin1String("Rejected") || status == QLatin1String("Void"))
        return theme::c(theme::warna::statusMerah);
    if (status == QLatin1String("Draft"))
        return theme::c(theme::warna::statusAbu);
    return theme::c(theme::warna::statusRedup);
}

QStringList aksiStatus(const QString& status)
{
    // "Paid" shares the colour of "Approved" but not its actions: it reaches the empty list, as
    // "Rejected" and "Void" do.
    if (status == QLatin1String("Approved"))
        return {QStringLiteral("cetak"), QStringLiteral("email"), QStringLiteral("void")};
    if (status == QLatin1String("Waiting Approval"))
        return {QStringLiteral("edit")};
    if (status == QLatin1String("Draft"))
        return {QStringLiteral("edit"), QStringLiteral("hapus")};
    return {};
}

QString namaFilePdf(const QString& noPo)
{
    // The whole number names the file: PO/2026/07 and PO/2025/07 are two files.
    QString nama = dokumen_lokal::namaAman(QStringLiteral("po_") + dokumen_lokal::nomorAman(noPo));
    // The cut comes before the extension is added, so a long number cannot lose it: 130 characters
    // become 116, and ".pdf" makes 120.
    if (nama.size() > 116)
        nama.truncate(116);
    return nama + QStringLiteral(".pdf");
}

} // namespace po
