// PettyCashDetailScreen: one petty-cash pot: balance, deposit, PIC and status, the status actions, budget caps per
// post and the ledger with receipt photos; the purchase sheets (pettycash_belanja.cpp) and the activity,
// allocation and top-up dialogs (pettycash_kegiatan.cpp) are its operations too.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class AksiBerjalan;
class MuatLayar;
class DaftarKartu;
class Layanan;
class LembarBukti;
class PettyCashController;
class QLabel;
class QStackedWidget;
class QToolButton;
class QPushButton;
class AppBar;
class Spinner;
class TombolMelayang;

namespace pettycash {
// Receipt count of a ledger row: bukti as a whole number, or its text read as one; 0 otherwise.
int jumlahBukti(const Json& baris);
// A row may be edited or deleted: a spending row ("PENGELUARAN") of an "Active" pot, not part of a combined one.
bool bisaDiubah(const Json& baris, const QString& statusPot);
// The line under a budget cap: "Realisasi Rp.. dari pagu Rp..", with ", LEWAT Rp.." when the cap is exceeded.
QString teksPagu(const Json& pagu);
} // namespace pettycash

class PettyCashDetailScreen final : public QWidget {
    Q_OBJECT
public:
    PettyCashDetailScreen(Layanan& layanan, QString noPettyCash, QWidget* parent = nullptr);
    ~PettyCashDetailScreen() override;

    const QString& noPettyCash() const { return noPettyCash_; }
    // State, for tests.
    bool memuat() const;
    const std::optional<QString>& error() const;
    const Json& detailReply() const { return detail_; }
    const std::optional<std::vector<Json>>& pagu() const { return pagu_; }
    DaftarKartu* daftar() const { return daftar_; }
    QPushButton* tombolBelanja() const;
    QToolButton* tombolKegiatan() const { return tombolKegiatan_; }

    // Loads the pot ("daftar-transaksi"), then its budget caps ("cek-pagu").
    QCoro::Task<> _muat();
    QWidget* _baris(const Json& baris, const QString& statusPot);
    QWidget* _kartuPagu(const Json& pagu);
    // The key this pot's own actions run under in the whole-run set, and the key of one of its ledger lines.
    QString kunciPot() const;
    QString kunciBaris(const QString& idBaris) const;
    QString kunciBukti(const QString& idBukti) const;
    // Every action below runs through the kit's runner under its key: a second press, also on the view opened
    // again while the write waits, sends nothing.
    QCoro::Task<> _bukaDaftarBukti(QString idBaris);
    QCoro::Task<> _tambahBukti(QString idBaris);
    // Deletes one receipt of the sheet: confirmation, "hapus-bukti", then the sheet's list and the pot view.
    QCoro::Task<> _hapusBukti(QPointer<LembarBukti> lembar, Json id);
    QCoro::Task<> _submitPot();
    QCoro::Task<> _ajukanClosing();
    QCoro::Task<> _bukaApproval();

    // Purchases (pettycash_belanja.cpp).
    QCoro::Task<> _bukaTambahBelanja();
    QCoro::Task<> _bukaEditBelanja(Json baris);
    QCoro::Task<> _konfirmasiHapusBelanja(Json baris);
    QCoro::Task<> _bukaBelanjaGabungan();

    // Activities, allocation and top-up (pettycash_kegiatan.cpp).
    QCoro::Task<> _bukaKelolaKegiatan();
    // The add form without a row, the edit form for a row; true when it saved.
    QCoro::Task<bool> _bukaFormKegiatan(std::optional<Json> kegiatan = std::nullopt);
    QCoro::Task<> _bukaPilahDana();
    QCoro::Task<> _bukaTopUp();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Baris {
        enum class Jenis { Kepala, Status, JudulPagu, Pagu, GagalPagu, JudulTransaksi, Kosong, Transaksi } jenis;
        int indeks = -1;
    };
    void tampilkan();
    void bangunBaris();
    QWidget* buatBaris(int i);
    QWidget* kartuKepala();
    QWidget* blokStatus();
    QString statusPot() const;
    bool punyaIzin(const QString& izin) const;
    void kabar(const QString& teks, bool ok);
    // The runner with this view as the place of its outcome; a write that went through reloads the pot.
    QCoro::Task<> jalankan(QString kunci, std::function<QCoro::Task<std::optional<HasilAksi>>()> aksi,
                           QString teksSukses);

    Layanan& layanan_;
    PettyCashController& pc_;
    AksiBerjalan& berjalan_; // the whole-run set
    QString noPettyCash_;
    AppBar* appBar_;
    QToolButton* tombolKegiatan_;
    QStackedWidget* tumpuk_;
    Spinner* spinner_;
    QLabel* labelError_;
    DaftarKartu* daftar_;
    TombolMelayang* fab_;

    Json detail_ = Json::object(); // the last good reply of muat_
    std::optional<std::vector<Json>> pagu_;
    std::optional<QString> galatPagu_; // the caps' load failed: its text, shown where the caps stand
    std::vector<Json> transaksi_;
    std::vector<Baris> baris_;
    MuatLayar* muat_ = nullptr;     // the pot: the newest load decides what the screen shows
    MuatLayar* muatPagu_ = nullptr; // its caps, loaded after it
};
