/*
 * Sends each trainer-fee operation to the server as a POST and turns the reply into new list
 * state, an error text or raw data for the caller. muat alone fills the state the list shows;
 * saving, submitting, approving, rejecting, making and voiding receipts call it after an "ok"
 * reply, so callers get their result once the reload has ended. In most of these methods an empty
 * optional means success and a text is the message to show, but uploadBukti uses it the other way
 * round. The functions in the feetrainer namespace read ids and dates from rows and build texts,
 * colours and file names, without touching the controller.
 */
#include "features/feetrainer/feetrainer_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/session.h"
#include "core/temp_files.h"
#include "shared/warna.h"
#include "shared/widgets/dokumen_lokal.h"

#include <QPointer>
#include <QRegularExpression>

#include <cmath>
#include <limits>

FeeTrainerController::FeeTrainerController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<FeeTrainerState>(layanan, parent)
{
}

FeeTrainerController& feeTrainerControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<FeeTrainerController>();
}

QCoro::Task<> FeeTrainerController::muat()
{
    QPointer<FeeTrainerController> self(this);
    // Each load takes a number, and after every wait a load that is no longer the newest leaves
    // without touching the state. Two quick reloads therefore cannot end with the older reply on
    // screen.
    const quint64 ke = mulai();
    ApiClient& api = layanan_.apiClient();
    Json reply = co_await api.post(QStringLiteral("daftar-feetrainer"), Json::object());
    // The pointer is tested first because masihTerbaru is itself a member and needs a living
    // controller.
    if (!self || !masihTerbaru(ke))
        co_return;
    // A refused list is asked again from the submissions' list; its failure leaves the first reply's error.
    if (hasil_aksi::galat(reply, QString())) {
        Json cadangan = co_await api.post(QStringLiteral("daftar-pengajuan-feetrainer"), Json::object());
        if (!self || !masihTerbaru(ke))
            co_return;
        if (!hasil_aksi::galat(cadangan, QString()))
            reply = std::move(cadangan);
    }
    // The tests above pass an empty text because they only ask whether a reply failed; this one
    // passes the text meant for the user.
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat fee trainer"))) {
        gagal(*galat);
        co_return;
    }
    FeeTrainerState s;
    s.data = json::objekLarik(reply, "data");
    setState(std::move(s));
}

// Hands the whole reply back, failed or not, so the form can read the server's message itself. The
// list is reloaded only after "ok", and before the reply is returned.
QCoro::Task<Json> FeeTrainerController::simpan(QString aksi, Json body)
{
    QPointer<FeeTrainerController> self(this);
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (self && json::benar(reply, "ok"))
        co_await muat();
    co_return reply;
}

QCoro::Task<Json> FeeTrainerController::tambah(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    return simpan(QStringLiteral("tambah-feetrainer"), std::move(body));
}

QCoro::Task<Json> FeeTrainerController::ubah(qint64 id, Json form)
{
    Json body = Json::object();
    body["id"] = id;
    body["form"] = std::move(form);
    return simpan(QStringLiteral("ubah-feetrainer"), std::move(body));
}

// Returns the address of the uploaded proof, so here an empty result is the failure. An "ok" reply
// without an address counts as failed too, and the server's message is not passed on.
QCoro::Task<std::optional<QString>> FeeTrainerController::uploadBukti(QString base64, QString mimeType)
{
    Json body = Json::object();
    body["mimeType"] = json::s(mimeType);
    body["dataBase64"] = json::s(base64);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("upload-bukti-feetrainer"), std::move(body));
    if (!json::benar(reply, "ok"))
        co_return std::nullopt;
    const QString url = json::teks(reply, "url");
    if (url.isEmpty())
        co_return std::nullopt;
    co_return url;
}

// Shared by submitting, approving and rejecting. A refusal returns its message without a reload,
// since nothing has changed; cadangan is the text for a reply that brings no message.
QCoro::Task<std::optional<QString>> FeeTrainerController::_pengajuan(QString aksi, Json body, QString cadangan)
{
    QPointer<FeeTrainerController> self(this);
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (!json::benar(reply, "ok"))
        co_return hasil_aksi::pesan(reply, cadangan);
    if (self)
        co_await muat();
    co_return std::nullopt;
}

namespace {
Json bodyIds(qint64 id)
{
    Json body = Json::object();
    // The server call takes a list even for one fee: id 12 is sent as [12].
    body["ids"] = Json::array({id});
    return body;
}
} // namespace

QCoro::Task<std::optional<QString>> FeeTrainerController::ajukan(qint64 id)
{
    return _pengajuan(QStringLiteral("ajukan-feetrainer"), bodyIds(id), QStringLiteral("Gagal mengajukan"));
}

QCoro::Task<std::optional<QString>> FeeTrainerController::setujui(qint64 id)
{
    return _pengajuan(QStringLiteral("setujui-feetrainer"), bodyIds(id), QStringLiteral("Gagal menyetujui"));
}

