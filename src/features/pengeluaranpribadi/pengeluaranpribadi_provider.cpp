/*
 * Sends expenses and their photos to the server and keeps the list that the page shows. Saving has
 * two stages: the expense goes first, and its reply decides whether the photos are uploaded at
 * once under the new id or queued behind the queued expense. Photo failures are gathered as text
 * and added to the successful reply, so a caller has to look at "_pesanFotoGagal" besides "ok".
 * Successful changes end in muat, which fetches the whole list again instead of patching it.
 */
#include "features/pengeluaranpribadi/pengeluaranpribadi_provider.h"

#include "core/antrean/lampiran_foto.h"
#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>
#include <QStringList>

#include <exception>

PengeluaranPribadiController::PengeluaranPribadiController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<PengeluaranPribadiState>(layanan, parent)
{
}

PengeluaranPribadiController& pengeluaranPribadiControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<PengeluaranPribadiController>();
}

namespace pengeluaran_pribadi {

Json bodySimpan(const QString& keterangan, double nominal, const QString& kodeKategori, std::optional<bool> ppn)
{
    Json form = Json::object();
    form["keterangan"] = json::s(keterangan);
    form["nominal"] = nominal;
    form["kodeKategori"] = json::s(kodeKategori);
    // The box travels as text, "1" or "0". Without a value the key is left out, so the server can
    // tell "not asked" from "no".
    if (ppn)
        form["ppn"] = *ppn ? "1" : "0";
    Json body = Json::object();
    body["form"] = std::move(form);
    return body;
}

Json bodyFoto(const Json& id, const QString& tipe, const QString& mimeType, Json data)
{
    // The id comes as Json because it is either a real id or the placeholder text that
    // antrekanFoto builds.
    Json body = Json::object();
    body["id"] = id;
    body["tipe"] = json::s(tipe);
    body["mimeType"] = json::s(mimeType);
    body["dataBase64"] = std::move(data);
    return body;
}

QString namaFoto(const QString& tipe)
{
    return tipe == QLatin1String("tf") ? QStringLiteral("Bukti TF") : QStringLiteral("Invoice");
}

QString pesanFotoGagal(const QStringList& baris)
{
    // baris holds finished lines such as "Invoice: gagal diunggah"; they are joined with "; " into
    // one sentence.
    return QStringLiteral("Pengeluaran tersimpan, tapi foto gagal diunggah, ") + baris.join(QStringLiteral("; ")) +
           QStringLiteral(". Coba unggah ulang lewat daftar.");
}

bool adaPpn(const QString& pemilik)
{
    return pemilik == QLatin1String("JEB") || pemilik == QLatin1String("KAF");
}

bool ppnBisaDiubah(const QString& pemilik)
{
    // Narrower than adaPpn: "KAF" has the PPN mark but can't change it.
    return pemilik == QLatin1String("JEB");
}

QString labelPpn(const QString& ppn)
{
    if (ppn == QLatin1String("1"))
        return QStringLiteral("PPN");
    if (ppn == QLatin1String("0"))
        return QStringLiteral("Non-PPN");
    // Any other text, the empty one included, counts as not marked yet.
    return QStringLiteral("Belum ditandai");
}

} // namespace pengeluaran_pribadi

namespace {
const QString kFileTakTerbaca = QStringLiteral("file foto tidak bisa dibaca");

} // namespace

QCoro::Task<> PengeluaranPribadiController::muat()
{
    QPointer<PengeluaranPribadiController> self(this);
    // The number is taken before the request goes out. If another load starts meanwhile,
    // masihTerbaru turns false for this one, and its late reply can't overwrite the newer list.
    const quint64 ke = mulai();
    Json body = Json::object();
    body["filter"] = Json::object();
    const Json reply =
        co_await layanan_.apiClient().post(QStringLiteral("daftar-pengeluaran-pribadi"), std::move(body));
    // self comes first, because masihTerbaru may only be called on a controller that still exists.
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat data"))) {
        gagal(*galat);
        co_return;
    }
    // The state is built completely and then set in one step, so owner and rows always come from
    // the same reply.
    PengeluaranPribadiState s;
    s.pemilik = json::teks(reply, "pemilik");
    for (const Json& baris : json::larik(reply, "data"))
        s.data.push_back(baris);
    setState(std::move(s));
}

