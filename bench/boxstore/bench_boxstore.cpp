// Box store benchmarks. Build Release and run from a folder on the disk to measure:
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/rel --target bench_boxstore
//   build/rel/bench/boxstore/bench_boxstore            (files go to ./bench_boxstore_files, or $KASORA_BENCH_DIR)
//
// - Open/10k: opening a box of 10,000 entries of about 1 KB, against Baseline/ReadDecryptCrc:
//   reading the same file's bytes, checking every frame's CRC with zlib and decrypting every
//   value with libcrypto (the least any reader of this format must do). Target: at most 2x.
// - DurablePuts/10k: 10,000 single-entry puts, each on stable storage when it returns, against
//   10,000 single-row SQLite inserts, each its own transaction, synchronous=FULL, in the same folder
//   (on both sides the items are made before the clock starts; the box encodes and encrypts them, SQLite
//   gets them encoded):
//   Sqlite/Inserts10k/Rollback (rollback journal, several syncs per commit) and the like-for-like
//   Sqlite/Inserts10k/WalFull (write-ahead log, one sync per commit). Target: at least as fast as both.
// KASORA_QUICK=1 (CI): 200 entries instead of 10,000, only to show that every figure is still reported.
// - Compaction: a box with 10,000 live and 10,000 dead entries; reports the bytes written.
// - Aes/<path>/<direction>/<size>: AES-256-CBC over one value of 1 KB (a frame's value) and over 1 MB, on the
//   processor's AES instructions (aesni; reported as skipped on a processor without them) and through libcrypto,
//   in bytes per second. The box uses the first where the processor has them.
#include "boxstore/aes_engine.h"
#include "boxstore/aes_ni.h"
#include "boxstore/binary_writer.h"
#include "boxstore/crc32.h"
#include "boxstore/frame.h"
#include "boxstore/kopa.h"
#include "boxstore/storage_backend_vm.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <openssl/evp.h>
#include <sqlite3.h>

namespace fs = std::filesystem;
using namespace kopa;

namespace {

const int kEntries = std::getenv("KASORA_QUICK") ? 200 : 10000;

fs::path workDir()
{
    const char* env = std::getenv("KASORA_BENCH_DIR");
    fs::path dir = env ? fs::path(env) : fs::current_path() / "bench_boxstore_files";
    fs::create_directories(dir);
    return dir;
}

std::vector<int> benchKey()
{
    std::vector<int> key;
    for (int i = 0; i < 32; ++i)
        key.push_back(i * 5 % 256);
    return key;
}

std::string entryKey(int i)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-d9cb-469f-a165-%012d", i * 2654435761u, i);
    return buf;
}

// About 1 KB once encoded: an offline queue item.
BoxValue entryValue(int i)
{
    std::string note;
    while (note.size() < 820)
        note += "Pembelian perlengkapan kantor nomor " + std::to_string(i) + ". ";
    return BoxMap{{"idAksi", entryKey(i)},
                  {"userId", "budi.santoso"},
                  {"endpoint", "buat-request"},
                  {"body", BoxMap{{"form", BoxMap{{"jumlah", 150000 + i}, {"catatan", note}, {"sumberDana", "KTR"}}}}},
                  {"lampiran", BoxList(ListKind::text)},
                  {"dibuatPada", "2024-05-01T10:00:00.000"},
                  {"status", "menunggu"},
                  {"pesanError", BoxValue()},
                  {"jumlahPercobaan", 0},
                  {"keputusan", false},
                  {"bergantungPada", BoxValue()},
                  {"hasilServer", BoxValue()},
                  {"selesaiPada", BoxValue()}};
}

// Writes a box file of frames directly (no compaction on the way): every key once, then
// `overwrites` of them a second time.
void writeBoxFile(const fs::path& file, int overwrites)
{
    KopaImpl registry;
    KopaAesCipher cipher(benchKey());
    BinaryWriterImpl writer(registry);
    for (int i = 0; i < kEntries; ++i)
        writer.writeFrame(Frame::withValue(entryKey(i), entryValue(i)), cipher);
    for (int i = 0; i < overwrites; ++i)
        writer.writeFrame(Frame::withValue(entryKey(i), entryValue(i + 1)), cipher);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(writer.toBytes().data()),
              static_cast<std::streamsize>(writer.toBytes().size()));
}

