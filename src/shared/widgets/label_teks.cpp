#include "shared/widgets/label_teks.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {
constexpr int kLebarTakTerbatas = QWIDGETSIZE_MAX;
// QLabel always lays out with tabs expanded.
constexpr int kSelaluTab = Qt::TextExpandTabs;
// The line width QPainter::drawText gives a text it does not wrap.
constexpr qreal kBarisTakTerbatas = 0x01000000;
// The height of the box a label's text is measured in.
constexpr int kTinggiUkur = 2000;

// How far the first lines of a layout reach, stopping (as QPainter::drawText does when painting) after the line
// whose bottom reaches batasTinggi: their count, their height and their widest natural width.
struct Jangkauan {
    int baris = 0;
    qreal tinggi = 0;
    qreal lebar = 0;
};

Jangkauan jangkau(const QTextLayout& t, qreal batasTinggi)
{
    Jangkauan j;
    for (int i = 0; i < t.lineCount(); ++i) {
        const QTextLine l = t.lineAt(i);
        j.baris = i + 1;
        j.tinggi = l.y() + l.ascent() + l.descent();
        j.lebar = std::max(j.lebar, l.naturalTextWidth());
        if (j.tinggi >= batasTinggi)
            break;
    }
    return j;
}

// Where text of this size sits in a box, for the alignment flags.
QPointF geser(int flags, const QRectF& kotak, qreal lebar, qreal tinggi)
{
    qreal x = 0;
    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = kotak.height() - tinggi;
    else if (flags & Qt::AlignVCenter)
        y = (kotak.height() - tinggi) / 2;
    if (flags & Qt::AlignRight)
        x = kotak.width() - lebar;
    else if (flags & Qt::AlignHCenter)
        x = (kotak.width() - lebar) / 2;
    return {x, y};
}
} // namespace

LabelTeks::LabelTeks(QWidget* parent)
    : QLabel(parent)
{
}

LabelTeks::LabelTeks(const QString& teks, QWidget* parent)
    : QLabel(teks, parent)
{
}

LabelTeks::~LabelTeks() = default;

bool LabelTeks::diukurSendiri() const
{
    // An empty label may hold a picture or be one never given a text; both are cheap for QLabel.
    if (text().isEmpty() || buddy())
        return false;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        return false;
    switch (textFormat()) {
    case Qt::PlainText:
        return true;
    case Qt::AutoText:
        return !Qt::mightBeRichText(text());
    default:
        return false;
    }
}

bool LabelTeks::ditataSendiri() const
{
    // Tabs are expanded when measured but not when painted, a right-to-left text is measured left to right but
    // painted right to left, and "\x9c" separates variants of a text: QPainter lays those out differently each time.
    if (!diukurSendiri())
        return false;
    const QString& t = text();
    return !t.contains(u'\t') && !t.contains(QChar(0x9c)) && !t.isRightToLeft();
}

bool LabelTeks::dilukisSendiri() const
{
    // A disabled text is drawn by the style (which may etch or dither it); underline, overline and strike-out
    // are drawn by the text engine after the glyphs.
    const QFont& f = font();
    return isEnabled() && !f.underline() && !f.overline() && !f.strikeOut() && ditataSendiri();
}

