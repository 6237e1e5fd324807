#include "app/rute.h"

#include "core/layanan.h"
#include "features/auth/ganti_password_screen.h"
#include "features/auth/login_screen.h"

namespace rute {

// Routes in the order of the program's route table; a screen's route joins when the screen does.
std::vector<Rute> daftar(Layanan& layanan)
{
    Layanan* l = &layanan;
    std::vector<Rute> r;
    r.push_back({QStringLiteral("/login"), [l](const RuteCocok&) { return new LoginScreen(*l); }});
    r.push_back({QStringLiteral("/ganti-password"), [l](const RuteCocok&) { return new GantiPasswordScreen(*l); }});
    return r;
}

} // namespace rute