fs::path preparedOpenFolder()
{
    static const fs::path folder = [] {
        const fs::path dir = workDir() / "open10k";
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeBoxFile(dir / "antrean_offline.kopa", 0);
        return dir;
    }();
    return folder;
}

void BM_Open10k(benchmark::State& state)
{
    const fs::path folder = preparedOpenFolder();
    for (auto _ : state) {
        auto store = std::make_unique<KopaImpl>();
        store->init(folder);
        auto box = store->openBox("antrean_offline", KopaAesCipher(benchKey()));
        if (box->length() != static_cast<std::size_t>(kEntries))
            state.SkipWithError("wrong entry count");
        state.PauseTiming();
        box->close();
        box.reset();
        store.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * fs::file_size(folder / "antrean_offline.kopa")));
}
BENCHMARK(BM_Open10k)->Name("Open/10k")->Unit(benchmark::kMillisecond);

void BM_ReadDecryptCrc(benchmark::State& state)
{
    const fs::path file = preparedOpenFolder() / "antrean_offline.kopa";
    const std::vector<int> keyInts = benchKey();
    const std::vector<unsigned char> key(keyInts.begin(), keyInts.end());
    const std::uint32_t keyCrc = KopaAesCipher(keyInts).keyCrc();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), nullptr);
    std::vector<unsigned char> plain(1 << 20);
    for (auto _ : state) {
        std::vector<unsigned char> bytes(fs::file_size(file));
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (!in || std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size())
            state.SkipWithError("cannot read");
        std::fclose(in);
        std::size_t pos = 0, frames = 0;
        while (pos + 4 <= bytes.size()) {
            const std::uint32_t length = bytes[pos] | (bytes[pos + 1] << 8) | (bytes[pos + 2] << 16) |
                                         (static_cast<std::uint32_t>(bytes[pos + 3]) << 24);
            const std::uint32_t crc = Crc32::compute(&bytes[pos], length - 4, keyCrc);
            benchmark::DoNotOptimize(crc);
            const std::size_t keyEnd = pos + 4 + 2 + bytes[pos + 5]; // text keys
            const unsigned char* iv = &bytes[keyEnd];
            const int cipherLength = static_cast<int>(pos + length - 4 - keyEnd - 16);
            int a = 0, b = 0;
            EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, iv);
            EVP_DecryptUpdate(ctx, plain.data(), &a, iv + 16, cipherLength);
            EVP_DecryptFinal_ex(ctx, plain.data() + a, &b);
            benchmark::DoNotOptimize(plain.data());
            pos += length;
            ++frames;
        }
        if (frames != static_cast<std::size_t>(kEntries))
            state.SkipWithError("wrong frame count");
    }
    EVP_CIPHER_CTX_free(ctx);
}
BENCHMARK(BM_ReadDecryptCrc)->Name("Baseline/ReadDecryptCrc")->Unit(benchmark::kMillisecond);

void BM_DurablePuts(benchmark::State& state)
{
    const fs::path folder = workDir() / "puts";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        KopaImpl store;
        store.init(folder);
        auto box = store.openBox("antrean_offline", KopaAesCipher(benchKey()));
        // The items exist before they are stored, as the SQLite runs' payloads do: only the puts are timed.
        std::vector<std::pair<std::string, BoxValue>> items;
        items.reserve(static_cast<std::size_t>(kEntries));
        for (int i = 0; i < kEntries; ++i)
            items.emplace_back(entryKey(i), entryValue(i));
        state.ResumeTiming();
        for (auto& [key, value] : items)
            box->put(key, std::move(value));
        state.PauseTiming();
        box->close();
        state.ResumeTiming();
    }
    state.counters["puts/s"] =
        benchmark::Counter(static_cast<double>(kEntries), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DurablePuts)->Name("DurablePuts/10k")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// range(0): 0 rollback journal, 1 write-ahead log; synchronous=FULL in both.
