// Inside the connectivity events only: the reading of the routing table and the watcher, open to their tests.
#pragma once

#include "platform/connectivity_events.h"

#include <QString>
#include <QTimer>

#include <chrono>

class QSocketNotifier;

namespace connectivity_events::dalam {

// The connection kinds of the links that hold a default route (IPv4 from <proc>/net/route, IPv6 from
// <proc>/net/ipv6_route), each link looked up under <sys>/class/net: sorted, no duplicates, {"none"} when none is
// up. A file that is missing or unreadable counts as no routes of its family.
QStringList jenisKoneksi(const QString& akarProc = QStringLiteral("/proc"),
                         const QString& akarSys = QStringLiteral("/sys"));

// Listens for the kernel's link, address and route messages; each message from the kernel has the kinds read again
// after a short pause that gathers a burst of them, and a change of the kinds is reported.
class PengamatRute final : public ConnectivityEvents {
public:
    PengamatRute(QString akarProc, QString akarSys, std::chrono::milliseconds jeda, QObject* parent = nullptr);
    ~PengamatRute() override;

    // The netlink socket, or -1 when none could be made.
    int soket() const { return fd_; }
    // The kinds read last (at construction, or at the last reading again).
    const QStringList& jenisTerakhir() const { return terakhir_; }
    // Whether a reading again is waiting for its pause to end.
    bool bacaUlangTerjadwal() const { return jeda_.isActive(); }
    // What a message from the kernel does: schedules a reading again (a pending one is not pushed back, so a steady
    // stream of messages cannot hold it off).
    void pesanKernelDiterima();

private:
    void kurasSoket();
    void bacaUlang();

    QString akarProc_;
    QString akarSys_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer jeda_;
    QStringList terakhir_;
};

} // namespace connectivity_events::dalam
