// FeeTrainerListScreen: the trainer fees ("/feetrainer") with their summary; submits, approves and rejects them,
// makes, remakes, voids, mails and opens their receipts, and leads to the fee form, the trainer master and the
// yearly tax recap.
#pragma once

#include "core/hasil_aksi.h"

#include "core/json.h"
#include "features/feetrainer/feetrainer_ringkasan.h"
#include "shared/widgets/kartu_baris.h"

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

#include <memory>
#include <optional>

class PemuatLayar;
class FeeTrainerController;
class HalamanDaftar;
class HitungPilih;
class Layanan;
class NeuCard;
class QLabel;
class QToolButton;
class TombolMelayang;

class FeeTrainerListScreen final : public QWidget {
    Q_OBJECT
public:
    explicit FeeTrainerListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~FeeTrainerListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QToolButton* tombolAccSemua() const { return accSemua_; }
    RingkasanFee* kartuRingkasan() const { return ringkasan_; }
    TombolMelayang* tombolTambah() const { return fab_; }

    // The actions of a card (each marks the record busy while it runs, then shows its outcome).
    enum class Aksi { Ajukan, Setujui, BuatKwitansi, BuatUlangKwitansi, VoidKwitansi, KirimEmail };
    QCoro::Task<> _aksi(Json baris, Aksi aksi);
    QCoro::Task<> _tolak(Json baris);
    QCoro::Task<> _lihatKwitansi(Json baris);
    QCoro::Task<std::optional<HasilAksi>> _accSemua();
    // The fee form: without a record for a new fee, with the record's map for an edit; reloads after a save.
    QCoro::Task<> _bukaForm(Json baris);
    QCoro::Task<> _buka(QString path);

private:
    void tampilkan();
    KartuBaris _kartu(const Json& baris);
    void _tombolPengajuan(KartuBaris& k, const Json& row, const QString& status);
    void _tombolKwitansi(KartuBaris& k, const Json& row, const QString& status);
    QCoro::Task<> _muatRingkasan();
    QCoro::Task<std::optional<QString>> jalankan(qint64 id, Aksi aksi);
    QCoro::Task<HasilAksi> kirimTolak(QPointer<QWidget> form, qint64 id);
    void segarkanPutar(const QString& kunci);

    Layanan& layanan_;
    FeeTrainerController& ctrl_;
    HalamanDaftar* halaman_;
    HitungPilih* hitung_;
    QToolButton* accSemua_;
    RingkasanFee* ringkasan_;
    TombolMelayang* fab_;
    PemuatLayar* pemuat_ = nullptr; // the newest load decides what the screen shows
};
