#include "shared/widgets/neu_card.h"

#include "shared/warna.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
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

} // namespace

void neu_card::gambarLatar(QPainter& p, const QRect& kotak, const QColor& warna)
{
    gambarBayangan(p, kotak, QPoint(kGeser, kGeser), theme::warna::bayanganGelap);
    gambarBayangan(p, kotak, QPoint(-kGeser, -kGeser), theme::warna::bayanganTerang);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(warna);
    p.drawRoundedRect(QRectF(kotak), NeuCard::kRadius, NeuCard::kRadius);
    p.restore();
}

namespace {

// How far the background reaches outside the card's box, how far from a corner of the box it still changes along
// an edge (the rounded corner and the corners of both shifted shadows), and the run of edge kept between two corners.
const int kLuar = kJangkau + kGeser;
const int kSudut = kLuar + NeuCard::kRadius + kGeser;
constexpr int kRuas = 128;

// The whole background (both shadows and the surface) of a box whose edges run kRuas pixels between their
// corners: any longer edge is that run laid end to end, so pieces of it draw the background of a box of any larger
// size, to the pixel, as plain copies (a stretched piece costs several times more to draw).
const QPixmap& latarSembilan(QRgb warna)
{
    static QHash<QRgb, QPixmap> cache;
    auto it = cache.find(warna);
    if (it != cache.end())
        return *it;
    if (cache.size() >= 32) // colours that follow a state are few; anything else is not kept for long
        cache.clear();
    const int sisi = 2 * kSudut + kRuas;
    QPixmap pm(sisi, sisi);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        neu_card::gambarLatar(p, QRect(kLuar, kLuar, sisi - 2 * kLuar, sisi - 2 * kLuar), QColor::fromRgba(warna));
    }
    return *cache.insert(warna, pm);
}

} // namespace

bool neu_card::gambarLatarSembilan(QPainter& p, const QRect& kotak, const QColor& warna)
{
    const int m = kSudut;
    const QRect tujuan = kotak.adjusted(-kLuar, -kLuar, kLuar, kLuar);
    if (tujuan.width() < 2 * m + 1 || tujuan.height() < 2 * m + 1)
        return false;
    const QPixmap& pm = latarSembilan(warna.rgba());
    const int s = pm.width();
    const int x0 = tujuan.left(), y0 = tujuan.top(), x1 = tujuan.right() + 1, y1 = tujuan.bottom() + 1;
    p.drawPixmap(x0, y0, pm, 0, 0, m, m);
    p.drawPixmap(x1 - m, y0, pm, s - m, 0, m, m);
    p.drawPixmap(x0, y1 - m, pm, 0, s - m, m, m);
    p.drawPixmap(x1 - m, y1 - m, pm, s - m, s - m, m, m);
    for (int x = x0 + m; x < x1 - m; x += kRuas) {
        const int w = std::min(kRuas, x1 - m - x);
        p.drawPixmap(x, y0, pm, m, 0, w, m);
        p.drawPixmap(x, y1 - m, pm, m, s - m, w, m);
    }
    for (int y = y0 + m; y < y1 - m; y += kRuas) {
        const int h = std::min(kRuas, y1 - m - y);
        p.drawPixmap(x0, y, pm, 0, m, m, h);
        p.drawPixmap(x1 - m, y, pm, s - m, m, m, h);
    }
    // The middle is the surface alone.
    const QRect tengah(x0 + m, y0 + m, x1 - x0 - 2 * m, y1 - y0 - 2 * m);
    if (warna.alpha() == 255)
        p.fillRect(tengah, warna);
    else
        p.drawPixmap(tengah, pm, QRect(m, m, 1, 1));
    return true;
}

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
    // The nine-patch meets on whole pixels only at a whole scale.
    if (devicePixelRatioF() != 1.0 || !neu_card::gambarLatarSembilan(p, k, warna_))
        neu_card::gambarLatar(p, k, warna_);
}

void NeuCard::setWarna(const QColor& warna)
{
    if (warna_ == warna)
        return;
    warna_ = warna;
    update();
}
