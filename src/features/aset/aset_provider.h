// Fixed assets: the register's controller (every asset operation the list, the form and the detail use) and
// the pure rules they share (warnings, filters, form bodies, document file names).
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"
#include "shared/widgets/dokumen_lokal.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct AsetState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> rows; // asset rows, in the server's order
};

// Lives for the whole run (asetControllerProvider): the list, the creation form and the detail share its rows.
// It empties itself when the session is cleared.
class AsetController : public MuatTerbaru<AsetState> {
    Q_OBJECT
public:
    explicit AsetController(Layanan& layanan, QObject* parent = nullptr);

    // The row whose kode is this code, when the register holds one.
    std::optional<Json> baris(const QString& kode) const;

    // "daftar-aset"; a failure keeps the rows and stores the error.
    QCoro::Task<> muat();
    // "buat-aset-manual" / "buat-aset-dari-transaksi" {"form": form}: the reply; the register is reloaded first
    // when it went through.
    QCoro::Task<Json> buatManual(Json form);
    QCoro::Task<Json> buatDariTransaksi(Json form);
    // The option lists, the reply as it came.
    QCoro::Task<Json> daftarKelompokPenyusutan();
    QCoro::Task<Json> daftarKandidatTransaksi();
    QCoro::Task<Json> daftarUserAktif();
    // "detail-aset" {"kodeAset"}: the reply as it came.
    QCoro::Task<Json> detail(QString kodeAset);
    // "unggah-dokumen-aset" {kodeAset, jenis, keterangan, file: {mime, base64}}.
    QCoro::Task<Json> unggahDokumen(QString kodeAset, QString jenis, QString keterangan, QByteArray isi, QString mime);
    // Downloads a document into the private documents folder (see aset::namaFileDokumen) when its bytes are a
    // PDF or a picture; the file's path, or why not (an address naming no allowed file counts as not downloaded).
    QCoro::Task<dokumen_lokal::Simpanan> unduhDokumen(QString alamat);
    // "hapus-dokumen-aset" {"id"}.
    QCoro::Task<Json> hapusDokumen(qint64 id);
    // "ajukan-pelepasan" {"form": {kodeAset, jenisPelepasan, nilaiJual, keterangan}}: the reply; the register is
    // reloaded first when it went through.
    QCoro::Task<Json> ajukanPelepasan(QString jenisPelepasan, QString keterangan, QString kodeAset, double nilaiJual);
    // "ubah-pemegang-lokasi": nothing when done, else the text to show.
    QCoro::Task<std::optional<QString>> ubahPemegangLokasi(QString keterangan, QString kodeAset,
                                                           std::optional<QString> lokasiBaru,
                                                           std::optional<QString> pemegangBaruId);
    // "ubah-kondisi" {kodeAset, kondisiBaru}: nothing when done, else the text to show.
    QCoro::Task<std::optional<QString>> ubahKondisi(QString kodeAset, QString kondisiBaru);

private:
    QCoro::Task<Json> buat(QString aksi, Json form);
};

AsetController& asetControllerProvider(Layanan& layanan);

namespace aset {

// Days from today's midnight to the warranty's end (garansiBerlakuSampai, an ISO date or date-time; a date
// alone is local midnight), whole days with the fraction dropped toward zero; nothing when it is no date.
std::optional<qint64> sisaGaransi(const Json& baris, const QDateTime& sekarang);
// Active ("AKTIF") and no invoice document (jumlahFaktur 0 or missing).
bool tanpaFaktur(const Json& baris);

enum class Filter { Semua, Garansi, TanpaFaktur };
// The search (trimmed, lower-case, within kode followed by nama) and the filter over the rows, in their order.
std::vector<Json> pilihBaris(const std::vector<Json>& rows, const QString& cari, Filter filter,
                             const QDateTime& sekarang);

struct Tanda {
    QString teks;
    QRgb warna;
};
// The warning tags of a card, in order: warranty (ended or ending within 30 days), then the invoice warning.
std::vector<Tanda> tanda(const Json& baris, const QDateTime& sekarang);

// yyyy-MM-dd, the year padded to four digits.
QString iso(const QDate& d);

// The name a downloaded document is saved under: the last segment of the address's path, percent-decoded and
// made safe (dokumen_lokal::namaAman), whose extension is pdf, jpg, jpeg, png or webp; nothing otherwise.
std::optional<QString> namaFileDokumen(const QString& alamat);

// The label of a document kind ("FAKTUR" Faktur, "GARANSI" Garansi, "LAINNYA" Lainnya), "-" for others.
QString labelJenis(const QString& jenis);
// The part of a date-time text before its first blank.
QString bagianTanggal(const QString& waktu);

} // namespace aset
