#include "desktop/notifikasi_poll.h"

#include "core/api_client.h"
#include "core/json.h"
#include "core/session.h"

#include <QPointer>

PollNotifikasi::PollNotifikasi(ApiClient& api, SessionStore& session, Notif notif, QObject* parent)
    : QObject(parent)
    , api_(api)
    , session_(session)
    , notif_(std::move(notif))
{
}

QCoro::Task<> PollNotifikasi::cek()
{
    QPointer<PollNotifikasi> self(this);
    if (!session_.sudahMasuk()) {
        // The next sign-in starts with a poll that only records.
        pesanTerakhir_ = -1;
        tugasTerakhir_.clear();
        co_return;
    }

    // A reply that comes back after the session changed belongs to another sign-in: drop it.
    const auto token = session_.csrfToken();
    const Json pesan = co_await api_.post(QStringLiteral("jumlah-pesan-belum-dibaca"));
    if (!self || session_.csrfToken() != token)
        co_return;
    if (json::benar(pesan, "ok") && !json::benar(pesan, "_dariCache")) {
        const qint64 n = json::bulat(pesan, "jumlah");
        if (pesanTerakhir_ >= 0 && n > pesanTerakhir_ && notif_)
            notif_(QStringLiteral("Pesan baru"), QString::number(n) + QStringLiteral(" pesan belum dibaca"),
                   QStringLiteral("/pesan"));
        pesanTerakhir_ = n;
    }

    const Json dash = co_await api_.post(QStringLiteral("data-dashboard"));
    if (!self || session_.csrfToken() != token)
        co_return;
    if (!json::benar(dash, "ok") || json::benar(dash, "_dariCache"))
        co_return;
    for (const Json& baris : json::larik(dash, "tugas")) {
        const QString label = json::teks(baris, "label");
        const qint64 n = json::bulat(baris, "jumlah");
        const auto lama = tugasTerakhir_.constFind(label);
        if (lama != tugasTerakhir_.constEnd() && n > lama.value() && notif_)
            notif_(label, QString::number(n) + QStringLiteral(" menunggu tindakan Anda"), QStringLiteral("/dashboard"));
        tugasTerakhir_.insert(label, n);
    }
}
