// HasilAksi: the outcome of a server write as screens read it (done, kept in the offline queue, done with a
// warning, or failed with a text), made in one place from the reply map.
#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

struct HasilAksi {
    // Peringatan: the write went through, but with a warning to read (a saved expense whose photo failed).
    enum class Jenis { Ok, Diantrekan, Gagal, Peringatan };

    Jenis jenis = Jenis::Gagal;
    QString
        pesan; // the failure or warning text, or a success text made from the reply (shown in place of the caller's)

    // Only `ok` exactly true is success (absent, false or the text "true" are failures); with `_diantrekan`
    // exactly true as well the write waits in the offline queue. A failure carries the reply's `error` as text,
    // or cadangan when the reply has none (an `error` of null counts as none).
    static HasilAksi dari(const Json& reply, const QString& cadangan = QStringLiteral("Gagal"));
    static HasilAksi sukses(QString teks = {}) { return {Jenis::Ok, std::move(teks)}; }
    static HasilAksi gagal(QString pesan) { return {Jenis::Gagal, std::move(pesan)}; }
    // Went through with a warning: ok() stays true (the form closes, the reload runs); shown as the orange bar.
    static HasilAksi peringatan(QString teks) { return {Jenis::Peringatan, std::move(teks)}; }

    // Done (also with a warning) or queued: the write will reach the server.
    bool ok() const { return jenis != Jenis::Gagal; }
    bool diantrekan() const { return jenis == Jenis::Diantrekan; }
    bool adaPeringatan() const { return jenis == Jenis::Peringatan; }
    // Nothing when ok, else the failure text (the controllers' "nothing on success" convention).
    std::optional<QString> galat() const;
};

namespace hasil_aksi {
// Nothing when the reply's `ok` is exactly true, else its `error` as text or cadangan.
std::optional<QString> galat(const Json& reply, const QString& cadangan);
// The reply's `error` as text, or cadangan; for replies already known to be failures.
QString pesan(const Json& reply, const QString& cadangan);
// The refusal of a write on a record whose identifier is missing: nothing is posted.
QString tanpaPengenal();
} // namespace hasil_aksi
