#include "app/qor_finance_app.h"

#include "app/banner_offline.h"
#include "app/router.h"
#include "app/rute.h"
#include "core/antrean/antrean_store.h"
#include "core/antrean/antrean_sync_service.h"
#include "core/connectivity_status.h"
#include "core/izin.h"
#include "core/layanan.h"
#include "core/session.h"
#include "desktop/desktop_shell.h"
#include "features/masukan/masukan_screen.h"
#include "features/masukan/tombol_masukan.h"
#include "platform/connectivity_events.h"
#include "shared/warna.h"
#include "shared/widgets/message_bar.h"

#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

QorFinanceApp::QorFinanceApp(Layanan& layanan, desktop::Desktop* desktop, QWidget* parent)
    : QorFinanceApp(layanan, desktop, parent, TanpaHalaman{})
{
    bukaHalamanPertama();
}

QorFinanceApp::QorFinanceApp(Layanan& layanan, desktop::Desktop* desktop, QWidget* parent, TanpaHalaman)
    : QWidget(parent)
    , layanan_(layanan)
{
    setObjectName(QStringLiteral("qorFinanceApp"));
    setWindowTitle(QStringLiteral("Kasora"));
    resize(1200, 800);
    setMinimumSize(420, 640);

    SessionStore& sesi = layanan_.session();
    // No page yet: the first one is made once the frame around it stands, so that it is styled only once.
    _router = std::make_unique<Router>(
        rute::daftar(layanan_), [&sesi](const QString& lokasi) { return rute::redirect(sesi, lokasi); }, QString());
    connect(&sesi, &SessionStore::berubah, _router.get(), &Router::segarkan);

    auto* luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    QWidget* kolom = _kolomHalaman();
    luar->addWidget(desktop ? _bungkusDesktop(kolom, *desktop) : kolom);
    _pasangTombolMasukan();

    // Message bars float over the bottom of this window.
    MessageBarHost::dari(this);
}

void QorFinanceApp::bukaHalamanPertama()
{
    _router->go(QStringLiteral("/login"));

    if (layanan_.adaAntreanStore())
        antreanTerbuka();
    langganKoneksi();
}

void QorFinanceApp::antreanTerbuka()
{
    mulaiSinkron();
    _beritahuDataLama();
}

QWidget* QorFinanceApp::_bungkusDesktop(QWidget* kolom, desktop::Desktop& desktop)
{
    shell_ = new DesktopShell(layanan_, *_router, kolom, desktop, this);
    return shell_;
}

void QorFinanceApp::_pasangTombolMasukan()
{
    // Made the first time it may show: never on the sign-in page, so a start that opens there does without it.
    // From then on it shows and hides itself.
    auto buat = [this] {
        if (_tombolMasukan || !masukan_screen::tombolTampil(layanan_.izin().kunci(), _router->lokasi()))
            return;
        disconnect(tungguTombolMasukan_[0]);
        disconnect(tungguTombolMasukan_[1]);
        // Made after the shell so that it floats above it.
        _tombolMasukan = new TombolMasukan(layanan_, *_router, this);
        if (!shell_)
            return;
        // While the lock screen is up nothing over the shell can be pressed (a run with a saved session
        // starts locked).
        _tombolMasukan->setDitahan(shell_->layarKunciTampak());
        connect(shell_, &DesktopShell::kunciBerubah, _tombolMasukan, &TombolMasukan::setDitahan);
    };
    tungguTombolMasukan_[0] = connect(_router.get(), &Navigator::lokasiBerubah, this, buat);
    tungguTombolMasukan_[1] = connect(&layanan_.izin(), &Izin::berubah, this, buat);
    buat();
}

void QorFinanceApp::_beritahuDataLama()
{
    if (!layanan_.adaAntreanStore())
        return;
    if (auto pesan = layanan_.antreanStore().pesanDataLama()) {
        QTimer::singleShot(0, this, [this, teks = *pesan] {
            message_bar::tampilkan(this, teks, theme::c(theme::warna::antre), std::chrono::seconds(10));
        });
    }
}

void QorFinanceApp::langganKoneksi()
{
    disconnect(langganan_);
    langganan_ = connect(&layanan_.connectivityEvents(), &ConnectivityEvents::berubah, this,
                         &QorFinanceApp::_saatKoneksiBerubah);
}

QorFinanceApp::~QorFinanceApp() = default;

QWidget* QorFinanceApp::_kolomHalaman()
{
    auto* kolom = new QWidget(this);
    kolom->setObjectName(QStringLiteral("kolomHalaman"));
    auto* v = new QVBoxLayout(kolom);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(_router->tampilan(), 1);

    banner_ = new BannerOffline(kolom);
    v->addWidget(banner_);
    ConnectivityStatus& status = layanan_.connectivity();
    banner_->setVisible(status.offline());
    connect(&status, &ConnectivityStatus::berubah, banner_, &QWidget::setVisible);
    return kolom;
}

void QorFinanceApp::_saatKoneksiBerubah(const QStringList& jenis)
{
    for (const QString& j : jenis) {
        if (j != QLatin1String("none")) {
            mulaiSinkron();
            return;
        }
    }
}

void QorFinanceApp::mulaiSinkron()
{
    emit sinkronDiminta();
    if (layanan_.adaAntreanStore()) // a root made without the queue (tests of the root alone) sends nothing
        layanan_.kontroler<AntreanSyncService>().sinkronkan();
}
