// RequestListScreen ("/request/daftar"): the spending requests the user may see, filtered by status, one card
// each with its figures, payment state and the actions its status, kind, owner and the user's permissions allow.
#pragma once

#include "core/json.h"
#include "features/request/request_provider.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class BarisChip;
class HalamanDaftar;
class HitungPilih;
class Layanan;

namespace request_list {

// The card actions, in the order the card shows them.
enum class Aksi {
    KonfirmasiDibayar,
    TolakPengajuan,
    AjukanSudahDibayar,
    Edit,
    TandaiDibeli,
    TandaiDibayar,
    UbahKategori,
    Hapus,
    Ingatkan,
    MintaKelengkapan,
};
QString label(Aksi a);
// The actions a card offers; finance: the user's permission keys hold "PERMINTAAN_DANA_FINANCE".
std::vector<Aksi> aksiKartu(const Json& r, bool finance);
// "Approved" and "Paid" green, "Waiting Approval" orange, "Rejected" red, "Draft" grey, others faint black.
QColor warnaStatus(const QString& status);
// Every request for the empty filter, else those whose status equals it.
std::vector<Json> saring(const std::vector<Json>& data, const QString& filter);
// "Item: a Rp1.000 · b Rp2.000 (disetujui Rp1.500)", or the empty text without items.
QString teksItem(const Json& r);
// The status chips: "Semua" (""), then the five statuses.
const std::vector<std::pair<QString, QString>>& chipStatus();

} // namespace request_list

class RequestListScreen : public QWidget {
    Q_OBJECT
public:
    explicit RequestListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~RequestListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    HitungPilih* hitungPilih() const { return hitung_; }
    RequestListController& controller() const { return ctrl_; }
    QString filter() const { return filter_; }
    void setFilter(const QString& filter);
    bool sedangBerjalan(const QString& no) const;

    // Runs a row action: the row is busy until the answer, then "Berhasil" (green) or the error (red).
    using AksiBaris = std::function<QCoro::Task<std::optional<QString>>()>;
    QCoro::Task<> _prosesAksi(QString no, AksiBaris aksi);

    QCoro::Task<> _edit(Json r);
    QCoro::Task<> _ingatkan(Json r);
    QCoro::Task<> _mintaKelengkapan(Json r);
    QCoro::Task<> _konfirmasiHapus(Json r);
    // Payment, purchase and category actions (request_list_aksi.cpp).
    QCoro::Task<> _bukaTandaiDibeli(Json r);
    QCoro::Task<> _bukaTandaiDibayar(Json r);
    QCoro::Task<> _ajukanSudahDibayar(Json r);
    QCoro::Task<> _konfirmasiKlaim(Json r);
    QCoro::Task<> _tolakKlaim(Json r);
    QCoro::Task<> _bukaUbahKategori(Json r);
    // The photo dialog, the file read whole: {"mime": its real type, e.g. "image/png", "base64": ...}; nothing
    // when cancelled or when the file cannot be read or is no JPG, PNG or WEBP (then a red message says so).
    static QCoro::Task<std::optional<FotoMap>> _ambilFoto(QWidget* konteks);

private:
    void tampilkan();
    bool finance() const;
    QWidget* _kartu(const Json& r);
    bool _isiKartu(const Json& r, QWidget* w);
    void jalankan(request_list::Aksi a, const Json& r);

    Layanan& layanan_;
    RequestListController& ctrl_;
    HalamanDaftar* halaman_;
    HitungPilih* hitung_;
    BarisChip* chip_;
    QString filter_;
};
