// Desktop notifications that the user can click.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DesktopNotifications() override = default;

    // id is the caller's identifier of this notification; diklik(id) reports a click on it.
    virtual void tampilkan(const QString& id, const QString& judul, const QString& isi) = 0;

signals:
    void diklik(const QString& id);
};

namespace desktop_notifications {

// org.freedesktop.Notifications on the session bus under the application name; nullptr when
// no notification service answers there.
std::unique_ptr<DesktopNotifications> buatDBus(const QString& namaAplikasi, QObject* parent = nullptr);

// A notifier made by `buat` on the first notification, then used for every one; its clicks are passed on.
// `buat` may give nullptr: nothing is shown then. Finding the notification service costs round trips on the
// bus that start-up need not wait for.
std::unique_ptr<DesktopNotifications> buatSaatDipakai(std::function<std::unique_ptr<DesktopNotifications>()> buat,
                                                      QObject* parent = nullptr);

// Tests: records every notification; klik(id) acts as the user clicking it.
class Memori final : public DesktopNotifications {
    Q_OBJECT
public:
    struct Catatan {
        QString id;
        QString judul;
        QString isi;
    };
    using DesktopNotifications::DesktopNotifications;
    std::vector<Catatan> tercatat;

    void tampilkan(const QString& id, const QString& judul, const QString& isi) override;
    void klik(const QString& id) { emit diklik(id); }
};

} // namespace desktop_notifications
