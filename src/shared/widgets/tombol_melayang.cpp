/*
 * Floats a button over a host widget and looks for a place where it covers no control. Host events
 * and the watcher made by ikuti both lead to tata, which starts from the bottom-right corner and
 * lets tempatBebas search to the left and then upwards. That search collects the visible parts of
 * the controls through kontrolDi and tests candidate boxes against them. Separately, beriRuang
 * widens the bottom padding of a list, so its end can be scrolled clear of the button.
 */
#include "shared/widgets/tombol_melayang.h"

#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/tombol.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kMargin = 20;
constexpr int kTinggi = 48;
constexpr const char* kPaddingAsli = "kasoraPaddingBawahAsli";
} // namespace

// The host is the parent of both this object and the button, so both go away with it.
TombolMelayang::TombolMelayang(QWidget* host, const QString& teks, const QString& ikon)
    : QObject(host)
    , host_(host)
    , tombol_(tombol::buat(teks, tombol::Gaya::Filled, ikon, host))
{
    tombol_->setObjectName(QStringLiteral("tombolMelayang"));
    tombol_->setMinimumHeight(kTinggi);
    tombol_->setCursor(Qt::PointingHandCursor);
    tombol_->raise();
    host_->installEventFilter(this);
    // The page's controls move (laid out, scrolled): the button finds its place again.
    tombol_melayang::ikuti(host_, this, [this] { tata(); });
    tata();
}

int TombolMelayang::ruang() const
{
    // A size hint of 36 is raised to 48, which gives 48 + 40 = 88.
    return std::max(tombol_->sizeHint().height(), kTinggi) + 2 * kMargin;
}

void TombolMelayang::beriRuang(QWidget* w)
{
    if (!w)
        return;
    auto* daftar = qobject_cast<DaftarKartu*>(w);
    if (!daftar)
        daftar = w->findChild<DaftarKartu*>();
    if (daftar) {
        QMargins m = daftar->padding();
        // The first call stores the list's own bottom padding. Later calls compare with that value
        // and not with the widened one, so the room never adds up: an original 16 with a room of
        // 88 gives 88 each time, and an original 100 stays 100.
        if (!daftar->property(kPaddingAsli).isValid())
            daftar->setProperty(kPaddingAsli, m.bottom());
        m.setBottom(std::max(daftar->property(kPaddingAsli).toInt(), ruang()));
        daftar->setPadding(m);
        return;
    }
    auto* gulir = qobject_cast<QScrollArea*>(w);
    if (!gulir)
        gulir = w->findChild<QScrollArea*>();
    // Only a scroll area whose content has a layout can be given room, since the room is the
    // layout's bottom margin.
    if (gulir && gulir->widget() && gulir->widget()->layout()) {
        QLayout* l = gulir->widget()->layout();
        QMargins m = l->contentsMargins();
        if (!l->property(kPaddingAsli).isValid())
            l->setProperty(kPaddingAsli, m.bottom());
        m.setBottom(std::max(l->property(kPaddingAsli).toInt(), ruang()));
        l->setContentsMargins(m);
    }
}

void TombolMelayang::ikutiTab(QTabWidget* tab)
{
    if (!tab)
        return;
    tab_ = tab;
    connect(tab, &QTabWidget::currentChanged, this, [this] {
        if (tab_)
            beriRuang(tab_->currentWidget());
    });
    beriRuang(tab->currentWidget());
}

bool TombolMelayang::eventFilter(QObject* o, QEvent* e)
{
    // The host needs its own filter because the watcher in ikuti reacts only to widgets inside it.
    // The event is passed on, so the host still handles it.
    if (o == host_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest))
        tata();
    return QObject::eventFilter(o, e);
}

void TombolMelayang::tata()
{
    const QSize s = tombol_->sizeHint().expandedTo(QSize(0, kTinggi));
    tombol_->resize(s);
    const QPoint awal(host_->width() - s.width() - kMargin, host_->height() - s.height() - kMargin);
    // In a host of 400 x 600 a button of 150 x 48 starts at (230, 532). It leaves itself out of
    // the search, or its present place would count as taken. Moving it makes ikuti schedule
    // another run, which ends there: the same place is found and no further move event follows.
    tombol_->move(tombol_melayang::tempatBebas(host_, s, awal, -1, {tombol_}));
}