// Uses the same call as a single approval, with an empty id list and "semua" set. The server picks
// the fees, so ones submitted after the last load are included.
QCoro::Task<std::optional<QString>> FeeTrainerController::setujuiSemua()
{
    Json body = Json::object();
    body["ids"] = Json::array();
    body["semua"] = true;
    return _pengajuan(QStringLiteral("setujui-feetrainer"), std::move(body), QStringLiteral("Gagal menyetujui"));
}

QCoro::Task<std::optional<QString>> FeeTrainerController::tolak(qint64 id, QString alasan)
{
    Json body = bodyIds(id);
    body["alasan"] = json::s(alasan);
    return _pengajuan(QStringLiteral("tolak-feetrainer"), std::move(body), QStringLiteral("Gagal menolak"));
}

// Makes or remakes a receipt, reloads the list so the card shows its number, and then opens the
// file. The order matters for the result: a text returned after the reload means that only the
// download or the opening failed, while the receipt itself exists.
QCoro::Task<std::optional<QString>> FeeTrainerController::kwitansiBaru(QString aksi, qint64 id, QString cadangan)
{
    QPointer<FeeTrainerController> self(this);
    Json body = Json::object();
    body["id"] = id;
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (!json::benar(reply, "ok"))
        co_return hasil_aksi::pesan(reply, cadangan);
    // The server has already made the receipt, so this still counts as success even though there
    // is no list left to reload.
    if (!self)
        co_return std::nullopt;
    co_await muat();
    const QString url = json::teks(reply, "url");
    // A reply without an address is a success with nothing to open. The controller is checked
    // again because the reload was another wait.
    if (url.isEmpty() || !self)
        co_return std::nullopt;
    auto buka = _bukaUrl(url, feetrainer::namaFileKwitansi(id));
    co_return co_await std::move(buka);
}

QCoro::Task<std::optional<QString>> FeeTrainerController::generateKwitansi(qint64 id)
{
    return kwitansiBaru(QStringLiteral("generate-pdf-kwitansi-trainer"), id, QStringLiteral("Gagal membuat kwitansi"));
}

QCoro::Task<std::optional<QString>> FeeTrainerController::regenerateKwitansi(qint64 id)
{
    return kwitansiBaru(QStringLiteral("regenerate-kwitansi-trainer"), id,
                        QStringLiteral("Gagal membuat ulang kwitansi"));
}

// Covers the receipt calls that send only an id and open no file; muatUlang says whether the rows
// have to be read again afterwards.
QCoro::Task<std::optional<QString>> FeeTrainerController::aksiId(QString aksi, qint64 id, QString cadangan,
                                                                 bool muatUlang)
{
    QPointer<FeeTrainerController> self(this);
    Json body = Json::object();
    body["id"] = id;
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (!json::benar(reply, "ok"))
        co_return hasil_aksi::pesan(reply, cadangan);
    if (muatUlang && self)
        co_await muat();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> FeeTrainerController::voidKwitansi(qint64 id)
{
    // Reloads, because the card chooses its receipt buttons by the row's receipt number, which
    // voiding affects.
    return aksiId(QStringLiteral("void-kwitansi-trainer"), id, QStringLiteral("Gagal membatalkan kwitansi"), true);
}

QCoro::Task<std::optional<QString>> FeeTrainerController::kirimEmailKwitansi(qint64 id)
{
    // No reload, as mailing a receipt changes nothing the cards show.
    return aksiId(QStringLiteral("kirim-email-kwitansi-trainer"), id, QStringLiteral("Gagal mengirim email"), false);
}

QCoro::Task<dokumen_lokal::Simpanan> FeeTrainerController::_unduhUrl(QString alamat, QString namaFile)
{
    // The name is ours (kwitansi_<id>.pdf); the kit's writer still keeps it to safe characters, replaces an
    // earlier copy and leaves the file readable by the user only, and only a PDF is kept.
    return dokumen_lokal::unduhDanSimpan(layanan_.apiClient(), std::move(alamat), std::move(namaFile),
                                         dokumen_lokal::Boleh::Pdf);
}

// Downloads and then opens the file without needing a widget, so the receipt methods can use it
// from here. Each of the two steps has its own error text; an empty result means the file was
// handed over for opening.
QCoro::Task<std::optional<QString>> FeeTrainerController::_bukaUrl(QString alamat, QString namaFile)
{
    auto unduh = _unduhUrl(alamat, namaFile);
    const dokumen_lokal::Simpanan simpan = co_await std::move(unduh);
    if (!simpan.path)
        co_return simpan.pesan(QStringLiteral("file PDF"));
    if (const auto alasan = dokumen_lokal::bukaLangsung(*simpan.path))
        co_return QStringLiteral("Gagal membuka file PDF: ") + *alasan;
    co_return std::nullopt;
}

// Only downloads: the list screen keeps the row busy until the file is in and then opens it
// itself.
QCoro::Task<dokumen_lokal::Simpanan> FeeTrainerController::unduhKwitansi(QString alamat, qint64 id)
{
    return _unduhUrl(std::move(alamat), feetrainer::namaFileKwitansi(id));
}

// This and the three reads below return the reply as it came, failures included. They leave the
// list state alone, so the caller has to check the reply.
QCoro::Task<Json> FeeTrainerController::ringkasan()
{
    return layanan_.apiClient().post(QStringLiteral("ringkasan-fee-trainer"), Json::object());
}

QCoro::Task<Json> FeeTrainerController::daftarNamaTrainerUnik()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-nama-trainer-unik"), Json::object());
}

