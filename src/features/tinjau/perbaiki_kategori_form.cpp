/*
 * Two linked choices: picking a group refills the second choice with that group's categories, and
 * a change in either one decides again whether the save button can be pressed. That button belongs
 * to the surrounding dialog, so it is looked up when the form is shown, and until it is found its
 * state is left alone. Saving depends on kode() alone, which needs an enabled second choice with
 * something picked in it.
 */
#include "features/tinjau/perbaiki_kategori_form.h"

#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_pilihan.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kRincianKosong = QStringLiteral("Rincian (pilih Master dulu)");
const QString kRincian = QStringLiteral("Rincian");

void potongPanjang(KolomPilihan* k)
{
    // Long names are cut with an ellipsis rather than widening the dialog.
    k->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    k->comboBox()->setMinimumContentsLength(16);
    k->comboBox()->view()->setTextElideMode(Qt::ElideRight);
}
} // namespace

// A master that is not an object, such as null, is replaced by an empty object, so the loop below
// adds no group.
PerbaikiKategoriForm::PerbaikiKategoriForm(const Json& master, QWidget* parent)
    : QWidget(parent)
    , master_(master.is_object() ? master : Json::object())
    , grup_(new KolomPilihan(QStringLiteral("Kategori (Master)")))
    , rincian_(new KolomPilihan(kRincianKosong))
{
    setObjectName(QStringLiteral("formPerbaikiKategori"));
    grup_->setObjectName(QStringLiteral("kolomGrup"));
    rincian_->setObjectName(QStringLiteral("kolomRincian"));
    potongPanjang(grup_);
    potongPanjang(rincian_);
    std::vector<OpsiPilihan> opsi;
    for (auto it = master_.begin(); it != master_.end(); ++it) {
        const QString nama = QString::fromStdString(it.key());
        // The group name serves as both code and label, so grupDipilih can use the chosen code
        // directly as the key into master_.
        opsi.push_back({nama, nama});
    }
    grup_->setOpsi(opsi);
    rincian_->setEnabled(false);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    l->addWidget(grup_);
    l->addWidget(rincian_);
    setMinimumWidth(360);
    connect(grup_, &KolomPilihan::dipilih, this, &PerbaikiKategoriForm::grupDipilih);
    connect(rincian_, &KolomPilihan::dipilih, this, &PerbaikiKategoriForm::perbaruiSimpan);
}

std::optional<QString> PerbaikiKategoriForm::grup() const
{
    return grup_->kode();
}

std::optional<QString> PerbaikiKategoriForm::kode() const
{
    // A disabled second choice counts as no category, whatever it still holds.
    return rincian_->isEnabled() ? rincian_->kode() : std::nullopt;
}

void PerbaikiKategoriForm::grupDipilih()
{
    // A new group clears the category chosen under the previous one.
    const auto g = grup_->kode();
    std::vector<OpsiPilihan> opsi;
    if (g) {
        const Json* daftar = json::ambil(master_, g->toStdString());
        if (daftar)
            opsi = KolomPilihan::dariBaris(*daftar, "kode", "nama");
    }
    rincian_->setOpsi({});
    rincian_->setOpsi(opsi);
    rincian_->pilih(std::nullopt);
    rincian_->setEnabled(g.has_value());
    rincian_->setLabel(g ? kRincian : kRincianKosong);
    perbaruiSimpan();
}

void PerbaikiKategoriForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The constructor can't do this, because the form is placed in its dialog only later. The
    // climb goes past a panel without the button, and a search that found nothing is repeated at
    // the next show.
    if (!simpan_) {
        for (QWidget* w = parentWidget(); w && !simpan_; w = w->parentWidget())
            if (qobject_cast<dialog_kit::Panel*>(w))
                simpan_ = w->findChild<QPushButton*>(QStringLiteral("tombolSimpan"));
    }
    perbaruiSimpan();
}

void PerbaikiKategoriForm::perbaruiSimpan()
{
    if (simpan_)
        simpan_->setEnabled(kode().has_value());
}
