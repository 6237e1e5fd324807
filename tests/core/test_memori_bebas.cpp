// Freed heap given back on a thread of its own: a burst of calls from several threads folds into a pass or two,
// the pass runs off the calling threads, and a call after the passes ended runs one again.
#include "core/memori_bebas.h"

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A job that is held inside its first pass until the test opens the gate, so that the whole burst arrives while
// a pass runs (or before any has started), whatever the machine's load.
struct KerjaBerpintu {
    std::mutex m;
    std::condition_variable cv;
    bool terbuka = false;
    bool masuk = false; // the first pass is inside the job
    std::atomic<int> jalan{0};
    std::atomic<bool> diBenangPemanggil{false};
    std::thread::id pemanggil;

    void operator()()
    {
        if (std::this_thread::get_id() == pemanggil)
            diBenangPemanggil = true;
        ++jalan;
        std::unique_lock<std::mutex> g(m);
        masuk = true;
        cv.notify_all();
        cv.wait(g, [this] { return terbuka; });
    }
    void tungguMasuk()
    {
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [this] { return masuk; });
    }
    void buka()
    {
        const std::lock_guard<std::mutex> g(m);
        terbuka = true;
        cv.notify_all();
    }
};

} // namespace

class TestMemoriBebas : public QObject {
    Q_OBJECT
private slots:
    void semburanDilipat_data()
    {
        QTest::addColumn<int>("benang");
        QTest::addColumn<int>("panggilan"); // per thread
        QTest::newRow("satu benang") << 1 << 500;
        QTest::newRow("delapan benang") << 8 << 200;
    }

    void semburanDilipat()
    {
        QFETCH(int, benang);
        QFETCH(int, panggilan);
        KerjaBerpintu kerja;
        kerja.pemanggil = std::this_thread::get_id();
        memori_bebas::Pengembali p([&kerja] { kerja(); });

        // The first call starts a pass, which is held in the job.
        p.minta();
        kerja.tungguMasuk();
        std::vector<std::thread> semua;
        for (int b = 0; b < benang; ++b) {
            semua.emplace_back([&p, panggilan] {
                for (int i = 0; i < panggilan; ++i)
                    p.minta();
            });
        }
        for (std::thread& t : semua)
            t.join();
        // Every call of the burst came while the first pass ran: they fold into one more pass.
        QCOMPARE(p.jumlahPutaran(), std::uint64_t{0});
        kerja.buka();
        p.tungguSelesai();
        QCOMPARE(p.jumlahPutaran(), std::uint64_t{2});
        QCOMPARE(kerja.jalan.load(), 2);
        QVERIFY(!kerja.diBenangPemanggil);

        // Later calls run again, one pass each once the previous ended.
        p.minta();
        p.tungguSelesai();
        QCOMPARE(p.jumlahPutaran(), std::uint64_t{3});
        p.minta();
        p.tungguSelesai();
        QCOMPARE(p.jumlahPutaran(), std::uint64_t{4});
    }
};

QTEST_GUILESS_MAIN(TestMemoriBebas)
#include "test_memori_bebas.moc"
