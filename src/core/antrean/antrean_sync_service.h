// The queue's sender: sends the signed-in user's waiting items oldest first and records each outcome.
#pragma once

#include "core/antrean/antrean_item.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <vector>

class ApiClient;
class AntreanStore;
class Layanan;
class SessionStore;

class AntreanSyncService : public QObject {
    Q_OBJECT
public:
    // Staleness windows, history age and the busy-flag poll.
    static constexpr std::chrono::seconds kJendelaKeputusan{86400};
    static constexpr std::chrono::seconds kJendelaBiasa{259200};
    static constexpr std::chrono::seconds kUmurRiwayat{604800};
    static constexpr std::chrono::milliseconds kJedaTunggu{200};

    // From the shared services (Layanan::kontroler makes the one instance of the run).
    explicit AntreanSyncService(Layanan& layanan, QObject* parent = nullptr);
    AntreanSyncService(ApiClient& api, AntreanStore& store, SessionStore& session, QObject* parent = nullptr);

    // One sending pass for the signed-in user; nothing without a user and a CSRF token. Never fails: a local
    // failure while sending one item marks that item gagal and the pass goes on.
    QCoro::Task<> sinkronkan();
    // Sends that one waiting item now, whatever its age.
    QCoro::Task<> kirimSatuPaksa(QString idAksi);
    // The signed-in user's waiting items that a pass skips as too old, oldest first.
    std::vector<AntreanItem> itemPerluKonfirmasi() const;
    // The user found the item on the server: sent, and its waiting follow-ups failed.
    QCoro::Task<> tandaiTerkirimManual(QString idAksi);
    // Deletes the user's waiting items with their attachment copies; other states stay.
    QCoro::Task<> buangSemuaMenunggu(QString userId);
    // Deletes the user's finished items whose selesaiPada lies more than seven days back.
    QCoro::Task<> bersihkanRiwayatLama(QString userId);

    // Too old for a pass: older than one day for a decision, three days for anything else.
    static bool terlaluLama(const AntreanItem& item, const QDateTime& sekarang);

    bool sibuk() const { return sibuk_; }
    // Tests: the clock the windows are measured with.
    void setJam(std::function<QDateTime()> jam) { jam_ = std::move(jam); }

signals:
    void sibukBerubah(bool sibuk);

private:
    class Kunci;
    // Waits (polling every 200 ms) until no pass or forced send runs, then sets the busy flag.
    QCoro::Task<> _tungguGiliran();
    void _setSibuk(bool ya);
    // Sends one item; false when the pass must stop (no connection, server trouble, session ended).
    QCoro::Task<bool> _kirimSatu(AntreanItem item);
    // _kirimSatu, with a local failure recorded on the item as gagal instead of ending the pass.
    QCoro::Task<bool> _kirimSatuAman(AntreanItem item);
    void _simpan(const AntreanItem& item);
    static void _hapusSalinan(const AntreanItem& item);

    ApiClient& api_;
    AntreanStore& store_;
    SessionStore& session_;
    bool sibuk_ = false;
    std::function<QDateTime()> jam_;
};