QTextLayout& LabelTeks::tataPada(qreal lebarBaris) const
{
    if (!tata_) {
        // QPainter::drawText's own preparation of a text: carriage returns become spaces, line feeds line breaks.
        QString t = keadaan_.teks;
        for (QChar& c : t) {
            if (c == u'\r')
                c = u' ';
            else if (c == u'\n')
                c = QChar::LineSeparator;
        }
        tata_ = std::make_unique<QTextLayout>(t, font(), const_cast<LabelTeks*>(this));
        QTextOption opsi;
        opsi.setTextDirection(Qt::LeftToRight);
        opsi.setAlignment((keadaan_.flags & Qt::AlignJustify) ? Qt::AlignJustify : Qt::AlignLeft);
        tata_->setTextOption(opsi);
        // The shaped glyphs stay between one breaking into lines and the next.
        tata_->setCacheEnabled(true);
        lebarTata_ = -1;
        terlebarTata_ = 0;
        utuhTata_ = false;
    }
    // Lines that all end where the text breaks them (none wrapped) break the same at any width they fit in: the
    // layout is broken again only when its lines would change.
    const bool samaSaja = utuhTata_ && terlebarTata_ + 1 <= lebarBaris;
    if (lebarTata_ != lebarBaris && !samaSaja) {
        // Lines on whole pixels, the font's leading between them, as QPainter::drawText places them.
        const qreal leading = QFontMetricsF(tata_->font()).leading();
        qreal tinggi = -leading;
        // The first breaking shapes the text; later ones break the same glyphs again (beginLayout would drop them
        // and shape the whole text anew for every width).
        const bool pertama = lebarTata_ < 0;
        if (pertama)
            tata_->beginLayout();
        else
            tata_->clearLayout();
        for (QTextLine l = tata_->createLine(); l.isValid(); l = tata_->createLine()) {
            l.setLineWidth(lebarBaris);
            tinggi = std::ceil(tinggi + leading);
            l.setPosition(QPointF(0, tinggi));
            tinggi += l.ascent() + l.descent();
        }
        if (pertama)
            tata_->endLayout();
        lebarTata_ = lebarBaris;
        terlebarTata_ = 0;
        utuhTata_ = true;
        const QString& t = tata_->text();
        for (int i = 0; i < tata_->lineCount(); ++i) {
            terlebarTata_ = std::max(terlebarTata_, tata_->lineAt(i).naturalTextWidth());
            if (i > 0) {
                const int awal = tata_->lineAt(i).textStart();
                utuhTata_ = utuhTata_ && awal > 0 && t.at(awal - 1) == QChar::LineSeparator;
            }
        }
    }
    return *tata_;
}

QRect LabelTeks::ukurKotak(int lebar, int flags) const
{
    if (!ditataSendiri())
        return fontMetrics().boundingRect(0, 0, lebar, kTinggiUkur, flags, keadaan_.teks);
    const QRectF kotak(0, 0, lebar, kTinggiUkur);
    const QTextLayout& t = tataPada((flags & Qt::TextWordWrap) ? std::max<qreal>(0, kotak.width()) : kBarisTakTerbatas);
    const Jangkauan j = jangkau(t, std::numeric_limits<qreal>::infinity());
    return QRectF(geser(flags, kotak, j.lebar, j.tinggi), QSizeF(j.lebar, j.tinggi)).toAlignedRect();
}

void LabelTeks::paintEvent(QPaintEvent* e)
{
    if (!dilukisSendiri()) {
        QLabel::paintEvent(e);
        return;
    }
    segarkan();
    // QLabel's paint of a plain text, with the kept layout in place of a new one.
    QPainter p(this);
    drawFrame(&p);
    QRect cr = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int flags =
        static_cast<int>(QStyle::visualAlignment(Qt::LeftToRight, alignment())) | (wordWrap() ? Qt::TextWordWrap : 0);
    int m = indent();
    if (m < 0 && frameWidth())
        m = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (m > 0) {
        if (flags & Qt::AlignLeft)
            cr.setLeft(cr.left() + m);
        if (flags & Qt::AlignRight)
            cr.setRight(cr.right() - m);
        if (flags & Qt::AlignTop)
            cr.setTop(cr.top() + m);
        if (flags & Qt::AlignBottom)
            cr.setBottom(cr.bottom() - m);
    }
    const QRectF kotak(cr);
    QStyleOption opsi;
    opsi.initFrom(this);
    p.setPen(QPen(opsi.palette.brush(foregroundRole()), p.pen().widthF()));

    const QTextLayout& t = tataPada(wordWrap() ? std::max<qreal>(0, kotak.width()) : kBarisTakTerbatas);
    const Jangkauan j = jangkau(t, kotak.height());
    const QPointF g = geser(flags, kotak, j.lebar, j.tinggi);
    if (!kotak.contains(QRectF(kotak.topLeft() + g, QSizeF(j.lebar, j.tinggi))))
        p.setClipRect(kotak, Qt::IntersectClip);
    for (int i = 0; i < j.baris; ++i) {
        const QTextLine l = t.lineAt(i);
        qreal x = 0;
        if (flags & Qt::AlignRight)
            x = kotak.width() - l.horizontalAdvance();
        else if (flags & Qt::AlignHCenter)
            x = (kotak.width() - l.horizontalAdvance()) / 2;
        l.draw(&p, QPointF(kotak.x() + x, kotak.y() + g.y()));
    }
}

void LabelTeks::lupakan() const
{
    tata_.reset();
    alami_.reset();
    kotak_.fill({-1, QRect()});
    tinggiQLabel_.fill({-1, 0});
    sh_.reset();
    msh_.reset();
}

