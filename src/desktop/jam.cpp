/*
 * Measures idle time against a replaceable clock: starting sets a deadline, and both the Qt timer
 * and a clock jump lead to the same check against it.
 */
#include "desktop/jam.h"

JamSistem::JamSistem(QObject* parent)
    : Jam(parent)
{
    mulai_.start();
}

TimerDiam::TimerDiam(Jam& jam, std::chrono::milliseconds batas, QObject* parent)
    : QObject(parent)
    , jam_(jam)
    , batas_(batas)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TimerDiam::periksa);
    connect(&jam_, &Jam::maju, this, &TimerDiam::periksa);
}

void TimerDiam::mulai()
{
    aktif_ = true;
    tenggat_ = jam_.sekarangMs() + batas_.count();
    timer_.start(batas_);
}

void TimerDiam::berhenti()
{
    aktif_ = false;
    timer_.stop();
}

void TimerDiam::periksa()
{
    if (!aktif_)
        return;
    const qint64 sisa = tenggat_ - jam_.sekarangMs();
    if (sisa > 0) {
        // Woken early (a late system timer is fine; an early one waits for the rest).
        timer_.start(std::chrono::milliseconds(sisa));
        return;
    }
    // Cleared before the signal, so a slot may call mulai() again and keep its new wait.
    aktif_ = false;
    timer_.stop();
    emit habis();
}
