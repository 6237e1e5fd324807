// Resident memory signed in: the program's root (every screen built in) in the desktop window with its shell (the
// tray, notifications and the like are the tests' stand-ins), against the demo server's sample replies on a local
// test server; the demo user signed in, the dashboard loaded and painted, then VmRSS. Then every route of the
// route table is opened once (a parameter gets a plain value, as the screen sweep does), each left to load, and
// the user goes back to the dashboard: VmRSS there (goal: under 60 MB), the peak (VmHWM) and the heap in use.
// The minimal Qt window (kasora-bench-jendela-minimal beside this program) is started in the same run as the
// reference of the fresh dashboard (goal: at most 1.5x its resident memory).
// The test server and its sample files live in the same process, so the figures are upper bounds.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/startup/kasora-bench-masuk [rounds, default 1]
// With rounds > 1 the whole measurement runs that many times, each in a fresh process, and medians are printed.
// KASORA_UKUR_PER_RUTE=1 also prints the heap in use, the resident memory and the live widgets after each route.
#include "app/qor_finance_app.h"
#include "app/router.h"
#include "app/rute.h"
#include "app/ukur_mulai.h"
#include "core/layanan.h"
#include "features/auth/auth_provider.h"
#include "platform/connectivity_events.h"
#include "shared/theme.h"

