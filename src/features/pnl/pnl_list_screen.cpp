/*
 * Shows the PnL list and keeps it in step with the shared controller. The page asks the controller
 * to load, the controller signals a change, and tampilkan copies its state back into the page,
 * where _kartu turns each row into a card. Cards lead to the detail route and the floating button
 * to the creation route, whose result decides whether the list is loaded again.
 */
#include "features/pnl/pnl_list_screen.h"

#include "core/izin.h"
#include "core/layanan.h"
#include "features/pnl/pnl_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol_melayang.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

PnlListScreen::PnlListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(pnlControllerProvider(layanan))
    , halaman_(
          new HalamanDaftar(layanan, QStringLiteral("pnl:"), QStringLiteral("PNL"), QStringLiteral("Belum ada PNL.")))
{
    setObjectName(QStringLiteral("pnlListScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setPengenal("noPnl");
    halaman_->setKartuBaris([this](const Json& r, int) { return _kartu(r); });
    // The controller comes from the provider and is not owned by this screen, so a load started
    // elsewhere also reaches the page through this signal.
    connect(&ctrl_, &PnlController::berubah, this, &PnlListScreen::tampilkan);

    fab_ = new TombolMelayang(this, QStringLiteral("Buat PNL"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolBuatPnl"));
    fab_->beriRuang(halaman_);
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _buat(); });
    connect(&layanan_.izin(), &Izin::berubah, this, &PnlListScreen::ikutiIzin);
    // Connecting does not run a slot, so both are called once by hand to show the present
    // permission and state. They dereference fab_ and halaman_, which must exist by now.
    ikutiIzin();
    tampilkan();
}

PnlListScreen::~PnlListScreen() = default;

QPushButton* PnlListScreen::tombolBuat() const
{
    return fab_->tombol();
}

void PnlListScreen::ikutiIzin()
{
    fab_->tombol()->setVisible(layanan_.izin().punya(QStringLiteral("PNL_BUAT")));
}

void PnlListScreen::tampilkan()
{
    const PnlState& s = ctrl_.state();
    if (s.loading)
        halaman_->tampilkan(true, std::nullopt, {});
    else
        halaman_->tampilkan(false, s.error, s.rows);
}

void PnlListScreen::barisBatas(KartuBaris& k, const Json& baris)
{
    const Json* batas = json::ambil(baris, "batasAju");
    if (!batas || batas->is_null())
        return;
    const QString tanggal = format::tanggalId(*batas);
    // Only a negative remainder is late: -1 gives the red text, 0 (also the default) still gives
    // the orange one. The word "Jumat" is fixed text, not worked out from the date.
    const bool telat = json::angka(baris, "sisaHariAju", 0) < 0;
    const QString teks = telat
                             ? QString(QStringLiteral("Terlambat diajukan (batas Jumat ") + tanggal + QLatin1Char(')'))
                             : QString(QStringLiteral("Ajukan paling lambat Jumat ") + tanggal);
    // The first lambda creates an empty label and the second fills it; the cast to QLabel relies
    // on that pairing. Text and flag are captured by value, so the filler does not depend on this
    // function's locals.
    k.bagian(
        QStringLiteral("batasAju"), [] { return teks_label::teks(QString(), 12, 400); },
        [teks, telat](QWidget* w) {
            auto* l = static_cast<QLabel*>(w);
            teks_label::setel(l, teks);
            const QString gaya = QStringLiteral("color: %1;")
                                     .arg(theme::css(telat ? theme::warna::statusMerah : theme::warna::statusOranye));
            // Setting a style sheet makes Qt restyle the widget, so an unchanged one is left
            // alone.
            if (l->styleSheet() != gaya)
                l->setStyleSheet(gaya);
            l->setProperty("telat", telat);
        });
}

KartuBaris PnlListScreen::_kartu(const Json& baris)
{
    const QString no = json::teks(baris, "noPnl");
    const QString status = json::teks(baris, "status");
    // The click handler may outlive the screen; the guarded pointer turns such a click into
    // nothing.
    QPointer<PnlListScreen> diri(this);
    KartuBaris k(no + QStringLiteral(", ") + format::atauStrip(json::teks(baris, "judul")));
    // The colour is chosen from the raw status, and only the displayed text goes through
    // atauStrip.
    k.status(format::atauStrip(status), pnl::warnaStatus(status)).baris(format::atauStrip(json::teks(baris, "klien")));
    barisBatas(k, baris);
    k.jumlah(json::angka(baris, "pemasukan", 0))
        .saatDiklik([diri, no] {
            if (diri)
                diri->_bukaDetail(no);
        })
        .properti("noPnl", no);
    return k;
}

void PnlListScreen::_bukaDetail(const QString& noPnl)
{
    Json extra = Json::object();
    extra["noPnl"] = json::s(noPnl);
    // Coming back does not reload the list; a deletion in the detail reloads it through the controller.
    if (Navigator* n = navigasi::dari(this))
        n->push(QStringLiteral("/pnl/detail"), std::move(extra));
}

QCoro::Task<> PnlListScreen::_buat()
{
    QPointer<PnlListScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    auto tugas = n->push(QStringLiteral("/pnl/buat"));
    const Json hasil = co_await std::move(tugas);
    // The screen may have been destroyed while the form was open, so diri is tested before any
    // member is used. A result that is not true leaves the list as it is.
    if (!diri || !json::benar(hasil))
        co_return;
    co_await ctrl_.muat();
}
