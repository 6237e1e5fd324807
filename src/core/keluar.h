// Signing out: tells the server, wipes the local data of the session and clears it. The offline queue and the
// remember token stay (the confirmation before signing out deals with waiting writes).
#pragma once

#include <qcorotask.h>

class Layanan;

namespace keluar {

// Posts "logout" (its answer, a failure included, changes nothing), wipes the reply cache, cookies and temporary
// documents, then clears the session, which resets every whole-run controller.
QCoro::Task<> keluar(Layanan& layanan);

} // namespace keluar
