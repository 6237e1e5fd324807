// A port on 127.0.0.1 whose listener never accepts and whose accept queue is full, so the kernel
// drops every further connection attempt: connecting neither succeeds nor is refused (a real
// connect time-out, without leaving the machine).
#pragma once

#include <QList>
#include <QtGlobal>

class PortPenuh {
public:
    PortPenuh();
    ~PortPenuh();
    PortPenuh(const PortPenuh&) = delete;
    PortPenuh& operator=(const PortPenuh&) = delete;

    bool siap() const { return port_ != 0; }
    quint16 port() const { return port_; }

private:
    int pendengar_ = -1;
    QList<int> pengisi_;
    quint16 port_ = 0;
};
