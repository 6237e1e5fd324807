#include "platform/connectivity_events.h"

#include <QNetworkInformation>

namespace {

QStringList jenisSekarang(const QNetworkInformation& info)
{
    using R = QNetworkInformation::Reachability;
    using T = QNetworkInformation::TransportMedium;
    if (info.reachability() == R::Disconnected)
        return {QStringLiteral("none")};
    switch (info.transportMedium()) {
    case T::Ethernet:
        return {QStringLiteral("ethernet")};
    case T::WiFi:
        return {QStringLiteral("wifi")};
    case T::Cellular:
        return {QStringLiteral("mobile")};
    case T::Bluetooth:
        return {QStringLiteral("bluetooth")};
    case T::Unknown:
        break;
    }
    // Reachable through a medium the backend does not name.
    return info.reachability() == R::Unknown ? QStringList{} : QStringList{QStringLiteral("other")};
}

class ConnectivityEventsSistem final : public ConnectivityEvents {
public:
    explicit ConnectivityEventsSistem(QObject* parent)
        : ConnectivityEvents(parent)
    {
        // No backend on this machine is not an error: then no event ever comes.
        if (!QNetworkInformation::loadDefaultBackend())
            return;
        QNetworkInformation* info = QNetworkInformation::instance();
        if (!info)
            return;
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this, info] { lapor(*info); });
        connect(info, &QNetworkInformation::transportMediumChanged, this, [this, info] { lapor(*info); });
    }

private:
    void lapor(const QNetworkInformation& info)
    {
        const QStringList jenis = jenisSekarang(info);
        if (jenis.isEmpty() || jenis == terakhir_)
            return;
        terakhir_ = jenis;
        emit berubah(jenis);
    }

    QStringList terakhir_;
};

} // namespace

namespace connectivity_events {
std::unique_ptr<ConnectivityEvents> buatSistem(QObject* parent)
{
    return std::make_unique<ConnectivityEventsSistem>(parent);
}
} // namespace connectivity_events
