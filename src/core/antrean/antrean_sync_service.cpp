/*
 * Sends the queued items of the signed-in user and writes each outcome back to the store, so the
 * stored status is what decides whether an item is tried again. A pass (sinkronkan) and a forced
 * send (kirimSatuPaksa) take turns through one busy flag and both go through _kirimSatuAman, which
 * wraps _kirimSatu and turns a local exception into a failed item. The bool they hand back says
 * whether the pass may go on, not whether the item was sent. Passes pick up only items in status
 * menunggu, so any other status saved here takes the item out of automatic sending.
 */
#include "core/antrean/antrean_sync_service.h"

#include "core/antrean/antrean_store.h"
#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QFile>
#include <QtDebug>
#include <qcorotimer.h>

// Clears the busy flag when the guarded work ends, whichever way it ends.
class AntreanSyncService::Kunci {
public:
    explicit Kunci(AntreanSyncService& s)
        : s_(s)
    {
    }
    ~Kunci() { s_._setSibuk(false); }
    Kunci(const Kunci&) = delete;
    Kunci& operator=(const Kunci&) = delete;

private:
    AntreanSyncService& s_;
};

AntreanSyncService::AntreanSyncService(Layanan& layanan, QObject* parent)
    : AntreanSyncService(layanan.apiClient(), layanan.antreanStore(), layanan.session(), parent)
{
}

AntreanSyncService::AntreanSyncService(ApiClient& api, AntreanStore& store, SessionStore& session, QObject* parent)
    : QObject(parent)
    , api_(api)
    , store_(store)
    , session_(session)
    , jam_([] { return QDateTime::currentDateTime(); })
{
}

bool AntreanSyncService::terlaluLama(const AntreanItem& item, const QDateTime& sekarang)
{
    // Exactly at the limit an item is still fresh: a decision 86,400,000 ms old is sent, one
    // millisecond older is skipped. A dibuatPada later than sekarang gives a negative age and
    // counts as fresh.
    const auto jendela = item.keputusan ? kJendelaKeputusan : kJendelaBiasa;
    return item.dibuatPada.msecsTo(sekarang) > std::chrono::milliseconds(jendela).count();
}

void AntreanSyncService::_setSibuk(bool ya)
{
    if (sibuk_ == ya)
        return;
    // The flag changes before the signal goes out, so a slot that reads sibuk() sees the new
    // value.
    sibuk_ = ya;
    emit sibukBerubah(ya);
}

QCoro::Task<> AntreanSyncService::_tungguGiliran()
{
    while (sibuk_)
        co_await QCoro::sleepFor(kJedaTunggu);
    // No suspension lies between the last test of the flag and this line, so on one event loop two
    // waiting callers cannot both leave the loop and claim the turn.
    _setSibuk(true);
}

void AntreanSyncService::_simpan(const AntreanItem& item)
{
    store_.simpanSegera(item);
}

void AntreanSyncService::_hapusSalinan(const AntreanItem& item)
{
    for (const QString& p : item.lampiran) {
        // A copy that is already gone counts as deleted, and one that cannot be removed is only
        // logged, so the caller still goes on to its next step.
        if (QFile::exists(p) && !QFile::remove(p))
            qWarning("Salinan lampiran antrean tidak bisa dihapus");
    }
}

QCoro::Task<> AntreanSyncService::sinkronkan()
{
    const std::optional<QString> user = session_.namaUser();
    if (!user || !session_.csrfToken())
        co_return;
    co_await _tungguGiliran();
    Kunci kunci(*this);
    try {
        const QDateTime sekarang = jam_();
        // Only the ids are collected, because items can change while a send is awaited; each one
        // is read again just before its turn.
        std::vector<QString> daftar;
        for (const AntreanItem& it : store_.milikUser(*user)) {
            if (it.status == StatusAntrean::menunggu)
                daftar.push_back(it.idAksi);
        }
        for (const QString& id : daftar) {
            const auto item = store_.cari(id);
            if (!item || item->status != StatusAntrean::menunggu || terlaluLama(*item, sekarang))
                continue;
            // False ends the pass and leaves this item and the rest waiting for a later one.
            if (!co_await _kirimSatuAman(*item))
                break;
        }
    } catch (const std::exception& e) {
        qWarning("Pengiriman antrean berhenti: %s", e.what());
    }
    try {
        // Runs after an early stop or an exception too, and still under the busy flag, which kunci
        // holds until the function ends.
        co_await bersihkanRiwayatLama(*user);
    } catch (const std::exception& e) {
        qWarning("Riwayat antrean tidak bisa dibersihkan: %s", e.what());
    }
}

