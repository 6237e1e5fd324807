#include "shared/widgets/neu_card.h"

#include "shared/warna.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace {

constexpr int kBlur = 14;
constexpr int kGeser = 5;

// Flutter-like blur radius to sigma, and the reach of the blurred edge.
constexpr double kSigma = kBlur * 0.57735 + 0.5;
const int kJangkau = static_cast<int>(std::ceil(kSigma * 3));

// Blurs the alpha of a premultiplied image with three box passes (close to a Gaussian of kSigma).
void kaburkan(QImage& img)
{
    const int w = img.width();
    const int h = img.height();
    const int r = static_cast<int>(std::floor(kSigma * std::sqrt(3.0) / 2 + 0.5)); // box half-width per pass
    std::vector<int> a(static_cast<std::size_t>(w) * h), b(a.size());
    for (int y = 0; y < h; ++y) {
        const auto* baris = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            a[static_cast<std::size_t>(y) * w + x] = qAlpha(baris[x]);
    }
    auto lintas = [&](std::vector<int>& dari, std::vector<int>& ke, bool mendatar) {
        const int panjang = mendatar ? w : h;
        const int lain = mendatar ? h : w;
        for (int j = 0; j < lain; ++j) {
            auto at = [&](int i) -> int& {
                return mendatar ? dari[static_cast<std::size_t>(j) * w + i] : dari[static_cast<std::size_t>(i) * w + j];
            };
            int jumlah = 0;
            for (int i = -r; i <= r; ++i)
                if (i >= 0 && i < panjang)
                    jumlah += at(i);
            for (int i = 0; i < panjang; ++i) {
                int& tujuan =
                    mendatar ? ke[static_cast<std::size_t>(j) * w + i] : ke[static_cast<std::size_t>(i) * w + j];
                tujuan = jumlah / (2 * r + 1);
                const int keluar = i - r;
                const int masuk = i + r + 1;
                if (keluar >= 0)
                    jumlah -= at(keluar);
                if (masuk < panjang)
                    jumlah += at(masuk);
            }
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        lintas(a, b, true);
        lintas(b, a, false);
    }
    for (int y = 0; y < h; ++y) {
        auto* baris = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            baris[x] = qRgba(0, 0, 0, a[static_cast<std::size_t>(y) * w + x]);
    }
}

// A nine-patch of the blurred rounded box in a colour; its border margins are kJangkau + radius.
const QPixmap& bayangan(QRgb warna)
{
    static QHash<QRgb, QPixmap> cache;
    auto it = cache.find(warna);
    if (it != cache.end())
        return *it;
    const int sisi = 2 * (kJangkau + NeuCard::kRadius) + 1;
    QImage img(sisi, sisi, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(kJangkau, kJangkau, sisi - 2 * kJangkau, sisi - 2 * kJangkau), NeuCard::kRadius,
                          NeuCard::kRadius);
    }
    kaburkan(img);
    // Colour the blurred mask.
    QImage berwarna(img.size(), QImage::Format_ARGB32_Premultiplied);
    berwarna.fill(Qt::transparent);
    {
        QPainter p(&berwarna);
        p.drawImage(0, 0, img);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(berwarna.rect(), QColor::fromRgba(warna));
    }
    return *cache.insert(warna, QPixmap::fromImage(berwarna));
}

void gambarBayangan(QPainter& p, const QRect& kotak, QPoint geser, QRgb warna)
{
    const QPixmap& pm = bayangan(warna);
    const int m = kJangkau + NeuCard::kRadius;
    const QRect tujuan = kotak.translated(geser).adjusted(-kJangkau, -kJangkau, kJangkau, kJangkau);
    if (tujuan.width() < 2 * m || tujuan.height() < 2 * m) {
        p.drawPixmap(tujuan, pm);
        return;
    }
    // Eight pieces of the nine-patch: the centre always lies under the card's own box, so it is not drawn.
    const int s = pm.width(); // square source, device-independent pixels
    const int x0 = tujuan.left(), y0 = tujuan.top(), x1 = tujuan.right() + 1, y1 = tujuan.bottom() + 1;
    const int tw = tujuan.width() - 2 * m, th = tujuan.height() - 2 * m;
    const int sm = s - 2 * m; // the source's middle (1 pixel)
    p.drawPixmap(QRect(x0, y0, m, m), pm, QRect(0, 0, m, m));
    p.drawPixmap(QRect(x1 - m, y0, m, m), pm, QRect(s - m, 0, m, m));
    p.drawPixmap(QRect(x0, y1 - m, m, m), pm, QRect(0, s - m, m, m));
    p.drawPixmap(QRect(x1 - m, y1 - m, m, m), pm, QRect(s - m, s - m, m, m));
    p.drawPixmap(QRect(x0 + m, y0, tw, m), pm, QRect(m, 0, sm, m));
    p.drawPixmap(QRect(x0 + m, y1 - m, tw, m), pm, QRect(m, s - m, sm, m));
    p.drawPixmap(QRect(x0, y0 + m, m, th), pm, QRect(0, m, m, sm));
    p.drawPixmap(QRect(x1 - m, y0 + m, m, th), pm, QRect(s - m, m, m, sm));
}

