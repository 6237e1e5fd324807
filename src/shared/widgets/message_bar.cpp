/*
 * Shows passing messages as bars stacked near the bottom of a window. The free functions find or
 * create the window's host, which adds a bar, starts its timer and lays out the stack; when the
 * time is up the bar leaves the list and the rest are laid out again. The list runs from oldest to
 * newest, and the newest stands lowest. The host also watches its window, since a new size or
 * layout moves the place where the stack belongs.
 */
#include "shared/widgets/message_bar.h"

#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kRadiusBar = 14;
constexpr int kJarakTepi = 16;
constexpr int kJarakAntar = 8;
constexpr int kLebarMaks = 560;

// One bar: white plain text on a rounded coloured box.
class BarPesan : public QWidget {
public:
    BarPesan(const QString& teks, const QColor& warna, QWidget* parent)
        : QWidget(parent)
        , warna_(warna)
    {
        setObjectName(QStringLiteral("messageBar"));
        setAttribute(Qt::WA_TranslucentBackground);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(16, 12, 16, 12);
        auto* label = new LabelTeks(teks_label::potong(teks), this);
        label->setObjectName(QStringLiteral("messageBarTeks"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        label->setFont(theme::huruf(14, 500));
        l->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // A faint black box goes first and reaches 2 pixels below the coloured one, which leaves a
        // thin shadow along the bottom edge.
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, 0), kRadiusBar, kRadiusBar);
        p.setBrush(warna_);
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -2), kRadiusBar, kRadiusBar);
    }

private:
    QColor warna_;
};

} // namespace

MessageBarHost::MessageBarHost(QWidget* jendela)
    : QObject(jendela)
    , jendela_(jendela)
{
    setObjectName(QStringLiteral("messageBarHost"));
    jendela_->installEventFilter(this);
}

MessageBarHost* MessageBarHost::dari(QWidget* w)
{
    if (!w)
        return nullptr;
    QWidget* jendela = w->window();
    // Only direct children are searched: a dialog that belongs to this window may have a host of
    // its own deeper in the tree, and that one must not be taken.
    if (auto* ada = jendela->findChild<MessageBarHost*>(QString(), Qt::FindDirectChildrenOnly))
        return ada;
    return new MessageBarHost(jendela);
}

void MessageBarHost::tampilkan(const QString& teks, const QColor& warna, std::chrono::milliseconds durasi)
{
    auto* bar = new BarPesan(teks, warna, jendela_);
    bars_.append({bar, {teks, warna, durasi}});
    // The timer is a child of the bar, so a bar deleted early by bersihkan takes its timer along
    // and lepas is not called later with a dead pointer.
    auto* waktu = new QTimer(bar);
    waktu->setSingleShot(true);
    connect(waktu, &QTimer::timeout, this, [this, bar] { lepas(bar); });
    waktu->start(durasi);
    // Placed before it is shown, so the bar first appears where it belongs.
    tata();
    bar->show();
    bar->raise();
    emit ditampilkan(teks, warna);
}

QList<MessageBarHost::Bar> MessageBarHost::terlihat() const
{
    QList<Bar> hasil;
    for (const Isi& i : bars_)
        if (i.widget)
            hasil.append(i.bar);
    return hasil;
}

void MessageBarHost::bersihkan()
{
    // The list is emptied before the deletions, so a layout run while they happen finds no
    // half-removed bars.
    const auto semua = bars_;
    bars_.clear();
    for (const Isi& i : semua)
        delete i.widget.data();
}

void MessageBarHost::lepas(QWidget* bar)
{
    // The entry goes first, so the layout below closes the gap. The bar itself may only be deleted
    // later, because this call comes from the timeout of its own child timer.
    bars_.removeIf([bar](const Isi& i) { return !i.widget || i.widget == bar; });
    bar->deleteLater();
    bar->hide();
    tata();
}

