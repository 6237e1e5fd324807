// PengirimanScreen: the parcel shipments: each parcel with its courier quotes and chosen service, its airway bill
// once sent, and the actions its status allows; plus the rules of the quotes (counting, the suggested quote).
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class ApiClient;
class FormResi;
class PemuatLayar;
class HalamanDaftar;
class Layanan;
class TombolMelayang;

namespace pengiriman {

// One quote row as typed: courier, service, price text and the days its field sends (the stored value while
// untouched, else the whole number typed; null when empty), and the stored price while its field is untouched.
struct BarisKetik {
    QString kurir;
    QString layanan;
    QString ongkir;
    Json hari;
    std::optional<double> ongkirTersimpan = std::nullopt;
};
// A price typed by hand in whole rupiah, read as the kit's amount field reads it ("25.000", "Rp 25.000");
// 0 when empty or refused ("25.000,50", "25000.5"), which the sheet refuses to save.
qint64 bacaOngkir(const QString& teks);
// The quote map {kurir, layanan, ongkir, hari} of a typed row (texts trimmed; hari 0 when empty).
Json penawaran(const BarisKetik& b);
// The counted quotes: the rows' quote maps whose ongkir is above 0, in order. Positions refer to this list.
std::vector<Json> hitungPenawaran(const std::vector<BarisKetik>& rows);
// The position among the counted quotes of typed row i, or nothing when that row does not count.
std::optional<int> posisiTerhitung(const std::vector<BarisKetik>& rows, int i);

// The suggested quote: the cheapest of those that arrive by the deadline (or of all when none does, or without
// a readable deadline); equal prices by days (0 or less counts as 99), then by position. Nothing for no quotes.
std::optional<int> saranPengiriman(const std::vector<Json>& quotes, const std::optional<QString>& tenggat,
                                   const QDateTime& sekarang);
std::optional<int> saranPengiriman(const std::vector<Json>& quotes, const std::optional<QString>& tenggat);

// The label of a status ("DRAFT" "Belum pilih kurir", "SIAP_KIRIM" "Siap kirim", "TERKIRIM" "Terkirim",
// "BATAL" "Batal"); any other status as it is.
QString labelStatus(const QString& status);
// The weight as the form shows it: the number with "," for ".", "1" when there is none.
QString teksBerat(const Json& parcel);

} // namespace pengiriman

class PengirimanScreen : public QWidget {
    Q_OBJECT
public:
    explicit PengirimanScreen(Layanan& layanan, QWidget* parent = nullptr);

    HalamanDaftar* halaman() const { return halaman_; }

    QCoro::Task<> _muat();
    KartuBaris _kartu(const Json& parcel);
    QCoro::Task<> _form(std::optional<Json> parcel = std::nullopt);
    QCoro::Task<> _resi(Json parcel);
    QCoro::Task<> _batal(Json parcel);

private:
    void tampilkan();
    QCoro::Task<> batalkan(Json parcel);
    static QCoro::Task<std::optional<QString>> kirimResi(ApiClient* api, QPointer<FormResi> form, Json id);

    Layanan& layanan_;
    bool memuat_ = true;
    std::optional<QString> error_;
    std::vector<Json> data_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_;
    PemuatLayar* pemuat_ = nullptr; // the newest load decides what the screen shows
};
