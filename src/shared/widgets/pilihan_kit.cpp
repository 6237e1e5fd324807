/*
 * Builds check rows, chip rows, the tab strip and a divider line. A check row keeps the stored
 * JSON value beside its box, so that an unchanged flag goes back in the form it came in. A chip
 * row ties each chip to its option by index, and reading, choosing and renaming all go through
 * that index. Both rows tell changes through their own berubah signal.
 */
#include "shared/widgets/pilihan_kit.h"

#include "core/json_nilai.h"
#include "shared/warna.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/teks_label.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

BarisCentang::BarisCentang(const QString& judul, const QString& subjudul, QWidget* parent)
    : QWidget(parent)
    , cek_(new QCheckBox)
{
    setObjectName(QStringLiteral("barisCentang"));
    label_kit::tandai(this, label_kit::Jenis::Pilihan, judul);
    label_kit::abaikan(cek_);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 6, 4, 6);
    l->setSpacing(12);
    l->addWidget(cek_, 0, Qt::AlignTop);
    auto* teks = new QVBoxLayout;
    teks->setSpacing(2);
    auto* j = new LabelTeks(judul);
    j->setTextFormat(Qt::PlainText);
    j->setWordWrap(true);
    teks->addWidget(j);
    if (!subjudul.isEmpty()) {
        auto* s = new LabelTeks(subjudul);
        s->setTextFormat(Qt::PlainText);
        s->setWordWrap(true);
        s->setFont(theme::huruf(12));
        s->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
        teks->addWidget(s);
    }
    l->addLayout(teks, 1);
    setCursor(Qt::PointingHandCursor);
    // Follows the box's state and not just clicks, so setDicentang and setTersimpan also emit when
    // they change it.
    connect(cek_, &QCheckBox::toggled, this, &BarisCentang::berubah);
}

bool BarisCentang::dicentang() const
{
    return cek_->isChecked();
}

void BarisCentang::setDicentang(bool ya)
{
    cek_->setChecked(ya);
}

void BarisCentang::setTersimpan(const Json& nilai)
{
    // Stored before the box is set, so a listener of berubah that calls kirim() already gets the
    // new value.
    tersimpan_ = nilai;
    cek_->setChecked(json::bendera(nilai));
}

Json BarisCentang::kirim() const
{
    // A stored "1" is sent as "1" while the box is ticked, and as false once it is cleared;
    // ticking it again sends "1" once more. With nothing stored, the box's plain true or false is
    // sent.
    if (!tersimpan_.is_null() && json::bendera(tersimpan_) == dicentang())
        return tersimpan_;
    return dicentang();
}

// The release must still lie inside the row, so a press dragged off it toggles nothing.
void BarisCentang::mouseReleaseEvent(QMouseEvent* e)
{
    // The whole row toggles, like a list tile.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isEnabled())
        cek_->toggle();
    QWidget::mouseReleaseEvent(e);
}

BarisChip::BarisChip(const std::vector<OpsiPilihan>& opsi, bool banyak, QWidget* parent)
    : QWidget(parent)
    , opsi_(opsi)
    , grup_(new QButtonGroup(this))
    , banyak_(banyak)
{
    setObjectName(QStringLiteral("barisChip"));
    // An exclusive group would not let the chosen chip be switched off, so the single choice is
    // kept by the handler below, which allows none as well.
    grup_->setExclusive(false);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    for (std::size_t i = 0; i < opsi_.size(); ++i) {
        auto* chip = new QPushButton(opsi_[i].nama);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setProperty("gaya", QString::fromLatin1(theme::gaya::chip));
        chip->setProperty("kasoraKode", opsi_[i].kode);
        label_kit::tandai(chip, label_kit::Jenis::Pilihan, opsi_[i].nama);
        // The id is the index in opsi_; terpilih, pilih and setNama find the chip by it, so the
        // two must stay in step.
        grup_->addButton(chip, static_cast<int>(i));
        l->addWidget(chip);
    }
    l->addStretch();
    connect(grup_, &QButtonGroup::idToggled, this, [this](int id, bool dicentang) {
        if (!banyak_ && dicentang) {
            // One choice at a time: the others go off (a second click on the chosen chip clears it).
            for (QAbstractButton* b : grup_->buttons())
                if (grup_->id(b) != id && b->isChecked()) {
                    const QSignalBlocker blok(b);
                    b->setChecked(false);
                }
        }
        emit berubah(terpilih());
    });
}

QStringList BarisChip::terpilih() const
{
    QStringList hasil;
    for (std::size_t i = 0; i < opsi_.size(); ++i)
        if (grup_->button(static_cast<int>(i))->isChecked())
            hasil << opsi_[i].kode;
    return hasil;
}

std::optional<QString> BarisChip::kode() const
{
    const QStringList t = terpilih();
    if (t.isEmpty())
        return std::nullopt;
    return t.front();
}

void BarisChip::pilih(const QStringList& kode)
{
    for (std::size_t i = 0; i < opsi_.size(); ++i) {
        QAbstractButton* b = grup_->button(static_cast<int>(i));
        const QSignalBlocker blok(b);
        // In single mode only the first code counts: {"a", "b"} ticks just "a", and an unknown
        // first code leaves nothing chosen. An empty list fails contains(), so front() is not
        // reached on it.
        b->setChecked(kode.contains(opsi_[i].kode) && (banyak_ || opsi_[i].kode == kode.front()));
    }
    // Emitted even when nothing changed; a caller that wants silence blocks this row's signals
    // around the call.
    emit berubah(terpilih());
}

void BarisChip::setNama(const QString& kode, const QString& nama)
{
    for (std::size_t i = 0; i < opsi_.size(); ++i) {
        if (opsi_[i].kode != kode || opsi_[i].nama == nama)
            continue;
        // The code stays the same, so the choice is kept and no berubah is sent.
        opsi_[i].nama = nama;
        QAbstractButton* b = grup_->button(static_cast<int>(i));
        b->setText(nama);
        label_kit::tandai(b, label_kit::Jenis::Pilihan, nama);
    }
}

Tab::Tab(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("tab"));
    setDocumentMode(true);
    tabBar()->setExpanding(false);
    tabBar()->setDrawBase(false);
    // Tabs that do not fit the width scroll with two arrows at the end of the strip; the chosen one is brought
    // into view. Labels are never shortened.
    tabBar()->setUsesScrollButtons(true);
    tabBar()->setElideMode(Qt::ElideNone);
    tabBar()->setCursor(Qt::PointingHandCursor);
    tabBar()->setProperty(label_kit::kJenis, QStringLiteral("Tab"));
}

QWidget* garisPemisah(QWidget* parent)
{
    // Without a parent, the caller or the layout it is put into has to take ownership.
    auto* f = new QFrame(parent);
    f->setProperty("kasoraGaris", true);
    f->setFixedHeight(1);
    f->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return f;
}
