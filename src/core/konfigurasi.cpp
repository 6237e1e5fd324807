/*
 * Decides which server the program talks to and which addresses count as that server's own. The
 * base address comes from the test setting, else the environment, else the build-time default, and
 * is worked out anew on each call. Links are moved by comparing text prefixes, while the origin
 * checks compare the normal form that asal writes.
 */
#include "core/konfigurasi.h"

#include <QUrl>

#ifndef KASORA_ALAMAT_API_BAWAAN
#define KASORA_ALAMAT_API_BAWAAN "https://keuangan.qor.co.id/api/"
#endif

namespace konfigurasi {

namespace {

struct Setelan {
    QString alamatApi;
    QString asalProduksi;
};

Setelan& setelanTes()
{
    static Setelan s;
    return s;
}

// "scheme://host[:port]/" of an address.
QString asalDari(const QString& alamat)
{
    const QUrl url(alamat);
    // Removing the path takes its leading slash too, so one is put back; a port written in the
    // address stays.
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString() +
           QLatin1Char('/');
}

QString denganGarisAkhir(QString alamat)
{
    if (!alamat.endsWith(QLatin1Char('/')))
        alamat += QLatin1Char('/');
    return alamat;
}

} // namespace

QString alamatApi()
{
    if (!setelanTes().alamatApi.isEmpty())
        return setelanTes().alamatApi;
    const QString env = qEnvironmentVariable("KASORA_ALAMAT_API").trimmed();
    if (!env.isEmpty())
        return denganGarisAkhir(env);
    return QStringLiteral(KASORA_ALAMAT_API_BAWAAN);
}

QString asalProduksi()
{
    if (!setelanTes().asalProduksi.isEmpty())
        return setelanTes().asalProduksi;
    return asalDari(QStringLiteral(KASORA_ALAMAT_API_BAWAAN));
}

void setelUntukTes(const QString& alamat, const QString& asal)
{
    setelanTes().alamatApi = alamat.isEmpty() ? QString() : denganGarisAkhir(alamat);
    setelanTes().asalProduksi = asal;
}

QString arahkanUrlFile(const QString& alamat)
{
    const QString asal = asalDari(alamatApi());
    const QString produksi = asalProduksi();
    // The default origin ends in a slash, so a longer host name that merely begins the same does
    // not match, and the rest of the link joins asal without a second slash.
    if (!produksi.isEmpty() && alamat.startsWith(produksi) && asal != produksi)
        return asal + alamat.mid(produksi.size());
    return alamat;
}

namespace {
bool loopback(const QUrl& url)
{
    const QString host = url.host().toLower();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost");
}
} // namespace

std::optional<QString> tolakAlamatApi(const QString& alamat)
{
    // StrictMode makes a malformed address invalid, where the default mode would try to repair it.
    const QUrl url(alamat, QUrl::StrictMode);
    const QString skema = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() &&
        (skema == QLatin1String("https") || (skema == QLatin1String("http") && loopback(url))))
        return std::nullopt;
    return QStringLiteral("alamat server harus memakai https (http hanya untuk 127.0.0.1 dan localhost), "
                          "alamat \"%1\" ditolak")
        .arg(alamat.left(200));
}

std::optional<QString> tolakAlamatApi()
{
    return tolakAlamatApi(alamatApi());
}

QString asal(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString skema = url.scheme().toLower();
    // A port left out becomes the scheme's usual one, so an https address with 443 written out and
    // the same one without it give equal origins. Other schemes without a port get -1.
    const int port = url.port(skema == QLatin1String("https") ? 443 : skema == QLatin1String("http") ? 80 : -1);
    return skema + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') + QString::number(port);
}

bool asalServer(const QUrl& url)
{
    const QString a = asal(url);
    if (a.isEmpty())
        return false;
    const QUrl api(alamatApi());
    // The configured origin counts only while its base address is acceptable, so plain http on a
    // remote host never matches here.
    if (!tolakAlamatApi() && a == asal(api))
        return true;
    const QUrl produksi(asalProduksi());
    return produksi.scheme() == QLatin1String("https") && a == asal(produksi);
}

bool tautanBerkasBoleh(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    return url.scheme() == QLatin1String("https") || asalServer(url);
}

} // namespace konfigurasi
