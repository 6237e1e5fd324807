// RekapKumulatifScreen: the yearly income-tax (PPh 21) recap of trainers ("/feetrainer/rekap", "Rekap PPh 21
// Trainer") for the year the server reports, under the fixed note on the yearly thresholds.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class FeeTrainerController;
class HalamanDaftar;
class Layanan;
class MuatLayar;
class QLabel;

class RekapKumulatifScreen final : public QWidget {
    Q_OBJECT
public:
    explicit RekapKumulatifScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~RekapKumulatifScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QLabel* catatan() const { return catatan_; }
    // The year the last good reply names, if any.
    std::optional<qint64> tahun() const;

    // "daftar-rekap-kumulatif"; when loads overlap, the newest started one decides.
    QCoro::Task<> _muat();

private:
    void tampilkan();
    static KartuBaris _kartu(const Json& baris);

    FeeTrainerController& ctrl_;
    HalamanDaftar* halaman_;
    QLabel* catatan_;
    MuatLayar* muat_ = nullptr; // loading, the error and the last good reply; the newest load decides
};
