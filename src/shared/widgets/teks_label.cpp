#include "shared/widgets/teks_label.h"

#include "shared/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace teks_label {

QLabel* teks(const QString& isi, int ukuran, int bobot, const QString& gaya)
{
    auto* l = new QLabel(isi);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(theme::huruf(ukuran, bobot));
    if (!gaya.isEmpty())
        l->setStyleSheet(gaya);
    return l;
}

QLabel* teksPilih(const QString& isi, int ukuran, int bobot, const QString& warnaCss)
{
    QLabel* l = teks(isi, ukuran, bobot, warnaCss.isEmpty() ? QString() : QStringLiteral("color: %1;").arg(warnaCss));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QString abu()
{
    return QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder));
}

QWidget* barisLabel(const QString& label, const QString& nilai, const QString& namaNilai)
{
    if (nilai.isEmpty())
        return nullptr;
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("barisLabel"));
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 3, 0, 3);
    auto* l = teks(label, 13, 400, abu());
    l->setFixedWidth(130);
    l->setWordWrap(true);
    h->addWidget(l, 0, Qt::AlignTop);
    auto* v = teksPilih(nilai, 13);
    v->setObjectName(namaNilai);
    h->addWidget(v, 1);
    return w;
}

} // namespace teks_label
