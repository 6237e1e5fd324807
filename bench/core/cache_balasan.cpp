// Reply-cache write and read with 10,000 entries already stored, over the SQLite preferences store,
// with the work the server client does around them (key, JSON text, parse).
// Reference in the same run (Rujukan/...): the same work on the earlier layout, a table without
// rowid at SQLite's default page cache, through plain SQLite calls.
//
//   bench_cache_balasan --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "core/api_client.h"
#include "core/json.h"
#include "platform/preferences_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

namespace {

// Both stores are filled with this many entries, and the timed loops step through them modulo this
// number. It must share no factor with their step of 7919, or part of the entries would never be
// visited.
constexpr int kJumlahEntri = 10000;

// Only the page number varies, so i picks the entry. The fill loops and the timed loops must build
// the body the same way, or the reads would look for keys that were never stored.
Json bodyKe(int i)
{
    Json b = Json::object();
    b["filter"]["status"] = "Waiting Approval";
    b["filter"]["halaman"] = i;
    return b;
}

// A list reply of 20 rows, about 4 KB of JSON text.
Json balasanContoh(int i)
{
    Json r = Json::object();
    r["ok"] = true;
    r["data"] = Json::array();
    for (int n = 0; n < 20; ++n) {
        Json row = Json::object();
        // Numbers run on across replies: reply 7 holds 140 to 159 and reply 8 starts at 160, so no
        // two replies share one.
        row["noRQ"] = "RQ-2026-" + std::to_string(i * 20 + n);
        row["keterangan"] = "Pembelian alat tulis kantor untuk pelatihan K3 angkatan " + std::to_string(n);
        row["nominal"] = 1500000 + n;
        row["status"] = "Waiting Approval";
        row["tanggal"] = "2026-12-14T10:00:00";
        r["data"].push_back(row);
    }
    return r;
}

// A store filled with every entry on construction, so whoever gets it measures against a full
// table.
class Cache {
public:
    Cache()
        : prefs_(preferences_store::bukaSqlite(dir_.filePath(QStringLiteral("preferences.sqlite"))))
    {
        // The user goes into the key, so the benchmarks must pass this same name to hit these
        // entries.
        const std::optional<QString> user = QStringLiteral("staf.keu01");
        for (int i = 0; i < kJumlahEntri; ++i) {
            prefs_->tulis(api_client::_kunciCache(user, QStringLiteral("daftar-request"), bodyKe(i)),
                          QString::fromStdString(json::dump(balasanContoh(i))));
        }
    }
    PreferencesStore& prefs() { return *prefs_; }

private:
    // Declared before prefs_ because the store's path comes from it. Members are destroyed in
    // reverse, so the store goes before its folder is removed.
    QTemporaryDir dir_;
    std::unique_ptr<PreferencesStore> prefs_;
};

Cache& cache()
{
    // Filled on the first call and then kept, since the library may run a benchmark function
    // several times while it settles the iteration count. The callers fetch it before their loop,
    // which keeps the fill out of the timing.
    static Cache c;
    return c;
}

void BM_TulisCache(benchmark::State& state)
{
    PreferencesStore& prefs = cache().prefs();
    const std::optional<QString> user = QStringLiteral("staf.keu01");
    // Built once outside the clock; turning it into text stays inside the loop as part of the
    // measured work.
    const Json reply = balasanContoh(7);
    int i = 0;
    for (auto _ : state) {
        // A newer good answer replaces an entry that is already there.
        const QString kunci = api_client::_kunciCache(user, QStringLiteral("daftar-request"), bodyKe(i));
        prefs.tulis(kunci, QString::fromStdString(json::dump(reply)));
        // Jumps around the table instead of walking it in order: 0, 7919, 5838, 3757 and so on.
        // 7919 is prime and does not divide 10,000, so every entry comes up once before any
        // repeats.
        i = (i + 7919) % kJumlahEntri;
    }
}

void BM_BacaCache(benchmark::State& state)
{
    PreferencesStore& prefs = cache().prefs();
    const std::optional<QString> user = QStringLiteral("staf.keu01");
    int i = 0;
    for (auto _ : state) {
        const QString kunci = api_client::_kunciCache(user, QStringLiteral("daftar-request"), bodyKe(i));
        auto simpanan = prefs.baca(kunci);
        // A missing entry becomes empty text and takes the same path through the parser; the check
        // below looks only at the parse result.
        auto salinan = json::parse(simpanan.value_or(QString()).toUtf8());
        if (!salinan)
            state.SkipWithError("entri cache hilang");
        else
            (*salinan)["_dariCache"] = true;
        benchmark::DoNotOptimize(salinan);
        i = (i + 7919) % kJumlahEntri;
    }
}

// The earlier layout: key and value in one table without rowid, default page cache.
class CacheRujukan {
public:
    CacheRujukan()
    {
        sqlite3_open(QFile::encodeName(dir_.filePath(QStringLiteral("rujukan.sqlite"))).constData(), &db_);
        // The table has to exist before the statements below are prepared, as SQLite compiles them
        // against the schema.
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE preferensi "
                     "(kunci TEXT PRIMARY KEY NOT NULL, nilai TEXT NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "SELECT nilai FROM preferensi WHERE kunci = ?1", -1, &baca_, nullptr);
        // A key already present has its value replaced in place. ?2 appears twice but is bound
        // once.
        sqlite3_prepare_v2(db_,
                           "INSERT INTO preferensi (kunci, nilai) VALUES (?1, ?2) ON CONFLICT(kunci) DO UPDATE SET "
                           "nilai = ?2",
                           -1, &tulis_, nullptr);
        const std::optional<QString> user = QStringLiteral("staf.keu01");
        for (int i = 0; i < kJumlahEntri; ++i)
            tulis(api_client::_kunciCache(user, QStringLiteral("daftar-request"), bodyKe(i)),
                  QString::fromStdString(json::dump(balasanContoh(i))));
    }
    // Statements are finalized first because sqlite3_close refuses a connection that still has
    // any. This body runs before dir_ is destroyed, so the file is closed when its folder goes.
    ~CacheRujukan()
    {
        sqlite3_finalize(baca_);
        sqlite3_finalize(tulis_);
        sqlite3_close(db_);
    }
    void tulis(const QString& kunci, const QString& nilai)
    {
        const QByteArray k = kunci.toUtf8(), n = nilai.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy: the binding outlives this call, while k
        // and n do not.
        sqlite3_bind_text(tulis_, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(tulis_, 2, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        sqlite3_step(tulis_);
        // Without the reset the next call could not bind new values to this statement.
        sqlite3_reset(tulis_);
    }
    std::optional<QString> baca(const QString& kunci)
    {
        const QByteArray k = kunci.toUtf8();
        sqlite3_bind_text(baca_, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        std::optional<QString> hasil;
        // The text is copied into hasil before the reset, which invalidates the column pointer. No
        // row leaves hasil empty.
        if (sqlite3_step(baca_) == SQLITE_ROW)
            hasil = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(baca_, 0)),
                                      sqlite3_column_bytes(baca_, 0));
        // Also ends the read transaction, which would otherwise stay open between calls.
        sqlite3_reset(baca_);
        return hasil;
    }

private:
    QTemporaryDir dir_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* baca_ = nullptr;
    sqlite3_stmt* tulis_ = nullptr;
};

CacheRujukan& rujukan()
{
    static CacheRujukan c;
    return c;
}

// Same keys, reply and step as BM_TulisCache, so the two figures differ only by the store beneath.
// Keep both loops alike when changing either.
void BM_TulisRujukan(benchmark::State& state)
{
    CacheRujukan& prefs = rujukan();
    const std::optional<QString> user = QStringLiteral("staf.keu01");
    const Json reply = balasanContoh(7);
    int i = 0;
    for (auto _ : state) {
        const QString kunci = api_client::_kunciCache(user, QStringLiteral("daftar-request"), bodyKe(i));
        prefs.tulis(kunci, QString::fromStdString(json::dump(reply)));
        i = (i + 7919) % kJumlahEntri;
    }
}

// Mirrors BM_BacaCache in the same way, including the parse and the added mark.
void BM_BacaRujukan(benchmark::State& state)
{
    CacheRujukan& prefs = rujukan();
    const std::optional<QString> user = QStringLiteral("staf.keu01");
    int i = 0;
    for (auto _ : state) {
        const QString kunci = api_client::_kunciCache(user, QStringLiteral("daftar-request"), bodyKe(i));
        auto simpanan = prefs.baca(kunci);
        auto salinan = json::parse(simpanan.value_or(QString()).toUtf8());
        if (!salinan)
            state.SkipWithError("entri cache hilang");
        else
            (*salinan)["_dariCache"] = true;
        benchmark::DoNotOptimize(salinan);
        i = (i + 7919) % kJumlahEntri;
    }
}

} // namespace

// Benchmarks run in the order they are registered, so by default each store is written to before
// it is read, and the read loops meet entries already replaced by reply 7.
BENCHMARK(BM_TulisRujukan)->Name("Rujukan/TulisCacheTanpaRowid")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BacaRujukan)->Name("Rujukan/BacaCacheTanpaRowid")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TulisCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BacaCache)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
