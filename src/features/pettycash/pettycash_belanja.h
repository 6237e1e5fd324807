// The purchase sheets of the pot view: FormBelanja (add and edit, with the category suggestion 500 ms after the
// description changes, training-title suggestions and the e-Toll card picker) and FormBelanjaGabungan (one
// receipt split over two or more activities).
#pragma once

#include "core/json.h"
#include "features/pettycash/pettycash_provider.h"
#include "shared/widgets/kolom_pilihan.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class BarisChip;

class KolomRupiah;
class KolomSaran;
class KolomTeks;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace pettycash {
// The category of advertising purchases, which need a training title.
inline constexpr const char* kKategoriAds = "AP001";
// "TC004" and "TC007".
bool kategoriEtoll(const QString& kode);
// Category options: group after group in the map's order, each row labelled "<group>, <nama>".
std::vector<OpsiPilihan> opsiKategori(const Json& kategori);
// Card options: kendaraan, " (noKartu)" when there is one, " - kartu saya" for the user's own card.
std::vector<OpsiPilihan> opsiKartu(const std::vector<Json>& kartu);
} // namespace pettycash

class FormBelanja final : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Tambah, Ubah };
    // kategori and kegiatan from the pot's detail reply; baris is the ledger row being edited.
    FormBelanja(Mode mode, PettyCashController& pc, const Json& kategori, const Json& kegiatan, std::vector<Json> kartu,
                const Json& baris = Json::object(), QWidget* parent = nullptr);

    // The check of the filled form: nothing when it may be sent, else the message.
    std::optional<QString> periksa() const;
    // The purchase as it is sent.
    pettycash::Belanja nilai() const;
    // Stops the pause timer and drops suggestions that arrive later (the sheet has closed).
    void hentikan();

    KolomTeks* keterangan() const { return keterangan_; }
    KolomPilihan* kategori() const { return kategori_; }
    KolomPilihan* kegiatan() const { return kegiatan_; }
    KolomPilihan* kartu() const { return kartu_; }
    KolomTeks* judul() const { return judul_; }
    KolomRupiah* nominal() const { return nominal_; }
    const QTimer& jedaSaran() const { return jeda_; }
    const std::vector<Json>& saran() const { return saran_; }

signals:
    void saranBerubah();

private:
    void perbaruiTampilan();
    void tampilkanSaran();
    QCoro::Task<> mintaSaran();

    Mode mode_;
    PettyCashController& pc_;
    bool adaKegiatan_;
    bool berhenti_ = false;
    KolomTeks* keterangan_;
    QWidget* tempatSaran_;
    QVBoxLayout* saranLayout_;
    KolomPilihan* kategori_;
    QWidget* tempatKartu_;
    KolomPilihan* kartu_;
    KolomTeks* judul_;
    KolomPilihan* kegiatan_ = nullptr;
    std::optional<QString> kegiatanBaris_; // editing in a pot without activities: the row's own activity
    KolomRupiah* nominal_;
    std::vector<Json> saran_;
    QTimer jeda_;
};

class FormBelanjaGabungan final : public QWidget {
    Q_OBJECT
public:
    FormBelanjaGabungan(const Json& kategori, const Json& kegiatan, QWidget* parent = nullptr);

    std::optional<QString> periksa() const;
    // The parts that have an activity and an amount above 0, in order.
    std::vector<pettycash::Bagian> splits() const;

    KolomTeks* keterangan() const { return keterangan_; }
    KolomPilihan* kategori() const { return kategori_; }
    KolomTeks* judul() const { return judul_; }
    QPushButton* tombolTambah() const { return tambah_; }
    struct Bagian {
        QWidget* baris;
        KolomPilihan* kegiatan;
        KolomRupiah* nominal;
        QToolButton* hapus;
    };
    const std::vector<Bagian>& bagian() const { return bagian_; }
    void tambahBagian(const std::optional<QString>& kegiatan);

private:
    void hapusBagian(QWidget* baris);
    void perbarui();

    std::vector<OpsiPilihan> opsiKegiatan_;
    KolomTeks* keterangan_;
    KolomPilihan* kategori_;
    KolomTeks* judul_;
    QVBoxLayout* daftarBagian_;
    QPushButton* tambah_;
    std::vector<Bagian> bagian_;
};
