#include "features/admin/admin_kartu.h"

#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace admin_kartu {

NeuCard* ringkas(const QString& judul, const QStringList& baris)
{
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 10, 16, 10);
    v->setSpacing(2);
    auto* j = teks_label::teksPilih(judul, 14, 600);
    j->setObjectName(QStringLiteral("kartuJudul"));
    v->addWidget(j);
    for (const QString& b : baris) {
        if (b.isEmpty())
            continue;
        auto* l = teks_label::teksPilih(b, 12, 400, theme::css(theme::warna::sekunder));
        l->setObjectName(QStringLiteral("kartuDetail"));
        v->addWidget(l);
    }
    return new NeuCard(isi);
}

NeuCard* namaJumlah(const QString& nama, const QString& jumlah, const QString& catatan)
{
    auto* isi = new QWidget;
    auto* h = new QHBoxLayout(isi);
    h->setContentsMargins(16, 12, 16, 12);
    auto* kiri = teks_label::teksPilih(nama, 14, 500);
    kiri->setObjectName(QStringLiteral("kartuNama"));
    h->addWidget(kiri, 1);
    auto* kanan = new QVBoxLayout;
    kanan->setSpacing(2);
    auto* angka = teks_label::teksPilih(jumlah, 14, 700, theme::css(theme::warna::primer));
    angka->setObjectName(QStringLiteral("kartuJumlah"));
    angka->setWordWrap(false);
    angka->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kanan->addWidget(angka);
    if (!catatan.isEmpty()) {
        auto* c = teks_label::teks(catatan, 11, 400, teks_label::abu());
        c->setObjectName(QStringLiteral("kartuCatatan"));
        c->setAlignment(Qt::AlignRight);
        kanan->addWidget(c);
    }
    h->addLayout(kanan);
    return new NeuCard(isi);
}

QWidget* judulBagian(const QString& teks)
{
    auto* l = teks_label::teks(teks, 15, 700);
    l->setObjectName(QStringLiteral("judulBagian"));
    l->setContentsMargins(16, 14, 16, 4);
    return l;
}

} // namespace admin_kartu
