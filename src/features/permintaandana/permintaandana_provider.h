// Weekly fund requests: the list's controller, and the pure rules the form and the list share.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"
#include "shared/widgets/pilih_foto.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <string_view>
#include <vector>

class Layanan;

struct PermintaanDanaState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> data; // fund request rows, in the server's order
};

// Lives for the whole run (permintaanDanaControllerProvider), so a reopened list first shows its last rows; it
// empties itself when the session is cleared, so the next user never sees the previous user's requests.
class PermintaanDanaController : public MuatTerbaru<PermintaanDanaState> {
    Q_OBJECT
public:
    explicit PermintaanDanaController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-permintaan-dana" {"filterStatus": ""}; a failure keeps the previous rows.
    QCoro::Task<> muat();
    // "hapus-permintaan-dana"; on success the list is reloaded before answering.
    QCoro::Task<std::optional<QString>> hapus(QString no);
    // "upload-bukti-tf-permintaan-dana" with the read picture as Base64 under its real media type; on success the
    // list is reloaded first.
    QCoro::Task<std::optional<QString>> uploadBuktiTf(QString no, pilih_foto::FotoTerbaca foto);
    // "rincian-permintaan-dana": the reply as it came.
    QCoro::Task<Json> rincian(QString no);

private:
};

PermintaanDanaController& permintaanDanaControllerProvider(Layanan& layanan);

namespace permintaan_dana {

// {"no": no}
Json bodyNo(const QString& no);

// The description of a line taken from a routine bill: judul[ nomor][ - vendor][ (perkiraan)].
QString keteranganTagihan(const Json& baris);
// The key of a routine bill: its id and period joined by "|".
QString kunciTagihan(const Json& id, const Json& periode);
// The description of a line taken from an approved request: no - judul[ (vendor)].
QString keteranganRequest(const Json& baris);
// The title of a request row in the choice dialog: no judul[ · vendor].
QString judulPilihanRequest(const Json& baris);

// The file name of a downloaded request PDF: "permintaan_dana_<no>.pdf" with every character of the number
// other than a letter, a digit, "-" or "_" made "_", so a number can never name another folder or file type.
QString namaFilePdf(const QString& no);

// The status chip's colour: "Approved" green, "Waiting Approval" orange, "Rejected" red, "Draft" grey, any
// other black at 45 % opacity.
QColor warnaStatus(const QString& status);

} // namespace permintaan_dana
