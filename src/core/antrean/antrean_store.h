// The offline queue's store: one encrypted box "antrean_offline" in the documents folder, keyed by idAksi.
#pragma once

#include "core/antrean/antrean_item.h"
#include "platform/secure_store.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class SessionStore;
namespace kopa {
class BoxImpl;
class BoxValue;
} // namespace kopa

// Why the store could not be made; the text is meant for the start-up failure screen.
class AntreanStoreGagal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AntreanStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kNamaBox = "antrean_offline";
    static constexpr const char* kKunciRahasia = "antrean_kunci_enkripsi";

    // Opens the box with its key from the secure store, making a key on a first start. Never replaces a key
    // silently: an unreadable secure store or a damaged key text fails with AntreanStoreGagal and changes
    // nothing; a missing key while an old box file holds data first puts that file aside (see berkasLama).
    static QCoro::Task<std::unique_ptr<AntreanStore>> create(SecureStore& secure);
    // The same with the key's read already started (bacaKunci), so that it runs while start-up does other work.
    static QCoro::Task<std::unique_ptr<AntreanStore>> create(SecureStore& secure,
                                                             QCoro::Task<SecureStore::Hasil> bacaan);
    static QCoro::Task<SecureStore::Hasil> bacaKunci(SecureStore& secure);
    // Closes the box (end of the run; tests open a fresh one per home).
    ~AntreanStore() override;

    // Inserts or replaces the item under its idAksi; durable when it completes.
    QCoro::Task<> simpan(AntreanItem item);
    // The same without a task, for callers that must see a write failure at once.
    void simpanSegera(const AntreanItem& item);
    std::optional<AntreanItem> cari(const QString& idAksi) const;
    // Every readable item in the box's key order; an entry that cannot be read as an item is left out.
    std::vector<AntreanItem> semua() const;
    // The user's items (userId equal exactly), oldest first.
    std::vector<AntreanItem> milikUser(const QString& userId) const;
    int jumlahMenunggu(const QString& userId) const;
    // Waiting items of the user signed in to sesi; 0 when nobody is signed in.
    int jumlahMenungguSesi(const SessionStore& sesi) const;
    // Deletes the entry of that idAksi (nothing when there is none).
    void hapus(const QString& idAksi);
    kopa::BoxImpl& box() const { return *box_; }
    // The item as the box stores it: toMap, with the attachment paths as a list of texts.
    static kopa::BoxValue keKotak(const AntreanItem& item);

    // Set when this start found no key but an earlier box file with data: that file was renamed to
    // berkasLama() and a new, empty queue was made. The app tells the user once (pesanDataLama).
    bool dataLamaTidakTerbuka() const { return !berkasLama_.isEmpty(); }
    const QString& berkasLama() const { return berkasLama_; }
    // The sentence to show once, or nothing.
    std::optional<QString> pesanDataLama() const;

signals:
    // An item was saved or deleted through the store.
    void berubah();

private:
    explicit AntreanStore(std::shared_ptr<kopa::BoxImpl> box);
    std::shared_ptr<kopa::BoxImpl> box_;
    QString berkasLama_;
};

namespace antrean_store {
// "<application support>/antrean", made private to the user (0700) with any missing parents on every call.
QCoro::Task<QString> direktoriLampiranAntrean();
// The same, without waiting (for code that cannot await).
QString direktoriLampiranAntreanSegera();
// The time to record as dibuatPada of a new item: now, but always later than the last one handed out in
// this run, so that items queued within one millisecond keep their order.
QDateTime waktuAntreBaru();
// The key as stored in the secure store: the byte values in decimal joined by ",".
QString teksKunci(const std::vector<std::uint8_t>& kunci);
// The stored text back as 32 bytes; nothing when it is not 32 comma-separated numbers from 0 to 255.
std::optional<std::vector<int>> bacaKunci(const QString& teks);
} // namespace antrean_store
