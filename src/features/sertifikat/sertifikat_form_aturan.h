// The rules of the certificate form that need no screen: the form map sent to the server, the statuses each kind
// allows, the validity date taken from a scheme, the cleaning and finding of training outlines and what a save does
// with the outline, the names taken from a participant list, and the texts of the form's lists.
#pragma once

#include "core/json.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sertifikat_form {

inline const QString kQor = QStringLiteral("QOR");
inline const QString kLsp = QStringLiteral("LSP");
inline const QString kDirencanakan = QStringLiteral("Direncanakan");

// Everything the form holds for the server, texts exactly as typed.
struct NilaiForm {
    Json id = 0; // the stored row's id as it came (a number or a text); 0 for a new certificate
    QString jenis = kQor;
    QString noPnl;
    QString kodeSip;
    QString judulTraining;
    QString perusahaan;
    QString namaPeserta;
    QString emailPeserta;
    QString kodeLsp;
    QString bidang;
    QString kualifikasi;
    QString nomorSertifikat;
    QString nomorRegistrasi;
    QString nomorBlanko;
    QString status = kDirencanakan;
    QString catatan;
    QString tanggalMulai;
    QString tanggalSelesai;
    QString tanggalTerbit;
    QString berlakuSampai;
    bool banyak = false;
    QString daftarNama; // only sent for many participants
};

// The values of a stored certificate row (texts of absent keys are ""; kind "QOR" and status "Direncanakan" when
// absent). Stored codes and dates come over unchanged.
NilaiForm dariBaris(const Json& baris);

// The map sent as "form": id, jenis, noPnl, the texts, kodeLsp ("" for the own kind), the LSP fields, status,
// catatan, the four dates, and daftarNama for many participants.
Json formData(const NilaiForm& f);

// The statuses a kind offers, in the order of its drop-down.
QStringList statusBoleh(const QString& jenis);
// The status as the form shows it for a kind: a status of the other kind's set becomes "Direncanakan", an empty one
// too; any other status stays as it is.
QString statusUntuk(const QString& jenis, const QString& status);

// The date at the start of a yyyy-MM-dd text; nothing when the text does not start with a date.
std::optional<QDate> bacaTanggal(const QString& teks);
// The same day bulan months on; a day past the end of the target month counts on into the next month
// (2024-01-31 plus one month is 2024-03-02).
QDate tambahBulan(const QDate& tanggal, int bulan);
// Where the date picker opens: the date in the text, kept inside 2015-01-01 .. 2045-01-01 (a date outside opens
// at the nearest end), or today when the text holds no date.
QDate awalPemilih(const QString& teks, const QDate& hariIni);
inline const QDate kTanggalMin{2015, 1, 1};
inline const QDate kTanggalMaks{2045, 1, 1};

// The validity date a scheme gives: for the first scheme of the body whose name is the trimmed field text, when it
// has a validity in months, the issue date holds a date and the validity date is still empty, the issue date moved
// on by that many months. Nothing in every other case (a filled validity date is never replaced).
std::optional<QString> isiMasaBerlaku(const std::vector<Json>& skema, const QString& kodeLsp, const QString& bidang,
                                      const QString& tanggalTerbit, const QString& berlakuSampai);
// The scheme names of a body that contain the typed text, case ignored (all of the body's schemes for an empty text).
QStringList saranSkema(const std::vector<Json>& skema, const QString& kodeLsp, const QString& ketik);

// The lines of a text trimmed, empty ones dropped, joined by line feeds.
QString bersih(const QString& teks);
// The first outline whose title, trimmed and in lower case, is the given title trimmed and in lower case.
std::optional<Json> cariOutline(const std::vector<Json>& outline, const QString& judul);
// The materials of the outline of a title ("" when there is none).
QString materiUntuk(const std::vector<Json>& outline, const QString& judul);

// What a successful save does with the outline of its training title.
struct KeputusanOutline {
    enum class Aksi { Tidak, Simpan, Hapus };
    Aksi aksi = Aksi::Tidak;
    QString judul;  // trimmed title (Simpan)
    QString materi; // the cleaned outline (Simpan)
    qint64 id = 0;  // the stored outline (Hapus)
};
// The outline being edited and the last text taken from the stored outlines.
struct Outline {
    QString teks;
    QString ditemukan;
    int revisi = 0; // raised whenever the text is replaced from outside the editor
};
// Only the own kind with a title, and only an outline the user changed since it was last taken from the stored
// ones (an outline never opened or left as taken is never written or deleted): the cleaned outline differs from the
// title's stored one (cleaned, "" when none) and is not empty: save it; it is empty and one is stored: delete that
// one; else nothing.
KeputusanOutline keputusanOutline(const QString& jenis, const QString& judul, const Outline& outline,
                                  const std::vector<Json>& tersimpan);
// Takes the stored outline of a title, unless the user has edited the outline since it was last taken.
void ambilOutline(Outline& o, const std::vector<Json>& tersimpan, const QString& judul);

// The names field after a participant list arrived: its text trimmed, then every participant without a
// certificate, one per line.
QString gabungPeserta(const QString& namaSekarang, const Json& reply);
// The reply's participant list is empty or absent.
bool pesertaKosong(const Json& reply);

// "<noPnl> <judul>".
QString labelPnl(const Json& baris);
// The first PnL row with that number.
std::optional<Json> cariPnl(const std::vector<Json>& pnl, const QString& noPnl);

// The register's green message after a save: "<jumlah> sertifikat ditambahkan" or "Sertifikat tersimpan".
QString pesanSimpan(const Json& reply, bool banyak);

} // namespace sertifikat_form
