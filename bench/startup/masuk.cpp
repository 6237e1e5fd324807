// Resident memory of the program as a user runs it: the program's own start-up (the machine's preferences file,
// keychain, window, tray and notifications), the demo server in a process of its own, and a queue box that holds
// items (written by an earlier run, so this run opens, decrypts and checks them as a user's program would). The
// demo user signs in; the fresh dashboard is read at fixed times after its loads settled; then every route of the
// route table is opened once (a parameter gets a plain value, as the screen sweep does), each read once its loads
// settled, and the user goes back to the dashboard, read again at fixed times. Every figure is read at fixed times
// after the loads settled, before and after the router asks again for freed heap to be handed back (1.5 s after the
// last navigation), and the goals are judged on the largest of them, so no figure rides on when the heap is trimmed.
// The minimal Qt window (kasora-bench-jendela-minimal beside this program) is started in every round as the reference.
// Goals: under 60 MB after every route, the fresh dashboard at most 1.5x the minimal window.
//
//   xvfb-run -a -s '-screen 0 1920x1080x24' taskset -c 2,3 build/release/bench/startup/kasora-bench-masuk [rounds]
// Without a display it runs offscreen. It runs itself in a private D-Bus session with a throwaway keyring
// (tests/support/dengan_keyring.sh) and a fresh home; each round is a fresh process, and medians are printed.
// KASORA_UKUR_SMAPS=<file> copies the memory map of the fresh dashboard to <file>.dasbor (bench/startup/peta_memori.py
// compares two such copies). KASORA_UKUR_PER_RUTE=1 also prints the resident memory, the heap in use and the live
// widgets after each route. KASORA_QUICK=1 (CI): one round, figures printed but not judged.
#include "app/mulai.h"
#include "app/qor_finance_app.h"
#include "app/router.h"
#include "app/rute.h"
#include "app/ukur_mulai.h"
#include "core/antrean/antrean_store.h"
#include "core/api_client.h"
#include "core/layanan.h"
#include "features/auth/auth_provider.h"

#include "tunggu.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kItemAntrean = 40;                      // queue items another user left waiting
constexpr int kWaktuBaca[] = {500, 1000, 2000, 4000}; // ms after the loads settled

// Runs the event loop for a while, as the program's own loop runs (pages the router dropped are destroyed in it).
void jalankan(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until no exchange with the server is on its way (at most 10 s), then 100 ms more for the
// replies' screens to be drawn.
void tungguTenang(ApiClient& api)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        jalankan(20);
        if (api.kirimanBerjalan() == 0)
            break;
    }
    jalankan(100);
}

long long heapDipakaiKb()
{
#if defined(__GLIBC__)
    return static_cast<long long>(mallinfo2().uordblks / 1024);
#else
    return -1;
#endif
}

// Starts the program as main does (without its one-run check), or nothing when a step failed.
std::unique_ptr<mulai::Program> mulaiProgram()
{
    mulai::Hasil h = QCoro::waitFor(mulai::siapkan(mulai::bahanSistem(), {}));
    if (!h.program)
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(h.galat));
    return std::move(h.program);
}

// The first run in a home: the queue box is made and given items of another user, which no send pass touches.
int isiAntrean()
{
    auto p = mulaiProgram();
    if (!p || !p->antrean)
        return 1;
    for (int i = 0; i < kItemAntrean; ++i) {
        AntreanItem item;
        item.idAksi = QStringLiteral("bench-%1").arg(i);
        item.userId = QStringLiteral("pengguna-lain");
        item.endpoint = QStringLiteral("simpan-request");
        item.body = Json::object();
        item.body["judul"] = "Pembelian ATK kantor cabang " + std::to_string(i);
        item.body["keterangan"] = std::string(600, 'x');
        item.body["items"] = Json::array();
        for (int k = 0; k < 5; ++k)
            item.body["items"].push_back(Json{{"keterangan", "barang " + std::to_string(k)}, {"nominal", 150000 * k}});
        item.dibuatPada = QDateTime::currentDateTime();
        tes::tunggu(p->antrean->simpan(std::move(item)));
    }
    std::printf("antrean %zu\n", p->antrean->semua().size());
    return 0;
}

