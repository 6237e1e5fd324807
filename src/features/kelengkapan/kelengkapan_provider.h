// Document completeness requests: the controller of the requests addressed to the signed-in user, and the
// "Minta Kelengkapan" dialog that several lists open on a document.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;
class QWidget;

using KelengkapanState = DaftarState;

// Lives for the whole run (Layanan::kontroler); empties itself when the session ends.
class KelengkapanController : public DaftarMuat {
    Q_OBJECT
public:
    explicit KelengkapanController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-perlu-dilengkapi-saya"; a failure keeps the rows under the error. When loads overlap, the
    // newest started one decides the state.
    QCoro::Task<> muat();
    // "minta-kelengkapan" {"refTipe", "refId", "catatan"}; nothing on success, else the text to show.
    QCoro::Task<std::optional<QString>> mintaKelengkapan(QString refTipe, QString refId, QString catatan);
    // "tandai-dilengkapi" {"id"}; on success the own list is reloaded before answering.
    QCoro::Task<std::optional<QString>> tandaiDilengkapi(qint64 id);
    // "daftar-semua-kelengkapan": every open request of every owner; the reply as it came.
    QCoro::Task<Json> daftarSemuaAktif();
};

KelengkapanController& kelengkapanControllerProvider(Layanan& layanan);

namespace kelengkapan_provider {
// The request's id when the row carries a whole number under "id"; nothing otherwise (such a row cannot be
// marked done).
std::optional<qint64> idBaris(const Json& baris);
} // namespace kelengkapan_provider
