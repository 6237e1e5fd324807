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
    // The machine's present connection kinds, for example {"wifi"}, {"ethernet"} or {"none"}: one per kind of link
    // that holds a default route, sorted, or {"none"} when no route leads out.
    void berubah(const QStringList& jenis);
};

namespace connectivity_events {
// Events from the kernel's routing table (Linux: a netlink socket, then the routes in /proc and the links in /sys).
// Only a change of the kinds is reported, never the state found at start; where no socket can be made no event
// ever comes.
std::unique_ptr<ConnectivityEvents> buatSistem(QObject* parent = nullptr);
} // namespace connectivity_events
