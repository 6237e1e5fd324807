/*
 * Limits how many rows of a long list become widgets at once. One way ends in a grey note with the
 * number left out; the other ends in a button that replaces itself with the next batch, with
 * progress kept in a state shared from button to button.
 */
#include "shared/widgets/batas_baris.h"

#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace batas_baris {

QLabel* catatanSisa(std::size_t sisa, const QString& benda)
{
    auto* l = teks_label::teks(QStringLiteral("… dan %1 %2 lainnya").arg(sisa).arg(benda), 12, 400, teks_label::abu());
    l->setObjectName(QStringLiteral("sisaBaris"));
    return l;
}

void tambahCatatan(QBoxLayout* v, std::size_t sisa, const QString& benda)
{
    v->addWidget(catatanSisa(sisa, benda));
}

namespace {

struct Bertahap {
    Json baris;
    QString benda;
    std::function<QWidget*(const Json&)> buat;
    std::size_t maks = kMaks;
    std::size_t sudah = 0;
};

// Adds the next rows at index di of v, then the button for the rest, if any.
void tambahBerikut(QBoxLayout* v, int di, const std::shared_ptr<Bertahap>& b)
{
    const std::size_t akhir = std::min(b->baris.size(), b->sudah + b->maks);
    // sudah counts rows, not widgets: a row for which buat gives nullptr is passed for good, while
    // di moves only past inserted widgets. With 250 rows and maks 100, the buttons offer 150, then
    // 50, then none.
    for (; b->sudah < akhir; ++b->sudah)
        if (QWidget* w = b->buat(b->baris[b->sudah]))
            v->insertWidget(di++, w);
    if (b->sudah >= b->baris.size())
        return;
    const std::size_t sisa = b->baris.size() - b->sudah;
    auto* tombolSisa = tombol::buat(QStringLiteral("Tampilkan %1 %2 lainnya").arg(sisa).arg(b->benda),
                                    tombol::Gaya::Text, QStringLiteral("expand_more"));
    tombolSisa->setObjectName(QStringLiteral("tombolSisaBaris"));
    v->insertWidget(di, tombolSisa, 0, Qt::AlignLeft);
    QPointer<QBoxLayout> wadah(v);
    QObject::connect(tombolSisa, &QPushButton::clicked, tombolSisa, [wadah, tombolSisa, b] {
        if (!wadah)
            return;
        // Looked up at click time, since the layout may have changed since the button was added.
        const int posisi = wadah->indexOf(tombolSisa);
        if (posisi < 0)
            return;
        wadah->removeWidget(tombolSisa);
        tombolSisa->hide();
        // Deleted later because its own clicked signal is still running.
        tombolSisa->deleteLater();
        tambahBerikut(wadah, posisi, b);
    });
}

} // namespace

void tambahBertahap(QBoxLayout* v, const Json& baris, const QString& benda, std::function<QWidget*(const Json&)> buat,
                    std::size_t maks)
{
    if (!baris.is_array() || baris.empty())
        return;
    // A maks of 0 is raised to 1, or no click would ever add a row.
    auto b = std::make_shared<Bertahap>(Bertahap{baris, benda, std::move(buat), std::max<std::size_t>(maks, 1), 0});
    tambahBerikut(v, v->count(), b);
}

} // namespace batas_baris
