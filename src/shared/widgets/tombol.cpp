/*
 * Creates buttons and keeps their look in dynamic properties: the kind, the red and orange marks
 * and the icon's name live on the button itself, so there is no other state to keep in step. Each
 * setter of a kind or mark writes its property, redraws the icon in the colour that now fits and
 * polishes the button again. The icon has to be redrawn because its colour is fixed in the picture
 * when it is made.
 */
#include "shared/widgets/tombol.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/label_kit.h"

#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace tombol {
namespace {

const char* namaGaya(Gaya g)
{
    switch (g) {
    case Gaya::Raised:
        return theme::gaya::raised;
    case Gaya::Filled:
        return theme::gaya::filled;
    case Gaya::Outlined:
        return theme::gaya::outlined;
    case Gaya::Text:
        return theme::gaya::text;
    }
    return theme::gaya::filled;
}

// Red and orange change only outlined and text buttons; raised and filled ones keep white. Red is
// tested first, so a text button carrying both marks gets the galat colour.
QColor warnaTeks(Gaya g, bool merah, bool oranye = false)
{
    if (merah && (g == Gaya::Outlined || g == Gaya::Text))
        return theme::c(theme::warna::galat);
    if (oranye && (g == Gaya::Outlined || g == Gaya::Text))
        return theme::c(theme::warna::peringatan);
    switch (g) {
    case Gaya::Raised:
    case Gaya::Filled:
        return Qt::white;
    case Gaya::Outlined:
        return theme::c(theme::warna::tombolGaris);
    case Gaya::Text:
        return theme::c(theme::warna::primer);
    }
    return Qt::white;
}

// Reads the kind back from the property setGaya wrote. A button that never went through setGaya
// matches none of the names and counts as Filled.
Gaya gayaDari(const QPushButton* b)
{
    const QString n = b->property("gaya").toString();
    if (n == QLatin1String(theme::gaya::raised))
        return Gaya::Raised;
    if (n == QLatin1String(theme::gaya::outlined))
        return Gaya::Outlined;
    if (n == QLatin1String(theme::gaya::text))
        return Gaya::Text;
    return Gaya::Filled;
}

void warnaiIkon(QPushButton* b, Gaya gaya)
{
    // Without a stored name the icon is left as it is, so one set directly with setIcon survives a
    // change of kind.
    const QString namaIkon = b->property("kasoraIkon").toString();
    if (!namaIkon.isEmpty())
        b->setIcon(::ikon::icon(
            namaIkon,
            warnaTeks(gaya, b->property(theme::kPropBahaya).toBool(), b->property(theme::kPropPeringatan).toBool()),
            18));
}

} // namespace

bool bahaya(const QPushButton* b)
{
    // A null button reads as unmarked; the setters, in contrast, need a real button.
    return b && b->property(theme::kPropBahaya).toBool();
}

void setBahaya(QPushButton* b, bool merah)
{
    b->setProperty(theme::kPropBahaya, merah);
    warnaiIkon(b, gayaDari(b));
    // Style sheet rules that select on a property are not evaluated again when the property
    // changes, so the style is taken off and put on again.
    b->style()->unpolish(b);
    b->style()->polish(b);
}

bool peringatan(const QPushButton* b)
{
    return b && b->property(theme::kPropPeringatan).toBool();
}

void setPeringatan(QPushButton* b, bool oranye)
{
    b->setProperty(theme::kPropPeringatan, oranye);
    warnaiIkon(b, gayaDari(b));
    b->style()->unpolish(b);
    b->style()->polish(b);
}

void setGaya(QPushButton* b, Gaya gaya)
{
    b->setProperty("gaya", QString::fromLatin1(namaGaya(gaya)));
    if (gaya == Gaya::Raised) {
        // The widget owns its effect and deletes the previous one when another is set, so repeated
        // calls leave a single shadow.
        auto* bayangan = new QGraphicsDropShadowEffect(b);
        bayangan->setColor(theme::c(theme::warna::bayanganGelap));
        bayangan->setOffset(0, 2);
        bayangan->setBlurRadius(8);
        b->setGraphicsEffect(bayangan);
    } else {
        // Setting null also deletes the shadow left from a time as a raised button.
        b->setGraphicsEffect(nullptr);
    }
    warnaiIkon(b, gaya);
    b->style()->unpolish(b);
    b->style()->polish(b);
}

Gaya gaya(const QPushButton* b)
{
    return gayaDari(b);
}

void setIkon(QPushButton* b, const QString& namaIkon)
{
    // An unset property reads as an empty string, so clearing a button that has no icon name stops
    // here too.
    if (b->property("kasoraIkon").toString() == namaIkon)
        return;
    if (namaIkon.isEmpty()) {
        // An invalid QVariant removes the dynamic property, so later colour changes find no name
        // to draw.
        b->setProperty("kasoraIkon", QVariant());
        b->setIcon(QIcon());
        return;
    }
    b->setProperty("kasoraIkon", namaIkon);
    b->setIconSize(QSize(18, 18));
    warnaiIkon(b, gayaDari(b));
}

QPushButton* buat(const QString& teks, Gaya gaya, const QString& namaIkon, QWidget* parent)
{
    auto* b = new QPushButton(teks, parent);
    b->setCursor(Qt::PointingHandCursor);
    if (!namaIkon.isEmpty()) {
        // The name must be stored before setGaya, which draws the icon from it.
        b->setProperty("kasoraIkon", namaIkon);
        b->setIconSize(QSize(18, 18));
    }
    setGaya(b, gaya);
    // A button made without its text (a card filled later for each row) is offered with the text it shows then.
    if (!teks.isEmpty())
        label_kit::tandai(b, label_kit::Jenis::Tombol, teks);
    return b;
}

QToolButton* ikon(const QString& namaIkon, const QString& tooltip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setProperty("gaya", QStringLiteral("ikon"));
    b->setIcon(::ikon::icon(namaIkon, theme::c(theme::warna::tinta), 22));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    label_kit::abaikan(b);
    return b;
}

} // namespace tombol
