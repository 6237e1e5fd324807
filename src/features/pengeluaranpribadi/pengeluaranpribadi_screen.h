// PengeluaranPribadiScreen ("/pengeluaranpribadi"): expenses paid from a personal fund, with their photos and
// VAT mark, and the sheet that records a new one (also without a connection).
#pragma once

#include "core/json.h"
#include "shared/widgets/pilih_foto.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>

class BarisCentang;
class HalamanDaftar;
class KolomPilihan;
class KolomRupiah;
class KolomTeks;
class Layanan;
class PengeluaranPribadiController;
class QPushButton;

// The add sheet's content: description, master and detail category, amount, VAT box and the two photos.
class FormPengeluaranPribadi final : public QWidget {
    Q_OBJECT
public:
    // kategori: the map from master category to its rows ({"kode", "nama"}); denganPpn shows "Kena PPN".
    FormPengeluaranPribadi(const Json& kategori, bool denganPpn, QWidget* parent = nullptr);

    KolomTeks* keterangan() const { return keterangan_; }
    KolomPilihan* master() const { return master_; }
    KolomPilihan* rincian() const { return rincian_; }
    KolomRupiah* nominal() const { return nominal_; }
    BarisCentang* kenaPpn() const { return kenaPpn_; }
    QPushButton* tombolFotoTf() const { return tombolTf_; }
    QPushButton* tombolFotoInvoice() const { return tombolInvoice_; }

    // The detail code chosen, "" when none.
    QString kodeKategori() const;
    // The box's value when it is shown; nothing otherwise.
    std::optional<bool> ppn() const;
    const std::optional<pilih_foto::FileFoto>& fotoTf() const { return fotoTf_; }
    const std::optional<pilih_foto::FileFoto>& fotoInvoice() const { return fotoInvoice_; }

    // The photo dialog for one kind ("tf" or "invoice"); a chosen photo replaces the earlier one.
    QCoro::Task<> pilihFoto(QString tipe);

    // How the categories are loaded again, and why the page's own load failed (when it did): the master field then
    // says so under itself, and its "Coba lagi" loads them here. Without categories and without a failure (the
    // page's load still on its way) the field loads them itself.
    void setMuatKategori(std::function<QCoro::Task<Json>()> muat, const std::optional<QString>& galat);

private:
    void masterDipilih(const std::optional<QString>& master);
    void perbaruiTombolFoto();

    void isiMaster();

    Json kategori_;
    KolomTeks* keterangan_;
    KolomPilihan* master_;
    KolomPilihan* rincian_;
    KolomRupiah* nominal_;
    BarisCentang* kenaPpn_ = nullptr;
    QPushButton* tombolTf_;
    QPushButton* tombolInvoice_;
    std::optional<pilih_foto::FileFoto> fotoTf_;
    std::optional<pilih_foto::FileFoto> fotoInvoice_;
};

class PengeluaranPribadiScreen final : public QWidget {
    Q_OBJECT
public:
    explicit PengeluaranPribadiScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~PengeluaranPribadiScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QPushButton* tombolTambah() const { return tambah_; }
    const Json& kategori() const { return kategori_; }

    // The add sheet; completes when it is closed.
    QCoro::Task<> _tambah();
    // The sheet's save: checks, saves and shows the outcome; a message keeps the sheet open as typed.
    QCoro::Task<std::optional<QString>> _simpanForm(QPointer<FormPengeluaranPribadi> form);
    QCoro::Task<> _unggahFoto(Json baris, QString tipe);
    // Sends the VAT mark ppn ("1" or "0") for the expense id, in the whole-run set under its key.
    QCoro::Task<> _ubahPpn(QString id, QString ppn);
    static QString kunciPengeluaran(const QString& id);
    QCoro::Task<> _muatKategori();
    // A save that has nothing to do (the screen is gone).
    static QCoro::Task<std::optional<QString>> tanpaAksi();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void tampilkan();
    QWidget* kartu(const Json& baris);
    void tempatkanTombol();

    Layanan& layanan_;
    PengeluaranPribadiController& controller_;
    HalamanDaftar* halaman_;
    QPushButton* tambah_;
    Json kategori_ = Json::object();
    std::optional<QString> galatKategori_; // why the last category load failed
    bool sudahTampil_ = false;
};
