// The Secret Service's D-Bus interface as the secure store speaks it: the service's names and the secret's
// wire form.
#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QString>

namespace layanan_rahasia {

inline const QString kLayanan = QStringLiteral("org.freedesktop.secrets");
inline const QString kJalurLayanan = QStringLiteral("/org/freedesktop/secrets");
inline const QString kAntarmukaLayanan = QStringLiteral("org.freedesktop.Secret.Service");
inline const QString kAntarmukaKoleksi = QStringLiteral("org.freedesktop.Secret.Collection");
inline const QString kAntarmukaItem = QStringLiteral("org.freedesktop.Secret.Item");
inline const QString kAntarmukaSesi = QStringLiteral("org.freedesktop.Secret.Session");
inline const QString kAntarmukaPrompt = QStringLiteral("org.freedesktop.Secret.Prompt");
inline const QString kTanpaObjek = QStringLiteral("/");

// A secret as the service passes it: the session, the parameters (our vector), the encrypted value and its type.
struct Rahasia {
    QDBusObjectPath sesi;
    QByteArray parameter;
    QByteArray nilai;
    QString jenisIsi;
};

inline QDBusArgument& operator<<(QDBusArgument& a, const Rahasia& r)
{
    a.beginStructure();
    a << r.sesi << r.parameter << r.nilai << r.jenisIsi;
    a.endStructure();
    return a;
}

inline const QDBusArgument& operator>>(const QDBusArgument& a, Rahasia& r)
{
    a.beginStructure();
    a >> r.sesi >> r.parameter >> r.nilai >> r.jenisIsi;
    a.endStructure();
    return a;
}

} // namespace layanan_rahasia
