/*
 * Turns each petty-cash operation into one request: an action name plus a JSON body handed to the
 * API client. Operations answer in one of two ways, either with the reply's data or with an
 * optional error text where nullopt means success. The list state is written by muat alone;
 * creating, deleting and submitting a pot run it again after a success, before they answer. The
 * other operations leave that state as it was, so their callers refresh what they show.
 */
#include "features/pettycash/pettycash_provider.h"

#include "core/antrean/lampiran_foto.h"
#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

#include <cmath>

namespace pettycash {

// NaN and infinities have no form in JSON, so they go out as 0.0.
Json angkaJson(double nilai)
{
    // Always a real number, as the server's form names it (1500000.0, never 1500000).
    if (!std::isfinite(nilai))
        return Json(0.0);
    return Json(nilai);
}

QString pesanGagal(const Json& reply, const QString& bawaan)
{
    const QString e = hasil_aksi::pesan(reply, QString());
    return e.isEmpty() ? bawaan : e;
}

} // namespace pettycash

using pettycash::angkaJson;
using pettycash::pesanGagal;

PettyCashController::PettyCashController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<PettyCashListState>(layanan, parent)
{
}

// Not a coroutine: it hands the client's task straight to the caller. std::nullopt as the body is
// for actions that take no input.
QCoro::Task<Json> PettyCashController::kirim(QString aksi, std::optional<Json> body)
{
    return layanan_.apiClient().post(std::move(aksi), std::move(body));
}

// Shared path of the operations that report only success or an error text. Success needs "ok" to
// be true in the reply; otherwise the answer is the server's text, or bawaan when there is none.
// The parameters are values because a coroutine's reference parameters could dangle once it is
// suspended.
QCoro::Task<std::optional<QString>> PettyCashController::aksi(QString nama, Json body, QString bawaan)
{
    auto tugas7 = kirim(std::move(nama), std::move(body));
    const Json reply = co_await std::move(tugas7);
    if (json::benar(reply, "ok"))
        co_return std::nullopt;
    co_return pesanGagal(reply, bawaan);
}

// Loads the list under a ticket from mulai(). If a second load starts while the first is waiting,
// the first one's reply no longer holds the latest ticket and is dropped, so a slow old answer
// cannot overwrite newer rows. The controller is checked before the ticket, as masihTerbaru must
// not run on a destroyed object.
QCoro::Task<> PettyCashController::muat()
{
    QPointer<PettyCashController> diri(this);
    const quint64 ke = mulai();
    auto tugas = kirim(QStringLiteral("daftar-pot"), std::nullopt);
    const Json reply = co_await std::move(tugas);
    if (!diri || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat pot"))) {
        gagal(*galat);
        co_return;
    }
    // A fresh state has loading false and no error, so setting it ends the spinner and clears an
    // earlier failure as well as replacing the rows.
    PettyCashListState s;
    s.data = json::objekLarik(reply, "data");
    setState(std::move(s));
}

QCoro::Task<Json> PettyCashController::buatPot(QString picUserId, double depositAwal)
{
    QPointer<PettyCashController> diri(this);
    const Json body{
        {"form", Json{{"depositAwal", angkaJson(depositAwal)}, {"picUserId", json::s(picUserId)}, {"submit", true}}}};
    auto tugas = kirim(QStringLiteral("buat-pot"), body);
    const Json reply = co_await std::move(tugas);
    // The reload is awaited, so the list has been asked for anew by the time the caller gets the
    // reply. A failed reload shows up in the list state, not here: the pot was created and the
    // reply still says so.
    if (diri && json::benar(reply, "ok"))
        co_await muat();
    co_return reply;
}

QCoro::Task<std::optional<QString>> PettyCashController::hapusPot(QString noPC)
{
    QPointer<PettyCashController> diri(this);
    auto tugas =
        aksi(QStringLiteral("hapus-pot"), Json{{"noPC", json::s(noPC)}}, QStringLiteral("Gagal menghapus pot"));
    const auto hasil = co_await std::move(tugas);
    // An empty hasil is the success case, so !hasil means the pot was deleted. After a refusal the
    // list is not reloaded and the error text goes back unchanged.
    if (diri && !hasil)
        co_await muat();
    co_return hasil;
}

QCoro::Task<std::optional<QString>> PettyCashController::submitPot(QString noPC)
{
    QPointer<PettyCashController> diri(this);
    auto tugas = aksi(QStringLiteral("submit-pot"), Json{{"noPC", json::s(noPC)}}, QStringLiteral("Gagal submit pot"));
    const auto hasil = co_await std::move(tugas);
    if (diri && !hasil)
        co_await muat();
    co_return hasil;
}

