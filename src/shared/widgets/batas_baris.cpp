#include "shared/widgets/batas_baris.h"

#include "shared/widgets/teks_label.h"

#include <QBoxLayout>
#include <QLabel>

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

} // namespace batas_baris
