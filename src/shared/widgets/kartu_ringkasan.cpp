/*
 * Stacks a figures widget and a hidden failure label inside one NeuCard and swaps which of the two
 * is visible. A failed load shows its text from within muat, while a good one only hands back the
 * reply: the caller fills the figures and then calls tampilkanAngka.
 */
#include "shared/widgets/kartu_ringkasan.h"

#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QString kNamaGalat = QStringLiteral("galatRingkasan");

// The figures above their failure text, which starts hidden.
QWidget* bungkus(QWidget* angka)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(angka);
    auto* galat =
        teks_label::teks(QString(), 13, 400, QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
    galat->setObjectName(kNamaGalat);
    galat->setContentsMargins(16, 12, 16, 12);
    galat->hide();
    l->addWidget(galat);
    return w;
}
} // namespace

// The label is made in bungkus, before the members exist, so it is looked up again by name; the
// direct-children search keeps a same-named label deeper inside angka from being picked.
KartuRingkasan::KartuRingkasan(QWidget* angka, QWidget* parent)
    : NeuCard(bungkus(angka), std::nullopt, std::nullopt, nullptr, parent)
    , angka_(angka)
    , galat_(child()->findChild<QLabel*>(kNamaGalat, Qt::FindDirectChildrenOnly))
{
    hide();
}

void KartuRingkasan::tampilkanAngka()
{
    galat_->clear();
    galat_->hide();
    angka_->show();
    show();
}

void KartuRingkasan::tampilkanGagal(const QString& teks)
{
    angka_->hide();
    galat_->setText(teks);
    galat_->show();
    show();
}

QCoro::Task<std::optional<Json>> KartuRingkasan::muat(PemuatLayar& pemuat, QCoro::Task<Json> tugas)
{
    // The card can be deleted during the co_await, so diri is tested before any member is touched.
    QPointer<KartuRingkasan> diri(this);
    auto ambil = pemuat.ambil(std::move(tugas));
    std::optional<Json> balasan = co_await std::move(ambil);
    if (!diri || !balasan)
        co_return std::nullopt;
    if (const auto galat = hasil_aksi::galat(*balasan, QStringLiteral("Gagal memuat ringkasan"))) {
        tampilkanGagal(*galat);
        co_return std::nullopt;
    }
    co_return balasan;
}
