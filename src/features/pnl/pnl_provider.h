// Event profit-and-loss budgets ("PNL"): the controller every PnL screen goes through (list, creation, detail,
// status workflow, budget lines and realisation), and the small rules the screens share.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <qcorotask.h>

#include <optional>

class Layanan;

// The list: loading flag, error text, the PnL rows in the server's order.
using PnlState = DaftarState;

// The fields of the new-PnL form as the user left them.
struct PnlFormBaru {
    QString judul;
    QString jenis = QStringLiteral("inhouse"); // "inhouse" or "public"
    QString klien;
    QString kodeKegiatan;
    std::optional<QDate> mulai;
    std::optional<QDate> selesai;
    QString peserta; // the participants field's text

    // The object sent under "form" by "buat-pnl": texts trimmed, dates as yyyy-MM-dd or null, the participants
    // as a whole number (0 for an empty text; the field refuses an unreadable one).
    Json json() const;
};

// Lives for the whole run (pnlControllerProvider), so a reopened list first shows its last rows; it empties
// itself when the session ends. Only muat (and hapusPnl through it) changes the state; every other operation
// answers a value: nothing or an error text, or the whole reply.
class PnlController : public DaftarMuat {
    Q_OBJECT
public:
    explicit PnlController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-pnl" {"filter": {}}; a failure keeps the rows under the error; the newest started load decides.
    QCoro::Task<> muat();
    // "buat-pnl" {"form"}, queued when the server cannot be reached: the reply as it came.
    QCoro::Task<Json> buat(Json form);
    // "detail-pnl" {"noPnl"}: the reply as it came.
    QCoro::Task<Json> detail(QString noPnl);

    // Status workflow; nothing on success, else the text to show.
    QCoro::Task<std::optional<QString>> ajukan(QString noPnl);
    QCoro::Task<std::optional<QString>> terbitkan(QString noPnl);
    QCoro::Task<std::optional<QString>> tutup(QString noPnl);
    QCoro::Task<std::optional<QString>> bukaKunci(QString noPnl, QString catatan);
    // "hapus-pnl": on success the list is loaded again before answering.
    QCoro::Task<std::optional<QString>> hapusPnl(QString noPnl);
    // "ubah-pnl-header" {"noPnl", "form": {"judul", "klien", "jumlahPeserta"}}.
    QCoro::Task<std::optional<QString>> ubahHeader(QString noPnl, QString judul, QString klien, Json jumlahPeserta);

    // Budget lines; quantities and amounts travel as real numbers (1 as 1.0).
    QCoro::Task<std::optional<QString>> tambahPos(QString noPnl, QString tipe, QString namaPos, double qty,
                                                  double harga);
    QCoro::Task<std::optional<QString>> ubahPos(QString noPnl, qint64 idPos, QString namaPos, double qty, double harga);
    QCoro::Task<std::optional<QString>> hapusPos(QString noPnl, qint64 idPos);
    // arah: "atas" or "bawah".
    QCoro::Task<std::optional<QString>> pindahPos(QString noPnl, qint64 idPos, QString arah);
    QCoro::Task<std::optional<QString>> ubahRealisasi(QString noPnl, qint64 idPos, double realisasi);

    // Realised amounts filled by the server from invoices, payables and trainer fees: the reply as it came.
    QCoro::Task<Json> isiRealisasiOtomatis(QString noPnl);
    QCoro::Task<Json> isiRealisasiDariHutang(QString noPnl);
    QCoro::Task<Json> isiRealisasiDariFeeTrainer(QString noPnl);

    // "daftar-calon-pic" {}: the reply as it came.
    QCoro::Task<Json> daftarCalonPic();
    // "buat-pot-pnl" {"noPnl", "picUserId"}.
    QCoro::Task<std::optional<QString>> buatPot(QString noPnl, QString picUserId);

private:
    QCoro::Task<std::optional<QString>> tulis(QString aksi, Json body, QString cadangan);
};

PnlController& pnlControllerProvider(Layanan& layanan);

namespace pnl {

// The status chip's colour: "Terbit" and "Selesai" green, "Diajukan" orange, "Ditolak" red, "Draft" grey, any
// other value (also "Disetujui") and none the dimmed no-status colour.
QColor warnaStatus(const QString& status);

// The participants as the kit's whole-number field reads them ("40", "1.200"); 0 while empty. The field refuses
// any other text before the form is sent.
qint64 bacaPeserta(const QString& teks);

// A percentage with exactly one decimal and "%": 23.46 gives "23.5%", -4 gives "-4.0%".
QString persen(double nilai);

} // namespace pnl
