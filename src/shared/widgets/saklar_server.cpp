/*
 * Draws a switch whose knob follows nyala_ alone. A click is turned into a request for the
 * opposite state, and setNyala later stores the answer and repaints. Measuring and painting use
 * the same track constants, so both follow when one is changed.
 */
#include "shared/widgets/saklar_server.h"

#include "shared/warna.h"
#include "shared/widgets/label_kit.h"

#include <QPainter>

namespace {
constexpr int kLebarJalur = 44;
constexpr int kTinggiJalur = 24;
constexpr int kJarak = 10; // between the track and the label
} // namespace

SaklarServer::SaklarServer(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("saklarServer"));
    setText(label);
    // Not checkable, so the base class keeps no on/off state of its own that could drift from
    // nyala_.
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(theme::huruf(14));
    label_kit::tandai(this, label_kit::Jenis::Pilihan, label);
    // nyala_ is read at the click, so two clicks before setNyala runs ask for the same state.
    connect(this, &QAbstractButton::clicked, this, [this] { emit dimintaUbah(!nyala_); });
}

void SaklarServer::setNyala(bool nyala)
{
    if (nyala == nyala_)
        return;
    nyala_ = nyala;
    setAccessibleDescription(nyala ? QStringLiteral("aktif") : QStringLiteral("nonaktif"));
    update();
}

QSize SaklarServer::sizeHint() const
{
    const int teks = text().isEmpty() ? 0 : kJarak + fontMetrics().horizontalAdvance(text());
    // The 4 spare pixels hold the 2 pixel offset of the track on each side, where the focus ring
    // runs.
    return {kLebarJalur + teks + 4, std::max(kTinggiJalur + 4, fontMetrics().height())};
}

void SaklarServer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF jalur(2, (height() - kTinggiJalur) / 2.0, kLebarJalur, kTinggiJalur);
    const qreal jari = kTinggiJalur / 2.0;
    QColor warnaJalur = nyala_ ? theme::c(theme::warna::primer) : theme::c(theme::warna::garis);
    if (!isEnabled())
        warnaJalur.setAlphaF(0.45);
    if (hasFocus()) {
        p.setPen(QPen(theme::c(theme::warna::primer), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(jalur.adjusted(-2, -2, 2, 2), jari + 2, jari + 2);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(warnaJalur);
    p.drawRoundedRect(jalur, jari, jari);
    const qreal d = kTinggiJalur - 6;
    // The knob is 18 wide with a gap of 3: its left edge is at 46 - 18 - 3 = 25 when on and at 2 +
    // 3 = 5 when off.
    const qreal x = nyala_ ? jalur.right() - d - 3 : jalur.left() + 3;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, jalur.top() + 3, d, d));
    if (!text().isEmpty()) {
        p.setPen(isEnabled() ? theme::c(theme::warna::tinta) : theme::c(theme::warna::sekunder));
        p.drawText(QRectF(jalur.right() + kJarak, 0, width() - jalur.right() - kJarak, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}
