#include "desktop/desktop_shell.h"

#include "core/api_client.h"
#include "core/layanan.h"
#include "core/session.h"
#include "desktop/desktop.h"
#include "desktop/jam.h"
#include "desktop/jendela_utama.h"
#include "desktop/layar_kunci.h"
#include "desktop/notifikasi_poll.h"
#include "desktop/pembaruan.h"
#include "desktop/penahan_kunci.h"
#include "desktop/tray.h"
#include "features/menu/menu_samping.h"
#include "platform/desktop_notifications.h"
#include "platform/user_verification.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/message_bar.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget* wadahKolom(QWidget* parent, const char* nama)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(nama));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return w;
}

} // namespace

DesktopShell::DesktopShell(Layanan& layanan, Navigator& navigator, QWidget* kolomHalaman, desktop::Desktop& desktop,
                           QWidget* parent)
    : DesktopShell(layanan, navigator, kolomHalaman, desktop, Opsi{}, parent)
{
}

DesktopShell::DesktopShell(Layanan& layanan, Navigator& navigator, QWidget* kolomHalaman, desktop::Desktop& desktop,
                           Opsi opsi, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , nav_(navigator)
    , desktop_(desktop)
    , opsi_(opsi)
    , kolom_(kolomHalaman)
{
    setObjectName(QStringLiteral("desktopShell"));
    // Not filled: the window it sits in already fills itself with this colour (and a window of its own is filled
    // by Qt), so a fill here would only paint the whole window over again at every paint.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::c(theme::warna::permukaan));
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    tataLetak_ = new QWidget(this);
    tataLetak_->setObjectName(QStringLiteral("shellTataLetak"));
    // The side menu, the lock screen and the update check are made when first needed: the menu and the lock
    // screen at sign-in, the update check when it first runs. Nobody signed in sees only the sign-in page.
    garis_ = new QFrame(tataLetak_);
    garis_->setObjectName(QStringLiteral("shellGarisMenu"));
    garis_->setAutoFillBackground(true);
    QPalette palGaris = garis_->palette();
    palGaris.setColor(QPalette::Window, theme::c(theme::warna::garis));
    garis_->setPalette(palGaris);
    polos_ = wadahKolom(tataLetak_, "shellHalamanPolos");
    aktif_ = new MenuSampingAktif(tataLetak_);

    SessionStore& session = layanan_.session();
    connect(&session, &SessionStore::berubah, this, [this] {
        // Only a run that resumes a stored session starts locked: once that session is gone (signed out, or
        // rejected by the server), whoever signs in next signs in afresh and finds the program open.
        if (!sudahMasuk())
            terkunci_ = false;
        tataLetak();
        perbaruiKunci();
    });

    timerDiam_ = std::make_unique<TimerDiam>(desktop_.jam(), opsi_.batasDiam);
    connect(timerDiam_.get(), &TimerDiam::habis, this, [this] {
        if (sudahMasuk())
            kunci();
    });

    if (JendelaUtama* w = desktop_.jendela())
        connect(w, &JendelaUtama::tutupDiminta, this, &DesktopShell::onWindowClose);
    connect(&desktop_.tray(), &TrayDesktop::diklikKiri, this, [this] { tampilkan(); });
    connect(&desktop_.tray(), &TrayDesktop::itemDipilih, this, [this](const QString& k) { onTrayMenuItemClick(k); });
    connect(&desktop_.notifikasi(), &DesktopNotifications::diklik, this, [this](const QString& id) {
        const auto it = ruteNotif_.constFind(id);
        if (it != ruteNotif_.constEnd())
            tampilkan(it.value());
    });

    poll_ = new PollNotifikasi(
        layanan_.apiClient(), session, [this](const QString& j, const QString& i, const QString& r) { notif(j, i, r); },
        this);

    qApp->installEventFilter(this);

    // The shell's creation, in order: tray menu, lock flag, idle timer, poll and update timers.
    susunMenuTray();
    terkunci_ = sudahMasuk();
    mulaiTimerDiam();
    if (opsi_.timerLatar) {
        QTimer::singleShot(opsi_.notifPertama, this, [this] { cekNotifikasi(); });
        timerNotif_.setInterval(opsi_.notifUlang);
        connect(&timerNotif_, &QTimer::timeout, this, [this] { cekNotifikasi(); });
        timerNotif_.start();
        QTimer::singleShot(opsi_.versiPertama, this, [this] { cekVersiBaru(true); });
        timerVersi_.setInterval(opsi_.versiUlang);
        connect(&timerVersi_, &QTimer::timeout, this, [this] { cekVersiBaru(true); });
        timerVersi_.start();
    }

    tataLetak();
    perbaruiKunci();
    setFocus();
}

DesktopShell::~DesktopShell()
{
    qApp->removeEventFilter(this);
}

MenuSamping* DesktopShell::menuDocked() const
{
    if (!menu_) {
        auto* self = const_cast<DesktopShell*>(this);
        menu_ = new MenuSamping(
            layanan_, [self](const QString& rute) { self->navigasiMenu(rute); }, 0, true, tataLetak_);
        menu_->setVisible(docked_);
    }
    return menu_;
}

LayarKunci* DesktopShell::layarKunci() const
{
    if (!layarKunci_) {
        auto* self = const_cast<DesktopShell*>(this);
        layarKunci_ = new LayarKunci(self);
        layarKunci_->hide();
        layarKunci_->setGeometry(rect());
        penahan_ = new PenahanKunci(layarKunci_, tataLetak_, desktop_.jendela(), self);
        connect(layarKunci_, &LayarKunci::bukaDiminta, self, [self] { self->bukaKunci(); });
        connect(layarKunci_, &LayarKunci::keluarDiminta, self, [self] { self->keluarPaksa(); });
    }
    return layarKunci_;
}

PemeriksaPembaruan& DesktopShell::pembaruan() const
{
    if (!pembaruan_) {
        PemeriksaPembaruan::Bagian b;
        b.versi = desktop_.versi();
        b.alamatManifest = desktop_.alamatManifest();
        b.installer = &desktop_.installer();
        b.dialog = &desktop_.dialog();
        QPointer<const DesktopShell> self(this);
        b.induk = [self]() -> QWidget* {
            return self ? self->window() : nullptr;
        };
        desktop::Desktop* d = &desktop_;
        b.akhiri = [d] {
            d->akhiri();
        };
        pembaruan_ = new PemeriksaPembaruan(std::move(b), const_cast<DesktopShell*>(this));
    }
    return *pembaruan_;
}

bool DesktopShell::sudahMasuk() const
{
    return layanan_.session().sudahMasuk();
}

bool DesktopShell::layarKunciTampak() const
{
    return terkunci_ && sudahMasuk();
}

void DesktopShell::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    tataLetak();
}

