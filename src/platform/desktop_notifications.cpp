/*
 * Shows notifications through the session bus and turns clicks on them back into the caller's own
 * ids. A Notify call goes out without blocking; its reply brings the number the service gave,
 * which is stored with the id so that later action and close signals can be matched. A second
 * notifier puts off building the real one until something is first shown, then forwards calls to
 * it and clicks from it.
 */
#include "platform/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>
#include <QVariantMap>

#include <utility>

namespace desktop_notifications {

namespace {

const QString kLayanan = QStringLiteral("org.freedesktop.Notifications");
const QString kJalur = QStringLiteral("/org/freedesktop/Notifications");

class DBus final : public DesktopNotifications {
    Q_OBJECT
public:
    DBus(QString namaAplikasi, QObject* parent)
        : DesktopNotifications(parent)
        , nama_(std::move(namaAplikasi))
    {
        // The bus connects its signals to slots by name only.
        auto bus = QDBusConnection::sessionBus();
        bus.connect(kLayanan, kJalur, kLayanan, QStringLiteral("ActionInvoked"), this, SLOT(saatAksi(uint, QString)));
        bus.connect(kLayanan, kJalur, kLayanan, QStringLiteral("NotificationClosed"), this,
                    SLOT(saatTutup(uint, uint)));
    }

    void tampilkan(const QString& id, const QString& judul, const QString& isi) override
    {
        // The 0 asks for a new notification instead of replacing one, so showing the same id twice
        // gives two numbers that both lead to it. The -1 leaves the display time to the service.
        QDBusMessage m = QDBusMessage::createMethodCall(kLayanan, kJalur, kLayanan, QStringLiteral("Notify"));
        // "default" is the action of a click on the notification's body.
        m << nama_ << uint(0) << QString() << judul << isi
          << QStringList{QStringLiteral("default"), QStringLiteral("Buka")} << QVariantMap{} << int(-1);
        // The watcher is a child of this object, so a reply that comes after the notifier is gone
        // runs no callback.
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* w) {
            QDBusPendingReply<uint> r = *w;
            if (!r.isError())
                nomor_.insert(r.value(), id);
            w->deleteLater();
        });
    }

private slots:
    // The bus reports with its own numbers; only ours are answered.
    void saatAksi(uint nomor, const QString& aksi)
    {
        const auto it = nomor_.constFind(nomor);
        if (it == nomor_.constEnd())
            return;
        // Copied before the emit, since a slot may change nomor_ and invalidate the iterator. The
        // entry stays until the close signal: with 7 stored for "a", action "default" on 7 emits
        // diklik("a"), and closing 7 removes it.
        const QString id = it.value();
        if (aksi == QLatin1String("default"))
            emit diklik(id);
    }
    void saatTutup(uint nomor, uint) { nomor_.remove(nomor); }

private:
    QString nama_;
    QHash<uint, QString> nomor_;
};

class SaatDipakai final : public DesktopNotifications {
    Q_OBJECT
public:
    SaatDipakai(std::function<std::unique_ptr<DesktopNotifications>()> buat, QObject* parent)
        : DesktopNotifications(parent)
        , buat_(std::move(buat))
    {
    }

    void tampilkan(const QString& id, const QString& judul, const QString& isi) override
    {
        if (buat_) {
            // buat_ is emptied before the call, so it runs at most once, even if it returns
            // nullptr or leads back into this method.
            isi_ = std::exchange(buat_, {})();
            if (isi_)
                connect(isi_.get(), &DesktopNotifications::diklik, this, &DesktopNotifications::diklik);
        }
        if (isi_)
            isi_->tampilkan(id, judul, isi);
    }

private:
    std::function<std::unique_ptr<DesktopNotifications>()> buat_;
    std::unique_ptr<DesktopNotifications> isi_;
};

} // namespace

std::unique_ptr<DesktopNotifications> buatSaatDipakai(std::function<std::unique_ptr<DesktopNotifications>()> buat,
                                                      QObject* parent)
{
    return std::make_unique<SaatDipakai>(std::move(buat), parent);
}

std::unique_ptr<DesktopNotifications> buatDBus(const QString& namaAplikasi, QObject* parent)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return nullptr;
    // A service that is not running still counts if the bus can start it on demand. A failed query
    // yields false or an empty list, so it ends in nullptr. The second round trip is made only
    // when the first finds nothing.
    if (!bus.interface()->isServiceRegistered(kLayanan).value() &&
        !bus.interface()->activatableServiceNames().value().contains(kLayanan))
        return nullptr;
    return std::make_unique<DBus>(namaAplikasi, parent);
}

void Memori::tampilkan(const QString& id, const QString& judul, const QString& isi)
{
    tercatat.push_back({id, judul, isi});
}

} // namespace desktop_notifications

#include "desktop_notifications.moc"
