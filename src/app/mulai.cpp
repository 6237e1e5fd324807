#include "app/mulai.h"
#include "app/satu_jalan.h"

#include "app/qor_finance_app.h"
#include "app/ukur_mulai.h"
#include "core/antrean/antrean_store.h"
#include "core/api_client.h"
#include "core/connectivity_status.h"
#include "core/jaringan.h"
#include "core/layanan.h"
#include "core/session.h"
#include "desktop/desktop.h"
#include "desktop/jendela_utama.h"
#include "desktop/penahan_masukan.h"
#include "platform/connectivity_events.h"
#include "platform/huruf_sistem.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "shared/terjemahan_qt.h"
#include "shared/theme.h"

#include <QApplication>
#include <QCoroFuture>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <exception>
#include <future>
#include <optional>

Q_LOGGING_CATEGORY(lcMulai, "kasora.mulai")

namespace mulai {

Program::Program() = default;
Program::~Program()
{
    // The root goes first, while the services it uses still stand; then the rest in reverse order.
    appSendiri.reset();
    delete app.data();
}

bool adaTray(const QStringList& argumen)
{
    return argumen.contains(QStringLiteral("--tray"));
}

void awalProses()
{
#if defined(__GLIBC__)
    // Two heaps, fixed before any thread exists. The font configuration thread, the first to allocate, gets the
    // second: it reads while the window's thread builds, and on one heap the two would queue on its lock for most of
    // that. Every later thread shares one of the two, as each further heap keeps its own free pages (64 MB of
    // address space, megabytes resident).
    mallopt(M_ARENA_MAX, 2);
#endif
    // Read while the application, the window and the tray are made; start-up waits for it before the first text is
    // measured.
    huruf_sistem::mulaiBaca();
}

namespace {

QCoro::Task<> langkah(Program& p, Bahan& bahan, const QStringList& argumen)
{
    // One locale for the whole run, whatever the machine's: English (United States). Indonesian texts and
    // rupiah amounts are written by the program itself.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // Desktop preparation: window and tray; "--tray" keeps the window hidden.
    p.mulaiDiTray = adaTray(argumen);
    // The preferences database opens (and on a first run is made) on a worker thread while the window and the
    // theme are prepared: nothing reads it before the session below. A failure there is thrown by get().
    std::future<std::unique_ptr<PreferencesStore>> preferensi =
        std::async(std::launch::async, [path = bahan.pathPreferensi] { return preferences_store::bukaSqlite(path); });
    // The queue's key is read from the secure store now, on the keychain's thread, while the window is made:
    // every start needs it, before its first page or while that page is being painted.
    p.secureStore = bahan.buatSecureStore ? bahan.buatSecureStore() : nullptr;
    if (!p.secureStore)
        throw std::runtime_error("penyimpanan aman sistem tidak tersedia");
    QCoro::Task<SecureStore::Hasil> kunciAntrean = AntreanStore::bacaKunci(*p.secureStore);
    if (bahan.siapkanDesktop)
        p.desktop = co_await bahan.siapkanDesktop(p.mulaiDiTray);

    // What needs no font is done while the font configuration is still being read on its own thread: the theme but
    // its typeface, the services, and with nobody signed in the queue's opening, which goes on by itself as soon as
    // the key has been read.
    auto* aplikasi = bahan.pasangTema ? qobject_cast<QApplication*>(QCoreApplication::instance()) : nullptr;
    if (aplikasi) {
        theme::pasang(*aplikasi, theme::temaTanpaHuruf());
        terjemahan_qt::pasang(*aplikasi);
    }
    p.preferensi = preferensi.get();
    p.session = co_await SessionStore::create(*p.preferensi);
    p.konektivitas = std::make_unique<ConnectivityStatus>();
    // With nobody signed in the first page is the sign-in page, which needs nothing of the queue: the window
    // is painted without waiting for it, and the page takes no input until it is open. A run with a saved session
    // opens the queue before its first page, as that page reads it.
    const bool antreanSetelahCat = p.desktop && !p.session->sudahMasuk();
    std::optional<QCoro::Task<std::unique_ptr<AntreanStore>>> bukaAntrean;
    // A signed-in first page asks the server at once: the network module loads meanwhile, on a thread of its own
    // (with nobody signed in, main loads it once the window stands).
    if (p.session->sudahMasuk())
        jaringan::muatDiLatar();
    if (!antreanSetelahCat) {
        // A box that another running copy holds locked, or a key that cannot be read, ends start-up here.
        p.antrean = co_await AntreanStore::create(*p.secureStore, std::move(kunciAntrean));
        p.api = co_await ApiClient::create(*p.session, *p.konektivitas, *p.preferensi, *p.antrean);
    } else {
        bukaAntrean.emplace(AntreanStore::create(*p.secureStore, std::move(kunciAntrean)));
        p.api = co_await ApiClient::create(*p.session, *p.konektivitas, *p.preferensi);
    }

    p.layanan = std::make_unique<Layanan>();
    p.layanan->setPreferences(p.preferensi.get());
    p.layanan->setSecureStore(p.secureStore.get());
    p.layanan->setSession(p.session.get());
    p.layanan->setConnectivity(p.konektivitas.get());
    p.layanan->setAntreanStore(p.antrean.get());
    p.layanan->setApiClient(p.api.get());

    // The root without its first page, made inside the window: a root moved there afterwards would be styled again,
    // whole.
    QPointer<JendelaUtama> jendela = p.desktop ? p.desktop->jendela() : nullptr;
    const auto buatBingkai = [&p, &jendela] {
        p.app = new QorFinanceApp(*p.layanan, p.desktop.get(), jendela, QorFinanceApp::TanpaHalaman{});
        jendela->setIsi(p.app);
    };
    // With nobody signed in that frame is made while the font configuration is still being read, and the wait below
    // polishes it: it holds nothing that measures text. A signed-in frame holds the lock screen and the side menu,
    // which do, so it is made once the fonts are there.
    if (antreanSetelahCat)
        buatBingkai();

    // The font configuration main started reading is in place before the theme first asks for a font. The wait
    // runs the event loop, so the queue's key is taken in meanwhile.
    co_await huruf_sistem::bacaan();
    huruf_sistem::tungguBaca();
    // The sign-in page's weights only; the rest are registered right away for a signed-in first page, or after the
    // first paint.
    if (bahan.pasangTema) {
        if (antreanSetelahCat)
            theme::muatHurufAwal();
        else
            theme::muatHuruf();
    }
    if (p.desktop) {
        if (!antreanSetelahCat)
            buatBingkai();
        if (!p.app || !jendela)
            throw std::runtime_error("jendela Kasora ditutup sebelum selesai dimulai");
        p.app->bukaHalamanPertama();
        std::unique_ptr<PenahanMasukan> tahan;
        if (antreanSetelahCat)
            tahan = std::make_unique<PenahanMasukan>(jendela);
        // Shown only now that it holds the root: never painted empty, never shown when a step before failed.
        desktop::tampilkanJendela(*p.desktop, p.mulaiDiTray);
        if (antreanSetelahCat) {
            co_await desktop::tungguCatPertama(jendela);
            // A failure here still ends start-up with its message: the page was never usable.
            p.antrean = co_await std::move(*bukaAntrean);
            if (!p.app || !jendela)
                throw std::runtime_error("jendela Kasora ditutup sebelum selesai dimulai");
            p.api->setAntreanStore(p.antrean.get());
            p.layanan->setAntreanStore(p.antrean.get());
            p.app->antreanTerbuka();
            // The font weights the sign-in page does not use are registered in the next turn, once start-up is over
            // and the page takes input: long before a signed-in page can need them.
            QTimer::singleShot(0, p.app.data(), [] { theme::muatHuruf(); });
        }
    } else {
        p.appSendiri = std::make_unique<QorFinanceApp>(*p.layanan);
        p.app = p.appSendiri.get();
    }

    // The platform's connectivity events load a backend plugin; that waits until the window is up
    // (one turn of the event loop), then the app subscribes to them.
    if (bahan.buatEvents) {
        Program* prog = &p;
        QTimer::singleShot(0, p.app.data(), [prog, buat = bahan.buatEvents] {
            prog->events = buat();
            if (!prog->events)
                return;
            prog->layanan->setConnectivityEvents(prog->events.get());
            prog->app->langganKoneksi();
        });
    }
}

} // namespace

QCoro::Task<Hasil> siapkan(Bahan bahan, QStringList argumen)
{
    auto program = std::make_unique<Program>();
    QString galat;
    try {
        co_await langkah(*program, bahan, argumen);
    } catch (const std::exception& e) {
        // Another Kasora holds the queue: said in one sentence, without the system's text and paths.
        galat = satu_jalan::galatMulai(e);
    } catch (...) {
        galat = QStringLiteral("kesalahan yang tidak dikenal");
    }
    Hasil h;
    if (galat.isNull() && program->app) {
        // Reported here, in the turn that ended start-up: the caller's wait for this task resumes only after the
        // window system's events of that turn were handled.
        ukur_mulai::laporSiap();
        h.program = std::move(program);
    } else {
        h.galat = galat.isEmpty() ? QStringLiteral("kesalahan yang tidak dikenal") : galat;
    }
    co_return h;
}

int gagal(const QString& galat, const KotakPesan& tampilkan)
{
    const QString teks =
        galat == satu_jalan::pesanSudahBerjalan() ? galat : QStringLiteral("Kasora tidak bisa dimulai: ") + galat;
    qCCritical(lcMulai).noquote() << teks;
    if (tampilkan)
        tampilkan(QStringLiteral("Kasora"), teks);
    return 1;
}

KotakPesan kotakPesanSistem()
{
    return [](const QString& judul, const QString& teks) {
        QMessageBox kotak(QMessageBox::Critical, judul, teks, QMessageBox::Ok);
        kotak.setTextFormat(Qt::PlainText);
        kotak.exec();
    };
}

Bahan bahanSistem()
{
    Bahan b;
    b.pathPreferensi = preferences_store::pathBawaan();
    b.buatSecureStore = [] {
        return secure_store::buatKeychain();
    };
    b.buatEvents = [] {
        return connectivity_events::buatSistem();
    };
    b.siapkanDesktop = [](bool tersembunyi) {
        return desktop::siapkanDesktop(tersembunyi);
    };
    return b;
}

} // namespace mulai
