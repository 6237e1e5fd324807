/*
 * Shows the options as joined buttons in an exclusive group, where each button's id is its index
 * in opsi_. Clicks and state changes are turned from ids into codes and sent as two separate
 * signals, while a choice made by code stays silent.
 */
#include "shared/widgets/pilihan_segmen.h"

#include "shared/warna.h"
#include "shared/widgets/label_kit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

PilihanSegmen::PilihanSegmen(const std::vector<OpsiPilihan>& opsi, std::optional<QString> awal, QWidget* parent)
    : QWidget(parent)
    , opsi_(opsi)
    , grup_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("pilihanSegmen"));
    // A click on the chosen segment does not switch it off, so it toggles nothing and only
    // idClicked reports it.
    grup_->setExclusive(true);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const int n = static_cast<int>(opsi_.size());
    for (int i = 0; i < n; ++i) {
        auto* b = new QPushButton(opsi_[static_cast<std::size_t>(i)].nama);
        b->setObjectName(QStringLiteral("segmen:") + opsi_[static_cast<std::size_t>(i)].kode);
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("gaya", QString::fromLatin1(theme::gaya::chip));
        // Joined: only the outer ends are rounded.
        const QString kiri = i == 0 ? QStringLiteral("16px") : QStringLiteral("0px");
        // A single option is both first and last, so both its ends are rounded.
        const QString kanan = i == n - 1 ? QStringLiteral("16px") : QStringLiteral("0px");
        b->setStyleSheet(QStringLiteral("QPushButton { border-top-left-radius: %1; border-bottom-left-radius: %1; "
                                        "border-top-right-radius: %2; border-bottom-right-radius: %2; }")
                             .arg(kiri, kanan));
        label_kit::tandai(b, label_kit::Jenis::Pilihan, opsi_[static_cast<std::size_t>(i)].nama);
        grup_->addButton(b, i);
        l->addWidget(b);
    }
    l->addStretch();
    // Set before awal is tried, so an unknown awal leaves the first option chosen.
    if (n > 0)
        grup_->button(0)->setChecked(true);
    if (awal)
        pilih(*awal);
    // Connected after the initial choice, which therefore sends nothing. On a new choice berubah
    // comes before diklik, as Qt toggles a button before it reports the click.
    connect(grup_, &QButtonGroup::idClicked, this, [this](int id) {
        const QString k = opsi_[static_cast<std::size_t>(id)].kode;
        emit diklik(k);
    });
    connect(grup_, &QButtonGroup::idToggled, this, [this](int id, bool dicentang) {
        // A new choice toggles two buttons, the old one off and the new one on; only the second is
        // told.
        if (dicentang)
            emit berubah(opsi_[static_cast<std::size_t>(id)].kode);
    });
}

std::optional<QString> PilihanSegmen::kode() const
{
    const int id = grup_->checkedId();
    // checkedId() is -1 when no button is checked, as with an empty option list.
    if (id < 0)
        return std::nullopt;
    return opsi_[static_cast<std::size_t>(id)].kode;
}

void PilihanSegmen::pilih(const QString& kode)
{
    if (QPushButton* b = tombol(kode)) {
        // Blocking the group silences idToggled and with it berubah; the button's own signals
        // still go out.
        const QSignalBlocker blok(grup_);
        b->setChecked(true);
    }
}

QPushButton* PilihanSegmen::tombol(const QString& kode) const
{
    for (std::size_t i = 0; i < opsi_.size(); ++i) {
        if (opsi_[i].kode == kode)
            return qobject_cast<QPushButton*>(grup_->button(static_cast<int>(i)));
    }
    return nullptr;
}
