#include "shared/widgets/teks_label.h"

#include "shared/warna.h"

#include <QLabel>

namespace teks_label {

QString potong(const QString& isi)
{
    qsizetype n = isi.size();
    const bool dipotong = n > kPanjangTampil;
    if (dipotong) {
        n = kPanjangTampil;
        if (isi.at(n - 1).isHighSurrogate()) // never half a character
            --n;
    }
    // A word longer than kPanjangKata gets a place to wrap after every kPanjangKata characters, so that no text
    // makes its label, card or window wider than the page (a wrapping label is at least as wide as its longest word).
    QString out;
    out.reserve(n + n / kPanjangKata + 1);
    qsizetype kata = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = isi.at(i);
        if (c.isSpace() || c == QChar(0x200B)) {
            kata = 0;
        } else if (!c.isLowSurrogate() && ++kata > kPanjangKata) {
            out += QChar(0x200B);
            kata = 1;
        }
        out += c;
    }
    if (dipotong)
        out += QChar(0x2026);
    return out;
}

void setel(QLabel* l, const QString& isi)
{
    if (l)
        l->setText(potong(isi));
}

QLabel* teks(const QString& isi, int ukuran, int bobot, const QString& gaya)
{
    auto* l = new LabelTeks(potong(isi));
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
