// The spending request form's rules without widgets: what the form holds, its checks in order, and the form map
// that is sent for each kind.
#pragma once

#include "core/json.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace request_form {

inline const QStringList kJenis{QStringLiteral("BAYAR"), QStringLiteral("REIMBURSE"), QStringLiteral("BELI"),
                                QStringLiteral("BUDGET")};
inline const QStringList kSumberDana{QStringLiteral("KTR"), QStringLiteral("WUN"), QStringLiteral("JEB")};
inline constexpr int kMaksItem = 30;        // receipt item rows
inline constexpr int kMaksFotoTambahan = 9; // extra photos beside the main file (10 in all)
inline constexpr int kMaksNamaItem = 191;
inline const QString kKategoriAds = QStringLiteral("AP001");
inline const QString kMimeJpeg = QStringLiteral("image/jpeg");

// One receipt item or one budget line: a name ("Pos" for a budget line) and an amount: a stored one with its own
// decimals, or whole rupiah as typed.
struct Baris {
    QString nama;
    std::optional<double> nominal; // nothing while the field is empty
    bool tersimpan = false;        // a stored line the user left as it is: sent back as it came, a 0 included
};

// Everything the form holds when "Simpan" is pressed.
struct Isian {
    bool modeEdit = false;
    QString jenis = QStringLiteral("BAYAR");
    QString judul, keterangan, vendor, linkBeli, klien, judulTraining;
    std::optional<double> nominal; // "Estimasi Harga" (BELI)
    Json jumlahPeserta;            // the number read, or null while empty
    std::optional<QString> kodeKategori;
    QString sumberDana = QStringLiteral("KTR");
    std::optional<QString> picId;
    QString mulai, selesai; // yyyy-MM-dd, or a stored date in another writing as it came; empty: none
    bool perluPo = false;
    Json perluPoAsal; // the stored flag as it came (true, 1, "1"...), sent back while perluPo still says the same
    bool submit = true;
    std::vector<Baris> items{Baris{}};
    std::vector<Baris> budget{Baris{}};
    std::optional<QString> fileUtama; // path
    QString mimeUtama = kMimeJpeg;
    QStringList fotoTambahan;      // paths
    bool adaFileTersimpan = false; // edit mode with "pnlUrl" or "invoiceUrl" set
};

// BAYAR and REIMBURSE carry receipt items.
bool pakaiItem(const QString& jenis);
// The label of the single amount field: "Estimasi Harga", or "Nominal" for a kind outside the four.
QString labelNominal(const QString& jenis);
// The checks in order; the first that fails answers its message, else the form map to send. The receipt photos
// go with the type their bytes tell; one that cannot be read or is no JPG, PNG or WEBP is such a failure.
std::variant<QString, Json> susun(const Isian& isian);

// The request map of the list as the form's starting values (edit mode).
Isian dariExisting(const Json& r);
// The mime text of a PNL file by its extension (after the last "." of the name, lower-cased), or nothing.
std::optional<QString> mimePnl(const QString& path);
// "Item <i>: ..." etc. are built by susun; the Ads check needs at least this many characters.
inline constexpr int kMinKeteranganAds = 10;
inline constexpr int kMinJudulTraining = 3;

} // namespace request_form