// Returns the raw reply, failures included, so the caller has to check it for an error before
// reading the rows.
QCoro::Task<Json> PettyCashController::detail(QString noPC)
{
    return kirim(QStringLiteral("daftar-transaksi"), Json{{"noPC", json::s(noPC)}});
}

QCoro::Task<Json> PettyCashController::cekPagu(QString noPC)
{
    return kirim(QStringLiteral("cek-pagu"), Json{{"noPC", json::s(noPC)}});
}

QCoro::Task<std::optional<QString>> PettyCashController::ajukanClosing(QString noPC)
{
    return aksi(QStringLiteral("ajukan-closing"), Json{{"noPC", json::s(noPC)}},
                QStringLiteral("Gagal mengajukan closing"));
}

QCoro::Task<Json> PettyCashController::daftarBukti(QString idBaris)
{
    return kirim(QStringLiteral("daftar-bukti"), Json{{"idBaris", json::s(idBaris)}});
}

// The picture is read before any request is made, and since this is not a coroutine, an unreadable
// file throws from the call itself rather than from a later co_await. The bytes travel inside the
// JSON form as "dataBase64", and the client method used here may queue the request instead of
// sending it.
QCoro::Task<Json> PettyCashController::uploadBukti(QString idBaris, QString path)
{
    const LampiranFoto foto = LampiranFoto::gambar(path);
    Json form{{"idBaris", json::s(idBaris)}, {"mimeType", json::s(foto.mimeType)}, {"dataBase64", foto.keJson()}};
    return layanan_.apiClient().postBisaDiantrekan(QStringLiteral("upload-bukti"), Json{{"form", std::move(form)}});
}

QCoro::Task<std::optional<QString>> PettyCashController::hapusBukti(QString idReceipt)
{
    return aksi(QStringLiteral("hapus-bukti"), Json{{"idReceipt", json::s(idReceipt)}},
                QStringLiteral("Gagal menghapus bukti"));
}

namespace {
// Fields common to adding and editing; the callers differ in the key they set first, noPettyCash
// for a new purchase and idBaris for an existing one. Without a kodeEtoll the key is absent from
// the form, while a given but empty text is still sent.
void isiBelanja(Json& form, const pettycash::Belanja& b)
{
    form["keterangan"] = json::s(b.keterangan);
    form["kodeKategori"] = json::s(b.kodeKategori);
    form["kegiatanId"] = json::s(b.kegiatanId);
    form["nominal"] = angkaJson(b.nominal);
    form["judulTraining"] = json::s(b.judulTraining);
    if (b.kodeEtoll)
        form["kodeEtoll"] = json::s(*b.kodeEtoll);
}
} // namespace

QCoro::Task<std::optional<QString>> PettyCashController::tambahBelanja(QString noPettyCash, pettycash::Belanja b)
{
    Json form{{"noPettyCash", json::s(noPettyCash)}};
    isiBelanja(form, b);
    return aksi(QStringLiteral("tambah-belanja"), Json{{"form", std::move(form)}},
                QStringLiteral("Gagal menyimpan belanja"));
}

QCoro::Task<std::optional<QString>> PettyCashController::editBelanja(QString idBaris, pettycash::Belanja b)
{
    Json form{{"idBaris", json::s(idBaris)}};
    isiBelanja(form, b);
    return aksi(QStringLiteral("edit-belanja"), Json{{"form", std::move(form)}},
                QStringLiteral("Gagal mengubah belanja"));
}

QCoro::Task<std::optional<QString>> PettyCashController::hapusBelanja(QString idBaris)
{
    return aksi(QStringLiteral("hapus-belanja"), Json{{"idBaris", json::s(idBaris)}},
                QStringLiteral("Gagal menghapus belanja"));
}

QCoro::Task<std::optional<QString>> PettyCashController::tambahBelanjaShared(QString noPettyCash, QString keterangan,
                                                                             QString kodeKategori,
                                                                             std::vector<pettycash::Bagian> splits,
                                                                             QString judulTraining)
{
    // Starting from an array keeps an empty splits list as [] instead of null. Each part's kode
    // goes out as "kegiatanId": parts A1 with 50000 and B2 with 25000 become two objects. No total
    // is computed or compared here, so a caller that needs the parts to add up checks that first.
    Json daftar = Json::array();
    for (const auto& b : splits)
        daftar.push_back(Json{{"kegiatanId", json::s(b.kode)}, {"nominal", angkaJson(b.nominal)}});
    Json form{{"noPettyCash", json::s(noPettyCash)},
              {"keterangan", json::s(keterangan)},
              {"kodeKategori", json::s(kodeKategori)},
              {"splits", std::move(daftar)},
              {"judulTraining", json::s(judulTraining)}};
    return aksi(QStringLiteral("tambah-belanja-shared"), Json{{"form", std::move(form)}},
                QStringLiteral("Gagal menyimpan belanja gabungan"));
}