QCoro::Task<> AntreanSyncService::kirimSatuPaksa(QString idAksi)
{
    co_await _tungguGiliran();
    Kunci kunci(*this);
    try {
        // Read only after the turn is won: a pass that ran meanwhile may have sent the item, and
        // the status test then prevents a second send.
        const auto item = store_.cari(idAksi);
        if (item && item->status == StatusAntrean::menunggu)
            co_await _kirimSatuAman(*item);
    } catch (const std::exception& e) {
        qWarning("Pengiriman item antrean gagal: %s", e.what());
    }
}

QCoro::Task<bool> AntreanSyncService::_kirimSatuAman(AntreanItem item)
{
    QString galat;
    try {
        co_return co_await _kirimSatu(item);
    } catch (const LampiranGagalDibaca& e) {
        galat = QStringLiteral("Lampiran yang disimpan untuk data ini tidak bisa dibaca lagi, jadi data ini tidak "
                               "bisa dikirim. Buat ulang dari menu asalnya.");
        qWarning("Item antrean gagal: %s", e.what());
    } catch (const std::exception& e) {
        galat = QStringLiteral("Gagal dikirim karena kesalahan di perangkat ini: ") + QString::fromUtf8(e.what());
    }
    // One bad item never holds the queue back: it is recorded as failed and the pass goes on.
    try {
        // The stored state is preferred over the copy passed in, since it may have changed during
        // the send. The attempt count builds on it, so 2 becomes 3.
        const auto terkini = store_.cari(item.idAksi).value_or(item);
        AntreanItem::Perubahan p;
        p.pesanError = galat;
        p.jumlahPercobaan = terkini.jumlahPercobaan + 1;
        p.selesaiPada = jam_();
        _simpan(terkini.salin(StatusAntrean::gagal, p));
    } catch (const std::exception& e) {
        qWarning("Status item antrean tidak bisa disimpan: %s", e.what());
    }
    co_return true;
}

