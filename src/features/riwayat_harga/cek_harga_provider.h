// The price-history lookup's controller: searches past unit prices by a keyword and keeps the last result, and
// saves a note on one price record.
#pragma once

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
class CekHargaController : public QObject {
    Q_OBJECT
public:
    explicit CekHargaController(Layanan& layanan, QObject* parent = nullptr);

    const CekHargaState& state() const { return state_; }

    // "cari-histori-harga" {"keyword"}: the previous result goes at once; the reply replaces the state.
    QCoro::Task<> cari(QString keyword);
    // "simpan-catatan-harga" {"ref", "catatan"}: nothing on success, else the text to show.
    QCoro::Task<std::optional<QString>> simpanCatatan(QString ref, QString catatan);

signals:
    void berubah();

private:
    void setState(CekHargaState s);

    Layanan& layanan_;
    CekHargaState state_;
    quint64 generasi_ = 0; // bumped on sign-out; replies of the previous session are dropped
};

CekHargaController& cekHargaControllerProvider(Layanan& layanan);
