// Crash test: a child process writes 1,000 entries to a box, acknowledging each on a pipe
// after its put returns; the parent kills it with SIGKILL at random moments. After every
// kill the box is reopened and checked: every acknowledged entry is present and intact,
// nothing else is lost, and at most the one write in flight may or may not be there.
// The child also overwrites a counter key after every entry, so compactions run (and get
// killed) too.
//
// Usage: boxstore_crash <work folder>
// Quick form (CI, KASORA_QUICK=1): one run of 1,000 entries.
// Long form: without KASORA_QUICK it does KASORA_CRASH_ROUNDS runs (default 20), each with
// a fresh box; set KASORA_CRASH_SEED to repeat a sequence of kill moments.
#include "boxstore/kopa.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEntries = 1000;
const char* const kBoxName = "antrean_crash";

std::vector<int> testKey()
{
    std::vector<int> key;
    for (int i = 0; i < 32; ++i)
        key.push_back((i * 31 + 5) % 256);
    return key;
}

std::string entryKey(int i)
{
    return "entri-" + std::to_string(i);
}

kopa::BoxValue entryValue(int i)
{
    std::string text;
    for (int k = 0; k < 8; ++k)
        text += "data " + std::to_string(i * 7919 + k) + "; ";
    return kopa::BoxMap{{"idAksi", entryKey(i)},
                        {"nomor", i},
                        {"isi", text},
                        {"lampiran", kopa::BoxList(kopa::ListKind::text, {"a" + std::to_string(i)})}};
}

[[noreturn]] void runChild(const std::filesystem::path& home, int start, int ackFd)
{
    try {
        kopa::KopaImpl store;
        store.init(home);
        auto box = store.openBox(kBoxName, kopa::KopaAesCipher(testKey()));
        const std::int32_t ready = -1;
        if (::write(ackFd, &ready, sizeof ready) != sizeof ready)
            ::_exit(3);
        for (int i = start; i < kEntries; ++i) {
            box->put(entryKey(i), entryValue(i));
            box->put("penghitung", i);
            const std::int32_t ack = i;
            if (::write(ackFd, &ack, sizeof ack) != sizeof ack)
                ::_exit(3);
        }
        ::_exit(0);
    } catch (const std::exception& e) {
        std::cerr << "child failed: " << e.what() << std::endl;
        ::_exit(2);
    }
}

// Reopens the box and checks it against the acknowledged entries; false on a violation.
bool verify(const std::filesystem::path& home, const std::vector<bool>& acked, int maxAcked, int& present)
{
    kopa::KopaImpl store;
    store.init(home);
    auto box = store.openBox(kBoxName, kopa::KopaAesCipher(testKey()));
    bool ok = true;
    present = 0;
    for (int i = 0; i < kEntries; ++i) {
        const kopa::BoxValue value = box->get(entryKey(i));
        if (value.isAbsent()) {
            if (acked[static_cast<std::size_t>(i)]) {
                std::cerr << "acknowledged entry " << i << " is missing" << std::endl;
                ok = false;
            }
            continue;
        }
        ++present;
        if (!(value == entryValue(i))) {
            std::cerr << "entry " << i << " is not intact" << std::endl;
            ok = false;
        }
        if (!acked[static_cast<std::size_t>(i)] && i != maxAcked + 1) {
            std::cerr << "entry " << i << " is present but was never written" << std::endl;
            ok = false;
        }
    }
    const kopa::BoxValue counter = box->get("penghitung");
    if (maxAcked >= 0 && (!counter.asInt() || *counter.asInt() < maxAcked)) {
        std::cerr << "counter lost its acknowledged value " << maxAcked << std::endl;
        ok = false;
    }
    box->close();
    return ok;
}

int countSideFiles(const std::filesystem::path& home)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home)) {
        if (entry.path().filename().string().find(".kopa.rusak-") != std::string::npos)
            ++n;
    }
    return n;
}

bool runOnce(const std::filesystem::path& home, std::mt19937& random, int round)
{
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::vector<bool> acked(kEntries, false);
    int maxAcked = -1;
    int kills = 0;
    // Most kills land while entries are written: after the writer has opened the box and
    // acknowledged a few more entries, somewhere within the next put or two. Counting the
    // moment from acknowledgements rather than from the clock keeps the work per kill the
    // same on a loaded machine, where a put can take many times longer. Some kills land
    // while the writer is still opening or repairing the box.
    std::uniform_int_distribution<int> acksBeforeKill(0, 20);
    std::uniform_int_distribution<int> delayMs(0, 3);
    std::uniform_int_distribution<int> earlyKill(0, 9);
    const auto started = std::chrono::steady_clock::now();

    while (maxAcked < kEntries - 1) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("pipe");
            return false;
        }
        std::cout.flush();
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            runChild(home, maxAcked + 1, fds[1]);
        }
        ::close(fds[1]);
        const bool early = earlyKill(random) == 0;
        const int delay = delayMs(random);
        int acksLeft = acksBeforeKill(random);
        // A writer that stops answering is killed after a minute all the same.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(early ? delay / 3 : 60000);
        const auto killSoon = [&] {
            if (!early)
                deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        };
        bool childDone = false;
        bool ready = false;
        auto readAcks = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0)
                return;
            std::int32_t ack = 0;
            const auto got = ::read(fds[0], &ack, sizeof ack);
            if (got == 0) {
                childDone = true;
            } else if (got == sizeof ack && ack < 0) {
                ready = true;
                if (acksLeft == 0)
                    killSoon();
            } else if (got == sizeof ack) {
                acked[static_cast<std::size_t>(ack)] = true;
                maxAcked = std::max(maxAcked, static_cast<int>(ack));
                if (ready && --acksLeft == 0)
                    killSoon();
            }
        };
        while (!childDone && std::chrono::steady_clock::now() < deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            readAcks(static_cast<int>(std::max<std::int64_t>(0, left.count())));
        }
        ::kill(child, SIGKILL);
        ++kills;
        // Acknowledgements written before the kill are still in the pipe.
        while (!childDone)
            readAcks(-1);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            std::cerr << "writer exited with " << WEXITSTATUS(status) << std::endl;
            return false;
        }
        int present = 0;
        try {
            if (!verify(home, acked, maxAcked, present))
                return false;
        } catch (const std::exception& e) {
            std::cerr << "reopening after a kill failed: " << e.what() << std::endl;
            return false;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "round " << round << ": " << kEntries << " entries acknowledged, " << kills << " kills, "
              << countSideFiles(home) << " repairs kept in side files, " << seconds << " s" << std::endl;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: boxstore_crash <work folder>" << std::endl;
        return 2;
    }
    const std::filesystem::path home = argv[1];
    const bool quick = std::getenv("KASORA_QUICK") != nullptr;
    const int rounds =
        quick ? 1 : (std::getenv("KASORA_CRASH_ROUNDS") ? std::atoi(std::getenv("KASORA_CRASH_ROUNDS")) : 20);
    const unsigned seed = std::getenv("KASORA_CRASH_SEED")
                              ? static_cast<unsigned>(std::atoi(std::getenv("KASORA_CRASH_SEED")))
                              : std::random_device{}();
    std::cout << "seed " << seed << std::endl;
    std::mt19937 random(seed);
    for (int round = 1; round <= rounds; ++round) {
        if (!runOnce(home, random, round)) {
            std::cerr << "FAILED in round " << round << " (seed " << seed << ")" << std::endl;
            return 1;
        }
    }
    std::filesystem::remove_all(home);
    return 0;
}
