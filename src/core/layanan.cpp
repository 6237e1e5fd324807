/*
 * Hands out the run's shared services from slots of plain pointers. A required slot is read
 * through isi, which throws with that slot's message while it is empty. Connectivity and its
 * events fall back to an object owned here and made on first request.
 */
#include "core/layanan.h"

#include "core/connectivity_status.h"
#include "core/izin.h"
#include "platform/connectivity_events.h"

namespace {
template <class T> T& isi(T* p, const char* pesan)
{
    if (!p)
        throw LayananBelumDiisi(pesan);
    return *p;
}
} // namespace

// Both are defined here because the unique_ptr members need complete types to delete, and the
// header only declares those classes.
Layanan::Layanan() = default;
Layanan::~Layanan() = default;

ApiClient& Layanan::apiClient() const
{
    return isi(apiClient_, "apiClientProvider belum di-override, lihat main().");
}
SessionStore& Layanan::session() const
{
    return isi(session_, "sessionProvider belum di-override, lihat main().");
}
AntreanStore& Layanan::antreanStore() const
{
    return isi(antreanStore_, "antreanStoreProvider belum di-override, lihat main().");
}
PreferencesStore& Layanan::preferences() const
{
    return isi(preferences_, "preferencesProvider belum di-override, lihat main().");
}
SecureStore& Layanan::secureStore() const
{
    return isi(secureStore_, "secureStoreProvider belum di-override, lihat main().");
}

ConnectivityStatus& Layanan::connectivity() const
{
    if (connectivity_)
        return *connectivity_;
    // The default is kept once made, so a reference handed out earlier stays valid even when
    // setConnectivity fills the slot later.
    if (!connectivityBawaan_)
        connectivityBawaan_ = std::make_unique<ConnectivityStatus>();
    return *connectivityBawaan_;
}

ConnectivityEvents& Layanan::connectivityEvents() const
{
    if (connectivityEvents_)
        return *connectivityEvents_;
    if (!eventsBawaan_)
        eventsBawaan_ = std::make_unique<ConnectivityEvents>();
    return *eventsBawaan_;
}

Izin& Layanan::izin() const
{
    if (!izin_)
        izin_ = std::make_unique<Izin>();
    return *izin_;
}
