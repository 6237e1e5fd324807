// pilih_tanggal: one date picked on a calendar in a kit dialog ("Batal" / "Pilih"), awaited as a task. Tests answer
// it like any other modal: dialog_kit::setNextAnswer(QDate) picks that date, an invalid value cancels.
#pragma once

#include <QDate>
#include <QString>
#include <qcorotask.h>

#include <optional>

class QWidget;

namespace pilih_tanggal {

// The calendar opens on awal (clamped into min..maks) and offers only the days from min to maks; a double click
// on a day or "Pilih" answers that day, "Batal", Esc or a click beside the dialog answers nothing.
QCoro::Task<std::optional<QDate>> pilih(QWidget* konteks, QString judul, QDate awal, QDate min, QDate maks);

} // namespace pilih_tanggal
