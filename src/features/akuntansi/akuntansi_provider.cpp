/*
 * Builds the JSON body of each accounting request, posts it through the ApiClient and hands back
 * either the raw reply or the text of its failure. One load asks five endpoints and replaces the
 * shared state in a single step, so listeners don't see a half-filled mix of old and new reports.
 * Writes funnel through tulis, which awaits a reload before returning, so a caller told of success
 * resumes after that reload has ended. Reading one journal or a ledger leaves the state alone.
 */
#include "features/akuntansi/akuntansi_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"

#include <QDate>
#include <QPointer>

AkuntansiController::AkuntansiController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<AkuntansiState>(layanan, parent)
{
}

AkuntansiController& akuntansiControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<AkuntansiController>();
}

QString AkuntansiController::_hariIni()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

std::vector<Json> barisDari(const Json& reply)
{
    // The entries are copied, so the list stays valid after the reply it came from is gone.
    std::vector<Json> out;
    for (const Json& r : json::larik(reply, "data"))
        out.push_back(r);
    return out;
}

Json petaDari(const Json& reply)
{
    // Anything but an object under `data` becomes an empty object, so the report fields of the
    // state stay objects whatever the server sent.
    const Json& data = json::objek(reply, "data");
    return data.is_object() ? data : Json::object();
}

Json bodySampai(const QString& sampai)
{
    Json body = Json::object();
    body["sampai"] = json::s(sampai);
    return body;
}

} // namespace

QCoro::Task<> AkuntansiController::muat()
{
    // The controller may be destroyed while the replies are pending; this pointer tells so without
    // touching a member.
    QPointer<AkuntansiController> self(this);
    const quint64 ke = mulai();
    // Taken once, so the three reports end on the same day even when midnight passes between the
    // requests.
    const QString hariIni = _hariIni();
    ApiClient& api = layanan_.apiClient();
    Json bodyLabaRugi = Json::object();
    bodyLabaRugi["dari"] = "1970-01-01";
    bodyLabaRugi["sampai"] = json::s(hariIni);
    Json bodyJurnal = Json::object();
    bodyJurnal["filter"] = Json::object();
    // All five are asked at once.
    auto tAkun = api.post(QStringLiteral("daftar-akun"));
    auto tTrial = api.post(QStringLiteral("trial-balance"), bodySampai(hariIni));
    auto tNeraca = api.post(QStringLiteral("neraca"), bodySampai(hariIni));
    auto tLabaRugi = api.post(QStringLiteral("laba-rugi"), std::move(bodyLabaRugi));
    auto tJurnal = api.post(QStringLiteral("daftar-jurnal"), std::move(bodyJurnal));
    // The order of these awaits doesn't matter for speed: the requests are already running, so the
    // wait is that of the slowest. None is judged before the last is in.
    const Json akun = co_await std::move(tAkun);
    const Json trial = co_await std::move(tTrial);
    const Json neraca = co_await std::move(tNeraca);
    const Json labaRugi = co_await std::move(tLabaRugi);
    const Json jurnal = co_await std::move(tJurnal);
    // `self` has to be tested first, because masihTerbaru is a member call. A load overtaken by a
    // newer one drops its replies here, before it can store data or an error.
    if (!self || !masihTerbaru(ke))
        co_return;

    // The journal reply is left out on purpose, as it fails on its own below. The order here
    // decides which message is kept: if both trial and neraca fail, trial's is the one stored.
    for (const Json* r : {&akun, &trial, &neraca, &labaRugi}) {
        if (const auto galat = hasil_aksi::galat(*r, QStringLiteral("Gagal memuat data akuntansi"))) {
            gagal(*galat);
            co_return;
        }
    }
    // A fresh state has loading false and both errors empty, so a load that succeeds also clears
    // what an earlier one left behind.
    AkuntansiState s;
    s.akun = barisDari(akun);
    s.trialBalance = petaDari(trial);
    s.neraca = petaDari(neraca);
    s.labaRugi = petaDari(labaRugi);
    if (const auto galat = hasil_aksi::galat(jurnal, QStringLiteral("Gagal memuat jurnal"))) {
        // The journals held stay under the journal read's own error, never an empty list that hides it.
        s.jurnal = state().jurnal;
        s.errorJurnal = *galat;
    } else {
        s.jurnal = barisDari(jurnal);
    }
    setState(std::move(s));
}

QCoro::Task<Json> AkuntansiController::tulis(QString aksi, Json body)
{
    QPointer<AkuntansiController> self(this);
    // Noted before the post, to recognise afterwards whether the session that sent the write is
    // still the current one.
    const quint64 g = generasi();
    auto tugas = layanan_.apiClient().post(aksi, std::move(body));
    const Json reply = co_await std::move(tugas);
    // A refused write changed nothing, so it skips the reload, as does one whose session has
    // ended. The reload's own failure goes into the state and leaves the reply as it is: a write
    // that went through is still reported as such.
    if (self && masihGenerasi(g) && json::benar(reply, "ok"))
        co_await muat();
    co_return reply;
}

