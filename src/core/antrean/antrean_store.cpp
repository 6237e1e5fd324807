/*
 * Keeps the offline queue in an encrypted box, one entry per action id, and manages the key that
 * opens it. Opening goes in a fixed order: prepare the folder, read the key from secure storage,
 * create and store a new key if there is none, then open the box. A failed read or a damaged key
 * stops the opening, whereas a missing key first moves old files aside. After that, items pass
 * through their JSON map to box values and back, and each write or delete emits a change signal.
 * Lookups decode from the box on each call, with no decoded copy held here.
 */
#include "core/antrean/antrean_store.h"

#include "boxstore/kopa.h"
#include "core/antrean/nilai_kotak.h"
#include "core/session.h"
#include "platform/folders.h"
#include "platform/rahasia.h"
#include "platform/secure_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtDebug>

#include <algorithm>

namespace antrean_store {

QString direktoriLampiranAntreanSegera()
{
    const QString dir = QDir(folders::dukunganAplikasi()).filePath(QStringLiteral("antrean"));
    if (!folders::buatPribadi(dir))
        throw std::runtime_error("Folder lampiran antrean tidak bisa dibuat: " + dir.toStdString());
    return dir;
}

QCoro::Task<QString> direktoriLampiranAntrean()
{
    // Does its work without suspending; the coroutine form lets callers await it.
    co_return direktoriLampiranAntreanSegera();
}

QDateTime waktuAntreBaru()
{
    static qint64 terakhir = 0;
    qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // Makes the times strictly increasing even when two calls share a millisecond or the clock is
    // set back: after 1000, a second call at 1000 gives 1001. Items stamped this way keep their
    // order when milikUser sorts them. The last value lives in a plain static, so it starts again
    // with the process and calls must not run concurrently.
    if (ms <= terakhir)
        ms = terakhir + 1;
    terakhir = ms;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

QString teksKunci(const std::vector<std::uint8_t>& kunci)
{
    QStringList bagian;
    // Bytes become decimal numbers joined by commas, such as "7,0,255", the form bacaKunci parses.
    for (const std::uint8_t b : kunci)
        bagian.append(QString::number(b));
    QString teks = bagian.join(QLatin1Char(','));
    // The pieces hold key material too, so they are wiped once joined; wiping the returned text is
    // left to the caller.
    for (QString& b : bagian)
        rahasia::hapus(b);
    return teks;
}

std::optional<std::vector<int>> bacaKunci(const QString& teks)
{
    QStringList bagian = teks.split(QLatin1Char(','));
    // The guard covers the early returns as well, so pieces of a rejected key are also wiped.
    const auto hapusBagian = qScopeGuard([&bagian] {
        for (QString& b : bagian)
            rahasia::hapus(b);
    });
    // The split keeps empty parts, so a trailing comma after 32 numbers makes 33 parts and is
    // refused.
    if (bagian.size() != 32)
        return std::nullopt;
    std::vector<int> out;
    out.reserve(32);
    for (const QString& b : bagian) {
        bool ok = false;
        const int n = b.toInt(&ok, 10);
        if (!ok || n < 0 || n > 255)
            return std::nullopt;
        out.push_back(n);
    }
    return out;
}

} // namespace antrean_store

namespace {

bool adaIsi(const QString& path)
{
    const QFileInfo fi(path);
    // An empty file holds no data worth setting aside.
    return fi.exists() && fi.size() > 0;
}

// Renames path to "<path>.tanpa-kunci-<local time>" (with a number when taken); answers the new path.
QString sisihkan(const QString& path)
{
    const QString dasar = path + QStringLiteral(".tanpa-kunci-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString tujuan = dasar;
    // Two files set aside under the same name within one second stay apart: the second gets "-2",
    // the next "-3".
    for (int n = 2; QFileInfo::exists(tujuan); ++n)
        tujuan = dasar + QLatin1Char('-') + QString::number(n);
    // Throwing here stops create before a new key is stored, so the next start again finds no key
    // and retries the move.
    if (!QFile::rename(path, tujuan))
        throw AntreanStoreGagal(
            QStringLiteral("Berkas antrean offline lama tidak bisa disisihkan (%1). Program dihentikan agar data "
                           "lama tidak tertimpa.")
                .arg(path)
                .toStdString());
    return tujuan;
}

} // namespace

AntreanStore::AntreanStore(std::shared_ptr<kopa::BoxImpl> box)
    : box_(std::move(box))
{
}

AntreanStore::~AntreanStore()
{
    // An exception leaving a destructor would end the program, so a failed close is logged
    // instead.
    try {
        if (box_ && box_->isOpen())
            box_->close();
    } catch (const std::exception& e) {
        qWarning("Antrean offline tidak tertutup rapi: %s", e.what());
    }
}

QCoro::Task<SecureStore::Hasil> AntreanStore::bacaKunci(SecureStore& secure)
{
    // Hands back the store's own task, which the second create overload accepts, so a caller can
    // begin the read before opening the queue.
    return secure.baca(QString::fromLatin1(kKunciRahasia));
}

QCoro::Task<std::unique_ptr<AntreanStore>> AntreanStore::create(SecureStore& secure)
{
    return create(secure, bacaKunci(secure));
}

QCoro::Task<std::unique_ptr<AntreanStore>> AntreanStore::create(SecureStore& secure,
                                                                QCoro::Task<SecureStore::Hasil> bacaan)
{
    const QString home = folders::dokumen();
    if (!QDir().mkpath(home))
        throw AntreanStoreGagal(QStringLiteral("Folder dokumen tidak bisa dibuat: %1").arg(home).toStdString());
    // Must come before openBox below, since it gives the library the folder for its boxes.
    kopa::Kopa().init(QFile::encodeName(home).toStdString());

    const QString kunciRahasia = QString::fromLatin1(kKunciRahasia);
    SecureStore::Hasil dibaca = co_await std::move(bacaan);
    // Every copy of the key made here is wiped once the box holds its own.
    std::vector<int> kunci;
    // Captures by reference while kunci is still empty, so the key assigned later is covered, also
    // when a throw leaves this function.
    const auto hapusKunci = qScopeGuard([&kunci, &dibaca] {
        rahasia::hapus(kunci);
        rahasia::hapus(dibaca.nilai);
    });
    QString berkasLama;
    switch (dibaca.status) {
    // A failed read is kept apart from a missing key: treating it as missing would move readable
    // data aside and replace a key that may still exist.
    case SecureStore::Hasil::Status::Gagal:
        throw AntreanStoreGagal(QStringLiteral("Kunci antrean offline tidak bisa dibaca dari penyimpanan aman "
                                               "sistem (%1). Buka kunci penyimpanan aman lalu jalankan ulang Kasora.")
                                    .arg(dibaca.pesan)
                                    .toStdString());
    case SecureStore::Hasil::Status::Ada: {
        auto k = antrean_store::bacaKunci(dibaca.nilai);
        // Stops without touching the box files or the stored key, so both remain as they were.
        if (!k)
            throw AntreanStoreGagal("Kunci antrean offline di penyimpanan aman rusak, jadi antrean tidak bisa "
                                    "dibuka. Hubungi admin sebelum menjalankan ulang.");
        kunci = std::move(*k);
        break;
    }
    case SecureStore::Hasil::Status::TidakAda: {
        // Data written with a lost key cannot be read again; keep it aside rather than overwrite it.
        const QString berkas = QDir(home).filePath(QString::fromLatin1(kNamaBox) + QStringLiteral(".kopa"));
        const QString pemadatan = QDir(home).filePath(QString::fromLatin1(kNamaBox) + QStringLiteral(".kopac"));
        // Both moves happen before the new key is written. The box file's new name is the one
        // reported to the user; that of the compaction file is used when it was the only one
        // moved.
        if (adaIsi(berkas))
            berkasLama = sisihkan(berkas);
        if (adaIsi(pemadatan)) {
            const QString p = sisihkan(pemadatan);
            if (berkasLama.isEmpty())
                berkasLama = p;
        }
        std::vector<std::uint8_t> baru = kopa::Kopa().generateSecureKey();
        QString teks = antrean_store::teksKunci(baru);
        QString galat;
        {
            // The inner block destroys the finished write task before teks is wiped, so whatever
            // its frame held is released first.
            auto tulis = secure.tulis(kunciRahasia, teks);
            galat = co_await std::move(tulis);
        }
        // Wiped before the result is checked, so the text is cleared on failure too.
        rahasia::hapus(teks);
        if (!galat.isEmpty())
            throw AntreanStoreGagal(QStringLiteral("Kunci antrean offline tidak bisa disimpan ke penyimpanan aman "
                                                   "sistem (%1). Jalankan ulang Kasora setelah penyimpanan aman siap.")
                                        .arg(galat)
                                        .toStdString());
        // The key is stored before the box is opened with it; otherwise a crash in between could
        // leave entries that no saved key can read.
        kunci.assign(baru.begin(), baru.end());
        rahasia::hapus(baru);
        break;
    }
    }

    std::shared_ptr<kopa::BoxImpl> box;
    try {
        box = kopa::Kopa().openBox(kNamaBox, kopa::KopaAesCipher(kunci));
    } catch (const std::exception& e) {
        // Wraps the library's error in the same type the other failures here use, keeping its text
        // at the end.
        throw AntreanStoreGagal(std::string("Antrean offline tidak bisa dibuka (mungkin Kasora sedang berjalan di "
                                            "jendela lain): ") +
                                e.what());
    }
    std::unique_ptr<AntreanStore> store(new AntreanStore(std::move(box)));
    store->berkasLama_ = berkasLama;
    co_return store;
}

std::optional<QString> AntreanStore::pesanDataLama() const
{
    // Set by create only when a file was moved during this start, so a later start with a stored
    // key reports nothing.
    if (berkasLama_.isEmpty())
        return std::nullopt;
    return QStringLiteral("Data antrean offline sebelumnya tidak bisa dibuka karena kunci enkripsinya hilang. "
                          "Data yang belum terkirim itu tidak akan dikirim; berkasnya disimpan sebagai %1.")
        .arg(QFileInfo(berkasLama_).fileName());
}

// Takes the item by value so the coroutine owns its copy; the write itself happens without
// suspending.
QCoro::Task<> AntreanStore::simpan(AntreanItem item)
{
    simpanSegera(item);
    co_return;
}

void AntreanStore::simpanSegera(const AntreanItem& item)
{
    // The action id is the key, so saving an item again replaces its entry. The signal follows the
    // write: listeners that query see the new state, and a throwing put emits nothing.
    box_->put(kopa::BoxKey(json::s(item.idAksi)), keKotak(item));
    emit berubah();
}

kopa::BoxValue AntreanStore::keKotak(const AntreanItem& item)
{
    kopa::BoxValue v = nilai_kotak::keKotak(item.toMap());
    // The attachment list is written as a list of texts, the element kind the item format names (a plain
    // Json array would go as a list of any values); reading takes either.
    kopa::BoxList lampiran(kopa::ListKind::text);
    lampiran.items().reserve(static_cast<std::size_t>(item.lampiran.size()));
    for (const QString& p : item.lampiran)
        lampiran.items().emplace_back(json::s(p));
    // Replaces the list that toMap already put under this key.
    if (kopa::BoxMap* m = v.asMap())
        m->set(kopa::BoxValue(std::string("lampiran")), kopa::BoxValue(std::move(lampiran)));
    return v;
}

std::optional<AntreanItem> AntreanStore::cari(const QString& idAksi) const
{
    const kopa::BoxValue v = box_->get(kopa::BoxKey(json::s(idAksi)));
    if (v.isAbsent())
        return std::nullopt;
    try {
        return AntreanItem::fromMap(nilai_kotak::dariKotak(v));
    } catch (const AntreanItemTidakValid&) {
        qWarning("Item antrean tidak terbaca dilewati");
        // An entry that cannot be decoded looks the same to the caller as one that does not exist.
        return std::nullopt;
    }
}

std::vector<AntreanItem> AntreanStore::semua() const
{
    std::vector<AntreanItem> out;
    for (const kopa::BoxValue& v : box_->values()) {
        // The try sits inside the loop so that one unreadable entry is skipped and the rest still
        // load.
        try {
            out.push_back(AntreanItem::fromMap(nilai_kotak::dariKotak(v)));
        } catch (const AntreanItemTidakValid&) {
            qWarning("Item antrean tidak terbaca dilewati");
        }
    }
    return out;
}

std::vector<AntreanItem> AntreanStore::milikUser(const QString& userId) const
{
    std::vector<AntreanItem> out;
    // semua returns a temporary that lives until the loop ends, so its items can be moved out
    // instead of copied.
    for (AntreanItem& it : semua()) {
        if (it.userId == userId)
            out.push_back(std::move(it));
    }
    // The stable sort leaves items with equal creation times in the order the box returned them.
    std::stable_sort(out.begin(), out.end(),
                     [](const AntreanItem& a, const AntreanItem& b) { return a.dibuatPada < b.dibuatPada; });
    return out;
}

int AntreanStore::jumlahMenunggu(const QString& userId) const
{
    // Decodes and sorts the whole queue for one number, so the cost grows with the box and not
    // with the user's share.
    const auto items = milikUser(userId);
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [](const AntreanItem& it) { return it.status == StatusAntrean::menunggu; }));
}

void AntreanStore::hapus(const QString& idAksi)
{
    box_->deleteKey(kopa::BoxKey(json::s(idAksi)));
    // Emitted without checking whether the id was present, so listeners may be told of a change
    // that removed nothing.
    emit berubah();
}

int AntreanStore::jumlahMenungguSesi(const SessionStore& sesi) const
{
    const std::optional<QString>& user = sesi.namaUser();
    // Without a user name in the session the count is 0, even if the box holds waiting items of
    // other users.
    return user ? jumlahMenunggu(*user) : 0;
}
