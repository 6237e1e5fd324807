/*
 * Gathers the texts a widget tree shows, each with the prefix of its kind. A mark is two dynamic
 * properties stored on the widget itself, so nothing is kept here between calls. The walk asks
 * every widget it reaches for its labels, and a mark normally wins over a text guessed from the
 * widget's class. Whichever way a text is found, it is cleaned and checked for length before it
 * joins the list.
 */
#include "shared/widgets/label_kit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

namespace label_kit {
namespace {

QString namaJenis(Jenis j)
{
    switch (j) {
    case Jenis::Kolom:
        return QStringLiteral("Kolom");
    case Jenis::Tombol:
        return QStringLiteral("Tombol");
    case Jenis::Tab:
        return QStringLiteral("Tab");
    case Jenis::Pilihan:
        return QStringLiteral("Pilihan");
    case Jenis::Judul:
        return QStringLiteral("Judul");
    }
    return {};
}

void tambah(QStringList& ke, const QString& awal, const QString& teks)
{
    const QString t = bersihkan(teks);
    // The limit counts the cleaned text without its prefix: 80 characters pass, 81 are dropped
    // whole, not cut.
    if (t.isEmpty() || t.size() > 80)
        return;
    ke << awal + t;
}

// A button's text without the "&" of its keyboard shortcut.
QString tanpaAmpersand(QString t)
{
    // A doubled "&" is Qt's way to write a real one, so it is parked as \x01 while the single ones
    // go: "A && &B" becomes "A & B".
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return t;
}

void jalan(const QWidget* w, QStringList& ke)
{
    ke << labelWidget(w);
    for (QObject* o : w->children()) {
        auto* anak = qobject_cast<QWidget*>(o);
        // A child skipped here takes its whole subtree with it. The root is never tested, so a
        // hidden root still yields labels.
        if (anak && !anak->isHidden() && !anak->isWindow())
            jalan(anak, ke);
    }
}

} // namespace

void tandai(QWidget* w, Jenis jenis, const QString& teks)
{
    w->setProperty(kLabel, teks);
    w->setProperty(kJenis, namaJenis(jenis));
}

void abaikan(QWidget* w)
{
    // An empty QString still makes a valid QVariant, so labelWidget sees a mark, finds no kind and
    // returns nothing; an invalid QVariant would remove the property and bring the guessing back.
    w->setProperty(kLabel, QString());
    w->setProperty(kJenis, QString());
}

QString awalan(Jenis jenis)
{
    return namaJenis(jenis) + QStringLiteral(": ");
}

QString bersihkan(const QString& teks)
{
    static const QRegularExpression spasi(QStringLiteral("\\s+"));
    QString t = teks;
    t.replace(spasi, QStringLiteral(" "));
    return t.trimmed();
}

QStringList labelWidget(const QWidget* w)
{
    QStringList hasil;
    const QVariant label = w->property(kLabel);
    const QString jenis = w->property(kJenis).toString();
    // A tab bar marked as Tab still lists its own tabs, not the marked text; one passed to abaikan
    // has an empty kind and falls through to the next branch.
    if (auto* tab = qobject_cast<const QTabBar*>(w); tab && (!label.isValid() || jenis == QLatin1String("Tab"))) {
        for (int i = 0; i < tab->count(); ++i)
            tambah(hasil, awalan(Jenis::Tab), tanpaAmpersand(tab->tabText(i)));
        return hasil;
    }
    if (label.isValid()) {
        if (!jenis.isEmpty())
            tambah(hasil, jenis + QStringLiteral(": "), label.toString());
        return hasil;
    }
    if (auto* cek = qobject_cast<const QCheckBox*>(w))
        tambah(hasil, awalan(Jenis::Pilihan), tanpaAmpersand(cek->text()));
    else if (auto* tombol = qobject_cast<const QPushButton*>(w))
        tambah(hasil, awalan(Jenis::Tombol), tanpaAmpersand(tombol->text()));
    else if (auto* baris = qobject_cast<const QLineEdit*>(w))
        tambah(hasil, awalan(Jenis::Kolom), baris->placeholderText());
    return hasil;
}

QStringList labelDiBawah(const QWidget* root)
{
    QStringList hasil;
    if (root)
        jalan(root, hasil);
    return hasil;
}

} // namespace label_kit
