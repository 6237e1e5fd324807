/*
 * Stores the flag before signalling, so a slot that reads offline() sees the new value.
 */
#include "core/connectivity_status.h"

void ConnectivityStatus::set(bool offline)
{
    if (offline == offline_)
        return;
    offline_ = offline;
    emit berubah(offline_);
}
