// VerifikasiScreen ("/verifikasi"): recorded expenses of the period with a filter by mark and the counts per
// mark; finance marks each one "Cocok" or "Tidak Cocok" (the latter with a required note).
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <utility>
#include <vector>

class BarisChip;
class HalamanDaftar;
class KolomTeks;
class Layanan;
class NeuCard;
class QLabel;
class VerifikasiController;

namespace verifikasi {
// The filter chips in screen order: (label, value sent as "status").
const std::vector<std::pair<QString, QString>>& chipFilter();
// "Cocok" green, "Tidak Cocok" red, anything else (shown as "Belum" when empty) orange.
QColor warnaTanda(const QString& status);
} // namespace verifikasi

class VerifikasiScreen : public QWidget {
    Q_OBJECT
public:
    explicit VerifikasiScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~VerifikasiScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    BarisChip* chip() const { return chip_; }
    const QString& filter() const { return filter_; }

    // Selects a filter chip and loads its list (the chip already selected loads again).
    void _chipFilter(const QString& nilai);
    // The mark dialog for a row: "Cocok" or "Tidak Cocok". A refused note or a failed save keeps the dialog
    // open with the note; the row's buttons stay disabled while the mark is sent.
    QCoro::Task<> _bukaTandai(Json row, QString status);

private:
    void tampilkan();
    KartuBaris _kartu(const Json& row);
    QCoro::Task<std::optional<QString>> simpan(Json row, QString status, QPointer<KolomTeks> kolom);

    VerifikasiController& ctrl_;
    HalamanDaftar* halaman_;
    BarisChip* chip_;
    QLabel* periode_;
    NeuCard* ringkasan_;
    QLabel* total_;
    QLabel* belum_;
    QLabel* cocok_;
    QLabel* tidakCocok_;
    QString filter_;
};
