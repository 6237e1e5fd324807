/*
 * Fills the approval inbox and carries out its decisions. muat posts the seven list requests
 * together, waits for their replies and publishes them as one ApprovalState, from which the screen
 * reads its queues through antrean. Each decision method shapes a body and hands it to _putuskan,
 * which checks the identifier, posts, and runs muat again after a success, so a decided document
 * leaves its queue by the reload and is not removed by hand. Replies can arrive after the
 * controller, the load or the session they belong to has passed, so the coroutines check for that
 * before they touch the state.
 */
#include "features/approval/approval_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"

#include <QPointer>

namespace {

// Used in both directions: sent as the filter of the request and fund-request lists, and compared
// with the status of the PO rows in muat.
const QString kWaitingApproval = QStringLiteral("Waiting Approval");

// Copies the rows out, so the queue does not depend on the reply, which lives no longer than the
// load that received it.
std::vector<Json> barisData(const Json& reply)
{
    const Json& data = json::larik(reply, "data");
    return std::vector<Json>(data.begin(), data.end());
}

// The rows of an optional queue: its data when ok is true, else nothing.
std::vector<Json> barisOpsional(const Json& reply)
{
    // A refused reply and an accepted one without rows both come out as an empty list; the caller
    // cannot tell them apart.
    return json::benar(reply, "ok") ? barisData(reply) : std::vector<Json>{};
}

// Builds a flat body whose values are all text, e.g. {{"noPo", "A1"}} becomes {"noPo": "A1"}.
// Numbers, booleans and nested objects must be added by the caller afterwards. A key given twice
// keeps its last value.
Json bodyTeks(std::initializer_list<std::pair<const char*, QString>> isi)
{
    Json b = Json::object();
    for (const auto& [k, v] : isi)
        b[k] = json::s(v);
    return b;
}

// The PNL decisions carry their note one level down: {"noPnl": ..., "form": {"catatan": ...}}.
Json formCatatan(const QString& catatan)
{
    Json form = Json::object();
    form["catatan"] = json::s(catatan);
    return form;
}

} // namespace

// The reference points into this state, so it must not be kept across a state change.
const std::vector<Json>& ApprovalState::antrean(JenisApproval jenis) const
{
    switch (jenis) {
    case JenisApproval::Request:
        return requests;
    case JenisApproval::Po:
        return po;
    case JenisApproval::Pnl:
        return pnl;
    case JenisApproval::Permintaan:
        return permintaan;
    case JenisApproval::Pot:
        return pot;
    case JenisApproval::Pelepasan:
        return pelepasan;
    case JenisApproval::BuktiInvoice:
        return buktiInvoice;
    }
    // Reached only with a value outside the enum. A new kind needs its own case above, or it would
    // show the request queue.
    return requests;
}

ApprovalController::ApprovalController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<ApprovalState>(layanan, parent)
{
}

ApprovalController& approvalControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<ApprovalController>();
}

// Example: Po with "A1" gives "approval:po:A1". The kind is part of the key, so a PO and a request
// with the same number do not block each other.
QString ApprovalController::kunciAksi(JenisApproval jenis, const QString& id)
{
    // Without this, all unnumbered rows of a kind would share one key such as "approval:po:", and
    // a decision on one would hold the others.
    if (id.isEmpty())
        return {};
    const char* jenisTeks = "";
    switch (jenis) {
    case JenisApproval::Request:
        jenisTeks = "request";
        break;
    case JenisApproval::Po:
        jenisTeks = "po";
        break;
    case JenisApproval::Pnl:
        jenisTeks = "pnl";
        break;
    case JenisApproval::Permintaan:
        jenisTeks = "permintaan";
        break;
    case JenisApproval::Pot:
        jenisTeks = "pot";
        break;
    case JenisApproval::Pelepasan:
        jenisTeks = "pelepasan";
        break;
    case JenisApproval::BuktiInvoice:
        jenisTeks = "bukti-invoice";
        break;
    }
    // Both places are filled in one pass, so a percent sequence inside the id stays as it is.
    return QStringLiteral("approval:%1:%2").arg(QLatin1String(jenisTeks), id);
}