// One measured run: sign in, the dashboard, every route, back to the dashboard.
int ukurSekali()
{
    auto p = mulaiProgram();
    if (!p || !p->app || !p->antrean)
        return 1;
    ApiClient& api = *p->api;
    Router& router = p->app->router();
    tungguTenang(api);
    std::printf("ukur masuk %lld\n", ukur_mulai::vmRssKb());
    std::printf("ukur antrean %zu\n", p->antrean->semua().size());

    const bool masuk = tes::tunggu(
        p->layanan->kontroler<AuthController>().login(QStringLiteral("demo"), QStringLiteral("demo12345"), false, {}));
    tungguTenang(api);
    const QString lokasi = router.lokasi();
    // The fresh dashboard at fixed times after its loads settled; the goal is judged on the largest.
    int sebelumnya = 0;
    for (int ms : kWaktuBaca) {
        jalankan(ms - sebelumnya);
        sebelumnya = ms;
        std::printf("ukur dasbor_%d %lld\n", ms, ukur_mulai::vmRssKb());
    }
    // KASORA_UKUR_SMAPS=<file>: the memory map of the fresh dashboard, for bench/startup/peta_memori.py.
    if (const QString smaps = qEnvironmentVariable("KASORA_UKUR_SMAPS"); !smaps.isEmpty()) {
        QFile dari(QStringLiteral("/proc/self/smaps"));
        QFile ke(smaps + QStringLiteral(".dasbor"));
        if (dari.open(QIODevice::ReadOnly) && ke.open(QIODevice::WriteOnly))
            ke.write(dari.readAll());
    }

    const bool perRute = !qEnvironmentVariableIsEmpty("KASORA_UKUR_PER_RUTE");
    int dibuka = 0;
    long long maksRute = 0;
    QString ruteMaks;
    const std::vector<Rute> semua = rute::daftar(*p->layanan);
    for (const Rute& r : semua) {
        QStringList bagian = r.pola.split(QLatin1Char('/'));
        for (QString& b : bagian)
            if (b.startsWith(QLatin1Char(':')))
                b = QStringLiteral("1");
        const QString tujuan = bagian.join(QLatin1Char('/'));
        router.go(tujuan);
        tungguTenang(api);
        if (router.lokasi() == tujuan)
            ++dibuka;
        const long long rss = ukur_mulai::vmRssKb();
        if (rss > maksRute) {
            maksRute = rss;
            ruteMaks = tujuan;
        }
        if (perRute)
            std::printf("route %s: %lld kB resident, heap in use %lld kB, %lld widgets\n", qPrintable(tujuan), rss,
                        heapDipakaiKb(), static_cast<long long>(QApplication::allWidgets().size()));
    }
    router.go(QStringLiteral("/dashboard"));
    tungguTenang(api);
    sebelumnya = 0;
    for (int ms : kWaktuBaca) {
        jalankan(ms - sebelumnya);
        sebelumnya = ms;
        std::printf("ukur semua_%d %lld\n", ms, ukur_mulai::vmRssKb());
    }
    const bool kembali = router.lokasi() == QLatin1String("/dashboard");
    std::printf("ukur rute %lld\nukur puncak %lld\nukur heap %lld\n", maksRute, ukur_mulai::statusKb("VmHWM"),
                heapDipakaiKb());
    std::printf("routes opened as asked: %d of %zu; the largest reading on a route: %s\n", dibuka, semua.size(),
                qPrintable(ruteMaks));
    return masuk && lokasi == QLatin1String("/dashboard") && kembali ? 0 : 1;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QString bebanMesin()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("?");
}

// Runs a program to its end and answers its output, or nothing when it failed.
std::optional<QString> jalankanProgram(const QString& program, const QStringList& argumen,
                                       const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, argumen);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed (%s, exit code %d)\n%s%s", qPrintable(program),
                     qPrintable(argumen.join(QLatin1Char(' '))),
                     p.exitStatus() == QProcess::CrashExit ? "crashed" : "ended", p.exitCode(),
                     p.readAllStandardOutput().constData(), p.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The whole measurement: a fresh home, the demo server in its own process, the queue filled once, then the rounds.
