#include "shared/gaya_kasora.h"
#include "shared/warna.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace theme {

namespace {

// Qt's own windows (the file, print and message dialogs) and menus (a text field's context menu) write their
// texts with "&" as a shortcut marker ("File &name:", "&Open"): those keep Qt's reading.
bool milikQt(const QWidget* w)
{
    if (!w)
        return false;
    const QWidget* j = w->window();
    if (qobject_cast<const QMenu*>(j))
        return true;
    static const char* const kDialogQt[] = {
        "QFileDialog", "QAbstractPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog", "QColorDialog", "QFontDialog",
        "QMessageBox", "QInputDialog",         "QProgressDialog",  "QErrorMessage",       "QWizard"};
    return std::any_of(std::begin(kDialogQt), std::end(kDialogQt), [j](const char* k) { return j->inherits(k); });
}

// A text as shown on a button, tab or check box: texts come from data ("Makan & Snack"), so "&" is never
// a shortcut marker; "&&", the escaped form some texts carry, shows one "&".
QString teksTampil(const QString& teks)
{
    QString t = teks;
    return t.replace(QLatin1String("&&"), QLatin1String("&"));
}

// How much wider a text is as drawn (every "&" shown) than as Qt measures it ("&" taken as a shortcut marker).
int lebarHilang(const QFontMetrics& fm, const QString& teks)
{
    if (!teks.contains(QLatin1Char('&')))
        return 0;
    return std::max(0, fm.horizontalAdvance(teksTampil(teks)) - fm.size(Qt::TextShowMnemonic, teks).width());
}

// Whether the widget being painted now belongs to Qt's own windows (see milikQt), as told by the last paint
// event: a widget paints itself whole before the next one starts.
bool lukisanQt = false;

// Keeps lukisanQt up to date; the style reads it where it is not told the widget (drawItemText).
class PenandaLukisan : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType())
            lukisanQt = milikQt(static_cast<QWidget*>(o));
        return false;
    }
};

// Fusion with the kit's habits: texts drawn as they are, check boxes visible on every background, and a
// clear focus ring on the control that has the keyboard focus.
class GayaKasora : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter* p, const QRect& r, int flags, const QPalette& pal, bool enabled, const QString& teks,
                      QPalette::ColorRole peran) const override
    {
        if ((flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) && !lukisanQt) {
            QProxyStyle::drawItemText(p, r, flags & ~(Qt::TextShowMnemonic | Qt::TextHideMnemonic), pal, enabled,
                                      teksTampil(teks), peran);
            return;
        }
        QProxyStyle::drawItemText(p, r, flags, pal, enabled, teks, peran);
    }

    QSize sizeFromContents(ContentsType jenis, const QStyleOption* opt, const QSize& isi,
                           const QWidget* w) const override
    {
        QSize ukuran = QProxyStyle::sizeFromContents(jenis, opt, isi, w);
        // The widget measured its text with "&" taken as a marker; make room for the text as drawn.
        // (Push buttons are widened by LebarTombol below: a style sheet rule with padding or a border measures
        // them without asking this style.)
        QString teks;
        if (const auto* t = qstyleoption_cast<const QStyleOptionTab*>(opt))
            teks = t->text;
        else if (const auto* tb = qstyleoption_cast<const QStyleOptionToolButton*>(opt))
            teks = tb->text;
        if (opt && !milikQt(w))
            ukuran.rwidth() += lebarHilang(opt->fontMetrics, teks);
        return ukuran;
    }

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (pe == PE_IndicatorCheckBox) {
            // An outlined box on white, filled with the primary colour and a white tick when checked.
            const QRectF r = QRectF(opt->rect).adjusted(1, 1, -1, -1);
            const bool aktif = opt->state & State_Enabled;
            const bool centang = opt->state & (State_On | State_NoChange);
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const QColor primer = aktif ? c(warna::primer) : QColor::fromRgba(0xFFB3BECC);
            p->setPen(QPen(centang ? primer : c(aktif ? warna::sekunder : warna::garis), 1.6));
            p->setBrush(centang ? primer : QColor(Qt::white));
            p->drawRoundedRect(r, 4, 4);
            if (opt->state & State_On) {
                QPainterPath tanda;
                tanda.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
                tanda.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72);
                tanda.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.30);
                p->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p->setBrush(Qt::NoBrush);
                p->drawPath(tanda);
            } else if (opt->state & State_NoChange) {
                p->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
                p->drawLine(QPointF(r.left() + r.width() * 0.25, r.center().y()),
                            QPointF(r.right() - r.width() * 0.25, r.center().y()));
            }
            p->restore();
            return;
        }
        if (pe == PE_FrameFocusRect) {
            // Two pixels in the primary colour (white on a filled primary button), rounded like the controls.
            const auto* b = qobject_cast<const QPushButton*>(w);
            const QString gaya = b ? b->property("gaya").toString() : QString();
            const bool penuh = gaya == QLatin1String(theme::gaya::raised) || gaya == QLatin1String(theme::gaya::filled);
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(QPen(penuh ? QColor(Qt::white) : c(warna::primer), 2));
            p->setBrush(Qt::NoBrush);
            const QRect r =
                w && (b || qobject_cast<const QToolButton*>(w)) ? w->rect().adjusted(2, 2, -2, -2) : opt->rect;
            p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), b ? 12 : 6, b ? 12 : 6);
            p->restore();
            return;
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }
};

