/*
 * Posts the spending-request form, list and card actions to the server and turns the replies into
 * results for the screens. The form's controller hands replies on untouched, while the list's
 * controller keeps a state that muat() fills. The card actions that change a request go through
 * _aksi, which posts, turns a refusal into text and, unless told otherwise, awaits muat() before
 * it answers. The controller may be gone when a reply arrives, so code after a co_await checks a
 * QPointer before it touches a member.
 */
#include "features/request/request_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

namespace {
// A key given twice keeps its last value. The entries of an initializer_list are const, so each
// value is copied into the object here even when the caller moved it into the list.
Json badan(std::initializer_list<std::pair<const char*, Json>> isi)
{
    Json b = Json::object();
    for (const auto& [k, v] : isi)
        b[k] = v;
    return b;
}

} // namespace

// ---- RequestCreateController ----

RequestCreateController::RequestCreateController(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
}

ApiClient& RequestCreateController::api() const
{
    return layanan_.apiClient();
}

// Not a coroutine itself: the body is built before this returns, and the task of the post is
// passed straight on to the caller.
QCoro::Task<Json> RequestCreateController::buatRequest(Json form)
{
    return api().postBisaDiantrekan(QStringLiteral("buat-request"), badan({{"form", std::move(form)}}));
}

// An edit goes through plain post, not through the queueing call that buatRequest uses.
QCoro::Task<Json> RequestCreateController::editRequest(QString noRQ, Json form)
{
    return api().post(QStringLiteral("edit-request"),
                      badan({{"noRQ", json::dariTeks(noRQ)}, {"form", std::move(form)}}));
}

QCoro::Task<Json> RequestCreateController::daftarCalonPic()
{
    return api().post(QStringLiteral("daftar-calon-pic-kas"));
}

QCoro::Task<Json> RequestCreateController::subRequest(QString noRQ)
{
    return api().post(QStringLiteral("sub-request"), badan({{"noRQ", json::dariTeks(noRQ)}}));
}

QCoro::Task<Json> RequestCreateController::saranJudulTraining(QString teks)
{
    return api().post(QStringLiteral("saran-judul-training"), badan({{"teks", json::dariTeks(teks)}}));
}

// ---- RequestListController ----

RequestListController::RequestListController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<RequestListState>(layanan, parent)
{
}

QCoro::Task<> RequestListController::muat()
{
    QPointer<RequestListController> self(this);
    // The number marks this load. Once a later load has begun, masihTerbaru(ke) is false and this
    // reply is dropped, so a slow old answer cannot overwrite a newer list.
    const quint64 ke = mulai();
    Json body = Json::object();
    body["filterStatus"] = "";
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-request"), std::move(body));
    // self is tested first because masihTerbaru is a member call and needs a living controller.
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat request"))) {
        gagal(*galat);
        co_return;
    }
    // A fresh state replaces the old one whole, so loading is false again and an earlier error is
    // gone. The rows are copied, since reply ends with this coroutine.
    RequestListState s;
    const Json& data = json::larik(reply, "data");
    s.data.assign(data.begin(), data.end());
    setState(std::move(s));
}

// The parameters are taken by value because the coroutine outlives the temporaries its callers
// pass in.
QCoro::Task<std::optional<QString>> RequestListController::_aksi(QString aksi, Json body, QString cadangan,
                                                                 bool muatUlang)
{
    QPointer<RequestListController> self(this);
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (!json::benar(reply, "ok"))
        co_return hasil_aksi::pesan(reply, cadangan);
    // The refusal text above needs no member and is returned even when the controller is gone;
    // only the reload needs self. A reload that fails still ends in nothing here: the action
    // itself succeeded, and muat() puts its own error in the state.
    if (muatUlang && self)
        co_await muat();
    co_return std::nullopt;
}