QCoro::Task<std::optional<QString>> PengeluaranPribadiController::unggahFoto(QString id, QString tipe,
                                                                             pilih_foto::FileFoto foto)
{
    std::optional<QString> sebab;
    Json reply;
    // Exceptions become text here, so that one bad photo doesn't keep simpan from trying the next.
    try {
        const LampiranFoto lampiran = LampiranFoto::gambar(foto.path);
        Json body = pengeluaran_pribadi::bodyFoto(json::dariTeks(id), tipe, lampiran.mimeType, lampiran.keJson());
        reply = co_await layanan_.apiClient().post(QStringLiteral("upload-file-pengeluaran-pribadi"), std::move(body));
    } catch (const LampiranGagalDibaca&) {
        sebab = kFileTakTerbaca;
    } catch (const std::exception& e) {
        sebab = QString::fromStdString(e.what());
    }
    // The reply is looked at only when nothing was thrown. After an exception it is still empty,
    // and the check would replace the real cause with the general text.
    if (!sebab && !json::benar(reply, "ok"))
        sebab = hasil_aksi::pesan(reply, QStringLiteral("gagal diunggah"));
    if (!sebab)
        co_return std::nullopt;
    co_return pengeluaran_pribadi::namaFoto(tipe) + QStringLiteral(": ") + *sebab;
}

QCoro::Task<std::optional<QString>> PengeluaranPribadiController::antrekanFoto(QString idAksi, QString tipe,
                                                                               pilih_foto::FileFoto foto)
{
    std::optional<QString> sebab;
    try {
        // The expense's id is known only once the queued expense is sent: the sender fills it from its reply.
        const LampiranFoto lampiran = LampiranFoto::gambar(foto.path);
        // For idAksi "42" the id sent is "@hasil:42:id", which names the field "id" in the reply
        // to action 42.
        Json body =
            pengeluaran_pribadi::bodyFoto(json::dariTeks(QStringLiteral("@hasil:") + idAksi + QStringLiteral(":id")),
                                          tipe, lampiran.mimeType, lampiran.keJson());
        // Queuing gives no reply to check, so only an exception counts as a failure here.
        co_await layanan_.apiClient().antreanTambahItemSusulan(QStringLiteral("upload-file-pengeluaran-pribadi"),
                                                               idAksi, std::move(body));
    } catch (const LampiranGagalDibaca&) {
        sebab = kFileTakTerbaca;
    } catch (const std::exception& e) {
        sebab = QString::fromStdString(e.what());
    }
    if (!sebab)
        co_return std::nullopt;
    co_return pengeluaran_pribadi::namaFoto(tipe) + QStringLiteral(": ") + *sebab;
}

