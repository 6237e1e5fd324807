/*
 * Talks to the server about cashflow and keeps the figures that come back. muat turns one reply
 * into a whole new CashflowState and publishes it in a single step, so a view does not see half of
 * the old figures mixed with the new. The two writing calls post their change first and, once it
 * went through, await muat, so the figures shown come from the server and are not adjusted
 * locally. The namespace function at the end only words the negative-cash warning.
 */
#include "features/cashflow/cashflow_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"
#include "shared/format.h"

#include <QPointer>

#include <cmath>

namespace {

std::vector<Json> barisDari(const Json& reply, std::string_view kunci)
{
    const Json& l = json::larik(reply, kunci);
    return std::vector<Json>(l.begin(), l.end());
}

} // namespace

CashflowController::CashflowController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<CashflowState>(layanan, parent)
{
}

QCoro::Task<> CashflowController::muat()
{
    // Both the guard and the load number are taken before the request leaves. After the wait the
    // controller may be gone or a later muat may have begun, and in either case this reply must
    // not touch the state.
    QPointer<CashflowController> self(this);
    const quint64 ke = mulai();
    Json body = Json::object();
    body["filter"] = Json::object();
    auto tugas = layanan_.apiClient().post(QStringLiteral("data-cashflow"), std::move(body));
    const Json reply = co_await std::move(tugas);
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat cashflow"))) {
        gagal(*galat);
        co_return;
    }
    CashflowState s;
    s.sumber = barisDari(reply, "sumber");
    s.setoran = barisDari(reply, "setoran");
    s.periode = json::teks(reply, "periode");
    // Anything but an object, a JSON null for instance, leaves the optional empty, and with it the
    // warning is not shown.
    if (const Json* minus = json::ambil(reply, "kasMinus"); minus && minus->is_object())
        s.kasMinus = *minus;
    setState(std::move(s));
}

QCoro::Task<Json> CashflowController::daftarSumberDana()
{
    auto tugas = layanan_.apiClient().post(QStringLiteral("daftar-sumber-dana"), Json::object());
    co_return co_await std::move(tugas);
}

QCoro::Task<HasilAksi> CashflowController::catatSetoran(QString keterangan, QString sumberDana, double nominal)
{
    QPointer<CashflowController> self(this);
    Json form = Json::object();
    form["sumberDana"] = json::dariTeks(sumberDana);
    form["nominal"] = Json(nominal); // a real number: 150000 travels as 150000.0
    form["keterangan"] = json::dariTeks(keterangan);
    Json body = Json::object();
    body["form"] = std::move(form);
    auto tugas = layanan_.apiClient().post(QStringLiteral("catat-setoran"), std::move(body));
    const Json reply = co_await std::move(tugas);
    const HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal mencatat setoran"));
    // The reload is awaited, so the caller gets the outcome only after muat has ended. A failed
    // reload does not change it: the deposit itself was accepted.
    if (hasil.ok() && self)
        co_await muat();
    co_return hasil;
}

QCoro::Task<std::optional<QString>> CashflowController::hapusSetoran(QString id)
{
    QPointer<CashflowController> self(this);
    Json body = Json::object();
    body["id"] = json::dariTeks(id);
    auto tugas = layanan_.apiClient().post(QStringLiteral("hapus-setoran"), std::move(body));
    const Json reply = co_await std::move(tugas);
    auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal menghapus setoran"));
    if (!galat && self)
        co_await muat();
    co_return galat;
}

CashflowController& cashflowControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<CashflowController>();
}

namespace cashflow {

QString teksMinus(const Json& kasMinus)
{
    // The sentence already says "minus", so the sign is dropped: a balance of -250000 is formatted
    // as 250000.
    QString t = QStringLiteral("Saldo Kantor minus ") + format::formatRupiah(std::fabs(json::angka(kasMinus, "saldo")));
    const QString sejak = json::teks(kasMinus, "sejak");
    if (sejak.size() >= 10)
        t += QStringLiteral(" sejak ") + format::tanggalId(sejak);
    t += QStringLiteral(". Biasanya uang pribadi dipakai dulu atau bukti transfer belum dilaporkan. Kalau uangnya "
                        "sudah diterima, catat lewat tombol Setoran.");
    return t;
}

} // namespace cashflow