// Leaves muatUlang at its default, so the claim actions reload the list on success.
QCoro::Task<std::optional<QString>> RequestListController::_aksiKlaim(QString aksi, Json body, QString cadangan)
{
    return _aksi(std::move(aksi), std::move(body), std::move(cadangan));
}

QCoro::Task<std::optional<QString>> RequestListController::hapus(QString noRQ)
{
    return _aksi(QStringLiteral("hapus-request"), badan({{"noRQ", json::dariTeks(noRQ)}}),
                 QStringLiteral("Gagal menghapus request"));
}

QCoro::Task<std::optional<QString>> RequestListController::ingatkan(QString noRQ)
{
    return _aksi(QStringLiteral("ingatkan-request"), badan({{"noRQ", json::dariTeks(noRQ)}}),
                 QStringLiteral("Gagal mengirim pengingat"), false);
}

QCoro::Task<std::optional<QString>> RequestListController::tandaiDibeli(QString noRQ, std::optional<FotoMap> garansi,
                                                                        std::vector<FotoMap> struk, double hargaFinal)
{
    Json form = Json::object();
    form["hargaFinal"] = hargaFinal;
    // One photo gives "struk" with that photo, three give "strukList" with three entries in the
    // given order, and none gives an empty "strukList".
    if (struk.size() == 1) {
        form["struk"] = std::move(struk.front());
    } else {
        Json daftar = Json::array();
        for (FotoMap& f : struk)
            daftar.push_back(std::move(f));
        form["strukList"] = std::move(daftar);
    }
    if (garansi)
        form["garansi"] = std::move(*garansi);
    return _aksi(QStringLiteral("tandai-dibeli"), badan({{"noRQ", json::dariTeks(noRQ)}, {"form", std::move(form)}}),
                 QStringLiteral("Gagal menandai dibeli"));
}

QCoro::Task<std::optional<QString>> RequestListController::tandaiDibayar(QString noRQ, FotoMap bukti)
{
    return _aksi(QStringLiteral("tandai-dibayar"), badan({{"noRQ", json::dariTeks(noRQ)}, {"bukti", std::move(bukti)}}),
                 QStringLiteral("Gagal menandai dibayar"));
}

QCoro::Task<std::optional<QString>> RequestListController::ajukanBayar(QString noRQ, FotoMap bukti)
{
    return _aksiKlaim(QStringLiteral("ajukan-bayar-request"),
                      badan({{"noRQ", json::dariTeks(noRQ)}, {"bukti", std::move(bukti)}}),
                      QStringLiteral("Gagal mengajukan sudah dibayar"));
}

QCoro::Task<std::optional<QString>> RequestListController::tolakKlaim(QString noRQ, QString alasan)
{
    return _aksiKlaim(QStringLiteral("tolak-klaim-bayar-request"),
                      badan({{"noRQ", json::dariTeks(noRQ)}, {"alasan", json::dariTeks(alasan)}}),
                      QStringLiteral("Gagal menolak pengajuan"));
}

QCoro::Task<std::optional<QString>> RequestListController::konfirmasiKlaim(QString noRQ)
{
    return _aksiKlaim(QStringLiteral("konfirmasi-bayar-request"), badan({{"noRQ", json::dariTeks(noRQ)}}),
                      QStringLiteral("Gagal mengonfirmasi"));
}

QCoro::Task<std::optional<QString>> RequestListController::ubahKategori(QString noRQ, QString kodeKategori,
                                                                        QString judulTraining)
{
    return _aksi(QStringLiteral("ubah-kategori-request"),
                 badan({{"noRQ", json::dariTeks(noRQ)},
                        {"kodeKategori", json::dariTeks(kodeKategori)},
                        {"judulTraining", json::dariTeks(judulTraining)}}),
                 QStringLiteral("Gagal mengubah kategori"));
}

// Bypasses _aksi and leaves the list's state alone, so the caller has to look for a failure in the
// reply itself.
QCoro::Task<Json> RequestListController::daftarKategori()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-kategori"));
}
