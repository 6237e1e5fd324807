// Petty-cash closing checks: the pots waiting for finance to confirm their closing or send them back.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

using ClosingState = DaftarState;

// Lives for the whole run (Layanan::kontroler); empties itself when the session ends.
class ClosingController : public DaftarMuat {
    Q_OBJECT
public:
    explicit ClosingController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-closing"; a failure keeps the rows under the error; the newest started load decides.
    QCoro::Task<> muat();
    // "verifikasi-closing" {"noPC"}: confirms the closing; on success the list is reloaded before answering.
    QCoro::Task<std::optional<QString>> verifikasi(QString noPC);
    // "kembalikan-closing" {"noPC"}: back to "Active"; on success the list is reloaded before answering.
    QCoro::Task<std::optional<QString>> kembalikan(QString noPC);

private:
    // A pot without a number is refused without posting.
    QCoro::Task<std::optional<QString>> putuskan(QString aksi, QString noPC, QString cadangan);
};

ClosingController& closingControllerProvider(Layanan& layanan);
