/*
 * Forwards each call to the ProfilController that layanan hands out, so these helpers keep no
 * state and their callers need not know the controller's type.
 */
#include "features/profil/profil_ringkas.h"

#include "core/layanan.h"
#include "features/profil/profil_provider.h"

namespace profil_ringkas {

QString namaTampil(Layanan& layanan)
{
    return layanan.kontroler<ProfilController>().state().nama;
}

void saatBerubah(Layanan& layanan, QObject* penerima, std::function<void()> fn)
{
    QObject::connect(&layanan.kontroler<ProfilController>(), &ProfilController::berubah, penerima, std::move(fn));
}

QCoro::Task<> muat(Layanan& layanan)
{
    return layanan.kontroler<ProfilController>().muat();
}

} // namespace profil_ringkas