void DesktopShell::tataLetak()
{
    const int w = width();
    const int h = height();
    tataLetak_->setGeometry(rect());
    if (sudahMasuk())
        layarKunci(); // made at sign-in, ready for the idle lock
    if (layarKunci_)
        layarKunci_->setGeometry(rect());

    const bool dock = sudahMasuk() && w >= kLebarDock;
    if (!tataSudah_ || dock != docked_) {
        tataSudah_ = true;
        docked_ = dock;
        if (dock || menu_)
            menuDocked()->setVisible(dock);
        garis_->setVisible(dock);
        if (kolom_) {
            QWidget* tujuan = dock ? static_cast<QWidget*>(aktif_) : polos_;
            tujuan->layout()->addWidget(kolom_);
            kolom_->show();
        }
        aktif_->setVisible(dock);
        polos_->setVisible(!dock);
        if (kolom_)
            MenuSampingAktif::beritahu(kolom_);
    }
    if (dock) {
        const int lebarMenu = MenuSamping::kLebarDocked;
        menu_->setGeometry(0, 0, lebarMenu, h);
        garis_->setGeometry(lebarMenu, 0, 1, h);
        const int x0 = lebarMenu + 1;
        const int ruang = std::max(0, w - x0);
        const int lebar = std::min(kLebarHalamanMaks, ruang);
        aktif_->setGeometry(x0 + (ruang - lebar) / 2, 0, lebar, h);
    } else {
        polos_->setGeometry(0, 0, w, h);
    }
}

