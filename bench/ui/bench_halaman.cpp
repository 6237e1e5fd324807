// Real list pages given 5,000 rows by the test server on 127.0.0.1, offscreen, in a window of 900 x 800: the
// request list, the invoice list and the approval inbox (its request tab). The rows are the sample replies of
// tests/fixtures, repeated under their own numbers.
//
// A frame is all the CPU time the window's thread spends from one input to the end of the paint it causes: the
// input (a Page Down key to the list, or a wheel notch on it) is posted as the system would post it, and whatever
// the event loop runs until the window is painted (the scroll, making, filling and dropping cards, the list's idle
// slices and timers that come due) is part of that frame. The first input comes once the page has rested after its
// rows came (300 ms, as no user presses sooner); then inputs come back to back, each right after the paint of the
// one before, so no work is left outside a frame. Each frame's thread CPU is judged against 16 ms.
//
// Each page runs twice in one run: with its cards filled again as rows come into view ("isi_ulang"), and with a
// card made for every row that comes into view ("buat_baru", how every list page worked before cards were filled
// again), so both figures stand beside each other under the same load.
//
//   build/release/bench/ui/bench_ui_halaman --benchmark_filter=Halaman --benchmark_repetitions=3
//   counters per run: cpu_med_ms, cpu_p99_ms, cpu_maks_ms, lebih_16ms (frames over 16 ms of CPU), frame
#include "bench/utama_qt.h"
#include "core/api_client.h"
#include "core/json.h"
#include "core/layanan.h"
#include "features/approval/approval_screen.h"
#include "features/invoice/invoice_list_screen.h"
#include "features/request/request_list_screen.h"
#include "shared/theme.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"

#include "lingkungan_api.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kBaris = 5000;

double cpuThreadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

