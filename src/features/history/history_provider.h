// Submission history: the documents the user (or, when the profile allows, everyone) submitted, with their
// states, and the priority mark.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

using HistoryState = DaftarState;

// Lives for the whole run (Layanan::kontroler); empties itself when the session ends.
class HistoryController : public DaftarMuat {
    Q_OBJECT
public:
    explicit HistoryController(Layanan& layanan, QObject* parent = nullptr);

    // "riwayat-saya" {"modul": "", "status": ""}; a failure keeps the rows under the error; the newest started
    // load decides.
    QCoro::Task<> muat();
    // "tandai-prioritas" {"modul", "no"}; on success the list is reloaded before answering. A row without its
    // kind or number is refused without posting.
    QCoro::Task<std::optional<QString>> tandaiPrioritas(QString modul, QString no);
};

HistoryController& historyControllerProvider(Layanan& layanan);
