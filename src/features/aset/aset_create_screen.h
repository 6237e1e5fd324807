// AsetCreateScreen: the form that creates one fixed asset by hand or from a capital-expenditure transaction the
// server offers ("/aset/buat"); it closes with true once the asset is made.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class AsetController;
class HalamanForm;
class KolomPilihan;
class KolomTanggal;
class KolomRupiah;
class KolomTeks;
class Layanan;
class PilihanSegmen;
class QLabel;
class Spinner;

class AsetCreateScreen final : public QWidget {
    Q_OBJECT
public:
    explicit AsetCreateScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~AsetCreateScreen() override;

    HalamanForm* halaman() const { return halaman_; }
    bool dariTransaksi() const { return dariTransaksi_; }
    bool memuat() const { return loading_; }
    PilihanSegmen* mode() const { return mode_; }
    KolomPilihan* kandidat() const { return kandidat_; }
    QLabel* tanpaKandidat() const { return tanpaKandidat_; }
    KolomTeks* nama() const { return nama_; }
    KolomPilihan* kelompok() const { return kelompok_; }
    KolomPilihan* metode() const { return metode_; }
    KolomRupiah* harga() const { return harga_; }
    KolomTanggal* tanggalPerolehan() const { return tanggalPerolehan_; }
    KolomPilihan* pemegang() const { return pemegang_; }
    KolomTeks* lokasi() const { return lokasi_; }
    KolomTanggal* garansi() const { return garansi_; }
    KolomTeks* keteranganGaransi() const { return keteranganGaransi_; }

    // The two forms as sent inside {"form": ...}.
    Json formManual() const;
    Json formDariTransaksi() const;

    // Loads the three option lists side by side.
    QCoro::Task<> _muat();
    // Checks the form in order and creates the asset; nothing when it went through, else the message.
    QCoro::Task<HasilAksi> _submit();

private:
    void setMode(bool dariTransaksi);
    QString kodeMetode() const;
    std::optional<Json> kandidatTerpilih() const;

    Layanan& layanan_;
    AsetController& controller_;
    bool dariTransaksi_ = false;
    bool loading_ = true;
    std::vector<Json> kandidatBaris_;

    HalamanForm* halaman_;
    Spinner* spinner_;
    QWidget* isian_;
    PilihanSegmen* mode_;
    KolomPilihan* kandidat_;
    QLabel* tanpaKandidat_;
    KolomTeks* nama_;
    KolomPilihan* kelompok_;
    KolomPilihan* metode_;
    KolomRupiah* harga_;
    KolomTanggal* tanggalPerolehan_;
    KolomPilihan* pemegang_;
    KolomTeks* lokasi_;
    KolomTanggal* garansi_;
    KolomTeks* keteranganGaransi_;
};
