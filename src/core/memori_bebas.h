// Freed heap given back to the system on a thread of its own: the allocator keeps what a dropped page freed for
// the next allocation and rarely returns it by itself, and returning it (malloc_trim) walks the whole heap, a
// few milliseconds that the window's thread must not spend.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace memori_bebas {

// Runs a pass of one job on its own thread whenever asked. Calls that come while a pass is waiting fold into
// it, and calls during a running pass into one more pass after it, so a burst of calls from any threads costs
// a pass or two, and a call after the passes ended runs one again.
class Pengembali {
public:
    explicit Pengembali(std::function<void()> kerja);
    // Waits for a running pass; one that was only asked for is not run.
    ~Pengembali();
    Pengembali(const Pengembali&) = delete;
    Pengembali& operator=(const Pengembali&) = delete;

    // Asks for a pass and returns at once (from any thread).
    void minta();
    // Blocks until no pass is asked for or running.
    void tungguSelesai();
    // The passes run so far.
    std::uint64_t jumlahPutaran() const;

private:
    void jalan();

    std::function<void()> kerja_;
    mutable std::mutex kunci_;
    std::condition_variable bangun_;
    std::condition_variable selesai_;
    bool diminta_ = false;
    bool berjalan_ = false;
    bool berhenti_ = false;
    std::uint64_t putaran_ = 0;
    std::thread benang_;
};

// The program's one: returns the heap's free pages to the system (malloc_trim where the C library has it).
// Asked for when a dropped page is destroyed and again when navigation rests.
void kembalikan();

} // namespace memori_bebas