// Both shadows of the card's box and its surface.
void gambarLatar(QPainter& p, const QRect& kotak, const QColor& warna)
{
    gambarBayangan(p, kotak, QPoint(kGeser, kGeser), theme::warna::bayanganGelap);
    gambarBayangan(p, kotak, QPoint(-kGeser, -kGeser), theme::warna::bayanganTerang);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(warna);
    p.drawRoundedRect(QRectF(kotak), NeuCard::kRadius, NeuCard::kRadius);
}

// Cards of one list mostly share a few sizes: their drawn background is kept in the shared pixmap cache (which
// bounds it and drops the least used), so a card is one copy of pixels instead of sixteen pieces of shadow and a
// rounded shape. A background over this size is drawn directly.
constexpr qint64 kMaksLatarTersimpan = 1024 * 1024; // bytes

} // namespace

NeuCard::NeuCard(QWidget* child, std::optional<QMargins> margin, std::optional<QColor> warna, QWidget* footer,
                 QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , footer_(footer)
    , warna_(warna.value_or(theme::c(theme::warna::permukaan)))
    , margin_(margin.value_or(marginBawaan()))
    , marginDiberikan_(margin.has_value())
    , luar_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("neuCard"));
    luar_->setContentsMargins(margin_);
    luar_->setSpacing(0);
    // The inner layer: the child alone, or a column of child and footer stretched to the card's width.
    auto* lapisan = new QWidget(this);
    lapisan->setObjectName(QStringLiteral("neuCardIsi"));
    auto* kolom = new QVBoxLayout(lapisan);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    if (child_)
        kolom->addWidget(child_);
    if (footer_) {
        auto* bingkai = new QVBoxLayout;
        bingkai->setContentsMargins(16, 0, 16, 6);
        bingkai->addWidget(footer_);
        kolom->addLayout(bingkai);
    }
    luar_->addWidget(lapisan);
}

void NeuCard::setMargin(QMargins margin)
{
    margin_ = margin;
    luar_->setContentsMargins(margin_);
    update();
}

void NeuCard::paintEvent(QPaintEvent*)
{
    const QRect k = kotak();
    if (k.isEmpty())
        return;
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    const QSize piksel = size() * dpr;
    if (static_cast<qint64>(piksel.width()) * piksel.height() * 4 > kMaksLatarTersimpan) {
        gambarLatar(p, k, warna_);
        return;
    }
    const QString kunci = QStringLiteral("kasora-neucard-%1x%2-%3,%4,%5,%6-%7-%8")
                              .arg(width())
                              .arg(height())
                              .arg(k.x())
                              .arg(k.y())
                              .arg(k.width())
                              .arg(k.height())
                              .arg(warna_.rgba())
                              .arg(dpr);
    QPixmap latar;
    if (!QPixmapCache::find(kunci, &latar)) {
        latar = QPixmap(piksel);
        latar.setDevicePixelRatio(dpr);
        latar.fill(Qt::transparent);
        QPainter pl(&latar);
        gambarLatar(pl, k, warna_);
        pl.end();
        QPixmapCache::insert(kunci, latar);
    }
    p.drawPixmap(0, 0, latar);
}

void NeuCard::setWarna(const QColor& warna)
{
    if (warna_ == warna)
        return;
    warna_ = warna;
    update();
}