// The parameters are taken by value because cadangan is read after the suspension, when a caller's
// temporary would be gone.
QCoro::Task<std::optional<QString>> AkuntansiController::tulisGalat(QString aksi, Json body, QString cadangan)
{
    auto tugas = tulis(std::move(aksi), std::move(body));
    const Json reply = co_await std::move(tugas);
    co_return hasil_aksi::galat(reply, cadangan);
}

namespace {

Json bodyNo(const QString& noJurnal)
{
    Json body = Json::object();
    body["noJurnal"] = json::s(noJurnal);
    return body;
}

} // namespace

QCoro::Task<Json> AkuntansiController::detailJurnal(QString noJurnal)
{
    // A failed read comes back the same way as a good one, so the caller has to test `ok` itself.
    auto tugas = layanan_.apiClient().post(QStringLiteral("detail-jurnal"), bodyNo(noJurnal));
    co_return co_await std::move(tugas);
}

QCoro::Task<std::optional<QString>> AkuntansiController::postingJurnal(QString noJurnal)
{
    // The task is passed on without awaiting it here; the body and texts live on as tulisGalat's
    // own by-value parameters.
    return tulisGalat(QStringLiteral("posting-jurnal"), bodyNo(noJurnal), QStringLiteral("Gagal posting jurnal"));
}

QCoro::Task<std::optional<QString>> AkuntansiController::hapusJurnal(QString noJurnal)
{
    return tulisGalat(QStringLiteral("hapus-jurnal"), bodyNo(noJurnal), QStringLiteral("Gagal menghapus jurnal"));
}

QCoro::Task<Json> AkuntansiController::jurnalPembalik(QString noJurnal, QString keterangan)
{
    Json body = bodyNo(noJurnal);
    body["keterangan"] = json::s(keterangan);
    return tulis(QStringLiteral("jurnal-pembalik"), std::move(body));
}

QCoro::Task<std::optional<QString>> AkuntansiController::setAktifAkun(QString kodeAkun, bool aktif)
{
    Json body = Json::object();
    body["kodeAkun"] = json::s(kodeAkun);
    // The wanted state travels in the endpoint's name, not in the body: aktif true posts to
    // "aktifkan-akun", false to "nonaktifkan-akun", both with just the account code.
    return tulisGalat(aktif ? QStringLiteral("aktifkan-akun") : QStringLiteral("nonaktifkan-akun"), std::move(body),
                      QStringLiteral("Gagal mengubah status akun"));
}

QCoro::Task<std::optional<QString>> AkuntansiController::tambahAkun(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    return tulisGalat(QStringLiteral("tambah-akun"), std::move(body), QStringLiteral("Gagal menambah akun"));
}

QCoro::Task<std::optional<QString>> AkuntansiController::ubahAkun(QString kodeAkun, Json form)
{
    Json body = Json::object();
    body["kodeAkun"] = json::s(kodeAkun);
    body["form"] = std::move(form);
    return tulisGalat(QStringLiteral("ubah-akun"), std::move(body), QStringLiteral("Gagal mengubah akun"));
}

QCoro::Task<Json> AkuntansiController::buatJurnal(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    return tulis(QStringLiteral("buat-jurnal"), std::move(body));
}

QCoro::Task<Json> AkuntansiController::ubahJurnal(QString noJurnal, Json form)
{
    // An edit names the stored journal beside the form, whereas buatJurnal sends the form alone.
    Json body = bodyNo(noJurnal);
    body["form"] = std::move(form);
    return tulis(QStringLiteral("ubah-jurnal"), std::move(body));
}

QCoro::Task<Json> AkuntansiController::bukuBesar(QString kodeAkun, QString dari, QString sampai)
{
    Json body = Json::object();
    body["kodeAkun"] = json::s(kodeAkun);
    body["dari"] = json::s(dari);
    body["sampai"] = json::s(sampai);
    auto tugas = layanan_.apiClient().post(QStringLiteral("buku-besar"), std::move(body));
    co_return co_await std::move(tugas);
}

namespace akuntansi {

const QStringList& tipeAkun()
{
    // Static, so the returned reference stays valid for callers that keep it.
    static const QStringList t{QStringLiteral("ASET"), QStringLiteral("KEWAJIBAN"), QStringLiteral("MODAL"),
                               QStringLiteral("PENDAPATAN"), QStringLiteral("BEBAN")};
    return t;
}

const QStringList& saldoNormal()
{
    static const QStringList s{QStringLiteral("DEBIT"), QStringLiteral("KREDIT")};
    return s;
}

bool akunAktif(const Json& akun)
{
    return json::bendera(akun, "isAktif");
}

} // namespace akuntansi
