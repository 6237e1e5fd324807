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
    if (!produksi.isEmpty() && alamat.startsWith(produksi) && asal != produksi)
        return asal + alamat.mid(produksi.size());
    return alamat;
}

} // namespace konfigurasi
