#include "shared/widgets/tombol_melayang.h"

#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/tombol.h"

#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include <algorithm>

namespace {
constexpr int kMargin = 20;
constexpr int kTinggi = 48;
constexpr const char* kPaddingAsli = "kasoraPaddingBawahAsli";
} // namespace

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
    tata();
}

int TombolMelayang::ruang() const
{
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
        if (!daftar->property(kPaddingAsli).isValid())
            daftar->setProperty(kPaddingAsli, m.bottom());
        m.setBottom(std::max(daftar->property(kPaddingAsli).toInt(), ruang()));
        daftar->setPadding(m);
        return;
    }
    auto* gulir = qobject_cast<QScrollArea*>(w);
    if (!gulir)
        gulir = w->findChild<QScrollArea*>();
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
    if (o == host_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest))
        tata();
    return QObject::eventFilter(o, e);
}

void TombolMelayang::tata()
{
    const QSize s = tombol_->sizeHint().expandedTo(QSize(0, kTinggi));
    tombol_->resize(s);
    tombol_->move(host_->width() - s.width() - kMargin, host_->height() - s.height() - kMargin);
}
