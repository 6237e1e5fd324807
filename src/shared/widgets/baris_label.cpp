/*
 * Builds a label-and-value row without a parent, so the caller must add it to a layout or delete
 * it.
 */
#include "shared/widgets/baris_label.h"

#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace baris_label {

QWidget* buat(const QString& label, const QString& nilai, const QString& namaNilai)
{
    // Checked before anything is created; callers must test for nullptr before they add the row.
    if (nilai.isEmpty())
        return nullptr;
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("barisLabel"));
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 3, 0, 3);
    auto* l = teks_label::teks(label, 13, 400, teks_label::abu());
    l->setFixedWidth(130);
    l->setWordWrap(true);
    h->addWidget(l, 0, Qt::AlignTop);
    auto* v = teks_label::teksPilih(nilai, 13);
    v->setObjectName(namaNilai);
    h->addWidget(v, 1);
    return w;
}

} // namespace baris_label
