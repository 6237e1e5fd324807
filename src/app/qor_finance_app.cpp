#include "app/qor_finance_app.h"

#include "app/banner_offline.h"
#include "app/router.h"
#include "app/rute.h"
#include "core/connectivity_status.h"
#include "core/layanan.h"
#include "core/session.h"
#include "platform/connectivity_events.h"
#include "shared/widgets/message_bar.h"

#include <QVBoxLayout>

QorFinanceApp::QorFinanceApp(Layanan& layanan, QWidget* parent) : QWidget(parent), layanan_(layanan)
{
    setObjectName(QStringLiteral("qorFinanceApp"));
    setWindowTitle(QStringLiteral("Kasora"));
    resize(1200, 800);
    setMinimumSize(420, 640);

    SessionStore& sesi = layanan_.session();
    _router = std::make_unique<Router>(
        rute::daftar(layanan_), [&sesi](const QString& lokasi) { return rute::redirect(sesi, lokasi); },
        QStringLiteral("/login"));
    connect(&sesi, &SessionStore::berubah, _router.get(), &Router::segarkan);

    // The desktop shell will wrap this column; for now it is the window's content.
    auto* luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    luar->addWidget(_kolomHalaman());

    // Message bars float over the bottom of this window.
    MessageBarHost::dari(this);

    mulaiSinkron();
    langganKoneksi();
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
}
