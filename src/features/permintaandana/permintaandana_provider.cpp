/*
 * Runs the server calls behind the fund request list and holds the text, key, file name and colour
 * rules used around it. Each controller method builds a JSON body, awaits the post and, except for
 * the detail call, turns the reply into an error or none. Deleting and uploading reload the list
 * through muat() after success. Because the controller may vanish during an await, those methods
 * check a guarded pointer before touching it again.
 */
#include "features/permintaandana/permintaandana_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/session.h"
#include "shared/warna.h"

#include <QPointer>

#include <cmath>

PermintaanDanaController::PermintaanDanaController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<PermintaanDanaState>(layanan, parent)
{
}

PermintaanDanaController& permintaanDanaControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<PermintaanDanaController>();
}

QCoro::Task<> PermintaanDanaController::muat()
{
    QPointer<PermintaanDanaController> self(this);
    const quint64 ke = mulai();
    Json body = Json::object();
    body["filterStatus"] = "";
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-permintaan-dana"), std::move(body));
    // The pointer is tested first because masihTerbaru() is a member call. A reply whose number is
    // no longer the latest is dropped, so a slow older load can't overwrite a newer one.
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat permintaan dana"))) {
        gagal(*galat);
        co_return;
    }
    // The rows are gathered in a fresh state and set in one step, so the list never shows a
    // half-filled result.
    PermintaanDanaState s;
    for (const Json& baris : json::larik(reply, "data"))
        s.data.push_back(baris);
    setState(std::move(s));
}

QCoro::Task<std::optional<QString>> PermintaanDanaController::hapus(QString no)
{
    QPointer<PermintaanDanaController> self(this);
    Json body = permintaan_dana::bodyNo(no);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("hapus-permintaan-dana"), std::move(body));
    // The outcome lives in the coroutine frame, so it can still be returned when the controller is
    // gone. A reload that fails afterwards doesn't turn a successful delete into an error.
    const auto hasil = hasil_aksi::galat(reply, QStringLiteral("Gagal menghapus permintaan dana"));
    if (!hasil && self)
        co_await muat();
    co_return hasil;
}

QCoro::Task<std::optional<QString>> PermintaanDanaController::uploadBuktiTf(QString no, pilih_foto::FotoTerbaca foto)
{
    QPointer<PermintaanDanaController> self(this);
    Json body = Json::object();
    body["no"] = json::s(no);
    Json file = Json::object();
    file["mimeType"] = json::s(foto.mime);
    // Base64 makes 4 characters out of every 3 bytes, so a 3 MB picture adds about 4 MB to the
    // body.
    file["dataBase64"] = foto.isi.toBase64().toStdString();
    body["file"] = std::move(file);
    const Json reply =
        co_await layanan_.apiClient().post(QStringLiteral("upload-bukti-tf-permintaan-dana"), std::move(body));
    const auto hasil = hasil_aksi::galat(reply, QStringLiteral("Gagal mengunggah bukti transfer"));
    if (!hasil && self)
        co_await muat();
    co_return hasil;
}

QCoro::Task<Json> PermintaanDanaController::rincian(QString no)
{
    Json body = permintaan_dana::bodyNo(no);
    // The reply isn't checked for an error here; that is left to the caller. Nothing of the
    // controller is used after the await, so no guarded pointer is needed.
    co_return co_await layanan_.apiClient().post(QStringLiteral("rincian-permintaan-dana"), std::move(body));
}

namespace permintaan_dana {

Json bodyNo(const QString& no)
{
    Json b = Json::object();
    b["no"] = json::s(no);
    return b;
}

// Empty parts drop out together with their separators: judul "Sewa", nomor "12" and vendor "A"
// with the flag set give "Sewa 12 - A (perkiraan)", while judul alone gives just "Sewa".
QString keteranganTagihan(const Json& baris)
{
    QString teks = json::teks(baris, "judul");
    const QString nomor = json::teks(baris, "nomor");
    const QString vendor = json::teks(baris, "vendor");
    if (!nomor.isEmpty())
        teks += QLatin1Char(' ') + nomor;
    if (!vendor.isEmpty())
        teks += QStringLiteral(" - ") + vendor;
    if (json::bendera(baris, "perkiraan"))
        teks += QStringLiteral(" (perkiraan)");
    return teks;
}

QString kunciTagihan(const Json& id, const Json& periode)
{
    // The separator keeps different pairs apart: "1" with "12" gives "1|12" and "11" with "2"
    // gives "11|2", where plain joining would make both "112".
    return json::teks(id) + QLatin1Char('|') + json::teks(periode);
}

QString keteranganRequest(const Json& baris)
{
    QString teks = json::teks(baris, "no") + QStringLiteral(" - ") + json::teks(baris, "judul");
    const QString vendor = json::teks(baris, "vendor");
    if (!vendor.isEmpty())
        teks += QStringLiteral(" (") + vendor + QLatin1Char(')');
    return teks;
}

QString judulPilihanRequest(const Json& baris)
{
    QString teks = json::teks(baris, "no") + QLatin1Char(' ') + json::teks(baris, "judul");
    const QString vendor = json::teks(baris, "vendor");
    if (!vendor.isEmpty())
        teks += QStringLiteral(" · ") + vendor;
    return teks;
}

QString namaFilePdf(const QString& no)
{
    QString aman;
    aman.reserve(no.size());
    // "PD/12.a" becomes "PD_12_a". The test runs per UTF-16 unit, so an accented letter is
    // replaced too. Numbers that differ only in replaced characters end up with the same file
    // name.
    for (QChar ch : no) {
        const char16_t u = ch.unicode();
        const bool boleh =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        aman += boleh ? ch : QLatin1Char('_');
    }
    // The cut at 80 keeps the whole name within 100 characters: 16 for the prefix, 80 for the
    // number and 4 for the extension.
    return QStringLiteral("permintaan_dana_") + aman.left(80) + QStringLiteral(".pdf");
}

// The comparison is exact and case-sensitive, so "approved" gets the faded black of an unknown
// status.
QColor warnaStatus(const QString& status)
{
    if (status == QLatin1String("Approved"))
        return theme::c(theme::warna::statusHijau);
    if (status == QLatin1String("Waiting Approval"))
        return theme::c(theme::warna::statusOranye);
    if (status == QLatin1String("Rejected"))
        return theme::c(theme::warna::statusMerah);
    if (status == QLatin1String("Draft"))
        return theme::c(theme::warna::statusAbu);
    QColor c(Qt::black);
    c.setAlphaF(0.45F);
    return c;
}

} // namespace permintaan_dana