QCoro::Task<Json> PengeluaranPribadiController::simpan(QString keterangan, double nominal, QString kodeKategori,
                                                       std::optional<bool> ppn,
                                                       std::optional<pilih_foto::FileFoto> fotoTf,
                                                       std::optional<pilih_foto::FileFoto> fotoInvoice)
{
    QPointer<PengeluaranPribadiController> self(this);
    // The arguments are held by value, since the coroutine goes on after its caller's variables
    // may be gone.
    Json body = pengeluaran_pribadi::bodySimpan(keterangan, nominal, kodeKategori, ppn);
    Json reply;
    std::optional<QString> gagalLokal;
    try {
        reply = co_await layanan_.apiClient().postBisaDiantrekan(QStringLiteral("simpan-pengeluaran-pribadi"),
                                                                 std::move(body));
    } catch (const std::exception& e) {
        // Nothing was sent or queued (the queue could not be written).
        gagalLokal = QStringLiteral("Gagal menyimpan pengeluaran: ") + QString::fromStdString(e.what());
    }
    // A local failure is handed back as a reply too, so callers deal with one kind of result.
    if (gagalLokal)
        co_return api_client::balasanGagal(*gagalLokal);
    if (!json::benar(reply, "ok"))
        co_return reply;

    // From here on the expense is saved (or queued): photo problems never make it a failure.
    QStringList gagal;
    // A queued expense answers "ok" as well; this flag alone tells it from a sent one. idAksi
    // matters for the queued case, id for the sent one.
    const bool diantrekan = json::benar(reply, "_diantrekan");
    const QString idAksi = json::teks(reply, "idAksi");
    const QString id = json::teks(reply, "id");
    // A sent expense without an id has nothing to attach its photos to.
    const bool unggahSekarang = !diantrekan && !id.isEmpty();
    std::vector<std::pair<QString, pilih_foto::FileFoto>> foto;
    if (fotoTf)
        foto.emplace_back(QStringLiteral("tf"), *fotoTf);
    if (fotoInvoice)
        foto.emplace_back(QStringLiteral("invoice"), *fotoInvoice);
    // The photos go one after the other, TF first, which also fixes the order of the lines in the
    // message.
    for (const auto& [tipe, file] : foto) {
        std::optional<QString> baris;
        if (diantrekan)
            baris = co_await antrekanFoto(idAksi, tipe, file);
        else if (unggahSekarang)
            baris = co_await unggahFoto(id, tipe, file);
        if (baris)
            gagal << *baris;
    }
    // The list is loaded again even when a photo failed, because the expense itself went through.
    if (self)
        co_await muat();
    if (gagal.isEmpty())
        co_return reply;
    // "ok" stays true in the copy; the extra key is the only sign that a photo is missing.
    Json hasil = reply;
    hasil["_pesanFotoGagal"] = json::s(pengeluaran_pribadi::pesanFotoGagal(gagal));
    co_return hasil;
}

QCoro::Task<std::optional<QString>> PengeluaranPribadiController::uploadFile(QString id, QString tipe,
                                                                             pilih_foto::FotoTerbaca foto)
{
    QPointer<PengeluaranPribadiController> self(this);
    // The photo is already in memory here, unlike in unggahFoto, which reads it from a path.
    // Base64 is plain ASCII, so fromLatin1 loses nothing.
    Json body = pengeluaran_pribadi::bodyFoto(json::dariTeks(id), tipe, foto.mime,
                                              json::dariTeks(QString::fromLatin1(foto.isi.toBase64())));
    const Json reply =
        co_await layanan_.apiClient().post(QStringLiteral("upload-file-pengeluaran-pribadi"), std::move(body));
    const auto hasil = hasil_aksi::galat(reply, QStringLiteral("Gagal mengunggah file"));
    // No value in hasil means success. After a refusal the list is left as it was, and the message
    // goes to the caller.
    if (!hasil && self)
        co_await muat();
    co_return hasil;
}

QCoro::Task<std::optional<QString>> PengeluaranPribadiController::setPpn(QString id, QString ppn)
{
    QPointer<PengeluaranPribadiController> self(this);
    Json body = Json::object();
    body["id"] = json::s(id);
    body["ppn"] = json::s(ppn);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("set-ppn-pengeluaran-tumi"), std::move(body));
    const auto hasil = hasil_aksi::galat(reply, QStringLiteral("Gagal mengubah PPN"));
    // The new mark shows only through this reload; the state isn't changed by hand.
    if (!hasil && self)
        co_await muat();
    co_return hasil;
}

QCoro::Task<Json> PengeluaranPribadiController::daftarKategori()
{
    // The reply is passed on unchecked, errors included, and the controller's state is not
    // touched. FormPengeluaranPribadi::setMuatKategori takes a loader with this result type and
    // reads the map from "data".
    co_return co_await layanan_.apiClient().post(QStringLiteral("daftar-kategori"));
}
