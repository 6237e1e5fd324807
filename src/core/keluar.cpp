/*
 * Signs out in a fixed order: the request is awaited while the session still exists, which is
 * cleared last.
 */
#include "core/keluar.h"

#include "core/api_client.h"
#include "core/layanan.h"
#include "core/session.h"

namespace keluar {

QCoro::Task<> keluar(Layanan& layanan)
{
    ApiClient& api = layanan.apiClient();
    co_await api.post(QStringLiteral("logout"));
    co_await api.bersihkanDataLokal();
    layanan.session().clear();
}

} // namespace keluar
