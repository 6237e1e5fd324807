/*
 * Draws a round button over its parent, decides from the permission keys and the current location
 * whether it shows, and opens the feedback form when pressed. Changes of location, permissions or
 * the held flag lead to perbarui(), which sets the visibility and lets tata() place a visible
 * button. Resize and move events of the parent or of the page carrier go straight to tata(), which
 * looks the carrier up again at each call.
 */
#include "features/masukan/tombol_masukan.h"

#include "core/izin.h"
#include "core/layanan.h"
#include "features/masukan/masukan_screen.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/tombol_melayang.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace masukan_screen {

bool tombolTampil(const QStringList& izin, const QString& lokasi)
{
    if (!izin.contains(QStringLiteral("MASUKAN_MENU")))
        return false;
    QString path = lokasi;
    // Query and fragment are cut off first, so "/login?x=1" still counts as "/login"; the
    // comparison is exact, so a deeper path such as "/masukan/1" keeps the button.
    for (QChar c : {QLatin1Char('?'), QLatin1Char('#')})
        if (const qsizetype i = path.indexOf(c); i >= 0)
            path.truncate(i);
    return path != QLatin1String("/login") && path != QLatin1String("/masukan");
}

QPoint posisiTombol(QSize jendela, QSize tombol)
{
    // A 1000 x 700 area with the 44 px button gives (280, 636); below 900 px of width the left
    // edge is 12.
    const int kiri = jendela.width() >= 900 ? 280 : 12;
    return {kiri, jendela.height() - 20 - tombol.height()};
}

} // namespace masukan_screen

namespace {

const QRgb kAmber = theme::warna::amberTerang;

// The widget that carries nav's pages, found in the window of w.
QWidget* pembawa(QWidget* w, Navigator* nav)
{
    if (!w || !nav)
        return nullptr;
    QWidget* jendela = w->window();
    const auto semua = jendela->findChildren<QWidget*>();
    for (QWidget* x : semua) {
        // A widget counts only if its parent does not resolve to nav too, which yields the top of
        // the page subtree and not one of its descendants.
        if (navigasi::dari(x) != nav)
            continue;
        QWidget* induk = x->parentWidget();
        if (!induk || navigasi::dari(induk) != nav)
            return x;
    }
    return nullptr;
}

} // namespace

TombolMasukan::TombolMasukan(Layanan& layanan, Navigator& nav, QWidget* parent)
    : QToolButton(parent)
    , layanan_(layanan)
    , nav_(&nav)
{
    setObjectName(QStringLiteral("tombolMasukan"));
    setToolTip(QStringLiteral("Beri Masukan"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kUkuran, kUkuran);
    setAutoRaise(true);
    setIcon(ikon::icon(u"lightbulb", Qt::white, 22));
    setIconSize(QSize(22, 22));
    // A floating button is no label of the screen; message bars stack above it.
    label_kit::abaikan(this);
    setProperty(message_bar::kJagaBawah, true);
    connect(this, &QToolButton::clicked, this, [this] { buka(); });
    connect(&nav, &Navigator::lokasiBerubah, this, &TombolMasukan::perbarui);
    connect(&layanan_.izin(), &Izin::berubah, this, &TombolMasukan::perbarui);
    if (parent) {
        // A parent's resize does not reach its children as an event, so the button has to listen
        // in on the parent.
        parent->installEventFilter(this);
        tombol_melayang::ikuti(parent, this, [this] {
            if (isVisible())
                tata();
        });
    }
    perbarui();
}

void TombolMasukan::setDitahan(bool ditahan)
{
    ditahan_ = ditahan;
    perbarui();
}

void TombolMasukan::perbarui()
{
    const bool tampil = !ditahan_ && nav_ && masukan_screen::tombolTampil(layanan_.izin().kunci(), nav_->lokasi());
    setVisible(tampil);
    if (tampil) {
        tata();
        raise();
    }
}

void TombolMasukan::tata()
{
    QWidget* induk = parentWidget();
    if (!induk)
        return;
    // Over the page's bottom corner, never over the offline banner below the page.
    int bawah = induk->height();
    // A carrier that is the parent itself, or lies outside it, gives no lower edge; the parent's
    // full height then stands. A page ending at y 660 in a 700 px parent moves the button's usual
    // top from 636 to 596.
    if (QWidget* halaman = pembawa(this, nav_); halaman && halaman != induk && induk->isAncestorOf(halaman)) {
        if (halaman_ != halaman) {
            // The filter moves along with the carrier, so a former carrier no longer triggers a
            // new placement.
            if (halaman_)
                halaman_->removeEventFilter(this);
            halaman_ = halaman;
            halaman->installEventFilter(this);
        }
        bawah = std::min(bawah, halaman->mapTo(induk, QPoint(0, halaman->height())).y());
    }
    // Its usual place, or the nearest one to the right of it (then above) that covers no control of the page.
    move(tombol_melayang::tempatBebas(induk, size(), masukan_screen::posisiTombol(QSize(induk->width(), bawah), size()),
                                      1, {this}));
}

bool TombolMasukan::eventFilter(QObject* o, QEvent* e)
{
    if ((o == parentWidget() || (halaman_ && o == halaman_.data())) &&
        (e->type() == QEvent::Resize || e->type() == QEvent::Move))
        tata();
    return QToolButton::eventFilter(o, e);
}

QCoro::Task<bool> TombolMasukan::buka()
{
    if (!nav_ || terbuka_)
        co_return false;
    QWidget* konteks = pembawa(this, nav_);
    if (!konteks)
        co_return false;
    // The button may be destroyed while the form is open; after the co_await its members may be
    // touched only behind this check.
    QPointer<TombolMasukan> diri(this);
    terbuka_ = true;
    const bool hasil = co_await masukan_screen::bukaFormMasukan(konteks, layanan_, nav_->lokasi());
    if (diri)
        terbuka_ = false;
    co_return hasil;
}

void TombolMasukan::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor bayangan = theme::c(theme::warna::bayanganGelap);
    p.setBrush(bayangan);
    // The amber face ends 2 px above the shadow's lower edge, which leaves a rim of shadow visible
    // below it.
    p.drawEllipse(QRectF(rect()).adjusted(1, 2, -1, 0));
    p.setBrush(underMouse() ? QColor(kAmber).darker(110) : QColor(kAmber));
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -2));
    const QPixmap gambar = icon().pixmap(iconSize(), devicePixelRatioF());
    p.drawPixmap((width() - iconSize().width()) / 2, (height() - 1 - iconSize().height()) / 2, gambar);
}
