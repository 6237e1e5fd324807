/*
 * Shows a calendar in a dialog and awaits one date. A prepared answer, when there is one, is used
 * before any widget is built; otherwise both ways of choosing close the panel with a QDate, which
 * the code after the wait checks.
 */
#include "shared/widgets/pilih_tanggal.h"

#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dialog_kit_dalam.h"
#include "shared/widgets/tombol.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pilih_tanggal {

QCoro::Task<std::optional<QDate>> pilih(QWidget* konteks, QString judul, QDate awal, QDate min, QDate maks)
{
    if (auto j = dialog_kit::dalam::ambilJawaban()) {
        // Only a valid QDate counts as a choice; any other prepared value is a cancel.
        if (j->typeId() != QMetaType::QDate || !j->toDate().isValid())
            co_return std::nullopt;
        co_return j->toDate();
    }
    auto* panel = new dialog_kit::Panel(konteks, judul, dialog_kit::Bentuk::Dialog);
    auto* kalender = new QCalendarWidget;
    kalender->setObjectName(QStringLiteral("kalenderPilih"));
    kalender->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    kalender->setGridVisible(false);
    // Limits apply only as a valid, ordered pair; otherwise the calendar keeps its own range,
    // which the clamp below then uses.
    if (min.isValid() && maks.isValid() && min <= maks)
        kalender->setDateRange(min, maks);
    if (awal.isValid())
        kalender->setSelectedDate(std::clamp(awal, kalender->minimumDate(), kalender->maximumDate()));
    kalender->setMinimumSize(320, 240);
    panel->isi()->addWidget(kalender);
    panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QVariant());
    auto* ok = panel->tambahTombolAksi(tombol::buat(QStringLiteral("Pilih"), tombol::Gaya::Filled));
    ok->setObjectName(QStringLiteral("tombolPilihTanggal"));
    QObject::connect(kalender, &QCalendarWidget::activated, panel, [panel](QDate d) { panel->tutup(d); });
    QObject::connect(ok, &QPushButton::clicked, panel, [panel, kalender] { panel->tutup(kalender->selectedDate()); });
    const QVariant v = co_await panel->tunggu();
    // "Batal" closes with an empty QVariant, which fails this type test and so answers nothing.
    if (v.typeId() != QMetaType::QDate || !v.toDate().isValid())
        co_return std::nullopt;
    co_return v.toDate();
}

} // namespace pilih_tanggal