// The row's field name is not always the name the decision sends: a request row has "no" but is
// decided as "noRQ", and a pot row has "no" but is decided as "noPC". The value is the same.
QString ApprovalController::idBaris(JenisApproval jenis, const Json& baris)
{
    switch (jenis) {
    case JenisApproval::Request:
    case JenisApproval::Permintaan:
    case JenisApproval::Pot:
        return json::pengenal(baris, "no").value_or(QString());
    case JenisApproval::Po:
        return json::pengenal(baris, "noPo").value_or(QString());
    case JenisApproval::Pnl:
        return json::pengenal(baris, "noPnl").value_or(QString());
    case JenisApproval::Pelepasan:
        return json::pengenal(baris, "id").value_or(QString());
    case JenisApproval::BuktiInvoice:
        return json::pengenal(baris, "noInvoice").value_or(QString());
    }
    return {};
}

QCoro::Task<> ApprovalController::muat()
{
    // Guards the wait below: the controller may be destroyed before the replies are in, and then
    // no member may be touched.
    QPointer<ApprovalController> self(this);
    // Taken before anything is sent. If a second muat starts while this one waits, masihTerbaru
    // turns false for this number and its replies are dropped.
    const quint64 ke = mulai();

    ApiClient& api = layanan_.apiClient();
    Json bodyRequest = Json::object();
    bodyRequest["filterStatus"] = json::s(kWaitingApproval);
    Json filterPnl = Json::object();
    filterPnl["status"] = "Diajukan";
    Json bodyPnl = Json::object();
    bodyPnl["filter"] = std::move(filterPnl);
    Json bodyPermintaan = Json::object();
    bodyPermintaan["filterStatus"] = json::s(kWaitingApproval);

    // All seven are sent before the first answer is awaited.
    auto tRequest = api.post(QStringLiteral("daftar-request"), std::move(bodyRequest));
    auto tPo = api.post(QStringLiteral("daftar-po"));
    auto tPnl = api.post(QStringLiteral("daftar-pnl"), std::move(bodyPnl));
    auto tPermintaan = api.post(QStringLiteral("daftar-permintaan-dana"), std::move(bodyPermintaan));
    auto tPot = api.post(QStringLiteral("daftar-antrean-approval"));
    auto tPelepasan = api.post(QStringLiteral("daftar-antrean-pelepasan"));
    auto tBukti = api.post(QStringLiteral("daftar-menunggu-verifikasi-bukti"));
    // Awaiting in a fixed order costs nothing, as the requests are already under way: the total
    // wait is that of the slowest reply, whatever order they arrive in.
    const Json rRequest = co_await std::move(tRequest);
    const Json rPo = co_await std::move(tPo);
    const Json rPnl = co_await std::move(tPnl);
    const Json rPermintaan = co_await std::move(tPermintaan);
    const Json rPot = co_await std::move(tPot);
    const Json rPelepasan = co_await std::move(tPelepasan);
    const Json rBukti = co_await std::move(tBukti);

    // A newer load (or a new session) owns the state now.
    if (!self || !masihTerbaru(ke))
        co_return;

    // The first refusal in this order supplies the message: when both the PO and the PNL list
    // fail, the PO one is reported. The return comes before any list is built, so no half-new
    // state is published.
    for (const Json* wajib : {&rRequest, &rPo, &rPnl, &rPermintaan}) {
        if (!json::benar(*wajib, "ok")) {
            gagal(hasil_aksi::pesan(*wajib, QStringLiteral("Gagal memuat data")));
            co_return;
        }
    }

    // Starts from the defaults, so publishing it also ends the loading state and clears the error
    // of an earlier load.
    ApprovalState s;
    s.requests = barisData(rRequest);
    // The PO list is requested without a filter, so it is narrowed here. The match is exact,
    // including case: of "Waiting Approval", "Approved" and "waiting approval" only the first is
    // kept.
    for (const Json& baris : json::larik(rPo, "data"))
        if (json::teks(baris, "status") == kWaitingApproval)
            s.po.push_back(baris);
    s.pnl = barisData(rPnl);
    s.permintaan = barisData(rPermintaan);
    s.pot = barisOpsional(rPot);
    s.pelepasan = barisOpsional(rPelepasan);
    s.buktiInvoice = barisOpsional(rBukti);
    setState(std::move(s));
}

