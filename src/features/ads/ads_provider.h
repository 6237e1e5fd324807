// The training-ads evaluation: how often each training was advertised and what it cost ("laporan-ads").
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct AdsState {
    bool loading = true; // the start value
    std::optional<QString> error;
    std::vector<Json> data; // rows with "judul", "jumlahKali", "totalNominal"
};

// Lives for the whole run (Layanan::kontroler<AdsController>()); it empties itself when the session is cleared, so
// the next user never sees the previous user's report.
class AdsController final : public MuatTerbaru<AdsState> {
    Q_OBJECT
public:
    explicit AdsController(Layanan& layanan, QObject* parent = nullptr);

    // Loading, then the rows or the error (a failure shows no rows); the newest load answers when two overlap.
    QCoro::Task<> muat();
};
