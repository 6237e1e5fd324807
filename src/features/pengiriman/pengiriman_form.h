// The sheets of the parcel shipments: FormPengiriman (recipient, content, deadline, the couriers' quotes and the
// chosen one, which stays with its row whatever happens to the others) and FormResi (airway bill, send date and
// its photo).
#pragma once

#include "features/pengiriman/pengiriman_aturan.h"

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class EditorBaris;
class KolomBulat;
class KolomPilihan;
class KolomRupiah;
class KolomRupiahTersimpan;
class KolomTanggal;
class KolomTeks;
class QButtonGroup;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One quote row: courier, service, price, days.
class BarisPenawaran : public QWidget {
    Q_OBJECT
public:
    explicit BarisPenawaran(QWidget* parent = nullptr);
    pengiriman::BarisKetik ketik() const;
    void isi(const Json& quote);

    KolomTeks* kurir() const { return kurir_; }
    KolomTeks* layanan() const { return layanan_; }
    KolomRupiah* ongkir() const;
    KolomBulat* hari() const { return hari_; }

private:
    KolomTeks* kurir_;
    KolomTeks* layanan_;
    KolomRupiahTersimpan* ongkir_;
    KolomBulat* hari_;
};

class FormPengiriman : public QWidget {
    Q_OBJECT
public:
    // parcel: the stored parcel when editing, nothing for a new one.
    explicit FormPengiriman(const std::optional<Json>& parcel, QWidget* parent = nullptr);

    // The body's "form" of "simpan-pengiriman"; pilihan is the chosen row's place among the counted quotes,
    // worked out now, or null.
    Json form() const;

    // The typed rows, the counted quotes and the suggestion as they stand.
    std::vector<pengiriman::BarisKetik> ketik() const;
    std::optional<int> saran() const;
    // The chosen row's place among the counted quotes, or nothing.
    std::optional<int> pilihan() const;
    void pilih(int posisiTerhitung);
    void kosongkanPilihan();
    bool alasanTampil() const;

    EditorBaris* editor() const { return editor_; }
    BarisPenawaran* barisPenawaran(int i) const;
    KolomTeks* penerima() const { return penerima_; }
    KolomTeks* berat() const { return berat_; }
    KolomPilihan* isiPaket() const { return isi_; }
    KolomTanggal* tenggat() const { return tenggat_; }
    KolomTeks* alasan() const { return alasan_; }
    QWidget* daftarPilihan() const { return pilihanKotak_; }

private:
    void segarkan();

    Json id_;
    KolomTeks* penerima_;
    KolomTeks* perusahaan_;
    KolomTeks* alamat_;
    KolomTeks* kodePos_;
    KolomTeks* telepon_;
    KolomPilihan* isi_;
    KolomTeks* berat_;
    KolomTeks* keteranganIsi_;
    KolomTanggal* tenggat_;
    EditorBaris* editor_;
    QWidget* pilihanKotak_;
    QVBoxLayout* pilihanIsi_;
    QPushButton* kosongkan_;
    KolomTeks* alasan_;
    QPointer<QWidget> dipilih_; // the chosen quote row itself, not its position
    int jumlahBaris_ = 0;
};

class FormResi : public QWidget {
    Q_OBJECT
public:
    explicit FormResi(QWidget* parent = nullptr);

    QString noResi() const;
    QString tanggalKirim() const;
    const QString& foto() const { return foto_; }
    void setFoto(const QString& path);

    KolomTeks* nomor() const { return nomor_; }
    KolomTanggal* tanggal() const { return tanggal_; }
    QPushButton* tombolFoto() const { return tombolFoto_; }

private:
    QCoro::Task<> pilihFoto();

    KolomTeks* nomor_;
    KolomTanggal* tanggal_;
    QPushButton* tombolFoto_;
    QString foto_;
};
