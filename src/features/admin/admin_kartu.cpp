/*
 * Builds cards and section headings for lists and refills them in place, so that one widget can
 * serve another row. A builder marks its widget, a card with a property and a heading with its
 * object name, and the matching isi function tests that mark before it relies on the layout
 * positions the builder laid down. The card builders fill their texts through the same isi
 * function, so a new card and a refilled one come out alike. A change to a builder's layout needs
 * the same change in its isi function.
 */
#include "features/admin/admin_kartu.h"

#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace admin_kartu {

namespace {
// Both kinds of card are NeuCard, so a type cast cannot tell them apart; these property names do.
const char* const kRingkas = "kasoraKartuRingkas";
const char* const kNamaJumlah = "kasoraKartuNamaJumlah";
} // namespace

NeuCard* ringkas(const QString& judul, const QStringList& baris)
{
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 10, 16, 10);
    v->setSpacing(2);
    auto* j = teks_label::teksPilih(judul, 14, 600);
    j->setObjectName(QStringLiteral("kartuJudul"));
    v->addWidget(j);
    auto* kartu = new NeuCard(isi);
    // The mark has to be set before the fill, which refuses an unmarked card.
    kartu->setProperty(kRingkas, true);
    isiRingkas(kartu, judul, baris);
    return kartu;
}

bool isiRingkas(QWidget* w, const QString& judul, const QStringList& baris)
{
    // A null w or another kind of widget ends in false: the cast gives null, and a property never
    // set reads as false.
    auto* kartu = qobject_cast<NeuCard*>(w);
    if (!kartu || !kartu->property(kRingkas).toBool())
        return false;
    // Item 0 is the title, the items from 1 on are the line labels; the unchecked casts rest on
    // this order.
    auto* v = static_cast<QVBoxLayout*>(kartu->child()->layout());
    teks_label::setel(static_cast<QLabel*>(v->itemAt(0)->widget()), judul);
    // The card's line labels in turn, more made when the row has more, those left over hidden and nameless.
    int k = 1;
    // Empty lines take no label. A card with three line labels refilled with "A", "", "B" puts A
    // in label 1 and B in label 2, and label 3 is hidden below.
    for (const QString& b : baris) {
        if (b.isEmpty())
            continue;
        QLabel* l = nullptr;
        if (k < v->count()) {
            l = static_cast<QLabel*>(v->itemAt(k)->widget());
        } else {
            l = teks_label::teksPilih(QString(), 12, 400, theme::css(theme::warna::sekunder));
            // Joins the layout before show(): a label without a parent would come up as a window
            // of its own.
            v->addWidget(l);
        }
        ++k;
        l->setObjectName(QStringLiteral("kartuDetail"));
        teks_label::setel(l, b);
        l->show();
    }
    for (; k < v->count(); ++k) {
        QWidget* l = v->itemAt(k)->widget();
        l->hide();
        // Without the name, a search for "kartuDetail" finds only the lines in use.
        l->setObjectName(QString());
    }
    return true;
}

NeuCard* namaJumlah(const QString& nama, const QString& jumlah, const QString& catatan)
{
    auto* isi = new QWidget;
    auto* h = new QHBoxLayout(isi);
    h->setContentsMargins(16, 12, 16, 12);
    h->addWidget(teks_label::teksPilih(QString(), 14, 500), 1);
    auto* kanan = new QVBoxLayout;
    kanan->setSpacing(2);
    auto* angka = teks_label::teksPilih(QString(), 14, 700, theme::css(theme::warna::primer));
    angka->setObjectName(QStringLiteral("kartuJumlah"));
    angka->setWordWrap(false);
    angka->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kanan->addWidget(angka);
    auto* c = teks_label::teks(QString(), 11, 400, teks_label::abu());
    c->setAlignment(Qt::AlignRight);
    kanan->addWidget(c);
    h->addLayout(kanan);
    auto* kartu = new NeuCard(isi);
    kartu->setProperty(kNamaJumlah, true);
    isiNamaJumlah(kartu, nama, jumlah, catatan);
    return kartu;
}

bool isiNamaJumlah(QWidget* w, const QString& nama, const QString& jumlah, const QString& catatan)
{
    auto* kartu = qobject_cast<NeuCard*>(w);
    if (!kartu || !kartu->property(kNamaJumlah).toBool())
        return false;
    QLayout* h = kartu->child()->layout();
    auto* kiri = static_cast<QLabel*>(h->itemAt(0)->widget());
    kiri->setObjectName(QStringLiteral("kartuNama"));
    teks_label::setel(kiri, nama);
    // The right side is a nested column: the amount is item 0, the note item 1.
    QLayout* kanan = h->itemAt(1)->layout();
    teks_label::setel(static_cast<QLabel*>(kanan->itemAt(0)->widget()), jumlah);
    auto* c = static_cast<QLabel*>(kanan->itemAt(1)->widget());
    teks_label::setel(c, catatan);
    kartu_baris::tampilkanBagian(c, !catatan.isEmpty(), "kartuCatatan");
    return true;
}

QWidget* judulBagian(const QString& teks)
{
    auto* l = teks_label::teks(teks, 15, 700);
    l->setObjectName(QStringLiteral("judulBagian"));
    l->setContentsMargins(16, 14, 16, 4);
    return l;
}

bool isiJudulBagian(QWidget* w, const QString& teks)
{
    // w must not be null here, since its name is read before the cast.
    auto* l = w->objectName() == QLatin1String("judulBagian") ? qobject_cast<QLabel*>(w) : nullptr;
    if (l)
        teks_label::setel(l, teks);
    return l;
}

} // namespace admin_kartu