void BM_SqliteInserts(benchmark::State& state)
{
    const char* pragma = state.range(0) == 1 ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                                             : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
    const fs::path folder = workDir() / "sqlite";
    // The same payload as the box: the encoded ~1 KB item.
    KopaImpl registry;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        sqlite3* db = nullptr;
        sqlite3_open((folder / "antrean.db").c_str(), &db);
        if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "CREATE TABLE antrean (id TEXT PRIMARY KEY, isi BLOB)", nullptr, nullptr, nullptr) !=
                SQLITE_OK)
            state.SkipWithError("set-up failed");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO antrean VALUES (?, ?)", -1, &insert, nullptr);
        std::vector<std::vector<std::uint8_t>> payloads;
        for (int i = 0; i < kEntries; ++i) {
            BinaryWriterImpl writer(registry);
            writer.write(entryValue(i));
            payloads.emplace_back(writer.toBytes().begin(), writer.toBytes().end());
        }
        state.ResumeTiming();
        for (int i = 0; i < kEntries; ++i) {
            const std::string key = entryKey(i);
            sqlite3_bind_text(insert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 2, payloads[static_cast<std::size_t>(i)].data(),
                              static_cast<int>(payloads[static_cast<std::size_t>(i)].size()), SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(insert);
        }
        state.PauseTiming();
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["inserts/s"] =
        benchmark::Counter(static_cast<double>(kEntries), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SqliteInserts)
    ->Name("Sqlite/Inserts10k/Rollback")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_SqliteInserts)
    ->Name("Sqlite/Inserts10k/WalFull")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_Compaction(benchmark::State& state)
{
    const fs::path source = workDir() / "compaction_source.kopa";
    writeBoxFile(source, kEntries);
    const fs::path folder = workDir() / "compaction";
    std::uintmax_t before = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(source, folder / "antrean_offline.kopa");
        KopaImpl store;
        store.init(folder);
        auto box = store.openBox("antrean_offline", KopaAesCipher(benchKey()));
        before = fs::file_size(folder / "antrean_offline.kopa");
        state.ResumeTiming();
        box->compact();
        state.PauseTiming();
        after = fs::file_size(folder / "antrean_offline.kopa");
        if (box->length() != static_cast<std::size_t>(kEntries))
            state.SkipWithError("wrong entry count");
        box->close();
        state.ResumeTiming();
    }
    state.counters["bytes_before"] = static_cast<double>(before);
    state.counters["bytes_written"] = static_cast<double>(after);
}
BENCHMARK(BM_Compaction)->Name("Compaction/10kLive10kDead")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// AES-256-CBC over state.range(0) bytes on one path, one direction (the round keys expanded once, a chain per run).
void BM_Aes(benchmark::State& state, AesEngine::Jalur jalur, bool enkripsi)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> key(32), iv(16), data(n);
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 131 + 7);
    AesEngine mesin(key.data(), enkripsi, jalur);
    for (auto _ : state) {
        mesin.startChain(iv.data());
        mesin.processBlocks(data.data(), data.data(), n / 16);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
}

// The processor's path is listed only where it has the instructions; libcrypto's always.
const bool kAesTerdaftar = [] {
    for (const auto& [nama, jalur] :
         {std::pair{"aesni", AesEngine::Jalur::aesNi}, std::pair{"libcrypto", AesEngine::Jalur::libcrypto}}) {
        if (jalur == AesEngine::Jalur::aesNi && !aesni::tersedia())
            continue;
        for (bool enkripsi : {false, true}) {
            const std::string judul = std::string("Aes/") + nama + (enkripsi ? "/encrypt" : "/decrypt");
            benchmark::RegisterBenchmark(judul.c_str(), BM_Aes, jalur, enkripsi)->Arg(1024)->Arg(1 << 20);
        }
    }
    return true;
}();

BENCHMARK_MAIN();
