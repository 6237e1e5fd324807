// What other features may use of the signed-in user's profile without reaching its controller: the name to show,
// a watch on it and a load. Permission keys, page keys and the role are read from core (Layanan::izin() and
// the session), which the profile feeds.
#pragma once

#include <QString>
#include <qcorotask.h>

#include <functional>

class Layanan;
class QObject;

namespace profil_ringkas {
// The user's name as the profile gave it; empty until the profile has loaded and after sign-out.
QString namaTampil(Layanan& layanan);
// Calls fn after every change of the profile (a load, a reset), for as long as penerima lives.
void saatBerubah(Layanan& layanan, QObject* penerima, std::function<void()> fn);
// Loads the profile; it then feeds the permission keys, the page keys and the role.
QCoro::Task<> muat(Layanan& layanan);
} // namespace profil_ringkas
