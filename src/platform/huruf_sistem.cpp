#include "platform/huruf_sistem.h"

#include <QPromise>

#include <mutex>
#include <thread>

#if defined(KASORA_ADA_FONTCONFIG)
#include <fontconfig/fontconfig.h>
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
