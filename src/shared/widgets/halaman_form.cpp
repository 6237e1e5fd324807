#include "shared/widgets/halaman_form.h"

#include "shared/widgets/kolom_teks.h"

#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_memuat.h"
#include "shared/widgets/urutan_tab.h"

#include <QFrame>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

HalamanForm::HalamanForm(const QString& judul, const QString& teksSimpan, QWidget* parent)
    : QWidget(parent)
    , appBar_(new AppBar(judul, this))
    , banner_(new ErrorBanner)
    , simpan_(new TombolMemuat(teksSimpan))
    , kolom_(new QWidget)
    , kolomIsi_(new QWidget)
    , isi_(new QVBoxLayout(kolomIsi_))
    , gulir_(new GulirHalaman(this))
{
    setObjectName(QStringLiteral("halamanForm"));
    // Tab goes through the fields and the save button in the order they are seen.
    urutan_tab::pasang(kolom_);
    banner_->setObjectName(QStringLiteral("errorForm"));
    simpan_->setObjectName(QStringLiteral("tombolSimpan"));
    tombol::setGaya(simpan_, tombol::Gaya::Filled);
    simpan_->setMinimumHeight(48);
    connect(simpan_, &QPushButton::clicked, this, [this] { simpan(); });

    isi_->setContentsMargins(0, 0, 0, 0);
    isi_->setSpacing(12);
    auto* k = new QVBoxLayout(kolom_);
    k->setContentsMargins(0, 0, 0, 0);
    k->setSpacing(12);
    k->addWidget(banner_);
    k->addWidget(kolomIsi_);
    k->addWidget(simpan_);

    auto* wadah = new QWidget;
    auto* lw = new QVBoxLayout(wadah);
    // Room below the save button for the floating feedback button.
    lw->setContentsMargins(16, 16, 16, message_bar::kRuangTombolMengambang);
    lw->addWidget(kolom_);
    lw->addStretch(1);
    gulir_->setObjectName(QStringLiteral("gulirForm"));
    // The scroll area is no stop of its own: the keyboard goes from field to field.
    gulir_->setFocusPolicy(Qt::NoFocus);
    gulir_->setFrameShape(QFrame::NoFrame);
    gulir_->setWidgetResizable(true);
    gulir_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir_->setWidget(wadah);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(appBar_);
    l->addWidget(gulir_, 1);
}

void HalamanForm::tambah(QWidget* w)
{
    isi_->addWidget(w);
}

void HalamanForm::setError(const std::optional<QString>& pesan)
{
    pesan_form::tampilkan(banner_, pesan);
}

void HalamanForm::setSibuk(bool sibuk)
{
    sibuk_ = sibuk;
    kolomIsi_->setEnabled(!sibuk);
    simpan_->setMemuat(sibuk);
    // The page's load over while the record's save runs elsewhere (the page opened again): the save stays held.
    if (!sibuk && berjalan_ && berjalan_->berjalan(kunci_))
        AksiBerjalan::terapkan(simpan_, kunci_, true);
}

void HalamanForm::setGagalMuat(const std::optional<QString>& pesan)
{
    gagalMuat_ = pesan;
    setError(pesan);
}

void HalamanForm::setSimpan(Simpan simpan)
{
    simpanFn_ = std::move(simpan);
}

namespace {

QCoro::Task<std::optional<QString>> simpanDenganHasil(QPointer<QWidget> konteks, HalamanForm::SimpanHasil simpan,
                                                      QString teksSukses)
{
    auto kerja = simpan();
    const HasilAksi hasil = co_await std::move(kerja);
    if (hasil.ok() && konteks)
        aksi_kit::tampilkanHasil(konteks, hasil, teksSukses);
    co_return hasil.galat();
}

} // namespace

void HalamanForm::setSimpanHasil(SimpanHasil simpan, QString teksSukses)
{
    setSimpan([this, simpan = std::move(simpan), teksSukses = std::move(teksSukses)] {
        return simpanDenganHasil(this, simpan, teksSukses);
    });
}

void HalamanForm::setBerjalan(AksiBerjalan& berjalan, const QString& kunci)
{
    berjalan_ = &berjalan;
    kunci_ = kunci;
    berjalan.ikat(simpan_, kunci);
}

QCoro::Task<bool> HalamanForm::simpan()
{
    if (sibuk_ || !simpanFn_)
        co_return false;
    QPointer<HalamanForm> diri(this);
    if (gagalMuat_) {
        setError(gagalMuat_);
        co_return false;
    }
    setError(std::nullopt);
    // A field that cannot be saved as it stands (an amount the form cannot read, a text changed past its limit) is
    // refused at the field before anything is checked or sent.
    if (auto pesan = kolom_teks::periksaSemua(kolom_)) {
        setError(pesan);
        co_return false;
    }
    QPointer<AksiBerjalan> berjalan = berjalan_;
    const QString kunci = kunci_;
    if (berjalan && !berjalan->mulai(kunci))
        co_return false;
    // Held until the save is answered, also when the page is gone by then.
    const auto lepas = qScopeGuard([berjalan, kunci] {
        if (berjalan)
            berjalan->selesai(kunci);
    });
    setSibuk(true);
    auto tugas = simpanFn_();
    const std::optional<QString> pesan = co_await std::move(tugas);
    if (!diri)
        co_return false;
    setSibuk(false);
    if (pesan) {
        setError(pesan);
        co_return false;
    }
    emit tersimpan();
    co_return true;
}

void HalamanForm::setPratinjau(QWidget* pratinjau)
{
    if (pratinjau_ || !pratinjau)
        return;
    pratinjau_ = pratinjau;
    kolom_->setParent(nullptr);
    auto* berdua = new FormDenganPratinjau({kolom_}, pratinjau, 16, this);
    layout()->replaceWidget(gulir_, berdua);
    delete gulir_;
    gulir_ = nullptr;
}