QCoro::Task<bool> AntreanSyncService::_kirimSatu(AntreanItem item)
{
    if (item.bergantungPada) {
        // The parent is read from the store at this moment, so one sent earlier in the same pass
        // already counts as terkirim. A parent still menunggu or tidakPasti leaves the child
        // waiting, while a missing or failed one fails the child without contacting the server.
        const auto induk = store_.cari(*item.bergantungPada);
        if (!induk || induk->status == StatusAntrean::gagal || induk->status == StatusAntrean::konflik) {
            AntreanItem::Perubahan p;
            p.pesanError = QStringLiteral("Data induk gagal terkirim");
            p.selesaiPada = jam_();
            _simpan(item.salin(StatusAntrean::gagal, p));
            co_return true;
        }
        if (induk->status != StatusAntrean::terkirim)
            co_return true; // waits for a later pass
    }

    const Json reply = co_await api_.kirimUlangAntrean(item);
    AntreanItem::Perubahan p;
    p.selesaiPada = jam_();
    if (json::benar(reply, "ok")) {
        _hapusSalinan(item);
        p.hasilServer = reply;
        _simpan(item.salin(StatusAntrean::terkirim, p));
        co_return true;
    }
    // Tested before the failure branches below: otherwise a reply that ended the session would
    // mark the item gagal, and later passes would no longer pick it up.
    if (!session_.csrfToken())
        co_return false; // the reply ended the session
    if (json::benar(reply, "_offline"))
        co_return false;
    // The server may or may not have processed the item, so it leaves the waiting state and no
    // pass sends it a second time.
    if (json::benar(reply, "_tidakPasti")) {
        p.pesanError = hasil_aksi::pesan(reply, QStringLiteral("Status tidak pasti"));
        p.jumlahPercobaan = item.jumlahPercobaan + 1;
        _simpan(item.salin(StatusAntrean::tidakPasti, p));
        co_return true;
    }
    if (json::bendera(reply, "konflik")) {
        const auto atauStrip = [&](std::string_view k) {
            return json::teksOpsional(reply, k).value_or(QStringLiteral("-"));
        };
        // The three texts are filled in by one arg call, so a "%2" inside a server text is not
        // replaced in turn. With only status "disetujui" in the reply the message reads "Tidak
        // diproses, sudah disetujui oleh - pada -."
        p.pesanError = QStringLiteral("Tidak diproses, sudah %1 oleh %2 pada %3.")
                           .arg(atauStrip("status"), atauStrip("diputusOleh"), atauStrip("diputusPada"));
        _simpan(item.salin(StatusAntrean::konflik, p));
        co_return true;
    }
    p.pesanError = hasil_aksi::pesan(reply, QStringLiteral("Gagal dikirim"));
    p.jumlahPercobaan = item.jumlahPercobaan + 1;
    _simpan(item.salin(StatusAntrean::gagal, p));
    co_return true;
}

std::vector<AntreanItem> AntreanSyncService::itemPerluKonfirmasi() const
{
    const auto user = session_.namaUser();
    if (!user)
        return {};
    const QDateTime sekarang = jam_();
    std::vector<AntreanItem> out;
    for (AntreanItem& it : store_.milikUser(*user)) {
        // Uses the same age test as sinkronkan, so a waiting item is either due for a pass or
        // listed here.
        if (it.status == StatusAntrean::menunggu && terlaluLama(it, sekarang))
            out.push_back(std::move(it));
    }
    return out;
}

QCoro::Task<> AntreanSyncService::tandaiTerkirimManual(QString idAksi)
{
    const auto item = store_.cari(idAksi);
    if (!item)
        co_return;
    _hapusSalinan(*item);
    AntreanItem::Perubahan p;
    p.resetPesanError = true;
    p.selesaiPada = jam_();
    _simpan(item->salin(StatusAntrean::terkirim, p));
    for (const AntreanItem& anak : store_.semua()) {
        // Only direct children are failed here; a waiting grandchild fails in a later send, when
        // _kirimSatu finds its parent gagal.
        if (anak.bergantungPada == idAksi && anak.status == StatusAntrean::menunggu) {
            AntreanItem::Perubahan q;
            q.pesanError = QStringLiteral("Induk ditandai manual, unggah foto susulan lewat daftar");
            q.selesaiPada = jam_();
            _simpan(anak.salin(StatusAntrean::gagal, q));
        }
    }
}

QCoro::Task<> AntreanSyncService::buangSemuaMenunggu(QString userId)
{
    for (const AntreanItem& it : store_.milikUser(userId)) {
        if (it.status != StatusAntrean::menunggu)
            continue;
        _hapusSalinan(it);
        store_.hapus(it.idAksi);
    }
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

QCoro::Task<> AntreanSyncService::bersihkanRiwayatLama(QString userId)
{
    const QDateTime sekarang = jam_();
    const qint64 batas = std::chrono::milliseconds(kUmurRiwayat).count();
    for (const AntreanItem& it : store_.milikUser(userId)) {
        // Age counts from selesaiPada, not from creation, and a finished item without that date is
        // kept. At exactly 604,800,000 ms the item still stays.
        if (it.status != StatusAntrean::menunggu && it.selesaiPada && it.selesaiPada->msecsTo(sekarang) > batas)
            store_.hapus(it.idAksi);
    }
    co_return;
}
