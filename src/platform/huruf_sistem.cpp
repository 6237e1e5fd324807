#include "platform/huruf_sistem.h"

#include <QPromise>

#include <mutex>
#include <thread>

#if defined(KASORA_ADA_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace huruf_sistem {

namespace {

// The reading thread; joined by tungguBaca, or at exit when a run ends before it (a second start that only
// brings the first one forward).
struct Pembaca {
    std::mutex kunci;
    std::thread benang;
    // Finished by the thread as its last step; a future of it is handed out by bacaan().
    QPromise<void> janji;
    QFuture<void> selesai = QtFuture::makeReadyFuture();
    // Written by the thread before it ends; read after the join.
    const void* konfigurasi = nullptr;

    void tunggu()
    {
        std::lock_guard<std::mutex> jaga(kunci);
        if (benang.joinable())
            benang.join();
    }
    ~Pembaca() { tunggu(); }
};

// A new thread waits on the CPU of the thread that made it, which here goes straight on making the application
// object: often a millisecond or more before another CPU takes it. It is sent to another of the process's CPUs at
// once (for its short life), where one is allowed.
[[maybe_unused]] void jauhkanDariCpuIni([[maybe_unused]] std::thread& benang)
{
#if defined(__linux__)
    cpu_set_t boleh;
    CPU_ZERO(&boleh);
    const int cpu = sched_getcpu();
    if (cpu < 0 || cpu >= CPU_SETSIZE || sched_getaffinity(0, sizeof boleh, &boleh) != 0 || CPU_COUNT(&boleh) < 2 ||
        !CPU_ISSET(cpu, &boleh))
        return;
    CPU_CLR(cpu, &boleh);
    pthread_setaffinity_np(benang.native_handle(), sizeof boleh, &boleh);
#endif
}

Pembaca& pembaca()
{
    static Pembaca p;
    return p;
}

} // namespace

void mulaiBaca()
{
#if defined(KASORA_ADA_FONTCONFIG)
    static std::once_flag sekali;
    std::call_once(sekali, [] {
        Pembaca& p = pembaca();
        std::lock_guard<std::mutex> jaga(p.kunci);
        // FcInit is safe on any thread: the configuration it loads becomes the process's current one, the one
        // Qt's font database then uses.
        p.selesai = p.janji.future();
        p.janji.start();
        p.benang = std::thread([&p] {
            if (FcInit())
                p.konfigurasi = FcConfigGetCurrent();
            p.janji.finish();
        });
        jauhkanDariCpuIni(p.benang);
    });
#endif
}

QFuture<void> bacaan()
{
    Pembaca& p = pembaca();
    std::lock_guard<std::mutex> jaga(p.kunci);
    return p.selesai;
}

void tungguBaca()
{
    pembaca().tunggu();
}

const void* konfigurasiTerbaca()
{
    Pembaca& p = pembaca();
    std::lock_guard<std::mutex> jaga(p.kunci);
    return p.benang.joinable() ? nullptr : p.konfigurasi;
}

} // namespace huruf_sistem