// A push button whose text has "&" is measured by its own size hint as if "&" were a shortcut marker, and under
// the style sheet's rules (padding, borders) that hint never reaches this style. So its minimum width is kept at
// the hint plus the width of the "&"s it shows, from its first polish and again whenever it paints with another
// text or font; layouts then give it the room of the text as drawn. A minimum width set by the screen is kept as
// the floor.
class LebarTombol : public QObject {
public:
    using QObject::QObject;

    static void sesuaikan(QPushButton* b)
    {
        static const char* const kAsli = "kasoraLebarMinimumAsli";
        const int lebih = milikQt(b) ? 0 : lebarHilang(b->fontMetrics(), b->text());
        const QVariant asli = b->property(kAsli);
        if (lebih <= 0) {
            if (asli.isValid()) {
                b->setProperty(kAsli, QVariant());
                b->setMinimumWidth(asli.toInt());
            }
            return;
        }
        if (!asli.isValid())
            b->setProperty(kAsli, b->minimumWidth());
        const int perlu = std::max(b->property(kAsli).toInt(), b->sizeHint().width() + lebih);
        if (b->minimumWidth() != perlu)
            b->setMinimumWidth(perlu);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Polish:
        case QEvent::Paint:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            if (auto* b = qobject_cast<QPushButton*>(o))
                sesuaikan(b);
            break;
        default:
            break;
        }
        return false;
    }
};

// Keys that work the same on every screen: Enter presses the focused push or tool button, as Space does.
class TombolEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* ke = static_cast<QKeyEvent*>(e);
        if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) ||
            (ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || ke->isAutoRepeat())
            return false;
        auto* b = qobject_cast<QAbstractButton*>(o);
        if (!b || (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) || !b->isEnabled() ||
            !b->hasFocus())
            return false;
        b->click();
        return true;
    }
};

} // namespace

void pasangGaya(QApplication& app)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new GayaKasora(fusion));
    static QPointer<TombolEnter> enter;
    if (!enter) {
        enter = new TombolEnter(&app);
        app.installEventFilter(enter);
    }
    static QPointer<PenandaLukisan> penanda;
    if (!penanda) {
        penanda = new PenandaLukisan(&app);
        app.installEventFilter(penanda);
    }
    static QPointer<LebarTombol> lebar;
    if (!lebar) {
        lebar = new LebarTombol(&app);
        app.installEventFilter(lebar);
    }
}

} // namespace theme
