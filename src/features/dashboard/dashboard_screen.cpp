/*
 * Builds the home page and rebuilds its whole scroll content when the controller reports a change
 * or the unsent count differs. The bar, the bell and the scroll area are made once in the
 * constructor, before the first render uses them. Cards and tasks carry a page key to buka, which
 * looks up the route and passes it to bukaRute; the fixed buttons give bukaRute their route
 * directly. The screen may be destroyed during a wait, so the coroutines hold a QPointer to it and
 * test that before touching members again.
 */
#include "features/dashboard/dashboard_screen.h"

#include "core/antrean/antrean_store.h"
#include "core/layanan.h"
#include "core/session.h"
#include "features/antrean/konfirmasi_logout.h"
#include "features/dashboard/dashboard_provider.h"
#include "features/menu/laci_menu.h"
#include "features/menu/menu_samping.h"
#include "features/pesan/tombol_pesan.h"
#include "features/profil/profil_ringkas.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/lencana.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

namespace {

// A tappable area with rounded corners and a soft highlight under the pointer.
class AreaKetuk final : public QAbstractButton {
public:
    explicit AreaKetuk(QWidget* parent = nullptr)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        // With this attribute Qt repaints the widget when the pointer enters or leaves; paintEvent
        // relies on that to show and remove the highlight.
        setAttribute(Qt::WA_Hover, true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // The layout's hint rules once there is one; 100 by 40 stands in until then.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(100, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Nothing is drawn at rest, so the surface beneath stays visible. isDown keeps the
        // highlight for a press that comes without the pointer, such as the space key.
        if (!underMouse() && !isDown())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor c = theme::c(theme::warna::isianKolom);
        c.setAlpha(0x90);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

QLabel* teks(const QString& isi, const QFont& f, QWidget* parent = nullptr)
{
    auto* l = new LabelTeks(isi, parent);
    // Names, labels and errors come from the server; as plain text, markup in them is shown as
    // typed instead of being interpreted.
    l->setTextFormat(Qt::PlainText);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// Lets the mouse pass through a label to the AreaKetuk below it, so a click on the text counts as
// a click on the card. It reaches just the children that exist at the call, so call it after the
// widget is complete.
void tembus(QWidget* w)
{
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* c : w->findChildren<QWidget*>())
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

DashboardScreen::DashboardScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , controller_(layanan.kontroler<DashboardController>())
{
    setObjectName(QStringLiteral("dashboardScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    bar_ = new AppBar(QStringLiteral("Kasora"), this);
    // The home page: the menu button stands where other pages have their back arrow.
    bar_->setTombolKembali(false);
    tombolDrawer_ = tombol::ikon(QStringLiteral("menu"), QStringLiteral("Menu"), bar_);
    tombolDrawer_->setObjectName(QStringLiteral("tombolDrawer"));
    // Position 0 puts the button before whatever the bar's layout already holds. The cast guards
    // against a bar laid out in another way, where no insertion takes place.
    if (auto* lb = qobject_cast<QHBoxLayout*>(bar_->layout()))
        lb->insertWidget(0, tombolDrawer_);
    connect(tombolDrawer_, &QToolButton::clicked, this, [this] { drawerMenu(); });

    lonceng_ = new TombolLencana(QStringLiteral("notifications"), QStringLiteral("Tugas menunggu"), bar_);
    lonceng_->setObjectName(QStringLiteral("tombolLonceng"));
    connect(lonceng_, &QToolButton::clicked, this, [this] { bukaLonceng(); });
    bar_->tambahAksi(lonceng_);
    pesan_ = new TombolPesan(layanan_, bar_);
    bar_->tambahAksi(pesan_);
    QToolButton* kunci = bar_->tambahAksiIkon(QStringLiteral("lock"), QStringLiteral("Ganti Password"));
    kunci->setObjectName(QStringLiteral("tombolGantiPassword"));
    connect(kunci, &QToolButton::clicked, this, [this] { bukaRute(QStringLiteral("/ganti-password")); });
    QToolButton* keluar = bar_->tambahAksiIkon(QStringLiteral("logout"), QStringLiteral("Keluar"));
    keluar->setObjectName(QStringLiteral("tombolKeluar"));
    konfirmasi_logout::sambung(keluar, this, layanan_);
    l->addWidget(bar_);

    gulir_ = new GulirHalaman(this);
    gulir_->setObjectName(QStringLiteral("gulirDashboard"));
    // The content takes the viewport's width, and with the horizontal bar off the labels wrap and
    // GridKartu picks its columns from that width.
    gulir_->setWidgetResizable(true);
    gulir_->setFrameShape(QFrame::NoFrame);
    gulir_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Together with the transparent #isiDashboard this lets the page's own background show
    // through.
    gulir_->viewport()->setAutoFillBackground(false);
    l->addWidget(gulir_, 1);

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works while the focus is in this screen or a child of it, so the key doesn't reload the
    // dashboard from elsewhere in the window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { segarkan(); });

    // The controller outlives the screen; passing this as context ends the connection when the
    // screen is destroyed.
    connect(&controller_, &DashboardController::berubah, this, [this] { render(); });
    // The first render draws what the controller kept from an earlier load, before the new request
    // starts.
    render();
    perbaruiDrawer();

    // Two short tasks on the event loop (the dashboard, then the profile that feeds the menu and the
    // permission checks), neither waiting for the other; the queue count at once.
    QPointer<DashboardScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->controller_.muat();
    });
    QTimer::singleShot(0, this, [self] {
        if (self)
            profil_ringkas::muat(self->layanan_);
    });
    muatJumlahAntrean();
}

bool DashboardScreen::event(QEvent* e)
{
    // Whether a side menu is present depends on where the screen sits in the widget tree, so the
    // answer is taken again after a new parent as well as after the menu's own event.
    if (e->type() == MenuSampingAktif::tipeEvent() || e->type() == QEvent::ParentChange)
        perbaruiDrawer();
    return QWidget::event(e);
}

void DashboardScreen::perbaruiDrawer()
{
    // The drawer button is the way to the menu where no side menu is active; showing both would
    // offer the same menu twice.
    tombolDrawer_->setVisible(!MenuSampingAktif::di(this));
}

void DashboardScreen::muatJumlahAntrean()
{
    // Without a signed-in user the badge keeps what it shows.
    if (!layanan_.session().namaUser())
        return;
    const int n = layanan_.antreanStore().jumlahMenungguSesi(layanan_.session());
    // An equal count returns early because render would throw away and rebuild the whole page for
    // nothing.
    if (n == jumlahAntrean_)
        return;
    jumlahAntrean_ = n;
    render();
}

// The count is read after the load, whether that succeeded or failed. The load belongs to the
// controller and goes on if the screen is closed meanwhile; just the count is then skipped.
QCoro::Task<> DashboardScreen::segarkan()
{
    QPointer<DashboardScreen> self(this);
    co_await controller_.muat();
    if (self)
        muatJumlahAntrean();
}

// The route is taken by value because the coroutine needs it after the wait, when a caller's
// string may be gone. Only the queue page is followed by a new count, since the number on the
// dashboard may be outdated after a visit there.
QCoro::Task<> DashboardScreen::bukaRute(QString rute)
{
    QPointer<DashboardScreen> self(this);
    Navigator* nav = navigasi::dari(this);
    if (!nav)
        co_return;
    co_await nav->push(rute);
    if (self && rute == QLatin1String("/antrean-offline"))
        muatJumlahAntrean();
}

// No key means the card or task leads nowhere, and the click is silently ignored. A key that
// ruteHalaman doesn't know differs from that: it shows the message for four seconds.
QCoro::Task<> DashboardScreen::buka(std::optional<QString> kunci)
{
    if (!kunci)
        co_return;
    const std::optional<QString> rute = dashboard::ruteHalaman(*kunci);
    if (!rute) {
        message_bar::tampilkan(this, QString::fromUtf8(dashboard::kBelumTersedia), theme::c(theme::warna::tinta),
                               std::chrono::seconds(4));
        co_return;
    }
    co_await bukaRute(*rute);
}

void DashboardScreen::drawerMenu()
{
    QPointer<DashboardScreen> self(this);
    LaciMenu::buka(
        this, layanan_,
        [self](const QString& rute) {
            if (self)
                self->bukaRute(rute);
        },
        jumlahAntrean_);
}

// Shows the sheet, waits for an answer and opens the chosen task's page. Each tile closes the
// panel with its position in r.urut: the third tile answers 2, and r.urut[2] supplies the page
// key. r is a copy made before the wait, so a reload while the sheet is open can't shift the rows
// under that index.
QCoro::Task<> DashboardScreen::bukaLonceng()
{
    QPointer<DashboardScreen> self(this);
    const dashboard::RingkasanTugas r = dashboard::ringkasTugas(controller_.state().tugas);
    auto* panel = new dialog_kit::Panel(this, QStringLiteral("Tugas Menunggu"), dialog_kit::Bentuk::Lembar);
    panel->setObjectName(QStringLiteral("lembarTugas"));
    if (r.urut.empty()) {
        auto* kosong = teks(QStringLiteral("Tidak ada tugas menunggu."), theme::huruf(14));
        kosong->setObjectName(QStringLiteral("tugasKosong"));
        kosong->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
        panel->isi()->addWidget(kosong);
    }
    QPointer<dialog_kit::Panel> p(panel);
    for (std::size_t i = 0; i < r.urut.size(); ++i) {
        const Json& t = r.urut[i];
        // A task without a label still gets a visible tile, marked "-".
        const QString label = json::teksOpsional(t, "label").value_or(QStringLiteral("-"));
        auto* badge = new Lencana(QString::number(json::bulat(t, "jumlah")), dashboard::warnaTugas(t));
        auto* tile = new TileDaftar(nullptr, label, QString(), badge, true);
        tile->setObjectName(QStringLiteral("tugas:") + QString::number(i));
        const int indeks = static_cast<int>(i);
        // The tile's click closes the panel that holds it, hence the guarded pointer instead of a
        // plain one.
        connect(tile, &QAbstractButton::clicked, panel, [p, indeks] {
            if (p)
                p->tutup(indeks);
        });
        panel->isi()->addWidget(tile);
    }
    const QVariant jawaban = co_await dialog_kit::tampilkan(panel);
    // An invalid answer means no task was chosen. self comes first because buka below runs on the
    // screen.
    if (!self || !jawaban.isValid())
        co_return;
    bool ok = false;
    const int i = jawaban.toInt(&ok);
    // The index is checked before the cast to size_t, where a negative number would turn into a
    // huge one.
    if (!ok || i < 0 || static_cast<std::size_t>(i) >= r.urut.size())
        co_return;
    // A task without "page" passes nothing, and buka then returns at once.
    co_await buka(json::teksOpsional(r.urut[static_cast<std::size_t>(i)], "page"));
}

// Builds one summary card: a clickable area with label and value, wrapped in the NeuCard that
// draws its face. The caller gives the result a parent by adding it to the grid.
QWidget* DashboardScreen::kartuRingkasan(const Json& kartu)
{
    auto* area = new AreaKetuk;
    area->setObjectName(QStringLiteral("kartuRingkasan"));
    auto* l = new QVBoxLayout(area);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(6);
    auto* label = teks(json::teks(kartu, "label"), theme::huruf(12));
    label->setObjectName(QStringLiteral("labelKartu"));
    label->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.54);"));
    l->addWidget(label);
    auto* nilai = new LabelPotong(dashboard::nilaiKartu(kartu));
    nilai->setObjectName(QStringLiteral("nilaiKartu"));
    nilai->setTextFormat(Qt::PlainText);
    nilai->setFont(theme::huruf(16, 700));
    // Ignoring the width hint keeps a long amount from demanding more room than its column has.
    nilai->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nilai->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    l->addWidget(nilai);
    l->addStretch(1);
    tembus(label);
    tembus(nilai);
    // The key is copied into the click handler because kartu refers to a row of the controller's
    // state, which the next load replaces.
    const std::optional<QString> page = json::teksOpsional(kartu, "page");
    connect(area, &QAbstractButton::clicked, this, [this, page] { buka(page); });
    // The margin must equal GridKartu::kBayang: tata makes each tile larger by twice that amount,
    // and the margin takes it back so that the face is 112 tall.
    return new NeuCard(area, QMargins(GridKartu::kBayang, GridKartu::kBayang, GridKartu::kBayang, GridKartu::kBayang));
}

// Draws the page from the controller's state and jumlahAntrean_, building new content and then
// swapping it in. While loading, a spinner takes the place of everything in the scroll area,
// though the bell already gets its badge from the tasks in the state.
void DashboardScreen::render()
{
    const DashboardState& s = controller_.state();
    const dashboard::RingkasanTugas tugas = dashboard::ringkasTugas(s.tugas);
    lonceng_->setLencana(dashboard::teksLencana(tugas.total));

    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("isiDashboard"));
    auto* l = new QVBoxLayout(isi);
    if (s.loading) {
        l->setContentsMargins(48, 48, 48, 48);
        l->addWidget(new Spinner(36, 3), 0, Qt::AlignHCenter | Qt::AlignTop);
        l->addStretch(1);
    } else {
        l->setContentsMargins(16, 16, 16, 16);
        l->setSpacing(0);
        auto* halo = teks(QStringLiteral("Halo, ") + s.nama, theme::huruf(18, 700));
        halo->setObjectName(QStringLiteral("sapaan"));
        l->addWidget(halo);
        l->addSpacing(16);

        if (jumlahAntrean_ > 0) {
            const QString judul = QString::number(jumlahAntrean_) + QStringLiteral(" data belum terkirim");
            auto* tile = new TileDaftar(ikon::label(u"cloud_upload", 26, theme::c(theme::warna::antre)), judul,
                                        QStringLiteral("Tersimpan di HP, otomatis dikirim saat online, ketuk buat "
                                                       "lihat detail"),
                                        nullptr);
            tile->setObjectName(QStringLiteral("kartuAntrean"));
            tile->labelJudul()->setFont(theme::huruf(15, 700));
            tile->labelJudul()->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::antre)));
            QFont kecil = theme::huruf(12);
            kecil.setPointSizeF(11.5);
            tile->labelSubjudul()->setFont(kecil);
            connect(tile, &QAbstractButton::clicked, this, [this] { bukaRute(QStringLiteral("/antrean-offline")); });
            l->addWidget(new NeuCard(tile, QMargins(0, 0, 0, 12), theme::c(theme::warna::peringatanIsi)));
        }

