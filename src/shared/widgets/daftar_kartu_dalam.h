// Inside the card list only: the limits and the deferred call its layout and its idle work share.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstddef>

namespace daftar_kartu_dalam {

constexpr std::size_t kMaksSimpanan = 64;   // hidden rows kept for refilling (at least; twice the rows in reach)
constexpr qint64 kJatahLatarNs = 4'000'000; // work per idle slice (making reserve rows, dropping far ones)
constexpr std::size_t kBuangPerIrisan = 4;  // dropped rows handed to deleteLater per idle slice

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
