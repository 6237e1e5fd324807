// FormPengeluaranPribadi: the content of the sheet that records a personal-fund expense.
#pragma once

#include "core/json.h"
#include "shared/widgets/pilih_foto.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>

class BarisCentang;
class KolomPilihan;
class KolomRupiah;
class KolomTeks;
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
