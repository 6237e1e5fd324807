/*
 * Loads the asset register into the controller's state, sends the asset actions to the server and
 * holds the rules for filtering and marking rows. Creating an asset and requesting its disposal
 * reload the register after a good reply; changes of holder, location, condition or documents do
 * not, so the rows stay as they were until the next muat(). The functions in namespace aset keep
 * no state and take the current time as an argument, so the filter and the card marks follow from
 * the row and the time passed in.
 */
#include "features/aset/aset_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"
#include "shared/warna.h"
#include "shared/widgets/dokumen_lokal.h"

#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

AsetController::AsetController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<AsetState>(layanan, parent)
{
}

AsetController& asetControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<AsetController>();
}

// Searches only the rows of the last load and returns a copy, which stays valid when muat()
// replaces them. An unknown code, or a register not loaded yet, gives nullopt.
std::optional<Json> AsetController::baris(const QString& kode) const
{
    for (const Json& r : state().rows)
        if (json::teks(r, "kode") == kode)
            return r;
    return std::nullopt;
}

QCoro::Task<> AsetController::muat()
{
    QPointer<AsetController> self(this);
    // Marks this load as the newest. If load A starts, then load B, and B answers first, A's late
    // reply fails masihTerbaru and is dropped, so it cannot overwrite newer rows.
    const quint64 ke = mulai();
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-aset"), Json::object());
    // self comes first in the test: masihTerbaru is a member and must not be called once the
    // controller is gone.
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat aset"))) {
        gagal(*galat);
        co_return;
    }
    AsetState s;
    s.rows = json::objekLarik(reply, "data");
    setState(std::move(s));
}

// Shared path of both creation actions. The reload finishes before the reply is returned, so a
// form that closes on it finds the register already refreshed. A refusal is returned as it came,
// without a reload; if the controller is gone by then, the reply is still delivered.
QCoro::Task<Json> AsetController::buat(QString aksi, Json form)
{
    QPointer<AsetController> self(this);
    Json body = Json::object();
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (self && json::benar(reply, "ok"))
        co_await muat();
    co_return reply;
}

QCoro::Task<Json> AsetController::buatManual(Json form)
{
    return buat(QStringLiteral("buat-aset-manual"), std::move(form));
}

QCoro::Task<Json> AsetController::buatDariTransaksi(Json form)
{
    return buat(QStringLiteral("buat-aset-dari-transaksi"), std::move(form));
}

QCoro::Task<Json> AsetController::daftarKelompokPenyusutan()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-kelompok-penyusutan"), Json::object());
}

QCoro::Task<Json> AsetController::daftarKandidatTransaksi()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-kandidat-transaksi"), Json::object());
}

QCoro::Task<Json> AsetController::daftarUserAktif()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-user-aktif"), Json::object());
}

// Not a coroutine: it passes on the task of post(), so the raw reply, failures included, is for
// the caller to judge. The list requests above work the same way.
QCoro::Task<Json> AsetController::detail(QString kodeAset)
{
    Json body = Json::object();
    body["kodeAset"] = json::s(kodeAset);
    return layanan_.apiClient().post(QStringLiteral("detail-aset"), std::move(body));
}

// The file travels inside the JSON body as base64, which turns every 3 bytes into 4 characters:
// 300 bytes become 400. Large files therefore cost more memory and transfer than their size on
// disk suggests.
QCoro::Task<Json> AsetController::unggahDokumen(QString kodeAset, QString jenis, QString keterangan, QByteArray isi,
                                                QString mime)
{
    Json body = Json::object();
    body["kodeAset"] = json::s(kodeAset);
    body["jenis"] = json::s(jenis);
    body["keterangan"] = json::s(keterangan);
    Json file = Json::object();
    file["mime"] = json::s(mime);
    file["base64"] = isi.toBase64().toStdString();
    body["file"] = std::move(file);
    return layanan_.apiClient().post(QStringLiteral("unggah-dokumen-aset"), std::move(body));
}

QCoro::Task<dokumen_lokal::Simpanan> AsetController::unduhDokumen(QString alamat)
{
    // An address that yields no accepted file name ends here, before any request is sent.
    const auto nama = aset::namaFileDokumen(alamat);
    if (!nama)
        co_return dokumen_lokal::Simpanan{std::nullopt, QStringLiteral("alamat dokumen tidak diizinkan"), false};
    auto tugas =
        dokumen_lokal::unduhDanSimpan(layanan_.apiClient(), alamat, *nama, dokumen_lokal::Boleh::PdfAtauGambar);
    co_return co_await std::move(tugas);
}

