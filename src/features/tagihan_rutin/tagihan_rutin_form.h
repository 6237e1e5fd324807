// FormTagihanRutin: the sheet's fields of one routine bill (new or stored), and the save body built from them.
// A stored bill opens as stored: an absent `aktif` is inactive (as its card shows it), a stored amount keeps its
// decimals, and a category or month the lists lack stays chosen and goes back unchanged.
#pragma once

#include "core/json.h"
#include "shared/widgets/kolom_bulat.h" // the day field is handed out

#include <QWidget>

class BarisCentang;
class KolomPilihan;
class KolomRupiahTersimpan;
class KolomTeks;

namespace tagihan_rutin {
// "Tiap bulan", "Januari", ... "Desember" (index 0 is the monthly choice).
const QStringList& namaBulan();
} // namespace tagihan_rutin

class FormTagihanRutin final : public QWidget {
    Q_OBJECT
public:
    // kategori: the map of group name to category rows ({"kode", "nama"}); baris: the stored bill, or null.
    FormTagihanRutin(const Json& kategori, const Json& baris = nullptr, QWidget* parent = nullptr);

    KolomTeks* judul() const { return judul_; }
    KolomTeks* nomor() const { return nomor_; }
    KolomTeks* vendor() const { return vendor_; }
    KolomPilihan* kategori() const { return kategori_; }
    KolomPilihan* sumberDana() const { return sumberDana_; }
    KolomBulat* tanggal() const { return tanggal_; }
    KolomPilihan* bulan() const { return bulan_; }
    KolomRupiahTersimpan* nominal() const { return nominal_; }
    BarisCentang* nominalBerubah() const { return berubah_; }
    BarisCentang* aktif() const { return aktif_; }

    // {"form": {id, judul, vendor, nomorTagihan, kodeKategori, sumberDana, tanggalTagih, bulanTagih, nominal,
    // aktif, nominalBerubah}}.
    Json body() const;

private:
    Json id_;
    KolomTeks* judul_;
    KolomTeks* nomor_;
    KolomTeks* vendor_;
    KolomPilihan* kategori_;
    KolomPilihan* sumberDana_;
    KolomBulat* tanggal_;
    KolomPilihan* bulan_;
    KolomRupiahTersimpan* nominal_;
    BarisCentang* berubah_;
    BarisCentang* aktif_;
};
