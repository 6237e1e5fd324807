// Submission history: the documents the user (or, when the profile allows, everyone) submitted, with their
// states, and the priority mark.
#pragma once

#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct HistoryState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> rows; // submissions, in the server's order

    // A copy with the given error (none clears it) and loading flag; the rows stay.
    HistoryState salin(std::optional<QString> error, bool loading) const;
};

// Lives for the whole run (Layanan::kontroler); empties itself when the session ends.
class HistoryController : public QObject {
    Q_OBJECT
public:
    explicit HistoryController(Layanan& layanan, QObject* parent = nullptr);

    const HistoryState& state() const { return state_; }

    // "riwayat-saya" {"modul": "", "status": ""}; a failure keeps the rows under the error; the newest started
    // load decides.
    QCoro::Task<> muat();
    // "tandai-prioritas" {"modul", "no"}; on success the list is reloaded before answering. A row without its
    // kind or number is refused without posting.
    QCoro::Task<std::optional<QString>> tandaiPrioritas(QString modul, QString no);

signals:
    void berubah();

private:
    void setState(HistoryState s);
    void reset();

    Layanan& layanan_;
    HistoryState state_;
    quint64 muatKe_ = 0;
};

HistoryController& historyControllerProvider(Layanan& layanan);
