// The home dashboard's data ("data-dashboard") and its controller, kept for the whole run.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct DashboardState {
    bool loading = false;
    std::optional<QString> error;
    QString nama;
    QString role;
    std::vector<Json> kartu; // summary cards: label, nilai, tipe, page
    std::vector<Json> tugas; // waiting tasks: label, jumlah, warna, page
    std::vector<Json> daftar;
    qint64 totalTerlihat = 0;
};

// Lives for the whole run (Layanan::kontroler<DashboardController>()), so an opened dashboard shows the last
// loaded data at once. It empties itself as soon as the session is cleared.
class DashboardController : public MuatTerbaru<DashboardState> {
    Q_OBJECT
public:
    explicit DashboardController(Layanan& layanan, QObject* parent = nullptr);

    // Loads "data-dashboard"; server problems end up in the state's error, the previous data stays.
    QCoro::Task<> muat();
    // Back to the start values; a load still waiting for the server is dropped when it returns.

private:
};
