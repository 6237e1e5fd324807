// MutasiBankScreen ("/mutasibank"): reads a bank statement file, lists every incoming amount with up to three
// unpaid invoices it may pay, and records the payment against the invoice the user confirms. The screen keeps
// the statement and the invoices only while it is open; what was recorded is kept for the whole run
// (MutasiBankTercatat).
#pragma once

#include "core/json.h"
#include "features/mutasibank/mutasi_bank_baca.h"

#include <QHash>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class MutasiBankTercatat;
class PemuatLayar;
class AksiBerjalan;
class AppBar;
class DaftarKartu;
class ErrorBanner;
class KolomPilihan;
class Layanan;
class QLabel;
class QPushButton;

class MutasiBankScreen final : public QWidget {
    Q_OBJECT
public:
    explicit MutasiBankScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~MutasiBankScreen() override;

    QPushButton* tombolPilihFile() const { return tombolFile_; }
    DaftarKartu* daftar() const { return daftar_; }
    KolomPilihan* pilihKolom(int i) const { return kolom_[i]; }
    QLabel* labelJumlah() const { return jumlah_; }
    ErrorBanner* banner() const { return banner_; }
    const std::vector<mutasi_bank::Entri>& entri() const { return entri_; }
    const std::vector<mutasi_bank::TakTerbaca>& takTerbaca() const { return takTerbaca_; }
    const std::vector<Json>& invoice() const { return invoice_; }
    const QHash<QString, QString>& tercatat() const;
    bool invoiceDimuat() const { return invoiceDimuat_; }

    // Loads the unpaid invoices (on opening, and from the app bar after a failure).
    QCoro::Task<> _muatInvoice();
    // Asks for a file and reads it; a refused file leaves the table shown before.
    QCoro::Task<> _pilihFile();
    // Reads the file at path as _pilihFile does after the picker.
    void _bacaFile(const QString& path);
    // The suggestions of one entry over the current invoice list.
    std::vector<mutasi_bank::Saran> _cocok(const QString& keterangan, double nominal) const;
    // Confirms and records the payment of an entry against an invoice; one at a time per entry.
    QCoro::Task<> _catat(mutasi_bank::Entri entri, Json invoice);
    // The key an entry's recording runs under in the whole-run set: the same line of a statement read again
    // (the screen closed and opened, or a second one) has the same key.
    static QString kunciEntri(const mutasi_bank::Entri& entri);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void _pesan(const QString& teks, bool sukses);
    // A recorded entry: its mark, and the invoice's rest less the amount.
    QCoro::Task<> _dicatat(mutasi_bank::Entri entri, QString no);
    void gambar(bool pertahankanPosisi = true);
    void isiPilihanKolom();
    QWidget* kartu(int i);
    QWidget* kartuTakTerbaca(const mutasi_bank::TakTerbaca& t);

    Layanan& layanan_;
    AppBar* appBar_;
    ErrorBanner* banner_;
    QPushButton* tombolFile_;
    QWidget* barisKolom_;
    KolomPilihan* kolom_[3];
    QLabel* jumlah_;
    DaftarKartu* daftar_;
    AksiBerjalan& berjalan_; // the whole-run set

    std::optional<mutasi_bank::Mutasi> mutasi_;
    std::vector<mutasi_bank::Entri> entri_;
    std::vector<mutasi_bank::TakTerbaca> takTerbaca_;
    std::vector<Json> invoice_;
    MutasiBankTercatat& tercatat_; // entry id -> invoice number, for the whole run
    bool invoiceDimuat_ = false;
    bool sudahTampil_ = false;
    bool mengisiKolom_ = false;
    PemuatLayar* pemuat_ = nullptr; // the newest load decides what the screen shows
};