namespace tombol_melayang {
namespace {

// Decides what the button must not cover. Rows derived from QAbstractButton, such as TileDaftar,
// count as well, while plain labels do not and may be covered.
bool kontrol(const QWidget* w)
{
    if (qobject_cast<const QScrollBar*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// The part of w that is seen, in akar's coordinates: clipped by every scroll area around it.
QRect bagianTampak(const QWidget* w, const QWidget* akar)
{
    QRect r(w->mapTo(akar, QPoint()), w->size());
    // The walk starts at the parent, so a text edit, itself a scroll area, is not clipped by its
    // own viewport. A window on the way up means w is not part of akar's surface, and the empty
    // result meets nothing.
    for (const QWidget* p = w->parentWidget(); p && p != akar; p = p->parentWidget()) {
        if (const auto* s = qobject_cast<const QAbstractScrollArea*>(p))
            r &= QRect(s->viewport()->mapTo(akar, QPoint()), s->viewport()->size());
        else if (p->isWindow())
            return {};
    }
    return r;
}

bool diAbaikan(const QWidget* w, const QList<QWidget*>& abaikan)
{
    // Null entries in the list are skipped.
    for (const QWidget* a : abaikan)
        if (a && (a == w || a->isAncestorOf(w)))
            return true;
    return false;
}

// A little room around the button, so it never touches a control either.
constexpr int kJarak = 4;

} // namespace

QList<QWidget*> kontrolDi(QWidget* akar, const QRect& r, const QList<QWidget*>& abaikan)
{
    QList<QWidget*> hasil;
    if (!akar)
        return hasil;
    for (QWidget* w : akar->findChildren<QWidget*>()) {
        // isVisible is false when a parent is hidden, so controls on the tabs not shown drop out
        // here.
        if (!kontrol(w) || !w->isVisible() || !w->isEnabled() || diAbaikan(w, abaikan))
            continue;
        // The inner line edit of a drop-down or number box counts with its box.
        if (qobject_cast<QLineEdit*>(w) &&
            (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        if (bagianTampak(w, akar).intersects(r))
            hasil << w;
    }
    return hasil;
}

QPoint tempatBebas(QWidget* akar, QSize ukuran, QPoint awal, int arahX, const QList<QWidget*>& abaikan)
{
    if (!akar)
        return awal;
    QList<QRect> terpakai;
    const QRect seluruh(QPoint(), akar->size());
    // kontrolDi has already dropped controls scrolled out of view. This must come before the
    // growing, as an empty rectangle widened by 4 px on each side would block a spot at the
    // origin.
    for (QWidget* w : kontrolDi(akar, seluruh, abaikan))
        terpakai << bagianTampak(w, akar).adjusted(-kJarak, -kJarak, kJarak, kJarak);
    const auto bebas = [&terpakai](const QRect& r) {
        for (const QRect& t : terpakai)
            if (t.intersects(r))
                return false;
        return true;
    };
    constexpr int kLangkah = 8;
    const int kiriMin = kJarak;
    const int kananMaks = akar->width() - ukuran.width() - kJarak;
    for (int y = awal.y(); y >= kJarak; y -= kLangkah) {
        // Every row starts again at awal's x, and rows go up 8 px at a time. From x = 230 going
        // left the tries are 230, 222 and so on down to 6, as the limit is 4. arahX must be 1 or
        // -1: with 0 a blocked place would be tested forever.
        for (int x = awal.x(); x >= kiriMin && x <= kananMaks; x += arahX * kLangkah) {
            const QRect r(QPoint(x, y), ukuran);
            if (bebas(r))
                return r.topLeft();
        }
    }
    return awal;
}

void ikuti(QWidget* akar, QObject* pemilik, std::function<void()> tata)
{
    class Pengamat final : public QObject {
    public:
        Pengamat(QWidget* akar, QObject* pemilik, std::function<void()> tata)
            : QObject(pemilik)
            , akar_(akar)
            , tata_(std::move(tata))
        {
            jadwal_.setSingleShot(true);
            jadwal_.setInterval(0);
            // By the time this fires the single-shot timer is inactive again, so changes made by
            // tata_ can schedule another run. A tata that keeps moving widgets would therefore
            // never come to rest.
            connect(&jadwal_, &QTimer::timeout, this, [this] {
                if (akar_)
                    tata_();
            });
            // The filter sits on the application, since the widgets under akar come and go and one
            // filter here sees them all. It needs a running QApplication and ends when pemilik
            // deletes this object.
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            const auto t = e->type();
            if ((t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide ||
                 t == QEvent::EnabledChange) &&
                o->isWidgetType() && akar_ && !jadwal_.isActive() && akar_->isVisible()) {
                auto* w = static_cast<QWidget*>(o);
                // isAncestorOf is false for akar itself, so a change of akar alone starts nothing.
                // An interval of 0 runs tata_ once control is back in the event loop, and events
                // arriving before then add no second run.
                if (akar_->isAncestorOf(w))
                    jadwal_.start();
            }
            // The filter only watches; returning true would take the event away from its widget.
            return false;
        }

    private:
        QPointer<QWidget> akar_;
        std::function<void()> tata_;
        QTimer jadwal_;
    };
    new Pengamat(akar, pemilik, std::move(tata));
}

} // namespace tombol_melayang
