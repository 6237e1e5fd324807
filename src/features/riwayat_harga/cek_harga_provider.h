// The price-history lookup's controller: searches past unit prices by a keyword and keeps the last result, and
// saves a note on one price record.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct CekHargaState {
    bool loading = false;
    std::optional<QString> error;
    qint64 ditemukan = 0;
    Json ringkasan = Json::object(); // "termurah", "ratarata", "termahal"
    std::vector<Json> rows;          // the matching price records, in the server's order
};

// Lives for the whole run (cekHargaControllerProvider), so its result outlives the screen; it empties itself
// when the session is cleared.
class CekHargaController : public MuatTerbaru<CekHargaState> {
    Q_OBJECT
public:
    explicit CekHargaController(Layanan& layanan, QObject* parent = nullptr);

    // "cari-histori-harga" {"keyword"}: the previous result goes at once; the reply of the newest search replaces
    // the state (an older search answering later is dropped).
    QCoro::Task<> cari(QString keyword);
    // "simpan-catatan-harga" {"ref", "catatan"}: nothing on success, else the text to show.
    QCoro::Task<std::optional<QString>> simpanCatatan(QString ref, QString catatan);
};

CekHargaController& cekHargaControllerProvider(Layanan& layanan);