void MessageBarHost::tata()
{
    // A window 1000 wide gives the full 560, one 400 wide gives 368 with 16 free on each side, and
    // the width never drops below 120.
    const int lebar = std::min(kLebarMaks, std::max(120, jendela_->width() - 2 * kJarakTepi));
    const int kiri = (jendela_->width() - lebar) / 2;
    const int batas = message_bar::batasBawah(jendela_);
    // With a window 800 high and a guarded widget starting at 740, the stack ends at 732; with
    // none it ends at 784.
    int bawah = batas < jendela_->height() ? batas - kJarakAntar : jendela_->height() - kJarakTepi;
    int tinggiTumpukan = 0;
    for (const Isi& i : std::as_const(bars_))
        if (QWidget* w = i.widget)
            tinggiTumpukan +=
                (w->hasHeightForWidth() ? w->heightForWidth(lebar) : w->sizeHint().height()) + kJarakAntar;
    // The control just pressed (it holds the keyboard) stays in sight: a stack that would lie over it stands above
    // it, or below it where there is no room above.
    if (QWidget* f = QApplication::focusWidget();
        f && tinggiTumpukan > 0 && jendela_->isAncestorOf(f) && f->isVisible()) {
        const QRect kontrol(f->mapTo(jendela_, QPoint()), f->size());
        const QRect tumpukan(kiri, bawah - tinggiTumpukan, lebar, tinggiTumpukan);
        if (tumpukan.intersects(kontrol)) {
            // Two bars 44 high make a stack of 2 * (44 + 8) = 104. With the control's top at 700,
            // 700 - 8 - 104 = 588 leaves room above, so the stack ends at 692.
            if (kontrol.top() - kJarakAntar - tinggiTumpukan >= kJarakTepi)
                bawah = kontrol.top() - kJarakAntar;
            else
                bawah = std::min(jendela_->height() - kJarakTepi, kontrol.bottom() + kJarakAntar + tinggiTumpukan);
        }
    }
    // Goes from newest to oldest, moving the lower edge up by each bar's height and the gap.
    // Heights are found the same way as in the sum above, so the stack takes the space that was
    // checked against the control.
    for (auto it = bars_.rbegin(); it != bars_.rend(); ++it) {
        QWidget* w = it->widget;
        if (!w)
            continue;
        const int tinggi = w->hasHeightForWidth() ? w->heightForWidth(lebar) : w->sizeHint().height();
        w->setGeometry(kiri, bawah - tinggi, lebar, tinggi);
        w->raise();
        bawah -= tinggi + kJarakAntar;
    }
}

bool MessageBarHost::eventFilter(QObject* o, QEvent* e)
{
    if (o == jendela_ && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest))
        tata();
    return QObject::eventFilter(o, e);
}

namespace message_bar {
// Gives the top of the highest visible widget that carries kJagaBawah, or the window's height when
// there is none. Passing kecuali leaves one widget out of the search.
int batasBawah(const QWidget* jendela, const QWidget* kecuali)
{
    int batas = jendela->height();
    for (const QWidget* w : jendela->findChildren<QWidget*>()) {
        // isVisibleTo looks only at the widgets up to the window, so a guard counts even while the
        // window itself is not shown yet.
        if (w == kecuali || !w->property(kJagaBawah).toBool() || !w->isVisibleTo(jendela))
            continue;
        batas = std::min(batas, w->mapTo(jendela, QPoint(0, 0)).y());
    }
    return batas;
}

void tampilkan(QWidget* konteks, const QString& teks, const QColor& warna, std::chrono::milliseconds durasi)
{
    // A null konteks gives no host, and the message is dropped silently.
    if (auto* host = MessageBarHost::dari(konteks))
        host->tampilkan(teks, warna, durasi);
}

void galat(QWidget* konteks, const QString& teks)
{
    tampilkan(konteks, teks, theme::c(theme::warna::galat));
}

void sukses(QWidget* konteks, const QString& teks)
{
    tampilkan(konteks, teks, theme::c(theme::warna::sukses));
}

} // namespace message_bar
