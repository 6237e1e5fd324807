// The program-wide offline flag, shown as the offline banner.
#pragma once

#include <QObject>

class ConnectivityStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool offline() const { return offline_; }
    // Tells the watchers only when the value changes.
    void set(bool offline);

signals:
    void berubah(bool offline);

private:
    bool offline_ = false;
};
