// TagihanRutinScreen ("/tagihanrutin"): the office's routine bills grouped by category, each group with its count
// and the sum of its active bills; a sheet adds or changes a bill, and a bill can be deleted.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class HalamanDaftar;
class Layanan;
class MuatLayar;
class QPushButton;
class TombolMelayang;

namespace tagihan_rutin {
// "Tiap tahun, <tanggal> <bulan>" for a month 1 to 12, else "Tiap bulan, tgl <tanggal>".
QString jadwal(const Json& baris);
// judul[ nomorTagihan][ (nonaktif)].
QString judulKartu(const Json& baris);
// The schedule, vendor, category, fund source and "terakhir <bulanTerakhir>", joined by " · ".
QString detailKartu(const Json& baris);
// The rows grouped by category name (empty: "Tanpa kategori"), groups by name in character order with
// "Tanpa kategori" last, flattened with a header row before each group; a group sums its active bills only.
std::vector<Json> kelompok(const std::vector<Json>& baris);
} // namespace tagihan_rutin

class TagihanRutinScreen final : public QWidget {
    Q_OBJECT
public:
    explicit TagihanRutinScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~TagihanRutinScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QPushButton* tombolTambah() const;
    // The categories map of the last good load (an empty object before it).
    const Json& kategori() const;

    QCoro::Task<> _muat();
    // The sheet for a new bill (null) or a stored one; a refused save keeps it open as entered.
    QCoro::Task<> _form(Json baris = nullptr);
    QCoro::Task<> _hapus(Json baris);

private:
    void tampilkan();
    KartuBaris kartu(const Json& baris);

    Layanan& layanan_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_;
    MuatLayar* muat_ = nullptr;         // the bills: loading, the error and the last good reply
    MuatLayar* muatKategori_ = nullptr; // the categories; a failed load shows at the form's category field
};
