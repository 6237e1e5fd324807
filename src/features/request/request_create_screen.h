// RequestCreateScreen ("/request-create"): raises a new spending request, or edits one given as the list's map;
// closes with true after a good or queued save.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"
#include "features/request/request_baris.h"
#include "features/request/request_form.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class AppBar;
class BagianBudget;
class KolomSaran;
class TombolMemuat;
class BarisCentang;
class ErrorBanner;
class KolomPilihan;
class KolomRupiahTersimpan;
class KolomTeks;
class Layanan;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class RequestCreateController;

class RequestCreateScreen : public QWidget {
    Q_OBJECT
public:
    // existing: null for a new request, the list's request map to edit one.
    explicit RequestCreateScreen(Layanan& layanan, Json existing = nullptr, QWidget* parent = nullptr);
    ~RequestCreateScreen() override;

    bool modeEdit() const { return modeEdit_; }
    QString jenis() const { return jenis_; }
    bool sibuk() const { return sibuk_; }
    std::optional<QString> error() const { return error_; }
    // What the form holds now, as the save reads it.
    request_form::Isian isian() const;
    int jumlahItem() const { return static_cast<int>(item_.size()); }
    int jumlahBudget() const;
    std::optional<QString> fileUtama() const { return fileUtama_; }
    QString mimeUtama() const { return mimeUtama_; }
    const QStringList& fotoTambahan() const { return fotoTambahan_; }

    QCoro::Task<> _submit();
    // The key of this form's save in the whole-run set of running actions (by request, "baru" for a new one).
    QString kunciSimpan() const;
    QCoro::Task<> _pilihFile();
    QCoro::Task<> _tambahFoto();
    QCoro::Task<> _pilihFilePnl();
    void pilihJenis(const QString& jenis);
    void tambahItem();
    void tambahBudget();

signals:
    // The screen asked to close (true after a good or queued save).
    void ditutup(bool hasil);

private:
    QWidget* bangunSederhana();
    // A receipt item row at the end (perbaruiBaris is the caller's).
    void tambahBaris(const request_form::Baris& isi);
    void hapusBaris(QWidget* w);
    void perbaruiBaris();
    void perbaruiTotal();
    void perbaruiFile();
    void perbaruiJenis();
    void setError(std::optional<QString> e);
    void setSibuk(bool ya);
    // Posts the checked form (under kunciSimpan()) and shows its outcome: amber when it was queued.
    QCoro::Task<HasilAksi> _kirim(Json form);
    void isiDariExisting();
    void tutup(bool hasil);

    Layanan& layanan_;
    RequestCreateController& ctrl_;
    Json existing_;
    bool modeEdit_;
    QString jenis_ = QStringLiteral("BAYAR");
    bool sibuk_ = false;
    std::optional<QString> error_;
    std::optional<QString> kodeKategori_;
    std::optional<QString> fileUtama_;
    QString mimeUtama_ = request_form::kMimeJpeg;
    QStringList fotoTambahan_;

    AppBar* appBar_;
    ErrorBanner* banner_;
    QWidget* isi_;
    KolomPilihan* pilihJenis_;
    QLabel* catatanJenis_;
    KolomTeks* judul_;
    KolomTeks* keterangan_;
    QWidget* sederhana_;
    BagianBudget* budgetForm_;
    BarisCentang* submit_;
    TombolMemuat* simpan_;

    // simple form
    KolomTeks* vendor_;
    KolomPilihan* sumberDana_;
    KolomSaran* judulTraining_;
    QWidget* bagianItem_;
    QVBoxLayout* wadahItem_;
    std::vector<BarisIsian> item_;
    QPushButton* tambahItem_;
    QLabel* total_;
    KolomRupiahTersimpan* nominal_;
    Json perluPoAsal_;
    KolomTeks* linkBeli_;
    BarisCentang* perluPo_;
    QLabel* labelFile_;
    QPushButton* tombolFile_;
    QWidget* barisFoto_;
    QLabel* jumlahFoto_;
    QPushButton* hapusTambahan_;
    QPushButton* tambahFoto_;
};
