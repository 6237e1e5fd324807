// Small pieces the administration screens share: the "-" for a missing text, a titled card with grey lines,
// and a card row with a name on the left and an amount (with an optional note under it) on the right.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class NeuCard;
class QWidget;

namespace admin_kartu {

// A compact card: the title in bold and each non-empty line under it in small grey type.
NeuCard* ringkas(const QString& judul, const QStringList& baris);
// Fills a card made by ringkas with another row's title and lines (a list's refill); false when w is no such card.
bool isiRingkas(QWidget* w, const QString& judul, const QStringList& baris);
// Name on the left, the amount in bold blue on the right, the note in small grey type under the amount.
NeuCard* namaJumlah(const QString& nama, const QString& jumlah, const QString& catatan = {});
// Fills a card made by namaJumlah with another row's texts (a list's refill); false when w is no such card.
bool isiNamaJumlah(QWidget* w, const QString& nama, const QString& jumlah, const QString& catatan = {});
// A bold section heading between cards.
QWidget* judulBagian(const QString& teks);
// Gives a heading made by judulBagian another text (a list's refill); false when w is no such heading.
bool isiJudulBagian(QWidget* w, const QString& teks);

} // namespace admin_kartu
