// Category review: petty-cash transactions booked as "Lainnya", moved one at a time to a category of the master.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

using TinjauState = DaftarState;

// Lives for the whole run (Layanan::kontroler); empties itself when the session ends.
class TinjauController : public DaftarMuat {
    Q_OBJECT
public:
    explicit TinjauController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-perlu-tinjau"; a failure keeps the rows under the error; the newest started load decides.
    QCoro::Task<> muat();
    // "perbaiki-kategori" {"idBaris", "kodeBaru"}; on success the list is reloaded before answering. An empty
    // line id or code is refused without posting.
    QCoro::Task<std::optional<QString>> perbaiki(QString idBaris, QString kodeBaru);
    // "daftar-kategori": the reply as it came ("data" maps group names to rows of "kode" and "nama").
    QCoro::Task<Json> daftarKategori();
};

TinjauController& tinjauControllerProvider(Layanan& layanan);
