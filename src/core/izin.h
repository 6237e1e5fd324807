// Izin: the permission keys of the signed-in user that screens test, fed by the profile, read through Layanan.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One per run (Layanan::izin()), next to the session's role and page keys. Empty until the profile has loaded
// and again after the session is cleared, so a screen never grants what the current user was not given.
class Izin : public QObject {
    Q_OBJECT
public:
    explicit Izin(QObject* parent = nullptr);

    const QStringList& kunci() const { return kunci_; }
    // Exact and case-sensitive, as the server names them ("HITUNG_PILIH", "PERMINTAAN_DANA_FINANCE").
    bool punya(const QString& kunci) const { return kunci_.contains(kunci, Qt::CaseSensitive); }

    // Replaces the keys; tells the watchers only when they change.
    void setKunci(const QStringList& kunci);
    void kosongkan() { setKunci({}); }

signals:
    void berubah();

private:
    QStringList kunci_;
};
