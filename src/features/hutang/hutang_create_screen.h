// HutangCreateScreen: the full-page form that records a payable to a certification body, or edits one given as
// its list row ("/hutang/form"); it closes with true after a save.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"
#include "shared/widgets/kolom_bulat.h" // the participants field is handed out

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class EditorBaris;
class HalamanForm;
class HutangController;
class KolomAngka;
class KolomPilihan;
class KolomRupiahTersimpan;
class KolomTanggal;
class KolomTeks;
class Layanan;
class QCheckBox;
class QLabel;
class QStackedWidget;

// One activity line: name, participant count and unit price. The price is typed in rupiah (digits only) for the
// rupiah kinds and as a decimal number in US dollars for the dollar kinds; the line shows the field of the kind.
class BarisKegiatan final : public QWidget {
    Q_OBJECT
public:
    explicit BarisKegiatan(bool dolar, QWidget* parent = nullptr);

    KolomTeks* nama() const { return nama_; }
    KolomBulat* peserta() const { return peserta_; }
    KolomRupiahTersimpan* hargaRupiah() const { return rupiah_; }
    KolomAngka* hargaDolar() const { return dolar_; }
    void setDolar(bool dolar);
    // Fills the line from a stored activity {"kegiatan", "peserta", "hargaSatuan"}; the price keeps its decimals.
    void isi(const Json& kegiatan);

    QString namaBersih() const;
    // The whole number typed as the count; 0 when the text is no whole number.
    qint64 jumlahPeserta() const;
    // The participants to send: a stored count left as it is goes back as it came.
    Json pesertaKirim() const;
    // A stored line whose participants and price the user left as they are (its name may be trimmed).
    bool utuh() const;
    // The price of the current kind's field; 0 when it is no number.
    double harga() const;
    // The line came from a stored activity and its price is still the stored one (a zero price then stays).
    bool hargaTersimpan() const;

private:
    KolomTeks* nama_;
    KolomBulat* peserta_;
    bool tersimpan_ = false; // filled from a stored activity
    KolomRupiahTersimpan* rupiah_;
    KolomAngka* dolar_;
    bool isDolar_ = false;
    // The dollar price as filled from a stored activity (the field writes it again in its own way on leaving).
    std::optional<double> dolarTersimpan_;
};

class HutangCreateScreen : public QWidget {
    Q_OBJECT
public:
    // baris: the payable's list row to edit, or anything else (null) for a new payable.
    HutangCreateScreen(Layanan& layanan, const Json& baris, QWidget* parent = nullptr);
    ~HutangCreateScreen() override;

    bool _modeEdit() const { return edit_; }
    bool memuat() const;
    HalamanForm* halaman() const { return hal_; }
    KolomPilihan* jenis() const { return jenis_; }
    KolomPilihan* mitra() const { return mitra_; }
    QLabel* labelKurs() const { return kurs_; }
    KolomTeks* kodeSip() const { return kodeSip_; }
    KolomTeks* noInvoice() const { return noInvoice_; }
    KolomTanggal* tanggalInvoice() const { return tglInvoice_; }
    KolomTanggal* jatuhTempo() const { return jatuhTempo_; }
    KolomTeks* noVa() const { return noVa_; }
    QCheckBox* ppn() const { return ppn_; }
    QCheckBox* pph23() const { return pph23_; }
    KolomTeks* kodeBilling() const { return kodeBilling_; }
    EditorBaris* rincian() const { return rincian_; }
    QLabel* judulRincian() const { return judulRincian_; }

    QString kodeJenis() const;
    // The payable form map of the current kind, or the message of the first check that fails.
    std::optional<QString> periksa() const;
    Json formData() const;

private:
    void bangunIsi();
    void _isiDariExisting(const Json& r);
    void ikutiJenis();
    QCoro::Task<> _muat();
    QCoro::Task<HasilAksi> _submit();
    Json rincianData() const;

    Layanan& layanan_;
    HutangController& ctrl_;
    bool edit_;
    QString noInvoiceLama_;
    QStackedWidget* tumpuk_;
    HalamanForm* hal_ = nullptr;
    KolomPilihan* jenis_ = nullptr;
    QLabel* kurs_ = nullptr;
    KolomPilihan* mitra_ = nullptr;
    KolomTeks* kodeSip_ = nullptr;
    KolomTeks* noInvoice_ = nullptr;
    KolomTanggal* tglInvoice_ = nullptr;
    KolomTanggal* jatuhTempo_ = nullptr;
    QWidget* bnsp_ = nullptr;
    KolomTeks* noVa_ = nullptr;
    QCheckBox* ppn_ = nullptr;
    QCheckBox* pph23_ = nullptr;
    KolomTeks* kodeBilling_ = nullptr;
    QLabel* judulRincian_ = nullptr;
    EditorBaris* rincian_ = nullptr;
    std::optional<double> nilaiKurs_;
    std::optional<QString> galatKurs_; // why the day's rate could not be had, said where the rate would show
};
