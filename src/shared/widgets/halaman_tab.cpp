/*
 * Stacks an app bar over a tab widget and writes each tab's text from a plain label kept apart
 * from it. label_ runs parallel to the tabs, so pages are added through tambahTab(), not on the
 * tab widget itself.
 */
#include "shared/widgets/halaman_tab.h"

#include "shared/widgets/app_bar.h"
#include "shared/widgets/pilihan_kit.h"

#include <QVBoxLayout>

HalamanTab::HalamanTab(const QString& judul, QWidget* parent)
    : QWidget(parent)
    , appBar_(new AppBar(judul, this))
    , tab_(new Tab(this))
{
    setObjectName(QStringLiteral("halamanTab"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(appBar_);
    l->addWidget(tab_, 1);
    connect(tab_, &QTabWidget::currentChanged, this, &HalamanTab::tabBerubah);
}

int HalamanTab::tambahTab(QWidget* halaman, const QString& label)
{
    // Stored before addTab(): the first page becomes current and tabBerubah fires at once, when
    // label(0) must already answer.
    label_.append(label);
    return tab_->addTab(halaman, label);
}

void HalamanTab::setJumlah(int indeks, std::optional<int> jumlah)
{
    if (indeks < 0 || indeks >= label_.size())
        return;
    // Built from the plain label, so 5 after 3 gives "Menunggu (5)"; a count of zero still shows.
    const QString& l = label_[indeks];
    tab_->setTabText(indeks, jumlah ? QStringLiteral("%1 (%2)").arg(l).arg(*jumlah) : l);
}

QString HalamanTab::teksTab(int indeks) const
{
    return tab_->tabText(indeks);
}

QString HalamanTab::label(int indeks) const
{
    return indeks >= 0 && indeks < label_.size() ? label_[indeks] : QString();
}

int HalamanTab::indeksSekarang() const
{
    return tab_->currentIndex();
}

void HalamanTab::setIndeksSekarang(int indeks)
{
    tab_->setCurrentIndex(indeks);
}

QWidget* HalamanTab::halamanSekarang() const
{
    return tab_->currentWidget();
}
