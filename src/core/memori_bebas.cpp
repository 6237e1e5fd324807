/*
 * Runs a job on a thread of its own, one pass at a time. minta raises diminta_ and wakes the
 * thread; jalan takes the request, runs the job with the lock released and reports through
 * selesai_. kunci_ guards the flags and the pass counter.
 */
#include "core/memori_bebas.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <pthread.h>
#endif

#include <utility>

namespace memori_bebas {

Pengembali::Pengembali(std::function<void()> kerja)
    : kerja_(std::move(kerja))
    , benang_([this] { jalan(); })
{
}

Pengembali::~Pengembali()
{
    {
        const std::lock_guard<std::mutex> g(kunci_);
        berhenti_ = true;
    }
    bangun_.notify_one();
    benang_.join();
}

void Pengembali::minta()
{
    {
        const std::lock_guard<std::mutex> g(kunci_);
        if (diminta_)
            return; // folded into the pass already waiting
        diminta_ = true;
    }
    bangun_.notify_one();
}

void Pengembali::tungguSelesai()
{
    std::unique_lock<std::mutex> g(kunci_);
    selesai_.wait(g, [this] { return !diminta_ && !berjalan_; });
}

std::uint64_t Pengembali::jumlahPutaran() const
{
    const std::lock_guard<std::mutex> g(kunci_);
    return putaran_;
}

void Pengembali::jalan()
{
#if defined(__GLIBC__)
    pthread_setname_np(pthread_self(), "kasora-memori");
#endif
    std::unique_lock<std::mutex> g(kunci_);
    for (;;) {
        bangun_.wait(g, [this] { return diminta_ || berhenti_; });
        if (berhenti_)
            break;
        // Cleared before the job runs, so a request made during it counts as a new pass. berjalan_
        // is raised under the same lock, so tungguSelesai never sees both flags down in between.
        diminta_ = false;
        berjalan_ = true;
        g.unlock();
        kerja_();
        g.lock();
        berjalan_ = false;
        ++putaran_;
        selesai_.notify_all();
    }
    // Drops a request that stopping overtook, which would otherwise keep tungguSelesai waiting.
    diminta_ = false;
    selesai_.notify_all();
}

void kembalikan()
{
    // Made on the first call; its thread sleeps between passes and is joined when the program ends.
    static Pengembali pengembali([] {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
    pengembali.minta();
}

} // namespace memori_bebas
