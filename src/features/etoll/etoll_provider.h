// Toll cards: the one controller of the card list, the sorting list and a card's transactions, and the pure
// rules the screens share (form bodies, row texts, the usage total, the report's dates).
#pragma once

#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

#include <optional>
#include <set>
#include <vector>

class Layanan;

struct EtollState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> perluDipilah;                      // petty-cash toll entries waiting for a card
    std::vector<Json> daftarKartu;                       // the cards, in the server's order
    std::vector<std::pair<QString, QString>> jenisKartu; // kind code and label, in the server's order
    std::vector<Json> pilihanPemegang;                   // {userId, nama}

    // The label of a kind code, or nothing.
    std::optional<QString> labelJenis(const QString& kode) const;
};

// Lives for the whole run (etollControllerProvider); the card list, the sorting list and the transaction page
// share it. It empties itself when the session is cleared.
class EtollController : public MuatTerbaru<EtollState> {
    Q_OBJECT
public:
    explicit EtollController(Layanan& layanan, QObject* parent = nullptr);

    // The card row whose kode (as text) is this, when the list holds one.
    std::optional<Json> kartu(const QString& kode) const;

    // "daftar-etoll", and "daftar-perlu-dipilah-etoll" too when kelola; both at once. A failure keeps the lists
    // and stores the first error.
    QCoro::Task<> muat(bool kelola = true);
    // "rincian-etoll" {kode}: the reply as it came.
    QCoro::Task<Json> rincian(QString kode);
    // "tambah-etoll" / "ubah-etoll" {form} and "pilah-etoll" {idBaris, kodeEtoll}: the outcome (done, queued, or the
    // text to show); the lists are reloaded in manage mode once the write went through.
    QCoro::Task<HasilAksi> tambahKartu(Json form);
    QCoro::Task<HasilAksi> ubahKartu(Json form);
    QCoro::Task<HasilAksi> pilah(QString idBaris, QString kodeEtoll);

    // "daftar-transaksi-etoll" {kode, dari, sampai}: the reply as it came.
    QCoro::Task<Json> daftarTransaksi(QString kode, QString dari, QString sampai);
    // The transaction writes: the outcome (done, queued, or the text to show); nothing is reloaded.
    QCoro::Task<HasilAksi> catat(QString kode, Json form);
    QCoro::Task<HasilAksi> ubah(qint64 id, Json form);
    QCoro::Task<HasilAksi> hapus(qint64 id);
    QCoro::Task<HasilAksi> unggahStruk(qint64 id, QString base64);
    QCoro::Task<HasilAksi> hapusStruk(qint64 strukId);
    // "laporan-etoll-pdf" {kode, form: {kegiatan, tanggal}}: the reply as it came.
    QCoro::Task<Json> laporan(QString kode, Json form);

private:
    QCoro::Task<HasilAksi> _tulis(QString aksi, Json body, QString gagal, bool muatUlang = false);
};

EtollController& etollControllerProvider(Layanan& layanan);

namespace etoll {

// The card form's entries.
struct IsiKartu {
    QString kendaraan;
    QString noKartu;
    QString jenisKartu;
    QString pemegangUserId;
    bool aktif = true;
};
// The "form" of "tambah-etoll" (no kode, no aktif; texts trimmed) or, with the card row, of "ubah-etoll"
// (kode as the server gave it, aktif).
Json formKartu(const IsiKartu& isi, const std::optional<Json>& kartu);

// "2025-03-05": the year, the month and the day with two digits.
QString iso(const QDate& d);
// The first 16 characters of a text (the whole text when shorter).
QString enamBelas(const QString& t);

// The title of a transaction row: the non-empty gerbang, operatorNama, keterangan joined with " · ";
// else "Terminal <terminal>", else "Tol".
QString judulTransaksi(const Json& baris);
// The second line: time, source, the pot number and the receipts part.
QString keteranganTransaksi(const Json& baris);
// "+Rp…" for a top-up ("TOPUP"), "-Rp…" for any other kind; a negative amount turns the sign round and is marked
// as a correction ("+Rp5.000 (koreksi)" for a usage of -5.000).
QString nominalTransaksi(const Json& baris);
// The sum of nominal over the rows whose tipe is "PEMAKAIAN".
double totalPemakaian(const std::vector<Json>& rows);

// The report's chosen dates: a set of yyyy-MM-dd texts, ascending.
using Tanggal = std::set<QString>;
// The "form" of "laporan-etoll-pdf": the trimmed activity and the dates, ascending.
Json formLaporan(const QString& kegiatan, const Tanggal& tanggal);
// The check of the report sheet: "Isi kegiatan dulu", "Pilih minimal 1 tanggal", or nothing.
std::optional<QString> periksaLaporan(const QString& kegiatan, const Tanggal& tanggal);

} // namespace etoll