// The local refusal has the shape of a server reply, with ok and error, so the caller handles both
// in one way.
QCoro::Task<Json> AsetController::hapusDokumen(qint64 id)
{
    // A document without its number is refused here, never posted as number 0.
    if (id <= 0)
        co_return Json{{"ok", false}, {"error", json::s(hasil_aksi::tanpaPengenal())}};
    Json body = Json::object();
    body["id"] = id;
    co_return co_await layanan_.apiClient().post(QStringLiteral("hapus-dokumen-aset"), std::move(body));
}

// The first three parameters are all QString, with the note before the asset code; the compiler
// will not notice a swap.
QCoro::Task<Json> AsetController::ajukanPelepasan(QString jenisPelepasan, QString keterangan, QString kodeAset,
                                                  double nilaiJual)
{
    QPointer<AsetController> self(this);
    Json form = Json::object();
    form["kodeAset"] = json::s(kodeAset);
    form["jenisPelepasan"] = json::s(jenisPelepasan);
    form["nilaiJual"] = nilaiJual;
    form["keterangan"] = json::s(keterangan);
    Json body = Json::object();
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("ajukan-pelepasan"), std::move(body));
    if (self && json::benar(reply, "ok"))
        co_await muat();
    co_return reply;
}

// Returns the error text, or nullopt on success; ubahKondisi follows the same convention. Neither
// touches the controller after the wait, so they need no guarded pointer.
QCoro::Task<std::optional<QString>> AsetController::ubahPemegangLokasi(QString keterangan, QString kodeAset,
                                                                       std::optional<QString> lokasiBaru,
                                                                       std::optional<QString> pemegangBaruId)
{
    Json form = Json::object();
    form["kodeAset"] = json::s(kodeAset);
    // A value that was not given is left out of the form, so the request tells "not given" apart
    // from an empty text.
    if (pemegangBaruId)
        form["pemegangBaruId"] = json::s(*pemegangBaruId);
    if (lokasiBaru)
        form["lokasiBaru"] = json::s(*lokasiBaru);
    form["keterangan"] = json::s(keterangan);
    Json body = Json::object();
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("ubah-pemegang-lokasi"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal memindahkan aset"));
}

QCoro::Task<std::optional<QString>> AsetController::ubahKondisi(QString kodeAset, QString kondisiBaru)
{
    Json body = Json::object();
    body["kodeAset"] = json::s(kodeAset);
    body["kondisiBaru"] = json::s(kondisiBaru);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("ubah-kondisi"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal mengubah kondisi"));
}

namespace aset {

// Days from the start of today to the end of the warranty, negative once it has passed by a day or
// more. Seen on 10 January, an end of 15 January is 432,000,000 ms away, divided by 86,400,000
// gives 5. Counting from midnight keeps the number the same all day. An empty or unreadable date
// gives nullopt, which callers treat as no warranty.
std::optional<qint64> sisaGaransi(const Json& baris, const QDateTime& sekarang)
{
    const QString teks = json::teks(baris, "garansiBerlakuSampai").trimmed();
    if (teks.isEmpty())
        return std::nullopt;
    QDateTime akhir;
    const QDate tanggal = QDate::fromString(teks, Qt::ISODate);
    // The length test keeps a text with a time part out of this branch, so its time is read below
    // and not lost.
    if (tanggal.isValid() && teks.size() == 10)
        akhir = tanggal.startOfDay();
    else
        akhir = QDateTime::fromString(teks, Qt::ISODateWithMs);
    if (!akhir.isValid())
        return std::nullopt;
    const QDateTime tengahMalam = sekarang.date().startOfDay();
    const qint64 ms = tengahMalam.msecsTo(akhir);
    return ms / (24LL * 60 * 60 * 1000); // C++ division drops the fraction toward zero
}

bool tanpaFaktur(const Json& baris)
{
    return json::teks(baris, "status") == QLatin1String("AKTIF") && json::angka(baris, "jumlahFaktur") == 0;
}

// A row must pass both the search and the filter; the order of the rows is kept. Case does not
// matter: "MEJA" finds "Meja Rapat". A blank search lets every row through to the filter.
std::vector<Json> pilihBaris(const std::vector<Json>& rows, const QString& cari, Filter filter,
                             const QDateTime& sekarang)
{
    const QString q = cari.trimmed().toLower();
    std::vector<Json> out;
    for (const Json& r : rows) {
        if (!q.isEmpty() && !(json::teks(r, "kode") + json::teks(r, "nama")).toLower().contains(q))
            continue;
        if (filter == Filter::Garansi) {
            const auto sisa = sisaGaransi(r, sekarang);
            // Keeps 0 to 30 days, both ends included, so 30 stays and 31 goes, as do rows with no
            // warranty date. The limit also stands in tanda() and in the chip's label; change them
            // together.
            if (!sisa || *sisa < 0 || *sisa > 30)
                continue;
        } else if (filter == Filter::TanpaFaktur && !tanpaFaktur(r)) {
            continue;
        }
        out.push_back(r);
    }
    return out;
}

// At most one warranty mark, then possibly the invoice mark. -1 gives "Garansi habis", 0 gives
// "Garansi habis 0 hari lagi", 31 gives none.
std::vector<Tanda> tanda(const Json& baris, const QDateTime& sekarang)
{
    std::vector<Tanda> out;
    if (const auto sisa = sisaGaransi(baris, sekarang)) {
        if (*sisa < 0)
            out.push_back({QStringLiteral("Garansi habis"), theme::warna::statusAbu});
        else if (*sisa <= 30)
            out.push_back({QStringLiteral("Garansi habis %1 hari lagi").arg(*sisa), theme::warna::statusOranyeTua});
    }
    if (tanpaFaktur(baris))
        out.push_back({QStringLiteral("Belum ada faktur"), theme::warna::statusMerah});
    return out;
}

// Pads with zeros: year 2024, month 3, day 7 becomes "2024-03-07", the ten-character form
// sisaGaransi reads as a plain date. An invalid QDate has 0 for each part and would give
// "0000-00-00", so check it before calling.
QString iso(const QDate& d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QString> namaFileDokumen(const QString& alamat)
{
    const QUrl url(alamat.trimmed());
    // Taking only the path drops a query: "/berkas/faktur%201.PDF?v=2" leaves "faktur%201.PDF"
    // after the cut at the last slash. The path stays encoded until then, so the name is decoded
    // just once.
    QString jalur = url.isValid() ? url.path(QUrl::FullyEncoded) : alamat;
    const qsizetype garis = jalur.lastIndexOf(QLatin1Char('/'));
    if (garis >= 0)
        jalur = jalur.mid(garis + 1);
    // Decoded before it is made safe, so "%2F" or "%5C" cannot smuggle a folder in.
    const QString terurai = QUrl::fromPercentEncoding(jalur.toUtf8());
    const QString nama = dokumen_lokal::namaAman(terurai);
    static const QStringList boleh = {QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("png"), QStringLiteral("webp")};
    // The ending is taken from the cleaned name, the same one that is returned. Only the last
    // ending counts, in any case: "faktur.PDF" passes, "faktur.pdf.exe" does not.
    const QString akhiran = QFileInfo(nama).suffix().toLower();
    if (!nama.contains(QLatin1Char('.')) || !boleh.contains(akhiran))
        return std::nullopt;
    return nama;
}

// The codes match those offered by FormUnggah, so a new document kind must be added in both
// places; until then it shows as "-".
QString labelJenis(const QString& jenis)
{
    if (jenis == QLatin1String("FAKTUR"))
        return QStringLiteral("Faktur");
    if (jenis == QLatin1String("GARANSI"))
        return QStringLiteral("Garansi");
    if (jenis == QLatin1String("LAINNYA"))
        return QStringLiteral("Lainnya");
    return QStringLiteral("-");
}

// Cuts at the first space: "2024-03-07 14:05" gives "2024-03-07". A text without a space comes
// back whole, and nothing checks that it is a date.
QString bagianTanggal(const QString& waktu)
{
    const qsizetype spasi = waktu.indexOf(QLatin1Char(' '));
    return spasi < 0 ? waktu : waktu.left(spasi);
}

} // namespace aset
