/*
 * Decides where a navigation may go: the session overload reads the login state and page keys, and
 * the other one checks them against the guard table without changing any state.
 */
#include "app/rute.h"

#include "core/session.h"

namespace rute {

const std::vector<std::pair<QString, QString>>& penjaga()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<std::pair<QString, QString>> daftar{
        {QStringLiteral("/masterdata"), QStringLiteral("master")},
        {QStringLiteral("/auditlog"), QStringLiteral("auditlog")},
        {QStringLiteral("/backup"), QStringLiteral("backup")},
        {QStringLiteral("/integritas"), QStringLiteral("integritas")},
        {QStringLiteral("/emailqueue"), QStringLiteral("email-queue")},
        {QStringLiteral("/izin"), QStringLiteral("izin")},
        {QStringLiteral("/direktur"), QStringLiteral("direktur")},
    };
    return daftar;
}

QString redirect(bool masuk, const std::optional<QStringList>& halaman, const QString& lokasi)
{
    // Compared the way the router matches routes, so "/backup/" is guarded like "/backup".
    const QString path = router::jalurSaja(lokasi);
    const QString login = QStringLiteral("/login");
    const QString dashboard = QStringLiteral("/dashboard");
    const bool diLogin = router::cocok(login, path, nullptr);
    if (!masuk)
        return diLogin ? lokasi : login;
    // "/dashboard" must stay out of the guard table: Router::arahkan asks again with each answer
    // and settles only when one comes back unchanged.
    if (diLogin)
        return dashboard;
    // Segment counts must match, so "/backup" does not cover "/backup/x"; a sub-route needs its
    // own entry.
    for (const auto& [jalur, kunci] : penjaga()) {
        if (router::cocok(jalur, path, nullptr) && !(halaman && halaman->contains(kunci)))
            return dashboard;
    }
    // Returned with its query intact, since Router::push takes any difference as a redirect.
    return lokasi;
}

QString redirect(const SessionStore& session, const QString& lokasi)
{
    return redirect(session.sudahMasuk(), session.halaman(), lokasi);
}

} // namespace rute