int ukurPutaran(int jumlah)
{
    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir rumah;
    if (!rumah.isValid())
        return 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), rumah.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), rumah.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), rumah.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), rumah.path() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;qt.qpa.*=false"));
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess server;
    server.start(QStringLiteral(KASORA_DEMO_SERVER), {QStringLiteral("--fixtures"), QStringLiteral(KASORA_FIXTURES)});
    QString port;
    if (server.waitForReadyRead(30000))
        port = QString::fromLatin1(server.readLine()).trimmed();
    if (port.isEmpty()) {
        std::fprintf(stderr, "the demo server did not say its port\n");
        return 1;
    }
    env.insert(QStringLiteral("KASORA_ALAMAT_API"), QStringLiteral("http://127.0.0.1:%1/api/").arg(port));

    const QString diri = QCoreApplication::applicationFilePath();
    const auto isi = jalankanProgram(diri, {QStringLiteral("--isi-antrean")}, env);
    if (!isi)
        return 1;
    const QStringList nama = {
        QStringLiteral("minimal"),     QStringLiteral("masuk"),       QStringLiteral("antrean"),
        QStringLiteral("dasbor_500"),  QStringLiteral("dasbor_1000"), QStringLiteral("dasbor_2000"),
        QStringLiteral("dasbor_4000"), QStringLiteral("rute"),        QStringLiteral("semua_500"),
        QStringLiteral("semua_1000"),  QStringLiteral("semua_2000"),  QStringLiteral("semua_4000"),
        QStringLiteral("puncak"),      QStringLiteral("heap")};
    std::map<QString, std::vector<double>> nilai;
    const QString bebanAwal = bebanMesin();
    QProcessEnvironment envMinimal = env;
    envMinimal.insert(QStringLiteral("KASORA_UKUR_MULAI"), QStringLiteral("1"));
    for (int r = 0; r < jumlah; ++r) {
        // The reference first, in the same round.
        const auto minimal = jalankanProgram(dir + QStringLiteral("/kasora-bench-jendela-minimal"), {}, envMinimal);
        const auto keluar = jalankanProgram(diri, {QStringLiteral("--ukur")}, env);
        if (!minimal || !keluar)
            return 1;
        const auto m = QRegularExpression(QStringLiteral("vmrss_kb=(\\d+)")).match(*minimal);
        if (m.hasMatch())
            nilai[QStringLiteral("minimal")].push_back(m.captured(1).toDouble());
        for (const QString& n : nama) {
            const auto k =
                QRegularExpression(QStringLiteral("^ukur %1 (\\d+)$").arg(n), QRegularExpression::MultilineOption)
                    .match(*keluar);
            if (k.hasMatch())
                nilai[n].push_back(k.captured(1).toDouble());
        }
        if (r == 0) // the first round's own lines (routes, the largest route)
            for (const QString& baris : keluar->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!baris.startsWith(QLatin1String("ukur ")))
                    std::printf("%s\n", qPrintable(baris));
    }
    server.kill();
    server.waitForFinished();

    auto med = [&](const QString& n) {
        return median(nilai[n]);
    };
    auto maks = [&](const QString& awalan) {
        double m = 0;
        for (int ms : kWaktuBaca)
            m = std::max(m, med(awalan + QString::number(ms)));
        return m;
    };
    const double minimal = med(QStringLiteral("minimal"));
    const double dasbor = maks(QStringLiteral("dasbor_"));
    const double semua = std::max(maks(QStringLiteral("semua_")), med(QStringLiteral("rute")));
    std::printf("medians of %d rounds (kB resident; %s; machine load %s at the start, %s at the end)\n", jumlah,
                qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "X11", qPrintable(bebanAwal),
                qPrintable(bebanMesin()));
    std::printf("  minimal window               %8.0f\n", minimal);
    std::printf("  sign-in page                 %8.0f   (queue of %.0f items open)\n", med(QStringLiteral("masuk")),
                med(QStringLiteral("antrean")));
    std::printf("  fresh dashboard at");
    for (int ms : kWaktuBaca)
        std::printf(" %d ms %.0f,", ms, med(QStringLiteral("dasbor_%1").arg(ms)));
    std::printf("\n    largest %8.0f   %.2fx the minimal window (goal at most 1.5x)\n", dasbor,
                minimal > 0 ? dasbor / minimal : 0.0);
    std::printf("  largest on a route           %8.0f\n", med(QStringLiteral("rute")));
    std::printf("  dashboard after every route at");
    for (int ms : kWaktuBaca)
        std::printf(" %d ms %.0f,", ms, med(QStringLiteral("semua_%1").arg(ms)));
    std::printf("\n    largest after any route %8.0f   (goal under 61,440)\n", semua);
    std::printf("  peak                         %8.0f\n  heap in use at the end       %8.0f\n",
                med(QStringLiteral("puncak")), med(QStringLiteral("heap")));
    if (!qEnvironmentVariableIsEmpty("KASORA_QUICK")) {
        std::printf("quick mode: every figure reported; not judged\n");
        return minimal > 0 && semua > 0 ? 0 : 1;
    }
    return semua < 61440 && dasbor <= 1.5 * minimal ? 0 : 3;
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--isi-antrean") || mode == QLatin1String("--ukur")) {
        mulai::awalProses(); // as the program's main does, before any thread
        QApplication aplikasi(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Kasora"));
        return mode == QLatin1String("--ukur") ? ukurSekali() : isiAntrean();
    }
    // The keychain the program needs: a private D-Bus session with a throwaway keyring, never the user's own.
    if (qEnvironmentVariableIsEmpty("KASORA_KEYRING_SENDIRI")) {
        QStringList argumen{QStringLiteral(KASORA_DENGAN_KEYRING), QString::fromLocal8Bit(argv[0])};
        for (int i = 1; i < argc; ++i)
            argumen << QString::fromLocal8Bit(argv[i]);
        std::fflush(stdout);
        std::vector<QByteArray> simpan;
        std::vector<char*> av;
        for (const QString& a : argumen)
            simpan.push_back(a.toLocal8Bit());
        for (QByteArray& b : simpan)
            av.push_back(b.data());
        av.push_back(nullptr);
        execv(av[0], av.data());
        std::perror("dengan_keyring.sh");
        return 1;
    }
    QCoreApplication inti(argc, argv);
    const int putaran = qEnvironmentVariableIsEmpty("KASORA_QUICK") && argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    return ukurPutaran(putaran);
}
