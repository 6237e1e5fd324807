#include "desktop/jendela_utama.h"

#include "shared/theme.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

JendelaUtama::JendelaUtama(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("jendelaUtama"));
    setWindowTitle(QStringLiteral("Kasora"));
    setWindowIcon(desktop::ikonProgram());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::c(theme::warna::permukaan));
    setPalette(pal);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const QRect tersedia = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                            : QRect(0, 0, 1920, 1080);
    setMinimumSize(desktop::ukuranMinimum(tersedia));
    const QRect r = desktop::geometriAwal(tersedia);
    resize(r.size());
    move(r.topLeft());
}

namespace desktop {
namespace {
// Room the window manager's frame takes around the content (title bar and borders), as most desktops draw it.
constexpr int kBingkaiLebar = 16;
constexpr int kBingkaiTinggi = 40;
} // namespace

QRect geometriAwal(const QRect& tersedia)
{
    const int lebar = std::max(1, std::min(1200, tersedia.width() - kBingkaiLebar));
    const int tinggi = std::max(1, std::min(800, tersedia.height() - kBingkaiTinggi));
    QRect r(0, 0, lebar, tinggi);
    r.moveCenter(tersedia.center());
    // The title bar sits above the content: keep it on the screen.
    r.moveTop(std::max(r.top(), tersedia.top() + kBingkaiTinggi - kBingkaiLebar / 2));
    return r;
}

QSize ukuranMinimum(const QRect& tersedia)
{
    const QSize muat = geometriAwal(tersedia).size();
    return {std::min(420, muat.width()), std::min(640, muat.height())};
}

} // namespace desktop

void JendelaUtama::setIsi(QWidget* isi)
{
    if (isi_ == isi)
        return;
    delete isi_;
    isi_ = isi;
    if (isi_)
        layout()->addWidget(isi_);
}

void JendelaUtama::tampilkanDanFokus()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void JendelaUtama::hancurkan()
{
    cegatTutup_ = false;
    close();
    deleteLater();
}

void JendelaUtama::closeEvent(QCloseEvent* e)
{
    if (cegatTutup_) {
        e->ignore();
        emit tutupDiminta();
        return;
    }
    QWidget::closeEvent(e);
}

namespace desktop {

namespace {

// The program's icon: a "K" in Inter on the primary colour, drawn at a size when that size is first asked for
// (after the typefaces are registered), and kept.
// The program's mark, a heavy upright "K" in a square of `u` pixels, drawn from its own outline: the icon is
// made at six sizes when the window is created, and a typeface would need a font engine for each of them.
void gambarHurufK(QPainter& p, qreal u)
{
    const qreal tinggi = u * 0.48;
    const qreal lebar = u * 0.41;
    const qreal batang = u * 0.135;
    const QRectF kotak((u - lebar) / 2 + u * 0.015, (u - tinggi) / 2, lebar, tinggi);
    // A stroke of width `tebal` along a line through a and b, running past the box, which cuts its ends level
    // as a typeface cuts a K's arm and leg.
    auto garis = [&](QPointF a, QPointF b, qreal tebal) {
        const QPointF arah = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
        const QPointF tegak(-arah.y() * tebal / 2, arah.x() * tebal / 2);
        const QPointF ujungA = a - arah * u;
        const QPointF ujungB = b + arah * u;
        p.drawPolygon(QPolygonF{ujungA + tegak, ujungB + tegak, ujungB - tegak, ujungA - tegak});
    };
    p.save();
    p.setClipRect(kotak);
    p.drawRect(QRectF(kotak.left(), kotak.top(), batang, tinggi));
    const qreal diagonal = batang * 1.08;
    // The arm meets the stem a little below the middle; the leg leaves the arm above that.
    garis(QPointF(kotak.left() + batang * 0.5, kotak.top() + tinggi * 0.70),
          QPointF(kotak.right() - diagonal * 0.45, kotak.top()), diagonal);
    garis(QPointF(kotak.left() + batang + (lebar - batang) * 0.16, kotak.top() + tinggi * 0.40),
          QPointF(kotak.right() - diagonal * 0.45, kotak.bottom()), diagonal);
    p.restore();
}

class MesinIkonProgram final : public QIconEngine {
public:
    void paint(QPainter* p, const QRect& r, QIcon::Mode, QIcon::State) override
    {
        p->drawPixmap(r, gambar(r.height()));
    }

    QPixmap pixmap(const QSize& ukuran, QIcon::Mode, QIcon::State) override
    {
        return gambar(std::min(ukuran.width(), ukuran.height()));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> ukuran;
        for (int u : kUkuran)
            ukuran << QSize(u, u);
        return ukuran;
    }

    QIconEngine* clone() const override { return new MesinIkonProgram(*this); }
    QString key() const override { return QStringLiteral("kasoraIkonProgram"); }

private:
    static constexpr int kUkuran[] = {16, 22, 32, 48, 64, 128};

    QPixmap gambar(int ukuran)
    {
        ukuran = std::max(1, ukuran);
        const auto it = tersimpan_.constFind(ukuran);
        if (it != tersimpan_.constEnd())
            return it.value();
        QPixmap pm(ukuran, ukuran);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::c(theme::warna::primer));
        const qreal r = ukuran * 0.22;
        p.drawRoundedRect(QRectF(0, 0, ukuran, ukuran), r, r);
        p.setBrush(Qt::white);
        gambarHurufK(p, ukuran);
        p.end();
        tersimpan_.insert(ukuran, pm);
        return pm;
    }

    QHash<int, QPixmap> tersimpan_;
};

} // namespace

QIcon ikonProgram()
{
    return QIcon(new MesinIkonProgram);
}

} // namespace desktop
