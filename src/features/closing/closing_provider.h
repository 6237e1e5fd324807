// Petty-cash closing checks: the pots waiting for finance to confirm their closing or send them back.
#pragma once

#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct ClosingState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> rows; // pots waiting for the check, in the server's order

    // A copy with the given error (none clears it) and loading flag; the rows stay.
    ClosingState salin(std::optional<QString> error, bool loading) const;
};

// Lives for the whole run (Layanan::kontroler); empties itself when the session ends.
class ClosingController : public QObject {
    Q_OBJECT
public:
    explicit ClosingController(Layanan& layanan, QObject* parent = nullptr);

    const ClosingState& state() const { return state_; }

    // "daftar-closing"; a failure keeps the rows under the error; the newest started load decides.
    QCoro::Task<> muat();
    // "verifikasi-closing" {"noPC"}: confirms the closing; on success the list is reloaded before answering.
    QCoro::Task<std::optional<QString>> verifikasi(QString noPC);
    // "kembalikan-closing" {"noPC"}: back to "Active"; on success the list is reloaded before answering.
    QCoro::Task<std::optional<QString>> kembalikan(QString noPC);

signals:
    void berubah();

private:
    void setState(ClosingState s);
    void reset();
    // A pot without a number is refused without posting.
    QCoro::Task<std::optional<QString>> putuskan(QString aksi, QString noPC, QString cadangan);

    Layanan& layanan_;
    ClosingState state_;
    quint64 muatKe_ = 0;
};

ClosingController& closingControllerProvider(Layanan& layanan);