// The parameters are taken by value because the coroutine outlives the call: references to the
// callers' temporaries would dangle after the first wait.
QCoro::Task<HasilAksi> ApprovalController::_putuskan(QString id, QString aksi, Json body, QString cadangan,
                                                     std::optional<QString> keputusan)
{
    // Nothing names the document: the server could not tell which one is meant.
    if (id.trimmed().isEmpty())
        co_return HasilAksi::gagal(hasil_aksi::tanpaPengenal());
    QPointer<ApprovalController> self(this);
    // The session is noted before the post, so that the check after the wait compares with the
    // session in which the decision was made.
    const quint64 g = generasi();
    ApiClient& api = layanan_.apiClient();
    // Only approveRequest and rejectRequest pass a keputusan ("setuju" or "tolak"); the other
    // decisions use the plain post. One branch alone is evaluated, so body is moved once.
    auto tugas = keputusan ? api.postKeputusanBisaDiantrekan(aksi, std::move(body), id, *keputusan)
                           : api.post(aksi, std::move(body));
    const HasilAksi hasil = HasilAksi::dari(co_await std::move(tugas), cadangan);
    // A decision of the previous session reloads nothing for the next one.
    if (hasil.ok() && self && masihGenerasi(g))
        co_await muat();
    // This is the outcome of the decision, not of the reload: if muat fails after an accepted
    // decision, the error goes into the state and hasil still reports success.
    co_return hasil;
}

QCoro::Task<HasilAksi> ApprovalController::approveRequest(QString noRQ, std::optional<ItemDisetujui> itemDisetujui,
                                                          QString judulTraining, QString kodeKategori,
                                                          QString sumberDana, double jumlahDisetujui)
{
    Json body = Json::object();
    body["noRQ"] = json::s(noRQ);
    body["jumlahDisetujui"] = jumlahDisetujui;
    body["sumberDana"] = json::s(sumberDana);
    body["kodeKategori"] = json::s(kodeKategori);
    body["subList"] = Json::array();
    body["judulTraining"] = json::s(judulTraining);
    // No value leaves the key out of the body, while an empty list sends an empty object. The
    // entries become a map from id to amount: ("3", 50000) and ("4", 0) give {"3": 50000, "4": 0}.
    // A repeated id keeps its last amount.
    if (itemDisetujui) {
        Json peta = Json::object();
        for (const auto& [idItem, jumlah] : *itemDisetujui)
            peta[json::s(idItem)] = jumlah;
        body["itemDisetujui"] = std::move(peta);
    }
    // Not a coroutine itself: it returns the task of _putuskan, which owns copies of everything it
    // needs.
    return _putuskan(noRQ, QStringLiteral("approve-request"), std::move(body),
                     QStringLiteral("Gagal menyetujui request"), QStringLiteral("setuju"));
}

QCoro::Task<HasilAksi> ApprovalController::rejectRequest(QString noRQ, QString alasan)
{
    return _putuskan(noRQ, QStringLiteral("reject-request"), bodyTeks({{"noRQ", noRQ}, {"alasan", alasan}}),
                     QStringLiteral("Gagal menolak request"), QStringLiteral("tolak"));
}

QCoro::Task<HasilAksi> ApprovalController::approvePo(QString noPo)
{
    return _putuskan(noPo, QStringLiteral("approve-po"), bodyTeks({{"noPo", noPo}}),
                     QStringLiteral("Gagal menyetujui PO"));
}

QCoro::Task<HasilAksi> ApprovalController::rejectPo(QString noPo, QString alasan)
{
    return _putuskan(noPo, QStringLiteral("reject-po"), bodyTeks({{"noPo", noPo}, {"alasan", alasan}}),
                     QStringLiteral("Gagal menolak PO"));
}

QCoro::Task<HasilAksi> ApprovalController::setujuiPnl(QString noPnl)
{
    Json body = bodyTeks({{"noPnl", noPnl}});
    // An approval has no note, but the form is sent in the same shape as in tolakPnl, with empty
    // text.
    body["form"] = formCatatan(QString());
    return _putuskan(noPnl, QStringLiteral("setujui-pnl"), std::move(body), QStringLiteral("Gagal menyetujui PNL"));
}