QCoro::Task<Json> FeeTrainerController::daftarTrainer()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-trainer"), Json::object());
}

QCoro::Task<Json> FeeTrainerController::rekapKumulatif()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-rekap-kumulatif"), Json::object());
}

// Changes the trainer master and not a fee, so the fee list is not reloaded. The same holds for
// ubahTrainer.
QCoro::Task<std::optional<QString>> FeeTrainerController::tambahTrainer(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("tambah-trainer"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal menambah trainer"));
}

QCoro::Task<std::optional<QString>> FeeTrainerController::ubahTrainer(qint64 id, Json form)
{
    Json body = Json::object();
    body["id"] = id;
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("ubah-trainer"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal mengubah trainer"));
}

namespace feetrainer {

// Gives the text that marks a fee in the running set and on its card. Rows without an id all share
// the empty key, but idDari stops their actions before anything runs under it.
QString kunciFee(const Json& baris)
{
    return json::pengenal(baris, "id").value_or(QString());
}

// The match is exact, so a status not named here, "Proses" among them, gets grey.
QColor warnaStatus(const QString& status)
{
    if (status == QLatin1String("Selesai"))
        return theme::c(theme::warna::statusHijau);
    if (status == QLatin1String("Waiting Approval") || status == QLatin1String("Diajukan"))
        return theme::c(theme::warna::statusOranye);
    if (status == QLatin1String("Disetujui"))
        return theme::c(theme::warna::statusBiru);
    return theme::c(theme::warna::statusAbu);
}

// Reads the id whether it arrives as a number or as text, and gives nothing when it is missing or
// of another type, so callers can stop before sending a wrong one.
std::optional<qint64> idDari(const Json& baris)
{
    const Json* v = json::ambil(baris, "id");
    if (!v)
        return std::nullopt;
    if (v->is_number_integer())
        return v->get<qint64>();
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(u);
    }
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // Accepts 12.0 as 12 and refuses 12.5, infinity and NaN. The bound lies just under 2^53,
        // about 9.007e15; beyond that a double no longer holds every whole number, so the id could
        // silently be a neighbouring one.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (v->is_string()) {
        // Eighteen digits at most always fit a qint64, whose limit has nineteen, so the conversion
        // below cannot overflow. " 42 " gives 42 after trimming; "-5", "4a" and an empty text are
        // refused.
        static const QRegularExpression angka(QStringLiteral("^[0-9]{1,18}$"));
        const QString t = json::teks(*v).trimmed();
        if (angka.match(t).hasMatch())
            return t.toLongLong();
    }
    return std::nullopt;
}

QString namaFileKwitansi(qint64 id)
{
    return QStringLiteral("kwitansi_") + QString::number(id) + QStringLiteral(".pdf");
}

// Only the first ten characters are read, so "2024-03-05T10:20:00" gives 5 March 2024. "2024-3-5"
// is too short and "2024-02-30" is no real date; both give nothing.
std::optional<QDate> tanggalDari(const QString& teks)
{
    const QString t = teks.trimmed();
    if (t.size() < 10)
        return std::nullopt;
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Pads with zeros, so 5 March 2024 becomes "2024-03-05", a form tanggalDari reads back.
QString iso(const QDate& d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// The date must be valid: an invalid one has month 0, which would ask the list for index -1. March
// 2024 gives "Maret 2024" whatever the system language is.
QString namaBulan(const QDate& d)
{
    static const QStringList nama{
        QStringLiteral("Januari"),   QStringLiteral("Februari"), QStringLiteral("Maret"),    QStringLiteral("April"),
        QStringLiteral("Mei"),       QStringLiteral("Juni"),     QStringLiteral("Juli"),     QStringLiteral("Agustus"),
        QStringLiteral("September"), QStringLiteral("Oktober"),  QStringLiteral("November"), QStringLiteral("Desember"),
    };
    return nama.at(d.month() - 1) + QLatin1Char(' ') + QString::number(d.year());
}

// Builds the note in brackets for a receipt preview. An estimated number is marked as such,
// because the real one is given only when the receipt is made.
QString keteranganPratinjau(const Json& reply)
{
    const QString no = json::teks(reply, "noKwitansi");
    QString t = QStringLiteral("(");
    if (json::bendera(reply, "perkiraanNomor"))
        t += QStringLiteral("perkiraan nomor ") + no + QStringLiteral(", nomor dibuat saat Generate Kwitansi");
    else
        t += QStringLiteral("kwitansi ") + no;
    // The count includes this fee itself, so one is taken off: 3 rows read as merged with 2
    // others. A missing count is taken as 1 and adds nothing.
    const qint64 baris = json::bulat(reply, "jumlahBaris", 1);
    if (baris > 1)
        t += QStringLiteral("; digabung dengan ") + QString::number(baris - 1) +
             QStringLiteral(" transaksi lain trainer ini");
    t += QLatin1Char(')');
    return t;
}

} // namespace feetrainer
