/*
 * Turns payable and partner actions into JSON posts to named server actions, and holds the rules
 * that group, search and label the rows coming back. A payable that is added, changed, paid or
 * marked leads to muat() once the server answers "ok", and the caller resumes only after that
 * reload has ended. Reads, partner saves and the proof upload leave the rows alone. The functions
 * in the hutang namespace keep no state besides fixed option lists, so they can be called in any
 * order on any row.
 */
#include "features/hutang/hutang_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "shared/format.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Only the two rupiah kinds have a suffix of their own; whatever else comes in, unknown kinds
// included, ends in "usd". With "tambah-hutang-", "BNSP" gives "tambah-hutang-bnsp" and "IVRO"
// gives "tambah-hutang-usd". The comparison is case-sensitive.
QString aksiHutang(const char* awalan, const QString& jenis)
{
    const QString akhir = jenis == QLatin1String("BNSP")       ? QStringLiteral("bnsp")
                          : jenis == QLatin1String("KEMNAKER") ? QStringLiteral("kemnaker")
                                                               : QStringLiteral("usd");
    return QString::fromLatin1(awalan) + akhir;
}

} // namespace

HutangController::HutangController(Layanan& layanan, QObject* parent)
    : DaftarMuat(layanan, parent)
{
}

HutangController& hutangControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<HutangController>();
}

QCoro::Task<> HutangController::muat()
{
    Json body = Json::object();
    body["jenis"] = "";
    return muatDari(QStringLiteral("daftar-hutang"), std::move(body), QStringLiteral("Gagal memuat hutang"));
}

QCoro::Task<Json> HutangController::ringkasan()
{
    return layanan_.apiClient().post(QStringLiteral("ringkasan-hutang"));
}

QCoro::Task<Json> HutangController::kursHariIni()
{
    return layanan_.apiClient().post(QStringLiteral("kurs-usd-hari-ini"));
}

QCoro::Task<Json> HutangController::daftarKategori()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-kategori"));
}

QCoro::Task<Json> HutangController::daftarLsp()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-lsp"));
}

QCoro::Task<Json> HutangController::tambahHutang(QString jenis, Json form)
{
    // The controller may be destroyed while the request is under way, so it is watched from before
    // the await and checked before muat() is called on it.
    QPointer<HutangController> self(this);
    Json body = Json::object();
    // All dollar kinds share one action name, so the body has to say which one is meant: "IVRO"
    // posts to "tambah-hutang-usd" with provider "IVRO". For the rupiah kinds the action name
    // already tells.
    if (jenis != QLatin1String("BNSP") && jenis != QLatin1String("KEMNAKER"))
        body["provider"] = json::s(jenis);
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(aksiHutang("tambah-hutang-", jenis), std::move(body));
    // A refused save skips the reload. After the reload only the local reply is used, so it does
    // not matter if the controller went away in the meantime.
    if (self && json::benar(reply, "ok"))
        co_await muat();
    co_return reply;
}

QCoro::Task<Json> HutangController::ubahHutang(QString jenis, QString noInvoiceLama, Json form)
{
    // Without the old invoice number the server could not be told which payable to change, so
    // nothing is posted. The refusal has the shape of a server reply, "ok" false plus "error", so
    // callers need no separate path for it. Trimming serves this test alone; the number is sent as
    // it was given.
    if (noInvoiceLama.trimmed().isEmpty()) {
        Json tolak = Json::object();
        tolak["ok"] = false;
        tolak["error"] = json::dariTeks(hasil_aksi::tanpaPengenal());
        co_return tolak;
    }
    QPointer<HutangController> self(this);
    Json body = Json::object();
    body["noInvoiceLama"] = json::s(noInvoiceLama);
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(aksiHutang("ubah-hutang-", jenis), std::move(body));
    if (self && json::benar(reply, "ok"))
        co_await muat();
    co_return reply;
}

