/*
 * Lays out a white cloud icon and a wrapping sentence in a strip that paints its own background.
 * It holds no connection state: the app root shows or hides it as ConnectivityStatus changes.
 */
#include "app/banner_offline.h"

#include "shared/ikon.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
const QColor kOranyeTua(0xC2, 0x41, 0x0C);
}

BannerOffline::BannerOffline(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bannerOffline"));
    setProperty(message_bar::kJagaBawah, true); // message bars stack above it
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* awan = ikon::label(u"cloud_off", 18, Qt::white, this);
    awan->setObjectName(QStringLiteral("ikonOffline"));
    auto* label = new LabelTeks(teks(), this);
    label->setObjectName(QStringLiteral("teksOffline"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 13px; font-weight: 600; background: transparent;"));

    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(14, 8, 14, 8);
    h->setSpacing(10);
    h->addWidget(awan, 0, Qt::AlignVCenter);
    // The stretch gives the sentence all width the icon leaves over.
    h->addWidget(label, 1);
}

QString BannerOffline::teks()
{
    return QStringLiteral("Offline, menampilkan data terakhir. Data baru akan disimpan dan dikirim saat online.");
}

// Qt paints child widgets after their parent, so icon and text land on top of this fill; the
// label's transparent background lets the colour through.
void BannerOffline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kOranyeTua);
}
