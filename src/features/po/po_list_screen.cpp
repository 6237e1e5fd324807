/*
 * Shows the purchase orders held by the shared controller as cards and keeps no rows of its own.
 * The list widget is given the controller's load function; state changes come back through berubah
 * to tampilkan(), which passes the rows on, and isiKartu() describes the card for a row. A card
 * opens the detail page, while the floating button opens the form and reloads the list only if the
 * form closed with a true result.
 */
#include "features/po/po_list_screen.h"

#include "features/keterangan_dok/keterangan_dok.h"
#include "features/po/po_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/tombol_melayang.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

} // namespace

PoListScreen::PoListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(poControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("po:"), QStringLiteral("Purchase Order"),
                                 QStringLiteral("Belum ada PO.")))
{
    setObjectName(QStringLiteral("poListScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setPengenal("noPo");
    halaman_->setKartuBaris([this](const Json& r, int) { return isiKartu(r); });
    connect(&ctrl_, &PoController::berubah, this, &PoListScreen::tampilkan);

    fab_ = new TombolMelayang(this, QStringLiteral("Buat PO"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolBuatPo"));
    fab_->beriRuang(halaman_);
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _buat(); });
    // The controller outlives this screen and may already hold rows, so its present state is drawn
    // now instead of at the next change.
    tampilkan();
}

PoListScreen::~PoListScreen() = default;

QPushButton* PoListScreen::tombolBuat() const
{
    return fab_->tombol();
}

void PoListScreen::tampilkan()
{
    const PoState& s = ctrl_.state();
    if (s.loading)
        halaman_->tampilkan(true, std::nullopt, {});
    else
        halaman_->tampilkan(false, s.error, s.rows);
}

KartuBaris PoListScreen::isiKartu(const Json& baris)
{
    const QString no = json::teks(baris, "noPo");
    const QString status = json::teks(baris, "status");
    // A row without a total leaves this pointer null, and the card then gets the amount 0.
    const Json* total = json::ambil(baris, "grandTotal");
    // The callbacks handed to the card can run after this screen is gone, so they hold a guarded
    // pointer and test it before use.
    QPointer<PoListScreen> diri(this);
    KartuBaris kartu(no);
    kartu.status(format::atauStrip(status), po::warnaStatus(status))
        .baris(format::atauStrip(json::teks(baris, "vendor")))
        .baris(QStringLiteral("Oleh: ") + format::atauStrip(json::teks(baris, "dibuatOleh")))
        .jumlah(total ? json::angka(*total) : 0)
        .saatDiklik([diri, no] {
            if (diri)
                diri->_bukaDetail(no);
        })
        .properti("noPo", no);
    keterangan_dok::catatanKartu(kartu, layanan_, QStringLiteral("PO"), no, baris, [diri]() -> QCoro::Task<> {
        // Not a capturing coroutine: the body only forwards to the controller's task.
        return diri ? diri->ctrl_.muat() : []() -> QCoro::Task<> {
            co_return;
        }();
    });
    return kartu;
}

void PoListScreen::_bukaDetail(const QString& noPo)
{
    Json extra = Json::object();
    extra["noPo"] = json::s(noPo);
    if (Navigator* n = navigasi::dari(this))
        n->push(QStringLiteral("/po/detail"), std::move(extra)); // the detail's delete and void reload the list
}

QCoro::Task<> PoListScreen::_buat()
{
    QPointer<PoListScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    auto tugas = n->push(QStringLiteral("/po/buat"));
    const Json hasil = co_await std::move(tugas);
    // The screen may have been destroyed while the form was open, so diri is tested before ctrl_
    // is touched. A form left without saving costs no reload.
    if (!diri || !json::benar(hasil))
        co_return;
    co_await ctrl_.muat();
}
