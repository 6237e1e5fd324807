// The poll that turns growing numbers of unread messages and waiting tasks into desktop notifications.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <functional>

class ApiClient;
class SessionStore;

class PollNotifikasi final : public QObject {
    Q_OBJECT
public:
    // notif(title, body, route) shows one notification.
    using Notif = std::function<void(const QString& judul, const QString& isi, const QString& rute)>;

    PollNotifikasi(ApiClient& api, SessionStore& session, Notif notif, QObject* parent = nullptr);

    // One poll: unread messages, then the task counts of the dashboard.
    QCoro::Task<> cek();

    int jumlahPesanTerakhir() const { return pesanTerakhir_; }
    const QHash<QString, qint64>& tugasTerakhir() const { return tugasTerakhir_; }

private:
    ApiClient& api_;
    SessionStore& session_;
    Notif notif_;
    qint64 pesanTerakhir_ = -1; // -1: nothing recorded since the last sign-in
    QHash<QString, qint64> tugasTerakhir_;
};
