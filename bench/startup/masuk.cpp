// Resident memory signed in: the program's root (every screen built in) in the desktop window with its shell (the
// tray, notifications and the like are the tests' stand-ins), against the demo server's sample replies on a local
// test server; the demo user signed in, the dashboard loaded and painted, then VmRSS.
// The test server and its sample files live in the same process, so the figure is an upper bound.
//
//   build/release/bench/startup/kasora-bench-masuk            prints "signed in: <kB> kB resident"
#include "app/qor_finance_app.h"
#include "app/router.h"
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
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Lets the event loop run for a while (replies, layout, paints).
void jalankan(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication aplikasi(argc, argv);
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
    std::printf("sign-in page: %lld kB resident\nsigned in (%s): %lld kB resident\n", sebelum, qPrintable(lokasi),
                sesudah);
    return masuk && lokasi == QLatin1String("/dashboard") ? 0 : 1;
}
