#include "platform/folders.h"
#include "platform/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcPreferensi, "kasora.preferensi")

namespace {

// One prepared statement, reset after every use.
class Pernyataan {
public:
    Pernyataan(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("Tidak bisa menyiapkan perintah preferensi: ") + sqlite3_errmsg(db));
    }
    ~Pernyataan() { sqlite3_finalize(stmt_); }
    Pernyataan(const Pernyataan&) = delete;
    Pernyataan& operator=(const Pernyataan&) = delete;

    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets and clears the bindings of a statement when the scope ends.
class Pakai {
public:
    explicit Pakai(const Pernyataan& p)
        : stmt_(p.get())
    {
    }
    ~Pakai()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Pakai(const Pakai&) = delete;
    Pakai& operator=(const Pakai&) = delete;

    void teks(int i, const QByteArray& utf8)
    {
        sqlite3_bind_text(stmt_, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    void blob(int i, const QByteArray& bytes)
    {
        // A zero-length blob must still be a blob, not NULL.
        sqlite3_bind_blob(stmt_, i, bytes.isEmpty() ? "" : bytes.constData(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
    }
    void angka(int i, qint64 n) { sqlite3_bind_int64(stmt_, i, n); }
    int langkah() { return sqlite3_step(stmt_); }
    QString kolomTeks(int i) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i));
    }

private:
    sqlite3_stmt* stmt_;
};

class PreferencesSqlite final : public PreferencesStore {
public:
    explicit PreferencesSqlite(const QString& path)
    {
        const QFileInfo info(path);
        if (!folders::buatPribadi(info.absolutePath()))
            throw std::runtime_error("Folder preferensi tidak bisa dibuat: " + info.absolutePath().toStdString());
        // A file not there yet, or left empty by a start that ended before laying it out, holds nothing to keep.
        const bool baru = !info.exists() || info.size() == 0;
        // Made private before SQLite opens it; SQLite gives the WAL and SHM files the same mode.
        if (!info.exists()) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                throw std::runtime_error("File preferensi tidak bisa dibuat: " + path.toStdString());
        }
        folders::filePribadi(path);

        const QByteArray p = QFile::encodeName(path);
        if (sqlite3_open_v2(p.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string pesan = db_ ? sqlite3_errmsg(db_) : "tidak ada memori";
            sqlite3_close(db_);
            throw std::runtime_error("File preferensi tidak bisa dibuka: " + pesan);
        }
        try {
            siapkan(baru);
        } catch (...) {
            tutup();
            throw;
        }
    }

    ~PreferencesSqlite() override { tutup(); }