QCoro::Task<Json> PettyCashController::sarankanKategori(QString keterangan)
{
    return kirim(QStringLiteral("sarankan-kategori"), Json{{"keterangan", json::s(keterangan)}});
}

QCoro::Task<QStringList> PettyCashController::sarankanJudulTraining(QString teks)
{
    auto tugas = kirim(QStringLiteral("saran-judul-training"), Json{{"teks", json::s(teks)}});
    const Json reply = co_await std::move(tugas);
    // Only whether there is an error matters here, so the fallback text can be empty.
    if (hasil_aksi::galat(reply, QString()))
        co_return QStringList{}; // no suggestions; the field works without them
    co_return json::daftarTeks(reply, "data");
}

QCoro::Task<std::vector<Json>> PettyCashController::daftarKartuEtollPilihan()
{
    auto tugas = kirim(QStringLiteral("daftar-kartu-etoll-pilihan"), std::nullopt);
    const Json reply = co_await std::move(tugas);
    std::vector<Json> kartu;
    if (hasil_aksi::galat(reply, QString()))
        co_return kartu;
    // Entries that are not objects are skipped, so callers can read fields from each returned row
    // without testing its type.
    for (const Json& k : json::larik(reply, "data"))
        if (k.is_object())
            kartu.push_back(k);
    co_return kartu;
}

QCoro::Task<Json> PettyCashController::daftarKegiatan(QString noPC)
{
    return kirim(QStringLiteral("daftar-kegiatan"), Json{{"noPC", json::s(noPC)}});
}

QCoro::Task<std::optional<QString>> PettyCashController::tambahKegiatan(QString noPettyCash, QString nama,
                                                                        qint64 jumlahPeserta, double anggaran)
{
    // The head count stays an integer while the budget goes through angkaJson. qint64 and
    // std::int64_t can be different C++ types of the same width, and the cast settles on the
    // standard one for the JSON value.
    Json form{{"noPettyCash", json::s(noPettyCash)},
              {"nama", json::s(nama)},
              {"jumlahPeserta", static_cast<std::int64_t>(jumlahPeserta)},
              {"anggaran", angkaJson(anggaran)}};
    return aksi(QStringLiteral("tambah-kegiatan"), Json{{"form", std::move(form)}},
                QStringLiteral("Gagal menambah kegiatan"));
}

QCoro::Task<std::optional<QString>> PettyCashController::ubahKegiatan(QString kode, QString nama, qint64 jumlahPeserta,
                                                                      double anggaran)
{
    Json form{{"kode", json::s(kode)},
              {"nama", json::s(nama)},
              {"jumlahPeserta", static_cast<std::int64_t>(jumlahPeserta)},
              {"anggaran", angkaJson(anggaran)}};
    return aksi(QStringLiteral("edit-kegiatan"), Json{{"form", std::move(form)}},
                QStringLiteral("Gagal mengubah kegiatan"));
}

QCoro::Task<std::optional<QString>> PettyCashController::hapusKegiatan(QString kode)
{
    return aksi(QStringLiteral("hapus-kegiatan"), Json{{"kode", json::s(kode)}},
                QStringLiteral("Gagal menghapus kegiatan"));
}

// Here a part's kode keeps its own name in the JSON, unlike in tambahBelanjaShared, which sends
// the same field as "kegiatanId".
QCoro::Task<Json> PettyCashController::pilahDana(QString noPC, std::vector<pettycash::Bagian> items)
{
    Json daftar = Json::array();
    for (const auto& b : items)
        daftar.push_back(Json{{"kode", json::s(b.kode)}, {"nominal", angkaJson(b.nominal)}});
    return kirim(QStringLiteral("pilah-dana-pot"), Json{{"noPC", json::s(noPC)}, {"items", std::move(daftar)}});
}

// Does not reload the list, so a balance shown from the list state changes with the next muat.
QCoro::Task<std::optional<QString>> PettyCashController::topUp(QString noPettyCash, double nominal, QString keterangan)
{
    Json form{
        {"noPettyCash", json::s(noPettyCash)}, {"nominal", angkaJson(nominal)}, {"keterangan", json::s(keterangan)}};
    return aksi(QStringLiteral("top-up"), Json{{"form", std::move(form)}}, QStringLiteral("Gagal top up"));
}

QCoro::Task<Json> PettyCashController::daftarUserAktif()
{
    return kirim(QStringLiteral("daftar-user-aktif"), std::nullopt);
}
