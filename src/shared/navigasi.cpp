/*
 * Ties a navigator to a host widget through a dynamic property; a lookup starts at the widget
 * itself and climbs, so the nearest host wins.
 */
#include "shared/navigasi.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace navigasi {

namespace {
constexpr const char* kProperti = "kasoraNavigator";
} // namespace

Navigator* dari(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property(kProperti);
        if (!v.isValid())
            continue;
        if (auto* nav = qobject_cast<Navigator*>(v.value<QObject*>()))
            return nav;
    }
    return nullptr;
}

void pasang(QWidget* host, Navigator* nav)
{
    // Stored as a QObject pointer because dari() reads back exactly that type before casting.
    host->setProperty(kProperti, QVariant::fromValue(static_cast<QObject*>(nav)));
    // Never leave a dangling pointer behind when the navigator goes first.
    QObject::connect(nav, &QObject::destroyed, host, [host] { host->setProperty(kProperti, QVariant()); });
}

} // namespace navigasi
