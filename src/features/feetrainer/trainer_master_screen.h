// TrainerMasterScreen: the trainer master ("/feetrainer/trainer", "Kelola Data Trainer"): the trainers with their
// account and tax number, and the sheet that adds or changes one.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class MuatLayar;
class FeeTrainerController;
class HalamanDaftar;
class Layanan;
class TombolMelayang;

class TrainerMasterScreen final : public QWidget {
    Q_OBJECT
public:
    explicit TrainerMasterScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~TrainerMasterScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    TombolMelayang* tombolTambah() const { return fab_; }
    bool memuat() const;
    std::optional<QString> error() const;
    std::vector<Json> rows() const;

    // "daftar-trainer"; when loads overlap, the newest started one decides.
    QCoro::Task<> _muat();
    // The sheet for a new trainer (no row) or for the row given; a missing name or a refused save keeps the
    // sheet open with what was typed; a save reloads the list.
    QCoro::Task<> _bukaForm(std::optional<Json> trainer = std::nullopt);

private:
    void tampilkan();
    KartuBaris _kartu(const Json& baris);

    Layanan& layanan_;
    FeeTrainerController& ctrl_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_;
    MuatLayar* muat_ = nullptr; // the newest load decides what the screen shows
};
