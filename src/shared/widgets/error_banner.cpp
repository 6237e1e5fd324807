/*
 * Shows an error text in a rounded box and takes no room without one. The label holds the only
 * copy of the text: setTeks writes it, and teks, and through it kosong, read it back, so the size
 * hints and the painting follow from what the label holds. Call setTeks rather than changing the
 * label, since it also sets visibility and asks the layout to measure again.
 */
#include "shared/widgets/error_banner.h"

#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kDalam = 12; // inner spacing on every side
constexpr int kBawah = 12; // space below the box
} // namespace

ErrorBanner::ErrorBanner(std::optional<QString> teks, QWidget* parent)
    : QWidget(parent)
    , label_(new LabelTeks(this))
{
    setObjectName(QStringLiteral("errorBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* l = new QVBoxLayout(this);
    // The bottom margin is 12 + 12 = 24: inner spacing plus the strip paintEvent leaves bare below
    // the box. Both use kBawah, so the text stays centred in the box.
    l->setContentsMargins(kDalam, kDalam, kDalam, kDalam + kBawah);
    label_->setObjectName(QStringLiteral("errorBannerTeks"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_->setFont(theme::huruf(13));
    label_->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(theme::css(theme::warna::galatTeks)));
    l->addWidget(label_);
    setTeks(teks);
}

void ErrorBanner::setTeks(const std::optional<QString>& teks)
{
    const QString t = teks.value_or(QString());
    label_->setText(teks_label::potong(t));
    if (t.isEmpty()) {
        setVisible(false);
    } else if (parentWidget() || isVisible()) {
        setVisible(true);
    } else if (isHidden()) {
        // Not placed yet: undo the explicit hide so the layout it joins shows it (never a window of its own).
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    }
    updateGeometry();
}

QString ErrorBanner::teks() const
{
    return label_->text();
}

QSize ErrorBanner::sizeHint() const
{
    return kosong() ? QSize(0, 0) : QWidget::sizeHint();
}

QSize ErrorBanner::minimumSizeHint() const
{
    return kosong() ? QSize(0, 0) : QWidget::minimumSizeHint();
}

void ErrorBanner::paintEvent(QPaintEvent*)
{
    if (kosong())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-wide border inside the widget: at width 200 the path runs
    // from 0.5 to 199.5 and its stroke covers 0 to 200.
    const QRectF kotak = QRectF(rect().adjusted(0, 0, 0, -kBawah)).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(theme::c(theme::warna::galatBingkai), 1));
    p.setBrush(theme::c(theme::warna::galatIsi));
    p.drawRoundedRect(kotak, 8, 8);
}