QCoro::Task<std::optional<QString>> HutangController::tambahLsp(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("tambah-lsp"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal menambah LSP"));
}

QCoro::Task<std::optional<QString>> HutangController::ubahLsp(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("ubah-lsp"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal mengubah LSP"));
}

// The shared path of the writes that report only an error text. A reply without a true "ok"
// becomes a message, with cadangan as the fallback, and the list is not reloaded. An empty result
// speaks for the write alone: a reload that fails afterwards is not reported here.
QCoro::Task<std::optional<QString>> HutangController::tulis(QString aksi, Json body, QString cadangan)
{
    QPointer<HutangController> self(this);
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (!json::benar(reply, "ok"))
        co_return hasil_aksi::pesan(reply, cadangan);
    // If the controller is gone by now the reload is skipped, but the write did go through, so the
    // result is still success.
    if (self)
        co_await muat();
    co_return std::nullopt;
}

// Not a coroutine itself: it builds the body and hands back the task of tulis(), which takes its
// arguments by value, so nothing in the running request refers to this call's parameters.
QCoro::Task<std::optional<QString>> HutangController::bayar(QString jenis, QString noInvoice, double nominal,
                                                            QString sumberDana, QString kodeKategori)
{
    Json form = Json::object();
    form["nominal"] = nominal;
    form["sumberDana"] = json::s(sumberDana);
    form["metode"] = "";
    form["catatan"] = "";
    // A payment from the office is no personal expense, whatever category was picked before the switch back.
    form["kodeKategoriPribadi"] = sumberDana == QLatin1String(hutang::kKantor) ? std::string() : json::s(kodeKategori);
    Json body = Json::object();
    body["jenis"] = json::s(jenis);
    body["noInvoice"] = json::s(noInvoice);
    body["form"] = std::move(form);
    return tulis(QStringLiteral("bayar-hutang"), std::move(body), QStringLiteral("Gagal mencatat pembayaran"));
}

// The note comes before the proof link in the parameters, and both are QString, so swapped
// arguments would compile and land under the wrong keys.
QCoro::Task<std::optional<QString>> HutangController::setorPph23(QString noInvoice, QString catatan, QString linkBukti,
                                                                 double jumlah)
{
    Json form = Json::object();
    form["jumlah"] = jumlah;
    form["linkBukti"] = json::s(linkBukti);
    form["catatan"] = json::s(catatan);
    Json body = Json::object();
    body["noInvoice"] = json::s(noInvoice);
    body["form"] = std::move(form);
    return tulis(QStringLiteral("setor-pph23"), std::move(body), QStringLiteral("Gagal menyetor PPh23"));
}

QCoro::Task<std::optional<QString>> HutangController::tandaiSertifikat(QString jenis, QString noInvoice, QString status)
{
    Json body = Json::object();
    body["jenis"] = json::s(jenis);
    body["noInvoice"] = json::s(noInvoice);
    body["status"] = json::s(status);
    return tulis(QStringLiteral("tandai-sertifikat"), std::move(body), QStringLiteral("Gagal menandai sertifikat"));
}

QCoro::Task<std::optional<QString>> HutangController::ubahAsesmen(QString jenis, QString noInvoice,
                                                                  QString tanggalAsesmen, QString namaPeserta)
{
    Json body = Json::object();
    body["jenis"] = json::s(jenis);
    body["noInvoice"] = json::s(noInvoice);
    body["tanggalAsesmen"] = json::s(tanggalAsesmen);
    body["namaPeserta"] = json::s(namaPeserta);
    return tulis(QStringLiteral("ubah-asesmen-hutang"), std::move(body), QStringLiteral("Gagal menyimpan"));
}

QCoro::Task<std::optional<QString>> HutangController::uploadBukti(QString mimeType, QString dataBase64)
{
    Json body = Json::object();
    body["mimeType"] = json::s(mimeType);
    body["dataBase64"] = json::s(dataBase64);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("upload-bukti-hutang"), std::move(body));
    const QString url = json::teks(reply, "url");
    // An "ok" without a url is no use to the caller, so it counts as a failure too. The server's
    // error text is dropped here; the caller has to supply its own.
    if (!json::benar(reply, "ok") || url.isEmpty())
        co_return std::nullopt;
    co_return url;
}

namespace hutang {

// The nilai texts are compared literally throughout this file. A new kind added here also needs a
// look at penyedia(), teksJumlah(), bolehBayar() and aksiHutang(), which otherwise treat it as
// unknown. The list is built on the first call and lives until the program ends, so the reference
// may be kept.
const std::vector<Jenis>& daftarJenis()
{
    static const std::vector<Jenis> j{{QStringLiteral("BNSP"), QStringLiteral("BNSP (Sertifikasi)")},
                                      {QStringLiteral("KEMNAKER"), QStringLiteral("Kemnaker")},
                                      {QStringLiteral("IVRO"), QStringLiteral("IVRO (USD)")},
                                      {QStringLiteral("VESTRA_RCA"), QStringLiteral("Vestra RCA (USD)")}};
    return j;
}

bool jenisDolar(const QString& jenis)
{
    return jenis != QLatin1String("BNSP") && jenis != QLatin1String("KEMNAKER");
}

const std::vector<Jenis>& sumberDana()
{
    static const std::vector<Jenis> s{{QStringLiteral("KTR"), QStringLiteral("Kantor (KTR)")},
                                      {QStringLiteral("WUN"), QStringLiteral("Dana Pribadi: WUN (Direktur Ops)")},
                                      {QStringLiteral("JEB"), QStringLiteral("Dana Pribadi: JEB (Pemeriksa)")}};
    return s;
}

const QStringList& statusSertifikat()
{
    static const QStringList s{QStringLiteral("Belum"), QStringLiteral("Proses"), QStringLiteral("Terbit"),
                               QStringLiteral("Selesai")};
    return s;
}

QString penyedia(const Json& baris)
{
    const QString jenis = json::teks(baris, "jenis");
    if (jenis == QLatin1String("BNSP")) {
        QString nama = json::teks(baris, "namaLSP");
        if (nama.isEmpty())
            nama = json::teks(baris, "kodeLSP");
        return format::atauStrip(nama);
    }
    if (jenis == QLatin1String("KEMNAKER"))
        return QStringLiteral("Kemnaker");
    if (jenis == QLatin1String("IVRO"))
        return QStringLiteral("IVRO");
    if (jenis == QLatin1String("VESTRA_RCA"))
        return QStringLiteral("Vestra RCA");
    return format::atauStrip(jenis);
}

// The kind must match exactly, while the search lowers both sides: " inv-0 " becomes "inv-0" and
// finds "INV-001". The search text is matched as one piece within a single field, so two words
// typed together are found only where they stand together.
bool lolos(const Json& baris, const QString& filter, const QString& cari)
{
    if (filter != QLatin1String("SEMUA") && json::teks(baris, "jenis") != filter)
        return false;
    const QString kata = cari.trimmed().toLower();
    if (kata.isEmpty())
        return true;
    for (const char* kunci : {"noInvoice", "kodeSIP", "kegiatan", "namaLSP", "kodeLSP"})
        if (json::teks(baris, kunci).toLower().contains(kata))
            return true;
    for (const QString& nama : json::daftarTeks(baris, "namaPeserta"))
        if (nama.toLower().contains(kata))
            return true;
    return false;
}

std::vector<Grup> kelompokkan(const std::vector<Json>& baris, const QString& filter, const QString& cari)
{
    std::vector<Json> lewat;
    // Passing rows are copied, which leaves the caller's list in its own order and lets the steps
    // below sort and move them freely.
    for (const Json& b : baris)
        if (lolos(b, filter, cari))
            lewat.push_back(b);
    if (lewat.empty())
        return {};
    std::vector<Grup> grup;
    if (filter == QLatin1String("SEMUA")) {
        // The dates are compared as text, which gives date order for year-first values:
        // "2024-03-02" sorts before "2024-02-28" here. Empty text is the smallest and ends up
        // last. The stable sort keeps rows of the same date in the server's order.
        std::stable_sort(lewat.begin(), lewat.end(), [](const Json& a, const Json& b) {
            return json::teks(a, "tanggalInvoice") > json::teks(b, "tanggalInvoice");
        });
        grup.push_back({QStringLiteral("Semua hutang"), std::move(lewat), 0, false});
    } else {
        // Maps a group name to its position in grup. A position stays right when push_back moves
        // the groups to new memory; a pointer or reference would not.
        std::map<QString, std::size_t> indeks; // QString's < is the plain character comparison
        for (Json& b : lewat) {
            const QString nama = penyedia(b);
            auto it = indeks.find(nama);
            if (it == indeks.end()) {
                // The size is taken before the push, so it is the index the new group is about to
                // get.
                it = indeks.emplace(nama, grup.size()).first;
                grup.push_back({nama, {}, 0, false});
            }
            grup[it->second].baris.push_back(std::move(b));
        }
        // Sorting makes the positions in indeks wrong, so it has to wait until every row is
        // placed. Names are unique here, so no two groups compare equal.
        std::sort(grup.begin(), grup.end(), [](const Grup& a, const Grup& b) { return a.nama < b.nama; });
    }
    // The "SEMUA" view always has a single group and so always starts open. A kind filter such as
    // "BNSP" may give one group per partner, and those start closed unless there is a search.
    const bool terbuka = !cari.trimmed().isEmpty() || grup.size() == 1;
    for (Grup& g : grup) {
        g.terbukaAwal = terbuka;
        g.belumLunas =
            static_cast<int>(std::count_if(g.baris.begin(), g.baris.end(), [](const Json& b) { return !lunas(b); }));
    }
    return grup;
}

// Exact match: any other status text counts as unpaid, and kelompokkan() and bolehBayar() both
// rely on that.
bool lunas(const Json& baris)
{
    return json::teks(baris, "statusPembayaran") == QLatin1String("Lunas");
}

bool bolehBayar(const Json& baris)
{
    const QString jenis = json::teks(baris, "jenis");
    return !lunas(baris) && jenis != QLatin1String("IVRO") && jenis != QLatin1String("VESTRA_RCA");
}

// Payment plays no part here: a payable already paid off still qualifies as long as its deposit is
// not marked "Sudah Input".
bool bolehSetorPph23(const Json& baris)
{
    return json::teks(baris, "jenis") == QLatin1String("BNSP") && json::bendera(baris, "pph23") &&
           json::teks(baris, "statusPPh23") != QLatin1String("Sudah Input");
}

// Each branch reads a different key: "sisa" for BNSP, "sisaUsd" for the dollar kinds, "total" for
// the rest. Dollars get two decimals and no thousands separator, so 1250 shows as "Sisa:
// $1250.00".
QString teksJumlah(const Json& baris)
{
    const QString jenis = json::teks(baris, "jenis");
    if (jenis == QLatin1String("BNSP"))
        return QStringLiteral("Sisa: ") + format::formatRupiah(json::angka(baris, "sisa"));
    if (jenis == QLatin1String("IVRO") || jenis == QLatin1String("VESTRA_RCA"))
        return QStringLiteral("Sisa: $") + QString::number(json::angka(baris, "sisaUsd"), 'f', 2);
    return QStringLiteral("Total: ") + format::formatRupiah(json::angka(baris, "total"));
}

QString tgl(const Json& nilai)
{
    const QString t = json::teks(nilai);
    // Ten is the length of a yyyy-MM-dd text: "2024-05-17" goes on to the formatter, "2024-5-7"
    // with its 8 characters gives "-". Only the length is tested here.
    if (t.size() < 10)
        return QStringLiteral("-");
    return format::tanggalId(t);
}

} // namespace hutang
