// SertifikatForm ("/sertifikat/form"): adds one certificate, edits one (extra {"sertifikat": the row}) or adds one
// for each of many participants (extra {"banyak": true}); for the own kind with the live preview of the certificate
// PDF and, on a second page, the training outline stored per training title. It closes with the save reply after a
// good save (the register shows its message and reloads) and with nothing otherwise.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"
#include "features/sertifikat/sertifikat_form_aturan.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class AksiBerjalan;
class BarisTanggal;
class DaftarMateri;
class HalamanForm;
class KolomPilihan;
class KolomSkema;
class KolomTeks;
class Layanan;
class PilihanSegmen;
class PratinjauPdf;
class QLabel;
class QVBoxLayout;
class SertifikatController;
class TombolIkonMemuat;

class SertifikatForm final : public QWidget {
    Q_OBJECT
public:
    SertifikatForm(Layanan& layanan, const Json& extra, QWidget* parent = nullptr);
    ~SertifikatForm() override;

    bool modeEdit() const { return edit_; }
    bool banyak() const { return banyak_; }
    HalamanForm* halaman() const { return hal_; }
    KolomPilihan* pilihJenis() const { return jenis_; }
    KolomPilihan* pilihPnl() const { return pnl_; }
    KolomPilihan* pilihLsp() const { return lsp_; }
    KolomPilihan* pilihStatus() const { return status_; }
    KolomPilihan* pilihVersi() const { return versi_; }
    PilihanSegmen* pilihHalamanForm() const { return segmen_; }
    KolomTeks* kolomKodeSip() const { return kodeSip_; }
    KolomTeks* kolomJudul() const { return judul_; }
    KolomTeks* kolomPerusahaan() const { return perusahaan_; }
    KolomTeks* kolomNama() const { return nama_; }
    KolomTeks* kolomEmail() const { return email_; }
    KolomTeks* kolomDaftarNama() const { return daftarNama_; }
    KolomSkema* kolomBidang() const { return bidang_; }
    BarisTanggal* tanggalMulai() const { return tglMulai_; }
    BarisTanggal* tanggalSelesai() const { return tglSelesai_; }
    BarisTanggal* tanggalTerbit() const { return tglTerbit_; }
    BarisTanggal* berlakuSampai() const { return tglBerlaku_; }
    TombolIkonMemuat* tombolPeserta() const { return tombolPeserta_; }
    DaftarMateri* daftarMateri() const { return materi_; }
    QLabel* teksOutline() const { return teksOutline_; }
    // The red line on the outline page when the stored outlines could not be loaded.
    QLabel* galatOutline() const { return galatOutline_; }
    QLabel* catatanLsp() const { return catatanLsp_; }
    PratinjauPdf* pratinjau() const { return pratinjau_; }
    QWidget* halamanDepan() const { return depan_; }
    QWidget* halamanBelakang() const { return belakang_; }
    const sertifikat_form::Outline& outline() const { return outline_; }
    const std::vector<Json>& outlineTersimpan() const { return outlines_; }
    QString jenis() const { return jenisNilai_; }
    QString status() const { return statusNilai_; }
    QString halamanAktif() const { return halamanNilai_; }

    // What the form holds now.
    sertifikat_form::NilaiForm nilai() const;
    Json formData() const;
    // The preview's body: {"form": the form map with "outline", "versi"}.
    Json bodyPratinjau() const;

    // Turns to a page ("depan" or "belakang"); the outline page brings the stored outline of the title unless the
    // outline was edited.
    void pilihHalaman(const QString& halaman);
    // "Ambil peserta dari PNL / kode SIP": adds the participants without a certificate to the names.
    QCoro::Task<> _ambilPeserta();
    // Saves; nothing when saved, else the message for the banner.
    QCoro::Task<HasilAksi> _simpan();

private:
    void bangun();
    QWidget* bangunPratinjau();
    // Brings the widgets in line with the state: statuses of the kind, rows shown, the outline editor, the preview.
    void segarkan();
    void isiOpsi();
    void isiMasaBerlaku();
    void pasangMateri();
    QCoro::Task<> muatOutline();

    Layanan& layanan_;
    SertifikatController& ctrl_;
    Json baris_;
    bool edit_;
    bool banyak_;
    QString jenisNilai_;
    QString statusNilai_;
    QString noPnl_;
    QString kodeLsp_;
    QString halamanNilai_ = QStringLiteral("depan");
    QString versiNilai_ = QStringLiteral("soft");
    sertifikat_form::Outline outline_;
    int revisiTerpasang_ = -1;
    std::vector<Json> outlines_;
    Json hasil_;
    bool mengisi_ = false;
    // The form's own loads into what is typed (the participants): one at a time, its button disabled meanwhile.

    HalamanForm* hal_;
    PilihanSegmen* segmen_ = nullptr;
    QWidget* depan_ = nullptr;
    QWidget* belakang_ = nullptr;
    QVBoxLayout* kolomBelakang_ = nullptr;
    QLabel* teksOutline_ = nullptr;
    QLabel* galatOutline_ = nullptr;
    DaftarMateri* materi_ = nullptr;
    KolomPilihan* jenis_ = nullptr;
    KolomPilihan* pnl_ = nullptr;
    KolomTeks* kodeSip_ = nullptr;
    KolomTeks* judul_ = nullptr;
    BarisTanggal* tglMulai_ = nullptr;
    BarisTanggal* tglSelesai_ = nullptr;
    KolomTeks* perusahaan_ = nullptr;
    KolomTeks* daftarNama_ = nullptr;
    TombolIkonMemuat* tombolPeserta_ = nullptr;
    KolomTeks* nama_ = nullptr;
    KolomTeks* email_ = nullptr;
    KolomPilihan* lsp_ = nullptr;
    KolomSkema* bidang_ = nullptr;
    KolomTeks* kualifikasi_ = nullptr;
    KolomTeks* nomorSertifikat_ = nullptr;
    KolomTeks* nomorRegistrasi_ = nullptr;
    KolomTeks* nomorBlanko_ = nullptr;
    BarisTanggal* tglTerbit_ = nullptr;
    QLabel* catatanNomor_ = nullptr;
    BarisTanggal* tglBerlaku_ = nullptr;
    KolomPilihan* status_ = nullptr;
    KolomTeks* catatan_ = nullptr;
    QLabel* catatanLsp_ = nullptr;
    QWidget* barisVersi_ = nullptr;
    KolomPilihan* versi_ = nullptr;
    PratinjauPdf* pratinjau_ = nullptr;
};
