// A chat room holding 2,000 messages, against the local test server on 127.0.0.1, drawn offscreen:
//   BM_BukaRuang   the screen made, its first fetch answered (2,000 messages, about 600 KB of JSON) and the
//                  window painted: an upper bound of "first paint after the reply";
//   BM_AmbilSaja   the same fetch alone (request, answer, JSON parse), to subtract from the above;
//   BM_Gulir       one scroll step of a page plus the paint of the window and what the step leaves for the event
//                  loop, through the whole list; counters give each step's median and longest time and how many
//                  steps took longer than a 60 Hz frame (16 ms).
//
//   bench_ruang_pesan --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/utama_qt.h"
#include "core/api_client.h"
#include "core/layanan.h"
#include "features/pesan/pesan_ruang_screen.h"
#include "shared/theme.h"
#include "shared/widgets/daftar_kartu.h"

#include "lingkungan_api.h"
#include "tunggu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kJumlahPesan = 2000;

Json balasanRuang()
{
    Json data = Json::array();
    for (int i = 1; i <= kJumlahPesan; ++i) {
        const bool saya = i % 3 == 0;
        Json m = {{"id", i},
                  {"tipe", i % 250 == 0 ? "SISTEM" : "TEKS"},
                  {"milikSaya", saya},
                  {"dari", saya ? "Pengguna Demo" : "Budi Santoso"},
                  {"isi", "Pesan ke-" + std::to_string(i) +
                              (i % 4 == 0 ? std::string(" tentang nota konsumsi pelatihan K3 angkatan 12, mohon dicek "
                                                        "totalnya sebelum diajukan ke Direktur untuk persetujuan.")
                                          : std::string(" oke"))},
                  {"waktu", "2026-12-14 09:12:05"},
                  {"internal", i % 50 == 0},
                  {"disembunyikan", false}};
        data.push_back(std::move(m));
    }
    return {{"ok", true},
            {"data", std::move(data)},
            {"ruang", {{"judul", "Budi Santoso"}, {"tipe", "PRIBADI"}}},
            {"dibacaLawanSampai", kJumlahPesan - 3}};
}

struct Lingkungan {
    Lingkungan()
    {
        env.masuk();
        env.server.setCatat(false);
        env.server.setel(QStringLiteral("isi-pesan"), TestServer::Balasan::json(balasanRuang()));
        layanan.setApiClient(env.api.get());
        layanan.setSession(env.session.get());
    }
    LingkunganApi env;
    Layanan layanan;
};

Lingkungan& lingkungan()
{
    static Lingkungan l;
    return l;
}

// A window 900 x 700 holding a room, shown; answers when the first fetch has been merged.
std::unique_ptr<QWidget> bukaRuang(PesanRuangScreen** ruang)
{
    auto jendela = std::make_unique<QWidget>();
    jendela->resize(900, 700);
    auto* l = new QVBoxLayout(jendela.get());
    l->setContentsMargins(0, 0, 0, 0);
    QEventLoop loop;
    auto* r = new PesanRuangScreen(lingkungan().layanan, 101, QStringLiteral("Budi Santoso"), jendela.get());
    QObject::connect(r, &PesanRuangScreen::diambil, &loop, &QEventLoop::quit);
    l->addWidget(r);
    jendela->show();
    loop.exec();
    *ruang = r;
    return jendela;
}

void BM_BukaRuang(benchmark::State& state)
{
    for (auto _ : state) {
        PesanRuangScreen* r = nullptr;
        auto jendela = bukaRuang(&r);
        jendela->repaint();
        state.PauseTiming();
        if (r->pesan().size() != static_cast<std::size_t>(kJumlahPesan))
            state.SkipWithError("pesan tidak lengkap");
        r->timer().stop();
        jendela.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BukaRuang)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AmbilSaja(benchmark::State& state)
{
    Json body = {{"ruangId", 101}, {"setelahId", 0}};
    for (auto _ : state) {
        const Json r = tes::tunggu(lingkungan().env.api->post(QStringLiteral("isi-pesan"), body));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_AmbilSaja)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Gulir(benchmark::State& state)
{
    PesanRuangScreen* r = nullptr;
    auto jendela = bukaRuang(&r);
    r->timer().stop();
    QScrollBar* sb = r->daftar()->verticalScrollBar();
    sb->setValue(0);
    jendela->repaint();
    QCoreApplication::processEvents();
    std::vector<double> langkahMs;
    langkahMs.reserve(static_cast<std::size_t>(state.max_iterations));
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const int berikut = sb->value() >= sb->maximum() ? 0 : sb->value() + sb->pageStep();
        sb->setValue(berikut);
        jendela->repaint();
        // What the step left for the event loop (layout requests, re-measuring, deletions) is part of its frame.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        langkahMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::vector<double> urut = langkahMs;
    std::sort(urut.begin(), urut.end());
    state.counters["baris_dibuat"] = static_cast<double>(r->daftar()->barisTerbuat().size());
    if (!urut.empty()) {
        state.counters["langkah_median_ms"] = urut[urut.size() / 2];
        state.counters["langkah_maks_ms"] = urut.back();
        state.counters["langkah_lebih_16ms"] =
            static_cast<double>(std::count_if(urut.begin(), urut.end(), [](double ms) { return ms > 16.0; }));
    }
}
BENCHMARK(BM_Gulir)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

// Only static benchmarks here.
void daftarkanBench() {}
