// Expense verification: the recorded expenses of a period with their marks and counts, and the mark itself.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct VerifikasiState {
    bool loading = false;
    std::optional<QString> error;
    Json ringkasan = Json::object(); // counts per mark: "total", "belum", "cocok", "tidakcocok"
    QString periode;                 // the period, as the server words it
    std::vector<Json> items;         // expense rows, in the server's order
};

// Lives for the whole run (Layanan::kontroler); empties itself when the session ends.
class VerifikasiController : public MuatTerbaru<VerifikasiState> {
    Q_OBJECT
public:
    explicit VerifikasiController(Layanan& layanan, QObject* parent = nullptr);

    // The status filter of the newest load ("", "belum", "cocok" or "tidakcocok").
    const QString& filter() const { return filter_; }

    // "daftar-verifikasi" {"filter": {"status", "kelompok": ""}}. When loads overlap, only the newest started
    // one changes the state, so the list shown is always the one of the filter asked for last.
    QCoro::Task<> muat(QString status = {});
    // "tandai-verifikasi" {"tipe", "refId", "status", "catatan"}; on success the list of the newest load's filter
    // is loaded again before answering. A row without tipe or refId is refused without posting.
    QCoro::Task<std::optional<QString>> tandai(QString tipe, QString refId, QString status, QString catatan);

private:
    void reset() override;

    QString filter_;
};

VerifikasiController& verifikasiControllerProvider(Layanan& layanan);

namespace verifikasi {
// {"filter": {"status": status, "kelompok": ""}}
Json bodyDaftar(const QString& status);
// The row's busy key: tipe "|" refId, both as text.
QString kunciBaris(const Json& baris);
// The text shown for a row that lacks tipe or refId and so cannot be marked.
QString pesanBarisTakLengkap();
} // namespace verifikasi
