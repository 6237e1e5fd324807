// DaftarMuat: the shared part of a whole-run controller that shows one list loaded from one action: its state
// (loading, error, rows), the counter that lets the newest started load decide, and the reset when the session
// ends. A controller derives from it, names its action in muat(), and adds its own writes.
//
//   class ClosingController : public DaftarMuat {
//   public:
//       explicit ClosingController(Layanan& l) : DaftarMuat(l) {}
//       QCoro::Task<> muat() { return muatDari(QStringLiteral("daftar-closing"), std::nullopt, cadangan); }
//   };
#pragma once

#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct DaftarState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> rows; // in the server's order

    // A copy with the given error (none clears it) and loading flag; the rows stay.
    DaftarState salin(std::optional<QString> error, bool loading) const;
};

class DaftarMuat : public QObject {
    Q_OBJECT
public:
    explicit DaftarMuat(Layanan& layanan, QObject* parent = nullptr);

    const DaftarState& state() const { return state_; }

signals:
    // After every replacement of the state.
    void berubah();

protected:
    // Posts aksi (with body when given) and takes the reply's "data" as the rows. While it runs the rows stay
    // and loading is set; a failure keeps the rows under the error (cadangan when the reply names none). When
    // loads overlap, only the newest started one changes the state; a reset drops every load still waiting.
    QCoro::Task<> muatDari(QString aksi, std::optional<Json> body, QString cadangan);
    // Back to the empty state (also when the session ends).
    void reset();

    Layanan& layanan_;

private:
    void setState(DaftarState s);

    DaftarState state_;
    quint64 muatKe_ = 0; // bumped by every load and by reset(); older replies are dropped
};