Json fixture(const char* aksi)
{
    QFile f(QStringLiteral(KASORA_FIXTURES "/") + QString::fromLatin1(aksi) + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        return Json::object();
    const QByteArray b = f.readAll();
    return json::parse(std::string_view(b.constData(), static_cast<std::size_t>(b.size()))).value_or(Json::object());
}

// The sample rows of an action repeated to kBaris rows, each under a number of its own.
Json ribuan(const char* aksi, const char* kunciNo)
{
    const Json contoh = fixture(aksi);
    const Json* data = json::ambil(contoh, "data");
    Json semua = Json::array();
    if (!data || !data->is_array() || data->empty())
        return Json{{"ok", true}, {"data", std::move(semua)}};
    for (int i = 0; i < kBaris; ++i) {
        Json b = (*data)[static_cast<std::size_t>(i) % data->size()];
        b[kunciNo] = json::teks(b, kunciNo).toStdString() + "-" + std::to_string(i);
        semua.push_back(std::move(b));
    }
    return Json{{"ok", true}, {"data", std::move(semua)}};
}

struct Lingkungan {
    Lingkungan()
        : env(LingkunganApi::opsiKirimanBesar())
    {
        env.masuk();
        env.server.setCatat(false);
        env.isiLayanan(layanan);
        env.server.setel(QStringLiteral("daftar-request"), TestServer::Balasan::json(ribuan("daftar-request", "no")));
        env.server.setel(QStringLiteral("daftar-invoice"),
                         TestServer::Balasan::json(ribuan("daftar-invoice", "noInvoice")));
        for (const char* aksi : {"daftar-po", "daftar-pnl", "daftar-permintaan-dana", "daftar-antrean-approval",
                                 "daftar-antrean-pelepasan", "daftar-menunggu-verifikasi-bukti", "ringkasan-invoice"})
            env.server.setel(QString::fromLatin1(aksi), TestServer::Balasan::json(fixture(aksi)));
    }
    LingkunganApi env;
    Layanan layanan;
};

Lingkungan& lingkungan()
{
    static Lingkungan l;
    return l;
}

// The window: notes the thread's CPU time at the end of each paint.
class Jendela : public QWidget {
public:
    double akhirCat = -1;

protected:
    bool event(QEvent* e) override
    {
        const bool hasil = QWidget::event(e);
        if (e->type() == QEvent::UpdateRequest)
            akhirCat = cpuThreadMs();
        return hasil;
    }
};

enum class Halaman { Request, Invoice, Approval };

struct Layar {
    Jendela jendela;
    DaftarKartu* daftar = nullptr;

    Layar(Halaman h, bool isiUlang)
    {
        Layanan& layanan = lingkungan().layanan;
        jendela.resize(900, 800);
        auto* l = new QVBoxLayout(&jendela);
        l->setContentsMargins(0, 0, 0, 0);
        std::function<int()> jumlah;
        switch (h) {
        case Halaman::Request:
        case Halaman::Invoice: {
            QWidget* w = h == Halaman::Request ? static_cast<QWidget*>(new RequestListScreen(layanan))
                                               : static_cast<QWidget*>(new InvoiceListScreen(layanan));
            l->addWidget(w);
            auto* hal = w->findChild<HalamanDaftar*>();
            if (!isiUlang)
                hal->setPengisiKartu({});
            daftar = hal->daftar();
            jumlah = [hal] {
                return static_cast<int>(hal->baris().size());
            };
            break;
        }
        case Halaman::Approval: {
            auto* w = new ApprovalListScreen(layanan);
            l->addWidget(w);
            daftar = w->daftar(JenisApproval::Request);
            if (!isiUlang)
                daftar->setPengisi({});
            jumlah = [d = daftar] {
                return d->jumlah();
            };
            break;
        }
        }
        jendela.show();
        // Opened, loaded and painted. A whole-run controller still holds the rows of the page opened before, so the
        // page shows them at once: its own load is waited for too, or its answer would land inside a frame.
        ApiClient& api = *lingkungan().env.api;
        for (int k = 0; k < 20000 && (jumlah() < kBaris || api.kirimanBerjalan() > 0); ++k)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        // Then the page as a user finds it: the list's idle work after the rows came (its reserve rows) done, as it
        // is long before anyone can press a key.
        QElapsedTimer diam;
        diam.start();
        while (diam.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }

    bool siap() const { return daftar && daftar->jumlah() == kBaris; }

    // One input and everything up to the end of its paint, in thread CPU ms; negative when nothing was painted.
    double frame(bool roda)
    {
        QWidget* vp = daftar->viewport();
        jendela.akhirCat = -1;
        const double t0 = cpuThreadMs();
        if (roda) {
            const QPointF pos(vp->width() / 2.0, vp->height() / 2.0);
            QCoreApplication::postEvent(vp, new QWheelEvent(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, -120),
                                                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
        } else {
            QCoreApplication::postEvent(daftar, new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
        }
        for (int k = 0; k < 1000 && jendela.akhirCat < 0; ++k)
            QCoreApplication::processEvents();
        return jendela.akhirCat < 0 ? -1 : jendela.akhirCat - t0;
    }
};

void BM_Halaman(benchmark::State& state, Halaman h, bool isiUlang, bool roda)
{
    Layar layar(h, isiUlang);
    if (!layar.siap()) {
        state.SkipWithError("daftar tidak terisi 5.000 baris");
        return;
    }
    QScrollBar* sb = layar.daftar->verticalScrollBar();
    // KASORA_BENCH_SEBUT=1: each frame over 16 ms is named with where the list was and when (the monotonic clock,
    // which perf record -k mono shares: perf report --time <from>,<to> shows what the frame was spent on).
    const bool sebut = !qEnvironmentVariableIsEmpty("KASORA_BENCH_SEBUT");
    std::vector<double> cpu;
    cpu.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        if (sb->value() >= sb->maximum()) { // at the end: back to the top, outside the frames
            state.PauseTiming();
            sb->setValue(0);
            for (int k = 0; k < 50; ++k)
                QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        const int dari = sb->value();
        timespec mulai{};
        clock_gettime(CLOCK_MONOTONIC, &mulai);
        const double ms = layar.frame(roda);
        if (ms >= 0)
            cpu.push_back(ms);
        if (sebut && ms > 16.0) {
            timespec akhir{};
            clock_gettime(CLOCK_MONOTONIC, &akhir);
            std::fprintf(
                stderr, "frame %zu over 16 ms: %.1f ms, scrolled from %d to %d of %d (monotonic %ld.%09ld-%ld.%09ld)\n",
                cpu.size(), ms, dari, sb->value(), sb->maximum(), static_cast<long>(mulai.tv_sec), mulai.tv_nsec,
                static_cast<long>(akhir.tv_sec), akhir.tv_nsec);
        }
    }
    std::sort(cpu.begin(), cpu.end());
    const auto lebih = std::count_if(cpu.begin(), cpu.end(), [](double ms) { return ms > 16.0; });
    state.counters["frame"] = static_cast<double>(cpu.size());
    state.counters["cpu_med_ms"] = cpu.empty() ? 0 : cpu[cpu.size() / 2];
    state.counters["cpu_p99_ms"] = cpu.empty() ? 0 : cpu[cpu.size() * 99 / 100];
    state.counters["cpu_maks_ms"] = cpu.empty() ? 0 : cpu.back();
    state.counters["lebih_16ms"] = static_cast<double>(lebih);
}

// KASORA_QUICK=1 (CI): a few frames of each, only to show that every figure is still reported.
void daftarkanSemua()
{
    const bool cepat = !qEnvironmentVariableIsEmpty("KASORA_QUICK");
    const std::pair<const char*, Halaman> halaman[] = {
        {"request", Halaman::Request}, {"invoice", Halaman::Invoice}, {"approval", Halaman::Approval}};
    for (const auto& [nama, h] : halaman) {
        for (bool isiUlang : {true, false}) {
            for (bool roda : {false, true}) {
                const std::string n = std::string("BM_Halaman/") + nama + (isiUlang ? "/isi_ulang" : "/buat_baru") +
                                      (roda ? "/roda" : "/halaman");
                benchmark::RegisterBenchmark(n.c_str(), BM_Halaman, h, isiUlang, roda)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(cepat ? 20 : (roda ? 2000 : 800));
            }
        }
    }
}

} // namespace

void daftarkanBench()
{
    daftarkanSemua();
}
