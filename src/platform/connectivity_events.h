// Network connectivity-change events from the platform.
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class ConnectivityEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ConnectivityEvents() override = default;

signals:
    // The machine's present connection kinds, for example {"wifi"}, {"ethernet"} or {"none"}.
    void berubah(const QStringList& jenis);
};

namespace connectivity_events {
// Events from QNetworkInformation; with no backend on this machine no event ever comes.
std::unique_ptr<ConnectivityEvents> buatSistem(QObject* parent = nullptr);
} // namespace connectivity_events
