// FeeTrainerCreateScreen: the trainer-fee form ("/feetrainer/form"): a new fee, or, opened with a fee record's map,
// that record edited; with the payment proof upload and, for "FEETRAINER_EDIT", the receipt's live preview. It
// closes with true after a save.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class FeeTrainerController;
class HalamanForm;
class KolomAngka;
class KolomPilihan;
class KolomSaran;
class KolomTanggal;
class KolomRupiahTersimpan;
class KolomTeks;
class Layanan;
class PratinjauPdf;
class QCheckBox;
class TombolIkonMemuat;

class FeeTrainerCreateScreen final : public QWidget {
    Q_OBJECT
public:
    // record: null for a new fee, else the fee record (a row of "daftar-feetrainer") to edit.
    explicit FeeTrainerCreateScreen(Layanan& layanan, const Json& record = nullptr, QWidget* parent = nullptr);
    ~FeeTrainerCreateScreen() override;

    bool _modeEdit() const { return record_.is_object(); }
    HalamanForm* halaman() const { return hal_; }
    PratinjauPdf* pratinjau() const { return pratinjau_; }
    KolomSaran* nama() const { return nama_; }
    KolomTeks* kegiatan() const { return kegiatan_; }
    KolomTeks* klien() const { return klien_; }
    KolomTeks* noPnl() const { return noPnl_; }
    KolomPilihan* kategori() const { return kategori_; }
    KolomPilihan* status() const { return status_; }
    KolomTanggal* tanggal() const { return tanggal_; }
    KolomAngka* day() const { return day_; }
    KolomAngka* qty() const { return qty_; }
    KolomRupiahTersimpan* fee() const { return fee_; }
    KolomRupiahTersimpan* transport() const { return transport_; }
    QCheckBox* pajak() const { return pajak_; }
    TombolIkonMemuat* tombolBukti() const { return bukti_; }
    KolomTanggal* tanggalAkhir() const { return tglAkhir_; }
    KolomPilihan* sumberDana() const { return sumberDana_; }
    KolomTanggal* tanggalBayar() const { return tanggalBayar_; }
    const QStringList& saranNama() const { return saranNama_; }
    std::optional<QString> buktiUrl() const { return buktiUrl_; }
    bool mengunggah() const { return mengunggah_; }

    // The form as sent inside {"form": ...} (17 keys).
    Json _formData() const;
    // The preview's body: {"form", "id"} (0 for a new fee).
    Json bodyPratinjau() const;
    // The suggestions for a typed name: the loaded names containing it, case ignored, in the server's order.
    QStringList saranUntuk(const QString& teks) const;

    // Checks in order and saves; nothing when saved, else the message for the banner.
    QCoro::Task<HasilAksi> _submit();
    // Asks for a photo and uploads it as the payment proof.
    QCoro::Task<> _unggahBukti();

private:
    void bangun();
    void _isiDariExisting();
    QCoro::Task<> _muatNama();
    QCoro::Task<QStringList> saran(QString teks);
    void perbaruiBaris();
    void perbaruiBukti();
    void jadwalPratinjau();

    Layanan& layanan_;
    FeeTrainerController& ctrl_;
    Json record_;
    std::optional<qint64> id_;
    QStringList saranNama_;
    std::optional<QString> buktiUrl_;
    bool mengunggah_ = false;

    HalamanForm* hal_;
    KolomSaran* nama_ = nullptr;
    KolomTeks* kegiatan_ = nullptr;
    KolomTeks* klien_ = nullptr;
    KolomTeks* noPnl_ = nullptr;
    KolomPilihan* kategori_ = nullptr;
    KolomPilihan* status_ = nullptr;
    KolomTanggal* tanggal_ = nullptr;
    KolomAngka* day_ = nullptr;
    KolomAngka* qty_ = nullptr;
    KolomRupiahTersimpan* fee_ = nullptr;
    KolomRupiahTersimpan* transport_ = nullptr;
    QCheckBox* pajak_ = nullptr;
    TombolIkonMemuat* bukti_ = nullptr;
    KolomTanggal* tglAkhir_ = nullptr;
    KolomPilihan* sumberDana_ = nullptr;
    KolomTanggal* tanggalBayar_ = nullptr;
    PratinjauPdf* pratinjau_ = nullptr;
};