void LabelTeks::segarkan() const
{
    int flags = static_cast<int>(alignment()) | kSelaluTab;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    Keadaan k{text(),
              flags,
              static_cast<int>(textFormat()),
              static_cast<int>(textInteractionFlags()),
              margin(),
              indent(),
              contentsMargins(),
              minimumSize(),
              maximumWidth()};
    if (k == keadaan_)
        return;
    keadaan_ = std::move(k);
    lupakan();
}

QRect LabelTeks::kotak(int lebar) const
{
    const QString& t = keadaan_.teks;
    const int flags = keadaan_.flags;
    const Qt::LayoutDirection arah = t.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    // Centring is left out of a measure, as QLabel leaves it out (a division by 2 would round).
    const int f =
        static_cast<int>(QStyle::visualAlignment(arah, Qt::Alignment(flags))) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    if (!alami_)
        alami_ = QRect(QPoint(0, 0), ukurKotak(kLebarTakTerbatas, f).size());
    // Laid out at its natural width or wider, the text breaks where it breaks anyway.
    if (lebar >= alami_->width() || !(flags & Qt::TextWordWrap))
        return *alami_;
    for (const auto& [l, r] : kotak_) {
        if (l == lebar)
            return r;
    }
    const QRect r(QPoint(0, 0), ukurKotak(lebar, f).size());
    kotak_[berikut_] = {lebar, r};
    berikut_ = (berikut_ + 1) % kotak_.size();
    return r;
}

QSize LabelTeks::ukuranUntuk(int lebar) const
{
    // QLabel's own measure of a plain text, step by step.
    if (minimumWidth() > 0)
        lebar = std::max(lebar, minimumWidth());
    const QMargins& tepi = keadaan_.tepi;
    const QFontMetrics fm = fontMetrics();
    int hextra = 2 * margin();
    int vextra = hextra;
    const Qt::LayoutDirection arah = keadaan_.teks.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int align = static_cast<int>(QStyle::visualAlignment(arah, Qt::Alignment(keadaan_.flags)));
    int m = indent();
    if (m < 0 && frameWidth())
        m = fm.horizontalAdvance(u'x') - margin() * 2;
    if (m > 0) {
        if ((align & Qt::AlignLeft) || (align & Qt::AlignRight))
            hextra += m;
        if ((align & Qt::AlignTop) || (align & Qt::AlignBottom))
            vextra += m;
    }
    const bool cobaLebar = lebar < 0 && (align & Qt::TextWordWrap);
    if (cobaLebar)
        lebar = std::min(fm.averageCharWidth() * 80, maximumSize().width());
    else if (lebar < 0)
        lebar = 2000;
    lebar -= hextra + tepi.left() + tepi.right();
    QRect br = kotak(lebar);
    if (cobaLebar && br.height() < 4 * fm.lineSpacing() && br.width() > lebar / 2)
        br = kotak(lebar / 2);
    if (cobaLebar && br.height() < 2 * fm.lineSpacing() && br.width() > lebar / 4)
        br = kotak(lebar / 4);
    const QSize isi(br.width() + hextra, br.height() + vextra);
    return (isi + QSize(tepi.left() + tepi.right(), tepi.top() + tepi.bottom())).expandedTo(minimumSize());
}

int LabelTeks::heightForWidth(int lebar) const
{
    if (!diukurSendiri()) {
        if (text().isEmpty() || buddy())
            return QLabel::heightForWidth(lebar);
        segarkan();
        for (const auto& [l, t] : tinggiQLabel_) {
            if (l == lebar)
                return t;
        }
        const int t = QLabel::heightForWidth(lebar);
        tinggiQLabel_[berikut_] = {lebar, t};
        berikut_ = (berikut_ + 1) % tinggiQLabel_.size();
        return t;
    }
    segarkan();
    return ukuranUntuk(lebar).height();
}

QSize LabelTeks::minimumSizeHint() const
{
    if (!diukurSendiri())
        return QLabel::minimumSizeHint();
    ensurePolished();
    segarkan();
    if (!msh_) {
        const QSize sh = sizeHint();
        QSize msh(ukuranUntuk(0).width(), ukuranUntuk(QWIDGETSIZE_MAX).height());
        if (sh.height() < msh.height())
            msh.setHeight(sh.height());
        msh_ = msh;
    }
    return *msh_;
}

QSize LabelTeks::sizeHint() const
{
    if (!diukurSendiri())
        return QLabel::sizeHint();
    ensurePolished();
    segarkan();
    if (!sh_)
        sh_ = ukuranUntuk(-1);
    return *sh_;
}

bool LabelTeks::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::LocaleChange:
        lupakan();
        break;
    default:
        break;
    }
    return QLabel::event(e);
}
