// Weekly fund requests: the form with its live PDF preview ("/permintaandana/buat", also opened for editing
// with {"no", "rincian"}) and the list of requests with their actions ("/permintaandana/daftar").
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"
#include "features/permintaandana/permintaandana_baris.h"
#include "shared/widgets/kartu_baris.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class BarisCentang;
class HalamanDaftar;
class HalamanForm;
class KolomRupiah;
class KolomTeks;
class Layanan;
class PermintaanDanaController;
class PratinjauPdf;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class PermintaanDanaCreateScreen final : public QWidget {
    Q_OBJECT
public:
    // extra: null to create; {"no": <number>, "rincian": [lines of "rincian-permintaan-dana"]} to edit.
    PermintaanDanaCreateScreen(Layanan& layanan, const Json& extra = nullptr, QWidget* parent = nullptr);
    ~PermintaanDanaCreateScreen() override;

    bool modeEdit() const { return no_.has_value(); }
    const std::vector<BarisRincianDana*>& baris() const { return baris_; }
    // The banner's message, when one is shown.
    std::optional<QString> error() const;
    // Whether the save runs.
    bool menyimpan() const;
    bool submit() const;
    PratinjauPdf* pratinjau() const { return pratinjau_; }

    // The preview's body from the form as it stands.
    Json payload() const;
    // The lines as saved: those with a description and an amount above 0.
    Json rincianTersimpan() const;
    // The body of "buat-permintaan-dana" ({"form": {"rincian", "submit"}}) or "ubah-permintaan-dana"
    // ({"no", "form": {"rincian"}}).
    Json bodySimpan(Json rincian) const;

    // Adds the lines of due routine bills; lapor shows failures and "nothing due".
    QCoro::Task<> _isiTagihanRutin(bool lapor);
    // The "Pilih dari Request" dialog and the lines of the ticked requests.
    QCoro::Task<> _pilihRequest();
    // The key of this form's save in the whole-run set of running actions (by request, "baru" for a new one).
    QString kunciSimpan() const;
    // Appends an empty line (taken from the request noRequest when given); nullptr when the form is full.
    BarisRincianDana* tambahBaris(const QString& noRequest = {});
    // The most lines a form holds: a form of thousands of editable lines is of no use, and building it would
    // freeze the window. Lines offered beyond it are not added (the banner says how many); a stored request
    // with more lines is shown without its lines and cannot be saved from here, so none of them is dropped.
    static constexpr int kMaksBaris = 100;
    // How many more lines fit.
    int ruangBaris() const;
    // Whether the edited request has more lines than the form holds (the form then only shows the message).
    bool terlaluBanyak() const { return terlaluBanyak_; }

signals:
    // After a successful save, just before the page closes with true.
    void tersimpan();

private:
    void _kosongBawaanDibuang();
    // The offered bills not yet in the form, in the server's order.
    std::vector<Json> tagihanBelumAda(const Json& reply) const;
    // In one go: the empty default lines removed, then one line per bill (or per ticked request).
    void tambahkanTagihan(const std::vector<Json>& tagihan);
    void tambahkanRequest(const std::vector<Json>& request);
    // The offered requests not yet taken into the form.
    std::vector<Json> requestBelumDiambil(const Json& reply) const;
    // Fills the form from the lines of an edited request.
    void isiDariRincian(const Json& rincian);
    void hapusBaris(BarisRincianDana* b);
    void setError(std::optional<QString> error);
    // The form page's save (run by HalamanForm under kunciSimpan()): the checks, the post, and the outcome shown
    // through the kit; nothing when saved, else the banner's message.
    QCoro::Task<HasilAksi> _simpan();
    void perbaruiTombolHapus();
    void rincianBerubah();
    // The banner's word on sisa offered lines (bills or requests) that did not fit.
    void laporTakMuat(int sisa, const QString& jenis);

    Layanan& layanan_;
    std::optional<QString> no_;
    std::vector<BarisRincianDana*> baris_;
    bool terlaluBanyak_ = false;

    HalamanForm* hal_ = nullptr;
    QVBoxLayout* kolomBaris_;
    BarisCentang* submit_ = nullptr;
    QPushButton* tambah_ = nullptr;
    PratinjauPdf* pratinjau_ = nullptr;
};

class PermintaanDanaListScreen final : public QWidget {
    Q_OBJECT
public:
    explicit PermintaanDanaListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~PermintaanDanaListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    // Whether an action of request no runs (in the whole-run set of running actions).
    bool sedangDiproses(const QString& no) const;

    QCoro::Task<> _rincian(Json baris);
    QCoro::Task<> _downloadPdf(Json baris);
    QCoro::Task<> _edit(Json baris);
    QCoro::Task<std::optional<HasilAksi>> _uploadBuktiTf(Json baris);
    QCoro::Task<std::optional<HasilAksi>> _hapus(Json baris);
    QCoro::Task<> _mintaKelengkapan(Json baris);

    // Where the last downloaded PDF was written (for tests).
    QString pdfTerakhir() const { return pdfTerakhir_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void tampilkan();
    KartuBaris kartu(const Json& baris);

    Layanan& layanan_;
    PermintaanDanaController& controller_;
    HalamanDaftar* halaman_;
    QString pdfTerakhir_;
};
