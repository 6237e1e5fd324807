// The list page given 5,000 rows, offscreen: from the reply's bytes (parsed) to the first painted frame, and each
// frame while paging or wheeling through every row. A frame is what one scroll step costs the thread up to its
// paint (posted events and the paint of the whole page); its thread CPU time is judged against a 60 Hz frame
// (16 ms), so a loaded machine does not count against it. Between frames the event loop runs until it is idle
// (the list makes its reserve rows there); each pass of that loop is a stretch the window cannot answer either,
// so the longest one is reported too.
//
//   build/release/bench/ui/bench_ui_daftar --benchmark_repetitions=5
//   counters: cpu_med_ms, cpu_p99_ms, cpu_maks_ms (per frame), lebih_16ms (frames over 16 ms of CPU),
//             sela_maks_ms (longest pass between frames), kartu_hidup (row widgets alive at the end)
#include "bench/utama_qt.h"
#include "core/layanan.h"
#include "shared/theme.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/tombol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kBaris = 5000;

double cpuThreadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::vector<Json> barisContoh()
{
    std::vector<Json> v;
    v.reserve(kBaris);
    for (int i = 0; i < kBaris; ++i)
        v.push_back(Json{{"noRequest", "RQ-2025-" + std::to_string(10000 + i)},
                         {"keperluan", "Pembelian perlengkapan pelatihan K3 batch " + std::to_string(i % 40)},
                         {"nominal", 150000 + 1000 * (i % 977)},
                         {"tanggal", "2025-03-07"},
                         {"status", i % 3 == 0 ? "Waiting Approval" : "Approved"}});
    return v;
}

// A card like the request list's: number, purpose, amount and date, status, two buttons.
QWidget* kartu(const Json& b, int)
{
    auto* isi = new QWidget;
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(4);
    auto* atas = new QHBoxLayout;
    auto* no = new QLabel(json::teks(b, "noRequest"));
    no->setFont(theme::huruf(15, 700));
    atas->addWidget(no, 1);
    atas->addWidget(new QLabel(json::teks(b, "status")));
    l->addLayout(atas);
    l->addWidget(new QLabel(json::teks(b, "keperluan")));
    l->addWidget(new QLabel(json::teks(b, "tanggal") + QStringLiteral("  ·  Rp") + json::teks(b, "nominal")));
    auto* aksi = new QHBoxLayout;
    aksi->addStretch();
    aksi->addWidget(tombol::buat(QStringLiteral("Detail"), tombol::Gaya::Outlined));
    aksi->addWidget(tombol::buat(QStringLiteral("Setujui"), tombol::Gaya::Filled));
    l->addLayout(aksi);
    return new NeuCard(isi);
}

struct Layar {
    Layanan layanan;
    HalamanDaftar halaman{layanan, QStringLiteral("request:"), QStringLiteral("Request"),
                          QStringLiteral("Belum ada request")};
    QImage kanvas;
    Layar()
    {
        halaman.setPembuatKartu(kartu);
        halaman.resize(900, 800);
        halaman.show();
        QCoreApplication::processEvents();
        kanvas = QImage(halaman.size(), QImage::Format_ARGB32_Premultiplied);
    }
    // One frame as the event loop makes it: posted events (layouts, cards dropped with deleteLater) are
    // handled, then the page is painted.
    void frame()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPainter p(&kanvas);
        halaman.render(&p);
    }
    // The event loop between frames, until it has nothing left to do (timers and posted work of the list);
    // returns the longest single pass in thread CPU ms.
    double sela()
    {
        double maks = 0;
        int tenang = 0;
        for (int k = 0; k < 500 && tenang < 3; ++k) {
            const std::vector<int> sebelum = halaman.daftar()->barisTerbuat();
            const double t0 = cpuThreadMs();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const double ms = cpuThreadMs() - t0;
            maks = std::max(maks, ms);
            tenang = halaman.daftar()->barisTerbuat() == sebelum ? tenang + 1 : 0;
            if (tenang > 0)
                QThread::msleep(2); // the list's idle work runs on a short timer: give it time to come due
        }
        return maks;
    }
};

