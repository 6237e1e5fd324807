// The message of a form whose banner stands at the top of a scrolled column: showing or clearing it never moves
// what is under the pointer (the scroll position takes up the banner's change of height), and a message whose
// banner is then out of view also shows as a red message bar, so a press on "Simpan" at the bottom of a long
// form never seems to do nothing.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class ErrorBanner;
class QWidget;

namespace pesan_form {

void tampilkan(ErrorBanner* banner, const std::optional<QString>& pesan);

// The check of a form's required fields (text, date and drop-down fields of the kit), in the order given: every
// shown field left empty is named at once by its own label ("Belum diisi: Kode SIP, Mulai, No. PO"), each shows
// "Wajib diisi" under it, and the first takes the keyboard. Nothing when all are filled.
std::optional<QString> periksaWajib(const QList<QWidget*>& kolom);
// The label a field shows, without the hint in brackets that follows it ("Term (mis. Net 30)" is "Term").
QString labelKolom(const QWidget* kolom);

} // namespace pesan_form
