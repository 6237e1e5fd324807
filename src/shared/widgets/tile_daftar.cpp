/*
 * Builds a list row that is one button: an optional leading widget, a title over a subtitle, and
 * an optional trailing widget. The constructors meet in one that takes a Jenis, which decides
 * whether texts are elided on one line or wrapped and whether the trailing widget takes its own
 * clicks. Hover, press and focus show only as a background painted behind the children.
 */
#include "shared/widgets/tile_daftar.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Lets mouse events pass through w and its present descendants to the row beneath, so a click on
// an icon or label presses the button. Children added to w afterwards are not covered.
void tembus(QWidget* w)
{
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* c : w->findChildren<QWidget*>())
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

TileDaftar::TileDaftar(QWidget* leading, const QString& judul, const QString& subjudul, QWidget* trailing, bool padat,
                       QWidget* parent)
    : TileDaftar(padat ? Jenis::Padat : Jenis::Potong, leading, judul, subjudul, trailing, parent)
{
}

// The only way from outside to get the wrapping kind, as the public constructor chooses just
// between the compact and the normal elided row.
TileDaftar* TileDaftar::bungkus(QWidget* leading, const QString& judul, const QString& subjudul, QWidget* trailing,
                                QWidget* parent)
{
    return new TileDaftar(Jenis::Bungkus, leading, judul, subjudul, trailing, parent);
}

TileDaftar::TileDaftar(Jenis jenis, QWidget* leading, const QString& judul, const QString& subjudul, QWidget* trailing,
                       QWidget* parent)
    : QAbstractButton(parent)
    , judul_(new LabelPotong(judul))
    , subjudul_(new LabelPotong(subjudul))
    , jenis_(jenis)
{
    const bool padat = jenis == Jenis::Padat;
    const bool bungkus = jenis == Jenis::Bungkus;
    setObjectName(QStringLiteral("tileDaftar"));
    // This text is not painted, since paintEvent draws only the highlight; it gives the button its
    // accessible name.
    setText(judul);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Elided rows keep their hinted height, while a wrapping row must be free to grow with its
    // lines.
    setSizePolicy(QSizePolicy::Expanding, bungkus ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover, true);

    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(16, padat ? 6 : 10, 16, padat ? 6 : 10);
    l->setSpacing(bungkus ? 14 : 16);
    if (leading) {
        tembus(leading);
        l->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto* teks = new QVBoxLayout;
    teks->setSpacing(2);
    judul_->setObjectName(QStringLiteral("tileJudul"));
    judul_->setTextFormat(Qt::PlainText);
    judul_->setFont(theme::huruf(15, bungkus ? 700 : 600));
    judul_->setMinimumWidth(10);
    subjudul_->setObjectName(QStringLiteral("tileSubjudul"));
    subjudul_->setTextFormat(Qt::PlainText);
    subjudul_->setFont(theme::huruf(13));
    subjudul_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    subjudul_->setVisible(!subjudul.isEmpty());
    for (LabelPotong* label : {judul_, subjudul_}) {
        label->setPotong(!bungkus);
        label->setWordWrap(bungkus);
        // An ignored width keeps a long text from widening the row; the label takes what is left
        // and elides to it.
        label->setSizePolicy(bungkus ? QSizePolicy::Preferred : QSizePolicy::Ignored, QSizePolicy::Preferred);
        tembus(label);
    }
    teks->addWidget(judul_);
    teks->addWidget(subjudul_);
    l->addLayout(teks, 1);
    if (trailing) {
        // A wrapping row keeps its trailing buttons; a plain row is one button as a whole.
        if (!bungkus)
            tembus(trailing);
        l->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

// Refills an existing row in place. The button keeps the full title, while the labels get the text
// as cut by teks_label; an empty subtitle is hidden so that it takes no space.
void TileDaftar::setTeks(const QString& judul, const QString& subjudul)
{
    setText(judul);
    teks_label::setel(judul_, judul);
    teks_label::setel(subjudul_, subjudul);
    subjudul_->setVisible(!subjudul.isEmpty());
}

LabelPotong::LabelPotong(const QString& teks, QWidget* parent)
    : LabelTeks(teks_label::potong(teks), parent)
{
}

void LabelPotong::paintEvent(QPaintEvent* e)
{
    if (!potong_) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    const QRect r = contentsRect();
    // Elided at each paint from the full text, so a wider row shows more of it without a new
    // setText.
    const QString t = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    style()->drawItemText(&p, r, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), t, foregroundRole());
}

QWidget* TileDaftar::avatarIkon(const QString& namaIkon, QWidget* parent)
{
    QColor pucat = theme::c(theme::warna::primer);
    // 0x24 is 36 of 255, a tint of about 14 percent behind the icon in the full colour.
    pucat.setAlpha(0x24);
    auto* a = ikon::label(namaIkon, 22, theme::c(theme::warna::primer), parent);
    a->setObjectName(QStringLiteral("avatarIkon"));
    // Remembers the shown icon so that setAvatarIkon can skip a change to the same one.
    a->setProperty("namaIkon", namaIkon);
    a->setFixedSize(40, 40);
    a->setAlignment(Qt::AlignCenter);
    // A radius of 20 on the fixed 40 by 40 label makes a circle.
    a->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1,%2,%3,%4); border-radius: 20px; }")
                         .arg(pucat.red())
                         .arg(pucat.green())
                         .arg(pucat.blue())
                         .arg(pucat.alpha()));
    return a;
}

void TileDaftar::setAvatarIkon(QWidget* avatar, const QString& namaIkon)
{
    auto* a = qobject_cast<QLabel*>(avatar);
    // Null, a widget that is not a label, and an unchanged icon all end here.
    if (!a || a->property("namaIkon").toString() == namaIkon)
        return;
    // Only the glyph changes; the font, colour and circle set by avatarIkon stay.
    a->setText(ikon::glyph(namaIkon));
    a->setProperty("namaIkon", namaIkon);
}

QSize TileDaftar::sizeHint() const
{
    // The fixed size answers a call made before the layout exists.
    return layout() ? layout()->sizeHint() : QSize(200, 56);
}

QSize TileDaftar::minimumSizeHint() const
{
    // A wrapping row may shrink in width and grows in height through heightForWidth.
    if (jenis_ == Jenis::Bungkus && layout())
        return layout()->totalMinimumSize();
    // The other kinds do not shrink below their hint.
    return sizeHint();
}

void TileDaftar::enterEvent(QEnterEvent* e)
{
    // The flag is set before update() so that the coming repaint sees it; leaveEvent clears it the
    // same way.
    sorot_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void TileDaftar::leaveEvent(QEvent* e)
{
    sorot_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void TileDaftar::paintEvent(QPaintEvent*)
{
    // An idle row paints nothing, so the surface behind it shows through.
    if (!sorot_ && !isDown() && !hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath jalur;
    jalur.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 12, 12);
    QColor c = theme::c(theme::warna::isianKolom);
    // Partly transparent, 176 of 255, so the highlight blends with that surface.
    c.setAlpha(0xB0);
    p.fillPath(jalur, c);
}