std::string balasanTeks()
{
    Json semua = Json::array();
    for (Json& b : barisContoh())
        semua.push_back(std::move(b));
    return Json{{"status", "success"}, {"data", std::move(semua)}}.dump();
}

void BM_BalasanKeFramePertama(benchmark::State& state)
{
    Layar layar;
    const std::string teks = balasanTeks();
    for (auto _ : state) {
        state.PauseTiming();
        layar.halaman.tampilkan(false, std::nullopt, {}); // back to an empty page
        layar.frame();
        layar.sela();
        state.ResumeTiming();
        std::optional<Json> balasan = json::parse(std::string_view(teks));
        std::vector<Json> baris;
        if (balasan && balasan->contains("data"))
            for (Json& b : (*balasan)["data"])
                baris.push_back(std::move(b));
        layar.halaman.tampilkan(false, std::nullopt, std::move(baris));
        layar.frame();
    }
    state.counters["baris"] = kBaris;
}

void BM_GulirPerFrame(benchmark::State& state)
{
    Layar layar;
    layar.halaman.tampilkan(false, std::nullopt, barisContoh());
    layar.frame();
    layar.sela();
    QScrollBar* sb = layar.halaman.daftar()->verticalScrollBar();
    const int langkah = static_cast<int>(state.range(0));
    std::vector<double> cpu;
    double selaMaks = 0;
    // KASORA_BENCH_LAMBAT=1: each frame over 16 ms is named on stderr (its number and scroll position).
    const bool tulisLambat = !qEnvironmentVariableIsEmpty("KASORA_BENCH_LAMBAT");
    for (auto _ : state) {
        const double t0 = cpuThreadMs();
        if (sb->value() >= sb->maximum())
            sb->setValue(0);
        else
            sb->setValue(std::min(sb->maximum(), sb->value() + langkah));
        layar.frame();
        cpu.push_back(cpuThreadMs() - t0);
        if (tulisLambat && cpu.back() > 16.0)
            std::fprintf(stderr, "frame %zu at %d px: %.1f ms\n", cpu.size() - 1, sb->value(), cpu.back());
        state.PauseTiming();
        selaMaks = std::max(selaMaks, layar.sela());
        state.ResumeTiming();
    }
    std::sort(cpu.begin(), cpu.end());
    const auto lebih = std::count_if(cpu.begin(), cpu.end(), [](double ms) { return ms > 16.0; });
    state.counters["cpu_med_ms"] = cpu.empty() ? 0 : cpu[cpu.size() / 2];
    state.counters["cpu_p99_ms"] = cpu.empty() ? 0 : cpu[cpu.size() * 99 / 100];
    state.counters["cpu_maks_ms"] = cpu.empty() ? 0 : cpu.back();
    state.counters["lebih_16ms"] = static_cast<double>(lebih);
    state.counters["sela_maks_ms"] = selaMaks;
    state.counters["kartu_hidup"] = static_cast<double>(layar.halaman.daftar()->barisTerbuat().size());
}

// KASORA_QUICK=1 (CI): a few frames of each, only to show that every figure is still reported.
void daftarkanSemua()
{
    const bool cepat = !qEnvironmentVariableIsEmpty("KASORA_QUICK");
    benchmark::RegisterBenchmark("BM_BalasanKeFramePertama", BM_BalasanKeFramePertama)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(cepat ? 1 : 20);
    // A wheel notch (120 px) and a page at a time, each run going through every row at least once.
    benchmark::RegisterBenchmark("BM_GulirPerFrame", BM_GulirPerFrame)
        ->Arg(120)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(cepat ? 20 : 6000);
    benchmark::RegisterBenchmark("BM_GulirPerFrame", BM_GulirPerFrame)
        ->Arg(700)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(cepat ? 20 : 1200);
}

} // namespace

void daftarkanBench()
{
    daftarkanSemua();
}
