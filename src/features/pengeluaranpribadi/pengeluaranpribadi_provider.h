// Expenses paid from a personal fund: the list, the new expense (queueable, with its photos as follow-ups),
// photo uploads and the VAT mark.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"
#include "shared/widgets/pilih_foto.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct PengeluaranPribadiState {
    bool loading = false;
    std::optional<QString> error;
    QString pemilik;        // the fund-holder code of the list, as the server gives it
    std::vector<Json> data; // expense rows, in the server's order
};

// Lives for the whole run (pengeluaranPribadiControllerProvider); it empties itself when the session is cleared, so
// the next user never sees the previous user's expenses or fund holder.
class PengeluaranPribadiController : public MuatTerbaru<PengeluaranPribadiState> {
    Q_OBJECT
public:
    explicit PengeluaranPribadiController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-pengeluaran-pribadi" {"filter": {}}; a failure keeps pemilik and the rows.
    QCoro::Task<> muat();
    // Saves a new expense with postBisaDiantrekan and then its photos: as follow-up queue items when the expense
    // was queued, else uploaded at once. A photo that cannot be uploaded (also one whose file cannot be read)
    // never fails the call: the reply then carries "_pesanFotoGagal" naming each photo. A local failure of the
    // save itself answers {"ok": false, "error": ...}; nothing then was sent.
    QCoro::Task<Json> simpan(QString keterangan, double nominal, QString kodeKategori, std::optional<bool> ppn,
                             std::optional<pilih_foto::FileFoto> fotoTf,
                             std::optional<pilih_foto::FileFoto> fotoInvoice);
    // "upload-file-pengeluaran-pribadi" with the read photo as Base64 under its real media type; on success the
    // list is reloaded.
    QCoro::Task<std::optional<QString>> uploadFile(QString id, QString tipe, pilih_foto::FotoTerbaca foto);
    // "set-ppn-pengeluaran-tumi"; on success the list is reloaded.
    QCoro::Task<std::optional<QString>> setPpn(QString id, QString ppn);
    // "daftar-kategori": the reply as it came.
    QCoro::Task<Json> daftarKategori();

private:
    // One photo after a sent save; a failure line ("Bukti TF: ...") or nothing.
    QCoro::Task<std::optional<QString>> unggahFoto(QString id, QString tipe, pilih_foto::FileFoto foto);
    // One photo after a queued save, as a follow-up of the queued expense; a failure line or nothing.
    QCoro::Task<std::optional<QString>> antrekanFoto(QString idAksi, QString tipe, pilih_foto::FileFoto foto);
};

PengeluaranPribadiController& pengeluaranPribadiControllerProvider(Layanan& layanan);

namespace pengeluaran_pribadi {
// {"form": {"keterangan", "nominal", "kodeKategori"[, "ppn": "1"/"0"]}}
Json bodySimpan(const QString& keterangan, double nominal, const QString& kodeKategori, std::optional<bool> ppn);
// {"id", "tipe", "mimeType": the picture's media type, "dataBase64": data}
Json bodyFoto(const Json& id, const QString& tipe, const QString& mimeType, Json data);
// "Bukti TF" for "tf", "Invoice" for "invoice".
QString namaFoto(const QString& tipe);
// "Pengeluaran tersimpan, tapi foto gagal diunggah, <lines joined by "; ">. Coba unggah ulang lewat daftar."
QString pesanFotoGagal(const QStringList& baris);
// Whether the list's fund holder marks VAT ("JEB" and "KAF"), and whether the mark can be changed ("JEB").
bool adaPpn(const QString& pemilik);
bool ppnBisaDiubah(const QString& pemilik);
// "PPN", "Non-PPN" or "Belum ditandai".
QString labelPpn(const QString& ppn);
} // namespace pengeluaran_pribadi
