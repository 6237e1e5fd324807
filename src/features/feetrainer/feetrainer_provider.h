// Trainer fees: the controller every trainer-fee screen reaches the server through (the fee list with its
// submissions and receipts, the fee form, the trainer master and the yearly tax recap), and the small rules the
// screens share (status colours, record ids, receipt file names, numbers typed into the form).
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"
#include "shared/widgets/dokumen_lokal.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct FeeTrainerState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> data; // fee records, in the server's order
};

// Lives for the whole run (feeTrainerControllerProvider): a reopened list shows the last records at once while it
// reloads. It empties itself when the session is cleared.
class FeeTrainerController : public MuatTerbaru<FeeTrainerState> {
    Q_OBJECT
public:
    explicit FeeTrainerController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-feetrainer", and "daftar-pengajuan-feetrainer" when the first fails; a failure keeps the records
    // under the first reply's error. When loads overlap, the newest started one decides.
    QCoro::Task<> muat();

    // "tambah-feetrainer" {form} / "ubah-feetrainer" {id, form}: the reply; the list is reloaded first when it
    // went through.
    QCoro::Task<Json> tambah(Json form);
    QCoro::Task<Json> ubah(qint64 id, Json form);
    // "upload-bukti-feetrainer" {mimeType, dataBase64}: the stored proof's address, or nothing.
    QCoro::Task<std::optional<QString>> uploadBukti(QString base64, QString mimeType);

    // Submission steps and receipt actions: nothing on success, else the text to show. All but e-mailing reload
    // the list when they went through.
    QCoro::Task<std::optional<QString>> ajukan(qint64 id);
    QCoro::Task<std::optional<QString>> setujui(qint64 id);
    QCoro::Task<std::optional<QString>> setujuiSemua();
    QCoro::Task<std::optional<QString>> tolak(qint64 id, QString alasan);
    // Make or remake the receipt; then the new PDF (the reply's url) is saved as kwitansi_<id>.pdf and handed
    // to the default application. A PDF that cannot be fetched or opened is reported, never taken as opened.
    QCoro::Task<std::optional<QString>> generateKwitansi(qint64 id);
    QCoro::Task<std::optional<QString>> regenerateKwitansi(qint64 id);
    QCoro::Task<std::optional<QString>> voidKwitansi(qint64 id);
    QCoro::Task<std::optional<QString>> kirimEmailKwitansi(qint64 id);
    // Saves the receipt PDF at the address as kwitansi_<id>.pdf in the private documents folder when its bytes
    // are a PDF: the file, or why it could not be fetched or kept.
    QCoro::Task<dokumen_lokal::Simpanan> unduhKwitansi(QString alamat, qint64 id);

    // Read actions whose reply the screens read themselves.
    QCoro::Task<Json> ringkasan();
    QCoro::Task<Json> daftarNamaTrainerUnik();
    QCoro::Task<Json> daftarTrainer();
    QCoro::Task<Json> rekapKumulatif();
    // "tambah-trainer" {form} / "ubah-trainer" {id, form}: nothing on success, else the text to show.
    QCoro::Task<std::optional<QString>> tambahTrainer(Json form);
    QCoro::Task<std::optional<QString>> ubahTrainer(qint64 id, Json form);

private:
    QCoro::Task<Json> simpan(QString aksi, Json body);
    QCoro::Task<std::optional<QString>> _pengajuan(QString aksi, Json body, QString cadangan);
    QCoro::Task<std::optional<QString>> kwitansiBaru(QString aksi, qint64 id, QString cadangan);
    QCoro::Task<std::optional<QString>> aksiId(QString aksi, qint64 id, QString cadangan, bool muatUlang);
    QCoro::Task<dokumen_lokal::Simpanan> _unduhUrl(QString alamat, QString namaFile);
    QCoro::Task<std::optional<QString>> _bukaUrl(QString alamat, QString namaFile);
};

FeeTrainerController& feeTrainerControllerProvider(Layanan& layanan);

namespace feetrainer {

// The colour of a status pill: "Selesai" green, "Waiting Approval" and "Diajukan" orange, "Disetujui" blue,
// anything else grey (words compared exactly).
QColor warnaStatus(const QString& status);

// A record's id as the text its running key is made of (its "id" as stored), or an empty text when it has none.
QString kunciFee(const Json& baris);
// A record's id as an integer: an integral JSON number, or a text of digits; nothing otherwise.
std::optional<qint64> idDari(const Json& baris);
// "kwitansi_<id>.pdf", the id in decimal.
QString namaFileKwitansi(qint64 id);

// The date at the start of a stored ISO text (yyyy-MM-dd...), or nothing.
std::optional<QDate> tanggalDari(const QString& teks);
// yyyy-MM-dd, zero-padded.
QString iso(const QDate& d);
// The month's Indonesian name, a blank and the year ("Maret 2025").
QString namaBulan(const QDate& d);

// The preview's caption from a good reply: "(perkiraan nomor N, nomor dibuat saat Generate Kwitansi; digabung
// dengan M transaksi lain trainer ini)" and its shorter forms.
QString keteranganPratinjau(const Json& reply);

} // namespace feetrainer