#include "demo_server.h"
#include "fixture_antrean.h"
#include "shell_fixture.h"
#include "tunggu.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Runs an event loop for a while (replies, layout, paints), as the program's own loop runs: pages that the
// router dropped with deleteLater are destroyed in it (processEvents called outside a running loop never
// destroys them, so every page opened would stay alive).
void jalankan(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

long long heapDipakaiKb()
{
#if defined(__GLIBC__)
    return static_cast<long long>(mallinfo2().uordblks / 1024);
#else
    return -1;
#endif
}

// Freed heap the allocator still holds.
long long heapBebasKb()
{
#if defined(__GLIBC__)
    return static_cast<long long>(mallinfo2().fordblks / 1024);
#else
    return -1;
#endif
}

// The minimal window's resident memory at its first paint, started beside this program; -1 when it fails.
long long jendelaMinimalKb(const QString& program)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KASORA_UKUR_MULAI"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(program, {});
    if (!p.waitForFinished(60000))
        return -1;
    const auto m =
        QRegularExpression(QStringLiteral("vmrss_kb=(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs this program once per round (fresh processes) and prints the medians of its figures.
int putaran(const QString& program, int jumlah)
{
    const QStringList nama = {QStringLiteral("minimal"), QStringLiteral("masuk"),  QStringLiteral("dasbor"),
                              QStringLiteral("semua"),   QStringLiteral("puncak"), QStringLiteral("heap"),
                              QStringLiteral("semua1s")};
    std::vector<std::vector<double>> nilai(static_cast<std::size_t>(nama.size()));
    for (int r = 0; r < jumlah; ++r) {
        QProcess p;
        p.start(program, {});
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            std::fprintf(stderr, "round %d failed\n%s", r, p.readAllStandardError().constData());
            return 1;
        }
        const QString keluar = QString::fromUtf8(p.readAllStandardOutput());
        for (qsizetype k = 0; k < nama.size(); ++k) {
            const auto m =
                QRegularExpression(QStringLiteral("^ukur %1 (\\d+)$").arg(nama[k]), QRegularExpression::MultilineOption)
                    .match(keluar);
            if (m.hasMatch())
                nilai[static_cast<std::size_t>(k)].push_back(m.captured(1).toDouble());
        }
    }
    const double minimal = median(nilai[0]);
    const double dasbor = median(nilai[2]);
    const double semua = median(nilai[3]);
    std::printf("medians of %d rounds (kB resident)\n", jumlah);
    std::printf("  minimal window             %8.0f\n", minimal);
    std::printf("  sign-in page               %8.0f\n", median(nilai[1]));
    std::printf("  fresh dashboard            %8.0f   %.2fx the minimal window (goal at most 1.5x)\n", dasbor,
                minimal > 0 ? dasbor / minimal : 0.0);
    std::printf("  dashboard after every route %7.0f   (goal under 61,440; %.0f a second after coming back)\n", semua,
                median(nilai[6]));
    std::printf("  peak                       %8.0f\n  heap in use after          %8.0f\n", median(nilai[4]),
                median(nilai[5]));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::atoi(argv[1]) > 1) {
        QCoreApplication inti(argc, argv);
        return putaran(QCoreApplication::applicationFilePath(), std::atoi(argv[1]));
    }
    QApplication aplikasi(argc, argv);
    const long long minimal =
        jendelaMinimalKb(QCoreApplication::applicationDirPath() + QStringLiteral("/kasora-bench-jendela-minimal"));
    theme::pasang(aplikasi, theme::buildQorTheme());

    LingkunganAntrean antrean;
    if (!antrean.siap()) {
        std::fprintf(stderr, "the test server or the queue could not start\n");
        return 1;
    }
    DemoServer demo(QStringLiteral(KASORA_FIXTURES));
    antrean.env.server.setPenangan([&demo](const TestServer::Permintaan& p) { return demo.jawab(p); });
    ConnectivityEvents events;
    Layanan layanan;
    layanan.setPreferences(antrean.env.prefs.get());
    layanan.setSecureStore(&antrean.secure);
    layanan.setConnectivityEvents(&events);
    antrean.env.isiLayanan(layanan);
    layanan.setAntreanStore(antrean.store.get());

    // No update manifest: nothing is fetched from anywhere but the local test server.
    DesktopPalsu meja{QUrl(), false};
    JendelaUtama* jendela = meja.desktop->jendela();
    auto* root = new QorFinanceApp(layanan, meja.desktop.get(), jendela);
    jendela->setIsi(root);
    jendela->resize(1200, 800);
    desktop::tampilkanJendela(*meja.desktop, false);
    jalankan(300);
    const long long sebelum = ukur_mulai::vmRssKb();
    const bool masuk = tes::tunggu(
        layanan.kontroler<AuthController>().login(QStringLiteral("demo"), QStringLiteral("demo12345"), true, {}));
    jalankan(2000);
    const QString lokasi = root->router().lokasi();
    const long long sesudah = ukur_mulai::vmRssKb();
    const long long sesudahAnon = ukur_mulai::statusKb("RssAnon");
    const long long sesudahBerkas = ukur_mulai::statusKb("RssFile");

    // Every route once, then back to the dashboard (KASORA_UKUR_PER_RUTE=1: the heap in use after each).
    const bool perRute = !qEnvironmentVariableIsEmpty("KASORA_UKUR_PER_RUTE");
    int dibuka = 0;
    const std::vector<Rute> semua = rute::daftar(layanan);
    for (const Rute& r : semua) {
        QStringList bagian = r.pola.split(QLatin1Char('/'));
        for (QString& b : bagian)
            if (b.startsWith(QLatin1Char(':')))
                b = QStringLiteral("1");
        const QString tujuan = bagian.join(QLatin1Char('/'));
        root->router().go(tujuan);
        jalankan(250);
        if (root->router().lokasi() == tujuan)
            ++dibuka;
        if (perRute)
            std::printf("route %s: heap in use %lld kB, %lld kB resident, %lld widgets\n", qPrintable(tujuan),
                        heapDipakaiKb(), ukur_mulai::vmRssKb(),
                        static_cast<long long>(QApplication::allWidgets().size()));
    }
    root->router().go(QStringLiteral("/dashboard"));
    // The dashboard's loads land within the first second, before the router hands the freed heap back (1.5 s
    // after the last page left); then again once it has.
    jalankan(1000);
    const long long sebelumKembali = ukur_mulai::vmRssKb();
    jalankan(2000);
    const long long setelahSemua = ukur_mulai::vmRssKb();
    const bool kembali = root->router().lokasi() == QLatin1String("/dashboard");

    std::printf("minimal window: %lld kB resident\nsign-in page: %lld kB resident\nsigned in (%s): %lld kB resident\n",
                minimal, sebelum, qPrintable(lokasi), sesudah);
    std::printf("  of it %lld kB anonymous, %lld kB of mapped files\n", sesudahAnon, sesudahBerkas);
    std::printf("after every route (%d of %zu opened as asked), back on the dashboard: %lld kB resident 1 s later, "
                "%lld kB 3 s later (freed heap handed back), peak %lld kB, heap in use %lld kB\n",
                dibuka, semua.size(), sebelumKembali, setelahSemua, ukur_mulai::statusKb("VmHWM"), heapDipakaiKb());
    // What the resident memory is made of: anonymous pages (the heap, its free pages still held, other
    // allocations such as font and image caches) and pages of mapped files (code and data of the libraries).
    std::printf("  of it %lld kB anonymous (heap in use %lld kB, free heap held %lld kB), %lld kB of mapped files, "
                "%lld kB shared memory; %lld widgets alive\n",
                ukur_mulai::statusKb("RssAnon"), heapDipakaiKb(), heapBebasKb(), ukur_mulai::statusKb("RssFile"),
                ukur_mulai::statusKb("RssShmem"), static_cast<long long>(QApplication::allWidgets().size()));
    std::printf(
        "ukur minimal %lld\nukur masuk %lld\nukur dasbor %lld\nukur semua %lld\nukur puncak %lld\nukur heap %lld\n"
        "ukur semua1s %lld\n",
        minimal, sebelum, sesudah, setelahSemua, ukur_mulai::statusKb("VmHWM"), heapDipakaiKb(), sebelumKembali);
    return masuk && lokasi == QLatin1String("/dashboard") && kembali && minimal > 0 ? 0 : 1;
}
