// The training-ads evaluation: how often each training was advertised and what it cost ("laporan-ads").
#pragma once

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

    // A copy with a new loading flag and error; the rows stay.
    AdsState salin(bool loading, std::optional<QString> error) const;
};

// Lives for the whole run (Layanan::kontroler<AdsController>()); it empties itself when the session is cleared, so
// the next user never sees the previous user's report.
class AdsController final : public QObject {
    Q_OBJECT
public:
    explicit AdsController(Layanan& layanan, QObject* parent = nullptr);

    const AdsState& state() const { return state_; }
    // Loading, then the rows or the error; the newest load answers when two overlap.
    QCoro::Task<> muat();

signals:
    void berubah();

private:
    void setState(AdsState s);
    void reset();

    Layanan& layanan_;
    AdsState state_;
    quint64 generasi_ = 0;
};