void DesktopShell::perbaruiKunci()
{
    const bool tampak = layarKunciTampak();
    if (!tampak && !layarKunci_)
        return; // never locked, nothing to take down
    layarKunci();
    // Nothing else of the program stays in sight or reach: open dialogs, sheets and other windows are held.
    if (tampak)
        penahan_->tahan();
    layarKunci_->setVisible(tampak);
    // The page below stays built but takes no pointer or key input while the lock is up.
    tataLetak_->setEnabled(!tampak);
    if (tampak) {
        layarKunci_->raise();
        layarKunci_->tombolBuka()->setFocus();
    }
    if (tampak != kunciTampakLalu_) {
        kunciTampakLalu_ = tampak;
        // Unlocked, the held dialogs come back as they were; with the user gone they close.
        if (!tampak) {
            if (sudahMasuk())
                penahan_->lepas();
            else
                penahan_->tutupSemua();
        }
        emit kunciBerubah(tampak);
    }
}

void DesktopShell::navigasiMenu(const QString& rute)
{
    nav_.go(QStringLiteral("/dashboard"));
    if (rute != QLatin1String("/dashboard"))
        nav_.push(rute);
}

void DesktopShell::tampilkan(const QString& rute)
{
    if (JendelaUtama* w = desktop_.jendela())
        w->tampilkanDanFokus();
    if (!rute.isEmpty() && sudahMasuk())
        nav_.push(rute);
}

void DesktopShell::kunci()
{
    if (!sudahMasuk())
        return;
    terkunci_ = true;
    perbaruiKunci();
}

QCoro::Task<> DesktopShell::bukaKunci()
{
    if (sibukKunci_)
        co_return;
    QPointer<DesktopShell> self(this);
    sibukKunci_ = true;
    layarKunci()->setSibuk(true);
    UserVerification& v = desktop_.verifikasi();
    const bool ada = co_await v.tersedia();
    if (!self)
        co_return;
    if (!ada) {
        sibukKunci_ = false;
        co_await keluarPaksa();
        co_return;
    }
    const UserVerification::Hasil h = co_await v.verifikasi(QStringLiteral("Buka Kasora"));
    if (!self)
        co_return;
    sibukKunci_ = false;
    layarKunci_->setSibuk(false);
    using S = UserVerification::Hasil::Status;
    switch (h.status) {
    case S::Berhasil:
        terkunci_ = false;
        perbaruiKunci();
        mulaiTimerDiam();
        break;
    case S::Batal:
    case S::Gagal:
        break;
    case S::GalatPlatform: {
        const QString teks = layar_kunci::awalanGalat() + (h.pesan.isEmpty() ? h.kode : h.pesan);
        // The lock's own message shows over the lock screen.
        penahan_->izinkanSelama([this, &teks] { message_bar::tampilkan(this, teks, theme::c(theme::warna::galat)); });
        break;
    }
    }
}

QCoro::Task<> DesktopShell::keluarPaksa()
{
    if (sibukKunci_)
        co_return;
    QPointer<DesktopShell> self(this);
    sibukKunci_ = true;
    layarKunci()->setSibuk(true);
    co_await layanan_.apiClient().bersihkanDataLokal();
    layanan_.session().clear();
    if (!self)
        co_return;
    sibukKunci_ = false;
    layarKunci_->setSibuk(false);
    terkunci_ = false;
    perbaruiKunci();
}

void DesktopShell::mulaiTimerDiam()
{
    timerDiam_->mulai();
}

QCoro::Task<> DesktopShell::cekNotifikasi()
{
    co_await poll_->cek();
}

QCoro::Task<> DesktopShell::cekVersiBaru(bool diam)
{
    co_await pembaruan().cek(diam);
}
