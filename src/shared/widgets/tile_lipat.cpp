/*
 * Lays out a title, a subtitle and a chevron inside a tool button that acts as the header, and
 * shows or hides the content widget below it. A header click and a caller's request both go
 * through setTerbuka, which keeps terbuka_, the content's visibility and the chevron in step and
 * then emits dibuka. The chevron stays the last item of the header's layout, and setBelakang finds
 * its insertion place by that order.
 */
#include "shared/widgets/tile_lipat.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TileLipat::TileLipat(const QString& judul, const QString& subjudul, QWidget* isi, bool terbuka, QWidget* parent)
    : QWidget(parent)
    , kepala_(new QToolButton(this))
    , judul_(new LabelTeks(teks_label::potong(judul)))
    , subjudul_(new LabelTeks(teks_label::potong(subjudul)))
    , chevron_(ikon::label(QStringLiteral("expand_more"), 22, theme::c(theme::warna::sekunder)))
    , isi_(isi)
{
    setObjectName(QStringLiteral("tileLipat"));
    kepala_->setObjectName(QStringLiteral("kepalaLipat"));
    kepala_->setCursor(Qt::PointingHandCursor);
    kepala_->setAutoRaise(true);
    kepala_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    kepala_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; border-radius: 12px; }"
                                          "QToolButton:hover { background: %1; }")
                               .arg(theme::css(theme::warna::isianKolom)));
    // The walk's label gets the full title, while the label on screen shows what potong returns
    // for it.
    label_kit::tandai(kepala_, label_kit::Jenis::Tombol, judul);
    auto* lk = new QHBoxLayout(kepala_);
    lk->setContentsMargins(16, 10, 12, 10);
    lk->setSpacing(12);
    auto* teks = new QVBoxLayout;
    teks->setSpacing(2);
    judul_->setObjectName(QStringLiteral("judulLipat"));
    judul_->setTextFormat(Qt::PlainText);
    judul_->setFont(theme::huruf(15, 700));
    // Mouse events pass through the labels to the header button beneath them, so it handles hover
    // and clicks over its whole area.
    judul_->setAttribute(Qt::WA_TransparentForMouseEvents);
    subjudul_->setObjectName(QStringLiteral("subjudulLipat"));
    subjudul_->setTextFormat(Qt::PlainText);
    subjudul_->setFont(theme::huruf(13));
    subjudul_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    subjudul_->setAttribute(Qt::WA_TransparentForMouseEvents);
    subjudul_->setVisible(!subjudul.isEmpty());
    teks->addWidget(judul_);
    teks->addWidget(subjudul_);
    lk->addLayout(teks, 1);
    chevron_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lk->addWidget(chevron_);
    // A tool button works out its size hint from its own icon and text and ignores a layout placed
    // in it, so the height has to come from the layout.
    kepala_->setMinimumHeight(lk->sizeHint().height());

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(kepala_);
    if (isi_)
        l->addWidget(isi_);
    connect(kepala_, &QToolButton::clicked, this, [this] { setTerbuka(!terbuka_); });
    terbuka_ = !terbuka; // so that setTerbuka applies the state
    // The signal sent by this first call reaches nobody, as no caller can have connected yet; the
    // starting state is read with terbuka().
    setTerbuka(terbuka);
}

void TileLipat::setTerbuka(bool ya)
{
    // A call that changes nothing ends here, so dibuka is emitted only on a real change.
    if (ya == terbuka_)
        return;
    terbuka_ = ya;
    if (isi_)
        isi_->setVisible(ya);
    chevron_->setText(ikon::glyph(ya ? QStringLiteral("expand_less") : QStringLiteral("expand_more")));
    emit dibuka(ya);
}

void TileLipat::setJudul(const QString& judul)
{
    teks_label::setel(judul_, judul);
    label_kit::tandai(kepala_, label_kit::Jenis::Tombol, judul);
}

void TileLipat::setSubjudul(const QString& subjudul)
{
    subjudul_->setText(teks_label::potong(subjudul));
    // An empty subtitle hides its label, so the header keeps no blank line for it. The colour from
    // setWarnaSubjudul is untouched by a new text.
    subjudul_->setVisible(!subjudul.isEmpty());
}

void TileLipat::setBelakang(QWidget* w)
{
    if (!w)
        return;
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* lk = static_cast<QHBoxLayout*>(kepala_->layout());
    // With only the text column and the chevron the count is 2, so w goes in at index 1; a second
    // widget then goes in at index 2, still before the chevron.
    lk->insertWidget(lk->count() - 1, w);
}

void TileLipat::setDepan(QWidget* w)
{
    if (!w)
        return;
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Index 0 puts a later widget to the left of an earlier one.
    if (auto* lk = qobject_cast<QHBoxLayout*>(kepala_->layout()))
        lk->insertWidget(0, w, 0, Qt::AlignVCenter);
}

void TileLipat::setWarnaSubjudul(const QColor& warna)
{
    subjudul_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(warna.rgba())));
}
