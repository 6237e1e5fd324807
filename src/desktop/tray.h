// The tray icon behind an interface: the system's QSystemTrayIcon, or a stand-in for tests.
#pragma once

#include "platform/desktop_notifications.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QSystemTrayIcon;
class QMenu;

struct ItemMenuTray {
    enum class Jenis { Biasa, Centang, Pemisah };
    QString kunci; // empty for a separator
    QString label;
    Jenis jenis = Jenis::Biasa;
    bool dicentang = false;
};

class TrayDesktop : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TrayDesktop() override = default;

    // Whether the desktop has a notification area to hold the icon at all.
    virtual bool tersedia() const = 0;
    virtual void setMenu(const QList<ItemMenuTray>& item) = 0;
    virtual void setIkon(const QIcon& ikon) = 0;
    virtual void setTooltip(const QString& teks) = 0;
    // Shows the icon in the tray; hapus() takes it away for good.
    virtual void tampilkan() = 0;
    virtual void hapus() = 0;

signals:
    // A left-button click on the icon.
    void diklikKiri();
    // A menu item was chosen.
    void itemDipilih(const QString& kunci);
};

namespace tray {

// QSystemTrayIcon with a context menu built from the items.
std::unique_ptr<TrayDesktop> buatSistem(QObject* parent = nullptr);
// Desktop notifications shown as tray balloons (where no notification service is on the bus).
std::unique_ptr<DesktopNotifications> buatNotifikasiBalon(TrayDesktop& tray, QObject* parent = nullptr);

// Tests: keeps what it is given; klikKiri()/pilih() act as the user.
class Palsu final : public TrayDesktop {
    Q_OBJECT
public:
    using TrayDesktop::TrayDesktop;
    QList<ItemMenuTray> menu;
    int jumlahSetMenu = 0;
    QString tooltip;
    bool tampak = false;
    bool dihapus = false;
    bool ada = true; // whether the desktop has a tray

    bool tersedia() const override { return ada; }
    void setMenu(const QList<ItemMenuTray>& item) override
    {
        menu = item;
        ++jumlahSetMenu;
    }
    void setIkon(const QIcon&) override {}
    void setTooltip(const QString& teks) override { tooltip = teks; }
    void tampilkan() override { tampak = true; }
    void hapus() override
    {
        tampak = false;
        dihapus = true;
    }
    void klikKiri() { emit diklikKiri(); }
    void pilih(const QString& kunci) { emit itemDipilih(kunci); }
    // The item of that key in the present menu, or nullptr.
    const ItemMenuTray* item(const QString& kunci) const;
};

} // namespace tray