    void siapkan(bool baru)
    {
        sqlite3_busy_timeout(db_, 5000);
        // A new file is laid out (its header in WAL mode, the table) without waiting for the disk: a crash meanwhile
        // loses nothing, and the waits (four flushes of the file, its journal and the folder) cost a first start
        // several milliseconds. Every write after that is flushed as usual.
        jalankan(baru ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL");
        jalankan("PRAGMA journal_mode=WAL");
        // Cached replies of several KB share this table: 8 MB of page cache keeps the pages a
        // session reads again in memory.
        jalankan("PRAGMA cache_size=-8192");
        jalankan("CREATE TABLE IF NOT EXISTS preferensi (kunci TEXT PRIMARY KEY NOT NULL, nilai TEXT NOT NULL)");
        pindahkanKeTabelRowid();
        if (baru)
            jalankan("PRAGMA synchronous=NORMAL");
        baca_ = std::make_unique<Pernyataan>(db_, "SELECT nilai FROM preferensi WHERE kunci = ?1");
        tulis_ = std::make_unique<Pernyataan>(
            db_, "INSERT INTO preferensi (kunci, nilai) VALUES (?1, ?2) ON CONFLICT(kunci) DO UPDATE SET nilai = ?2");
        hapus_ = std::make_unique<Pernyataan>(db_, "DELETE FROM preferensi WHERE kunci = ?1");
        semua_ = std::make_unique<Pernyataan>(db_, "SELECT kunci FROM preferensi");
        // A byte-wise prefix test: no pattern characters, so "_" and "%" are plain.
        hapusAwalan_ =
            std::make_unique<Pernyataan>(db_, "DELETE FROM preferensi WHERE substr(CAST(kunci AS BLOB), 1, ?2) = ?1");
    }

    // Values of several KB overflow a B-tree page. In a table without rowid the overflow
    // chain hangs off the key's leaf and every search on the key walks past it; in a rowid
    // table the key index stays small and the value is fetched once. Files made with the
    // earlier layout are copied over once, in one transaction.
    void pindahkanKeTabelRowid()
    {
        sqlite3_stmt* uji = nullptr;
        const bool adaRowid =
            sqlite3_prepare_v2(db_, "SELECT rowid FROM preferensi LIMIT 0", -1, &uji, nullptr) == SQLITE_OK;
        sqlite3_finalize(uji);
        if (adaRowid)
            return;
        jalankan("BEGIN IMMEDIATE");
        try {
            jalankan("CREATE TABLE preferensi_rowid (kunci TEXT PRIMARY KEY NOT NULL, nilai TEXT NOT NULL)");
            jalankan("INSERT INTO preferensi_rowid (kunci, nilai) SELECT kunci, nilai FROM preferensi");
            jalankan("DROP TABLE preferensi");
            jalankan("ALTER TABLE preferensi_rowid RENAME TO preferensi");
            jalankan("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    void tutup()
    {
        baca_.reset();
        tulis_.reset();
        hapus_.reset();
        semua_.reset();
        hapusAwalan_.reset();
        sqlite3_close(db_);
        db_ = nullptr;
    }

    std::optional<QString> baca(const QString& kunci) const override
    {
        Pakai p(*baca_);
        p.teks(1, kunci.toUtf8());
        const int rc = p.langkah();
        if (rc == SQLITE_ROW)
            return p.kolomTeks(0);
        if (rc != SQLITE_DONE)
            laporGagal("membaca");
        return std::nullopt;
    }

    void tulis(const QString& kunci, const QString& nilai) override
    {
        Pakai p(*tulis_);
        p.teks(1, kunci.toUtf8());
        p.teks(2, nilai.toUtf8());
        if (p.langkah() != SQLITE_DONE)
            laporGagal("menulis");
    }

    void hapus(const QString& kunci) override
    {
        Pakai p(*hapus_);
        p.teks(1, kunci.toUtf8());
        if (p.langkah() != SQLITE_DONE)
            laporGagal("menghapus");
    }

    QStringList semuaKunci() const override
    {
        QStringList out;
        Pakai p(*semua_);
        int rc;
        while ((rc = p.langkah()) == SQLITE_ROW)
            out.append(p.kolomTeks(0));
        if (rc != SQLITE_DONE)
            laporGagal("membaca daftar kunci");
        return out;
    }

    void hapusBerawalan(const QString& awalan) override
    {
        const QByteArray a = awalan.toUtf8();
        Pakai p(*hapusAwalan_);
        p.blob(1, a);
        p.angka(2, a.size());
        if (p.langkah() != SQLITE_DONE)
            laporGagal("menghapus kunci berawalan");
    }

private:
    void jalankan(const char* sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string pesan = err ? err : "tidak diketahui";
            sqlite3_free(err);
            throw std::runtime_error("Preferensi tidak bisa disiapkan: " + pesan);
        }
    }

    // Keys and values are never logged: they may hold user data.
    void laporGagal(const char* apa) const
    {
        qCWarning(lcPreferensi, "Gagal %s preferensi: %s", apa, sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::unique_ptr<Pernyataan> baca_, tulis_, hapus_, semua_, hapusAwalan_;
};

} // namespace

namespace preferences_store {

std::unique_ptr<PreferencesStore> bukaSqlite(const QString& path)
{
    return std::make_unique<PreferencesSqlite>(path);
}

QString pathBawaan()
{
    return QDir(folders::dukunganAplikasi()).filePath(QStringLiteral("preferences.sqlite"));
}

} // namespace preferences_store
