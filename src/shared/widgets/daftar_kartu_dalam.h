// Inside the card list only: the limits and the deferred call its layout and its idle work share.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstddef>

namespace daftar_kartu_dalam {

constexpr std::size_t kMaksSimpanan = 64;   // hidden rows kept for refilling (at least; twice the rows in reach)
constexpr qint64 kJatahLatarNs = 4'000'000; // work per idle slice (making reserve rows, dropping far ones)
constexpr std::size_t kBuangPerIrisan = 4;  // dropped rows handed to deleteLater per idle slice

// One idle slice's time allowance. A row is begun only when the time used so far and the cost of the last row made
// still fit in it, so a slice never runs past it by most of a row (the input that comes meanwhile waits for the
// slice); the first row of a slice is always begun, so the work goes on however costly a row is.
class JatahIrisan {
public:
    explicit JatahIrisan(qint64& biayaBarisNs)
        : biaya_(biayaBarisNs)
    {
        jam_.start();
    }
    bool bolehBaris() const { return !adaBaris_ || jam_.nsecsElapsed() + biaya_ < kJatahLatarNs; }
    // Around the making (and measuring) of one row.
    void mulaiBaris() { awalBaris_ = jam_.nsecsElapsed(); }
    void selesaiBaris()
    {
        biaya_ = jam_.nsecsElapsed() - awalBaris_;
        adaBaris_ = true;
    }

private:
    QElapsedTimer jam_;
    qint64& biaya_;
    qint64 awalBaris_ = 0;
    bool adaBaris_ = false;
};

// Runs f once after jeda ms, however often it is asked for before then (terjadwal is the owner's flag, f never
// runs after the owner is gone). With no delay it is a posted call, which runs before the paint of the frame
// that asked for it; with a delay it is a timer, which runs after that paint.
template <typename F> void sekaliNanti(QObject* pemilik, bool& terjadwal, int jeda, F f)
{
    if (terjadwal)
        return;
    terjadwal = true;
    QTimer::singleShot(jeda, pemilik, [&terjadwal, f] {
        terjadwal = false;
        f();
    });
}

} // namespace daftar_kartu_dalam