QCoro::Task<HasilAksi> ApprovalController::tolakPnl(QString noPnl, QString alasan)
{
    Json body = bodyTeks({{"noPnl", noPnl}});
    body["form"] = formCatatan(alasan);
    return _putuskan(noPnl, QStringLiteral("tolak-pnl"), std::move(body), QStringLiteral("Gagal menolak PNL"));
}

QCoro::Task<HasilAksi> ApprovalController::approvePermintaan(QString no, QString pemilikTransfer,
                                                             double jumlahDisetujui)
{
    Json body = bodyTeks({{"no", no}});
    body["jumlahDisetujui"] = jumlahDisetujui;
    body["pemilikTransfer"] = json::s(pemilikTransfer);
    return _putuskan(no, QStringLiteral("approve-permintaan-dana"), std::move(body),
                     QStringLiteral("Gagal menyetujui permintaan dana"));
}

QCoro::Task<HasilAksi> ApprovalController::rejectPermintaan(QString no, QString alasan)
{
    return _putuskan(no, QStringLiteral("reject-permintaan-dana"), bodyTeks({{"no", no}, {"alasan", alasan}}),
                     QStringLiteral("Gagal menolak permintaan dana"));
}

QCoro::Task<HasilAksi> ApprovalController::approvePot(QString noPC, QString sumberDana, double jumlahDisetujui)
{
    Json body = bodyTeks({{"noPC", noPC}});
    body["jumlahDisetujui"] = jumlahDisetujui;
    body["sumberDana"] = json::s(sumberDana);
    return _putuskan(noPC, QStringLiteral("approve-pot"), std::move(body), QStringLiteral("Gagal menyetujui pot"));
}

QCoro::Task<HasilAksi> ApprovalController::rejectPot(QString noPC, QString alasan)
{
    return _putuskan(noPC, QStringLiteral("reject-pot"), bodyTeks({{"noPC", noPC}, {"alasan", alasan}}),
                     QStringLiteral("Gagal menolak pot"));
}

QCoro::Task<HasilAksi> ApprovalController::approvePelepasan(QString idPelepasan)
{
    Json body = bodyTeks({{"idPelepasan", idPelepasan}});
    // Approval and rejection of a disposal post the same action, "approve-pelepasan"; this flag
    // alone tells them apart.
    body["setuju"] = true;
    body["catatan"] = "";
    return _putuskan(idPelepasan, QStringLiteral("approve-pelepasan"), std::move(body),
                     QStringLiteral("Gagal menyetujui pelepasan aset"));
}

QCoro::Task<HasilAksi> ApprovalController::tolakPelepasan(QString idPelepasan, QString alasan)
{
    Json body = bodyTeks({{"idPelepasan", idPelepasan}});
    // False makes this a rejection in spite of the action's name; the reason travels as "catatan",
    // not as "alasan" as in most other rejections.
    body["setuju"] = false;
    body["catatan"] = json::s(alasan);
    return _putuskan(idPelepasan, QStringLiteral("approve-pelepasan"), std::move(body),
                     QStringLiteral("Gagal menolak pelepasan aset"));
}

QCoro::Task<HasilAksi> ApprovalController::approveBuktiInvoice(QString noInvoice)
{
    return _putuskan(noInvoice, QStringLiteral("approve-bukti-pembayaran"), bodyTeks({{"noInvoice", noInvoice}}),
                     QStringLiteral("Gagal menyetujui bukti pembayaran"));
}

QCoro::Task<HasilAksi> ApprovalController::tolakBuktiInvoice(QString noInvoice, QString alasan)
{
    return _putuskan(noInvoice, QStringLiteral("tolak-bukti-pembayaran"),
                     bodyTeks({{"noInvoice", noInvoice}, {"alasan", alasan}}),
                     QStringLiteral("Gagal menolak bukti pembayaran"));
}

QCoro::Task<Json> ApprovalController::daftarSumberDana()
{
    // "ok" is not checked here, so a refusal reaches the caller as a reply like any other.
    return layanan_.apiClient().post(QStringLiteral("daftar-sumber-dana"));
}
