#include "shared/widgets/teks_label.h"

#include "shared/warna.h"

#include <QLabel>

namespace teks_label {

QString potong(const QString& isi)
{
    if (isi.size() <= kPanjangTampil)
        return isi;
    qsizetype n = kPanjangTampil;
    if (isi.at(n - 1).isHighSurrogate()) // never half a character
        --n;
    return isi.left(n) + QChar(0x2026);
}

QLabel* teks(const QString& isi, int ukuran, int bobot, const QString& gaya)
{
    auto* l = new QLabel(potong(isi));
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

} // namespace teks_label