        // The error stands above the rest instead of replacing it, so cards and tasks kept from an
        // earlier load remain usable.
        if (s.error) {
            auto* galat = teks(*s.error, theme::huruf(14));
            galat->setObjectName(QStringLiteral("galatDashboard"));
            galat->setStyleSheet(
                QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 12px; }")
                    .arg(theme::css(theme::warna::galatIsi), theme::css(theme::warna::galatTeks)));
            l->addWidget(galat);
            l->addSpacing(12);
        }

        if (!s.kartu.empty()) {
            auto* ringkasan = teks(QStringLiteral("Ringkasan"), theme::huruf(15, 700));
            l->addWidget(ringkasan);
            l->addSpacing(8);
            auto* grid = new GridKartu;
            // A summary holds a handful of cards; a server that sends thousands must not freeze the page.
            constexpr std::size_t kMaksKartu = 60;
            // Cards after the sixtieth are left out, and the page gives no sign of it.
            for (std::size_t i = 0; i < std::min(s.kartu.size(), kMaksKartu); ++i)
                grid->tambah(kartuRingkasan(s.kartu[i]));
            l->addWidget(grid);
            l->addSpacing(20);
        }

        auto* buat = tombol::buat(QStringLiteral("Buat Request Baru"), tombol::Gaya::Filled, QStringLiteral("add"));
        buat->setObjectName(QStringLiteral("tombolBuatRequest"));
        buat->setMinimumHeight(48);
        buat->setCursor(Qt::PointingHandCursor);
        connect(buat, &QPushButton::clicked, this, [this] { bukaRute(QStringLiteral("/request-create")); });
        l->addWidget(buat);
        l->addSpacing(20);

        if (tugas.total > 0) {
            // With total 7 and mendesak 2 the title reads "7 tugas menunggu, 2 mendesak" and the
            // bell takes the error colour; without urgent tasks the second part is dropped and the
            // bell is orange.
            QString judul = QString::number(tugas.total) + QStringLiteral(" tugas menunggu");
            if (tugas.mendesak > 0)
                judul += QStringLiteral(", ") + QString::number(tugas.mendesak) + QStringLiteral(" mendesak");
            const QColor warnaLonceng =
                tugas.mendesak > 0 ? theme::c(theme::warna::galat) : theme::c(dashboard::kOranye);
            auto* bel = ikon::label(u"notifications", 26, warnaLonceng);
            bel->setObjectName(QStringLiteral("ikonTugas"));
            bel->setProperty("warna", warnaLonceng);
            auto* tile = new TileDaftar(bel, judul, QStringLiteral("Ketuk untuk melihat rinciannya"),
                                        ikon::label(u"chevron_right", 24, theme::c(theme::warna::sekunder)));
            tile->setObjectName(QStringLiteral("kartuTugas"));
            tile->labelJudul()->setFont(theme::huruf(15, 700));
            connect(tile, &QAbstractButton::clicked, this, [this] { bukaLonceng(); });
            l->addWidget(new NeuCard(tile));
        }
        l->addStretch(1);
    }
    // The selector names this one widget, so the transparent background isn't inherited by the
    // cards and labels inside it.
    isi->setStyleSheet(QStringLiteral("#isiDashboard { background: transparent; }"));
    // takeWidget hands the old content back first, because setWidget would delete it on the spot.
    // A click from one of its tiles may still be running, so the deletion is left to the event
    // loop.
    QWidget* lama = gulir_->takeWidget();
    gulir_->setWidget(isi);
    isi_ = isi;
    if (lama)
        lama->deleteLater();
}
