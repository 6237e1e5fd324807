/*
 * Puts the program's icon, its context menu and its message balloons on top of Qt's
 * QSystemTrayIcon. A list of items becomes menu actions, and a chosen action comes back as a
 * signal carrying the item's key. Balloons are shown through the icon of a tray object made here,
 * so they work only with that kind and only while it lives.
 */
#include "desktop/tray.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace tray {

namespace {

class TraySistem final : public TrayDesktop {
    Q_OBJECT
public:
    explicit TraySistem(QObject* parent)
        : TrayDesktop(parent)
        , ikon_(new QSystemTrayIcon(this))
        , menu_(new QMenu())
    {
        ikon_->setContextMenu(menu_.get());
        connect(ikon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            // A right press opens the context menu by itself; releases and others do nothing.
            if (r == QSystemTrayIcon::Trigger)
                emit diklikKiri();
        });
    }

    bool tersedia() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void setMenu(const QList<ItemMenuTray>& item) override
    {
        // clear() deletes the actions the menu owns and their connections with them, so no item of
        // the old list can still report its key.
        menu_->clear();
        for (const ItemMenuTray& i : item) {
            if (i.jenis == ItemMenuTray::Jenis::Pemisah) {
                menu_->addSeparator();
                continue;
            }
            QAction* a = menu_->addAction(i.label);
            a->setObjectName(i.kunci);
            if (i.jenis == ItemMenuTray::Jenis::Centang) {
                a->setCheckable(true);
                // setChecked emits toggled, not triggered, so filling the menu never looks like a
                // choice.
                a->setChecked(i.dicentang);
            }
            // The lambda outlives the caller's list, hence its own copy of the key.
            const QString kunci = i.kunci;
            connect(a, &QAction::triggered, this, [this, kunci] { emit itemDipilih(kunci); });
        }
    }
    void setIkon(const QIcon& ikon) override { ikon_->setIcon(ikon); }
    void setTooltip(const QString& teks) override { ikon_->setToolTip(teks); }
    void tampilkan() override { ikon_->show(); }
    void hapus() override { ikon_->hide(); }

    QSystemTrayIcon* ikon() const { return ikon_; }

private:
    QSystemTrayIcon* ikon_;
    // QSystemTrayIcon does not take ownership of its context menu, so this object has to.
    std::unique_ptr<QMenu> menu_;
};

class Balon final : public DesktopNotifications {
    Q_OBJECT
public:
    Balon(TraySistem& tray, QObject* parent)
        : DesktopNotifications(parent)
        , tray_(&tray)
    {
        // The tray reports a click on its latest balloon only.
        connect(tray.ikon(), &QSystemTrayIcon::messageClicked, this, [this] {
            if (!terakhir_.isEmpty())
                emit diklik(terakhir_);
        });
    }
    void tampilkan(const QString& id, const QString& judul, const QString& isi) override
    {
        if (!tray_)
            return;
        // Replaced at each balloon: after "a" and then "b", a click reports "b".
        terakhir_ = id;
        tray_->ikon()->showMessage(judul, isi, QSystemTrayIcon::Information);
    }

private:
    // Turns null if the tray goes first; tampilkan then does nothing.
    QPointer<TraySistem> tray_;
    QString terakhir_;
};

} // namespace

std::unique_ptr<TrayDesktop> buatSistem(QObject* parent)
{
    return std::make_unique<TraySistem>(parent);
}

std::unique_ptr<DesktopNotifications> buatNotifikasiBalon(TrayDesktop& t, QObject* parent)
{
    // Null for another TrayDesktop, such as Palsu, which has no icon to show balloons with.
    auto* sistem = qobject_cast<TraySistem*>(&t);
    if (!sistem)
        return nullptr;
    return std::make_unique<Balon>(*sistem, parent);
}

// The pointer leads into menu itself, so it must not be kept across the next setMenu.
const ItemMenuTray* Palsu::item(const QString& kunci) const
{
    for (const ItemMenuTray& i : menu) {
        if (i.kunci == kunci)
            return &i;
    }
    return nullptr;
}

} // namespace tray

#include "tray.moc"
