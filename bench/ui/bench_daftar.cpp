// The list page given 5,000 rows, offscreen: from the reply to the first painted frame, and the time of each
// frame while scrolling through every row (the "maks_ms" counter is the slowest frame).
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
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kBaris = 5000;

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
    HalamanDaftar halaman{QStringLiteral("Request"), QStringLiteral("Belum ada request")};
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
};

void BM_BalasanKeFramePertama(benchmark::State& state)
{
    Layar layar;
    const std::vector<Json> contoh = barisContoh();
    for (auto _ : state) {
        state.PauseTiming();
        layar.halaman.tampilkan(false, std::nullopt, {}); // back to an empty page
        layar.frame();
        std::vector<Json> balasan = contoh;
        state.ResumeTiming();
        layar.halaman.tampilkan(false, std::nullopt, std::move(balasan));
        layar.frame();
    }
    state.counters["baris"] = kBaris;
}
BENCHMARK(BM_BalasanKeFramePertama)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GulirPerFrame(benchmark::State& state)
{
    Layar layar;
    layar.halaman.tampilkan(false, std::nullopt, barisContoh());
    layar.frame();
    QScrollBar* sb = layar.halaman.daftar()->verticalScrollBar();
    const int langkah = static_cast<int>(state.range(0));
    double maks = 0;
    std::vector<double> semua;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (sb->value() >= sb->maximum())
            sb->setValue(0);
        else
            sb->setValue(std::min(sb->maximum(), sb->value() + langkah));
        layar.frame();
        const double ms = t.nsecsElapsed() / 1e6;
        maks = std::max(maks, ms);
        semua.push_back(ms);
    }
    std::sort(semua.begin(), semua.end());
    state.counters["maks_ms"] = maks;
    state.counters["p99_ms"] = semua.empty() ? 0 : semua[semua.size() * 99 / 100];
    state.counters["kartu_hidup"] = static_cast<double>(layar.halaman.daftar()->barisTerbuat().size());
}
// A wheel notch (120 px) and a page at a time, each run going through every row at least once.
BENCHMARK(BM_GulirPerFrame)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(6000);
BENCHMARK(BM_GulirPerFrame)->Arg(700)->Unit(benchmark::kMillisecond)->Iterations(1200);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme::pasang(app, theme::buildQorTheme());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
