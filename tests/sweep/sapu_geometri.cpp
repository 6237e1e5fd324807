#include "sapu_geometri.h"

#include "core/izin.h"
#include "core/layanan.h"
#include "features/masukan/tombol_masukan.h"
#include "shared/navigasi.h"
#include "shared/widgets/tombol_melayang.h"

#include <QAbstractButton>
#include <QBrush>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QStringList>

namespace sapu_geometri {
namespace {

QString namaKontrol(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (!b->text().trimmed().isEmpty())
            return QLatin1Char('"') + b->text() + QLatin1Char('"');
        if (!b->toolTip().isEmpty())
            return QLatin1Char('"') + b->toolTip() + QLatin1Char('"');
    }
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName();
}

QString tertutup(QWidget* jendela, QWidget* tombol, const QString& nama)
{
    const QRect r(tombol->mapTo(jendela, QPoint()), tombol->size());
    const QList<QWidget*> di = tombol_melayang::kontrolDi(jendela, r, {tombol});
    if (di.isEmpty())
        return {};
    QStringList nama2;
    for (const QWidget* w : di)
        nama2 << namaKontrol(w);
    return nama + QStringLiteral(" menutupi ") + nama2.join(QStringLiteral(", "));
}

// The brush a widget that fills itself paints with.
QBrush kuas(const QWidget* w)
{
    return w->palette().brush(w->backgroundRole());
}

} // namespace

QStringList isiGanda(QWidget* jendela)
{
    // A widget that covers (nearly) the whole window and fills itself with the brush already painted under it paints
    // the whole window over again at every paint of it, for nothing: the window is filled by Qt.
    QStringList salah;
    const QRect penuh = jendela->rect();
    const qint64 luasPenuh = qint64(penuh.width()) * penuh.height();
    if (luasPenuh <= 0)
        return salah;
    for (QWidget* w : jendela->findChildren<QWidget*>()) {
        if (!w->autoFillBackground() || !w->isVisible() || w->isWindow())
            continue;
        const QRect r = QRect(w->mapTo(jendela, QPoint()), w->size()).intersected(penuh);
        if (qint64(r.width()) * r.height() * 100 < luasPenuh * 90)
            continue;
        // What is under it: the nearest ancestor that fills itself, or the window.
        QWidget* bawah = w->parentWidget();
        while (bawah && bawah != jendela && !bawah->isWindow() && !bawah->autoFillBackground())
            bawah = bawah->parentWidget();
        if (bawah && kuas(bawah) == kuas(w))
            salah << QStringLiteral("%1#%2 mengisi jendela lagi dengan warna yang sudah ada di bawahnya")
                         .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }
    return salah;
}

QString periksa(QWidget* jendela, Layanan& layanan, Navigator& nav)
{
    QStringList salah;
    // Let the page's own floating buttons settle after the last layout.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    salah << isiGanda(jendela);
    for (QPushButton* b : jendela->findChildren<QPushButton*>(QStringLiteral("tombolMelayang")))
        if (b->isVisible())
            if (QString s = tertutup(jendela, b, QLatin1Char('"') + b->text() + QLatin1Char('"')); !s.isEmpty())
                salah << s;
    Izin& izin = layanan.izin();
    const QStringList lama = izin.kunci();
    if (!lama.contains(QStringLiteral("MASUKAN_MENU")))
        izin.setKunci(lama + QStringList{QStringLiteral("MASUKAN_MENU")});
    {
        TombolMasukan masukan(layanan, nav, jendela);
        masukan.perbarui();
        if (masukan.isVisible())
            if (QString s = tertutup(jendela, &masukan, QStringLiteral("tombol masukan")); !s.isEmpty())
                salah << s;
    }
    if (izin.kunci() != lama)
        izin.setKunci(lama);
    return salah.join(QLatin1Char('\n'));
}

} // namespace sapu_geometri
