// DaftarMuat: the shared part of a whole-run controller that shows one list loaded from one action: its state
// (loading, error, rows), the numbering that lets the newest started load decide, and the reset when the session
// ends. A controller derives from it, names its action in muat(), and adds its own writes.
//
//   class ClosingController : public DaftarMuat {
//   public:
//       explicit ClosingController(Layanan& l) : DaftarMuat(l) {}
//       QCoro::Task<> muat() { return muatDari(QStringLiteral("daftar-closing"), std::nullopt, cadangan); }
//   };
//
// A controller whose state holds more than one list of rows (several queues loaded side by side, counts and a
// period beside the rows) derives from MuatTerbaru<its state> instead and reads its replies itself:
//
//   const quint64 ke = mulai();                 // numbered, loading set, the rows stay
//   const Json reply = co_await ...;
//   if (!self || !masihTerbaru(ke)) co_return;  // a newer load, or the session's end, decides
//   if (failed) { gagal(text); co_return; }     // the rows stay under the error
//   setState(std::move(baru));
//
// A reply that is not a load but feeds the state (a reload after a write, a photo the server stored, the
// running mark of a decision) belongs to the generation it started in; reset() ends it, so a reply that comes
// after the session ended changes nothing:
//
//   const quint64 g = generasi();
//   const Json reply = co_await ...;            // the write
//   if (!self || !masihGenerasi(g)) co_return;  // the session ended meanwhile
//
// A controller that starts afresh while the session goes on (a screen that opens on default filters) drops the
// loads still waiting with batalkanMuat() and keeps its generation, so a write still running goes on. A read it
// keeps beside its numbered loads (a choice list asked once per screen) goes through a PemuatLayar the controller
// owns, which it batalkan()s when it starts afresh and in reset().
//
// A screen or sheet that holds what it shows itself (a detail page, a summary, a lookup) loads through a
// PemuatLayar it owns: every reply comes through ambil(), which answers nothing when a newer load started
// meanwhile or the screen went away:
//
//   auto tugas = pemuat_->ambil(ctrl_.detail(no_));
//   const std::optional<Json> reply = co_await std::move(tugas);
//   if (!reply) co_return;                      // a newer load decides, or the screen is gone
//
// A screen's load made of several replies numbers itself with pemuat_->mulai() and asks
// pemuat_->masihTerbaru(ke) after its awaits.
#pragma once

#include "core/json.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <utility>
#include <vector>

class Layanan;

struct DaftarState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> rows; // in the server's order
};

// A copy of a controller's state with the given error (none clears it) and loading flag; the rest stays.
template <class State> State salinState(const State& asal, std::optional<QString> error, bool loading)
{
    State s = asal;
    s.error = std::move(error);
    s.loading = loading;
    return s;
}

// The numbering of loads, the generation the other replies belong to, and the reset when the session ends,
// whatever the state is.
class PemuatTerbaru : public QObject {
    Q_OBJECT
public:
    explicit PemuatTerbaru(Layanan& layanan, QObject* parent = nullptr);
    // The shared services it loads through (a dialog of the controller's finds the whole-run set of actions here).
    Layanan& layanan() const { return layanan_; }

signals:
    // After every replacement of the state.
    void berubah();

protected:
    // Numbers a new load: from now on every older one is no longer the newest.
    quint64 mulaiMuat() { return ++muatKe_; }
    // Whether the load numbered ke is still the newest (no newer load started and no reset since).
    bool masihTerbaru(quint64 ke) const { return ke == muatKe_; }
    // Drops every load still waiting; the generation stays. For a controller that starts afresh while the
    // session goes on (a screen that opens on default filters), so that a write still running is kept.
    void batalkanMuat() { ++muatKe_; }
    // The generation of the state, for a reply that is not a load but feeds the state all the same (the reload
    // after a write, a stored photo, the running mark of a decision): take generasi() before the await and
    // change nothing afterwards unless masihGenerasi(g). reset() ends the generation, so a reply of the previous
    // session never touches the next one's state.
    quint64 generasi() const { return generasi_; }
    bool masihGenerasi(quint64 g) const { return g == generasi_; }
    // Drops every load still waiting and ends the generation; called when the session ends. A controller that
    // overrides it empties its state too (MuatTerbaru does).
    virtual void reset()
    {
        ++muatKe_;
        ++generasi_;
    }

    Layanan& layanan_;

private:
    quint64 muatKe_ = 0;
    quint64 generasi_ = 0;
};

// The state of a newest-load-wins controller. State has the fields loading and error.
template <class State> class MuatTerbaru : public PemuatTerbaru {
public:
    using PemuatTerbaru::PemuatTerbaru;

    const State& state() const { return state_; }

protected:
    void setState(State s)
    {
        state_ = std::move(s);
        emit berubah();
    }
    // Starts a load: numbers it and sets loading; everything shown stays. Answers the load's number.
    quint64 mulai()
    {
        const quint64 ke = mulaiMuat();
        setState(salinState(state_, std::nullopt, true));
        return ke;
    }
    // Ends a load with an error; everything shown stays under it.
    void gagal(QString error) { setState(salinState(state_, std::move(error), false)); }
    void reset() override
    {
        PemuatTerbaru::reset();
        setState(State{});
    }

private:
    State state_;
};

class DaftarMuat : public MuatTerbaru<DaftarState> {
    Q_OBJECT
public:
    explicit DaftarMuat(Layanan& layanan, QObject* parent = nullptr);

protected:
    // Posts aksi (with body when given) and takes the reply's "data" as the rows. While it runs the rows stay
    // and loading is set; a failure keeps the rows under the error (cadangan when the reply names none). When
    // loads overlap, only the newest started one changes the state; a reset drops every load still waiting.
    QCoro::Task<> muatDari(QString aksi, std::optional<Json> body, QString cadangan);
};

// The newest-load-wins loader of a screen that holds what it shows: make it a child of the screen, so it goes
// with it.
class PemuatLayar : public QObject {
    Q_OBJECT
public:
    explicit PemuatLayar(QObject* parent = nullptr);

    // Awaits tugas as a new load: its reply, or nothing when a newer load started (or batalkan() was called)
    // before it came, or this loader is gone.
    QCoro::Task<std::optional<Json>> ambil(QCoro::Task<Json> tugas);
    // A load made of several replies awaited side by side: mulai() numbers it; after the awaits (and the
    // screen's own check that it is still there) masihTerbaru(ke) says whether it still decides.
    quint64 mulai() { return ++muatKe_; }
    bool masihTerbaru(quint64 ke) const { return ke == muatKe_; }
    // Drops every load still on its way.
    void batalkan() { ++muatKe_; }

private:
    quint64 muatKe_ = 0;
};
