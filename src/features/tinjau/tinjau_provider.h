// Category review: petty-cash transactions booked as "Lainnya", moved one at a time to a category of the master.
#pragma once

#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct TinjauState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> rows; // transactions to review, in the server's order

    // A copy with the given error (none clears it) and loading flag; the rows stay.
    TinjauState salin(std::optional<QString> error, bool loading) const;
};

// Lives for the whole run (Layanan::kontroler); empties itself when the session ends.
class TinjauController : public QObject {
    Q_OBJECT
public:
    explicit TinjauController(Layanan& layanan, QObject* parent = nullptr);

    const TinjauState& state() const { return state_; }

    // "daftar-perlu-tinjau"; a failure keeps the rows under the error; the newest started load decides.
    QCoro::Task<> muat();
    // "perbaiki-kategori" {"idBaris", "kodeBaru"}; on success the list is reloaded before answering. An empty
    // line id or code is refused without posting.
    QCoro::Task<std::optional<QString>> perbaiki(QString idBaris, QString kodeBaru);
    // "daftar-kategori": the reply as it came ("data" maps group names to rows of "kode" and "nama").
    QCoro::Task<Json> daftarKategori();

signals:
    void berubah();

private:
    void setState(TinjauState s);
    void reset();

    Layanan& layanan_;
    TinjauState state_;
    quint64 muatKe_ = 0;
};

TinjauController& tinjauControllerProvider(Layanan& layanan);
