#include "shared/widgets/label_teks.h"

#include <QEvent>
#include <QStyle>
#include <QTextDocument>

namespace {
constexpr int kLebarTakTerbatas = QWIDGETSIZE_MAX;
// QLabel always lays out with tabs expanded.
constexpr int kSelaluTab = Qt::TextExpandTabs;
} // namespace

LabelTeks::LabelTeks(QWidget* parent)
    : QLabel(parent)
{
}

LabelTeks::LabelTeks(const QString& teks, QWidget* parent)
    : QLabel(teks, parent)
{
}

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

void LabelTeks::lupakan() const
{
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
    const QFontMetrics fm = fontMetrics();
    if (!alami_)
        alami_ = QRect(QPoint(0, 0), fm.boundingRect(0, 0, kLebarTakTerbatas, 2000, f, t).size());
    // Laid out at its natural width or wider, the text breaks where it breaks anyway.
    if (lebar >= alami_->width() || !(flags & Qt::TextWordWrap))
        return *alami_;
    for (const auto& [l, r] : kotak_) {
        if (l == lebar)
            return r;
    }
    const QRect r(QPoint(0, 0), fm.boundingRect(0, 0, lebar, 2000, f, t).size());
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
