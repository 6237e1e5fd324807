// RequestCreateScreen ("/request-create"): raises a new spending request, or edits one given as the list's map;
// closes with true after a good or queued save.
#pragma once

#include "core/json.h"
#include "features/request/request_form.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class AppBar;
class BarisCentang;
class ErrorBanner;
class KolomPilihan;
class KolomRupiah;
class KolomTanggal;
class KolomTeks;
class Layanan;
class QCompleter;
class QLabel;
class QPushButton;
class QStringListModel;
class QToolButton;
class QVBoxLayout;
class RequestCreateController;
class Spinner;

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
    int jumlahBudget() const { return static_cast<int>(budget_.size()); }
    std::optional<QString> fileUtama() const { return fileUtama_; }
    QString mimeUtama() const { return mimeUtama_; }
    const QStringList& fotoTambahan() const { return fotoTambahan_; }

    QCoro::Task<> _submit();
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
    struct BarisIsian {
        QWidget* widget = nullptr;
        KolomTeks* nama = nullptr;
        KolomRupiah* nominal = nullptr;
        QToolButton* hapus = nullptr;
    };

    QWidget* bangunSederhana();
    QWidget* bangunBudget();
    QWidget* bangunPemilihFile(bool pnl, QLabel** label, QPushButton** tombol, QWidget** barisFoto);
    void tambahBaris(std::vector<BarisIsian>& daftar, QVBoxLayout* wadah, bool budget, const request_form::Baris& isi);
    void hapusBaris(std::vector<BarisIsian>& daftar, QWidget* w);
    void perbaruiBaris();
    void perbaruiTotal();
    void perbaruiFile();
    void perbaruiJenis();
    void setError(std::optional<QString> e);
    void setSibuk(bool ya);
    void isiDariExisting();
    void setCalonPic(const Json& data);
    QCoro::Task<> _muatCalonPic();
    QCoro::Task<> _muatSubBudget(QString no);
    QCoro::Task<> _isiPicSetelahMuat(QString pic);
    QCoro::Task<> _saranJudul(QString teks);
    void tutup(bool hasil);

    Layanan& layanan_;
    RequestCreateController& ctrl_;
    Json existing_;
    bool modeEdit_;
    QString jenis_ = QStringLiteral("BAYAR");
    bool sibuk_ = false;
    std::optional<QString> error_;
    std::optional<QString> kodeKategori_;
    Json calonPic_ = Json::array();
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
    QWidget* budgetForm_;
    BarisCentang* submit_;
    QPushButton* simpan_;
    Spinner* putar_;

    // simple form
    KolomTeks* vendor_;
    KolomPilihan* sumberDana_;
    KolomTeks* judulTraining_;
    QStringListModel* saran_;
    QCompleter* completer_;
    QWidget* bagianItem_;
    QVBoxLayout* wadahItem_;
    std::vector<BarisIsian> item_;
    QPushButton* tambahItem_;
    QLabel* total_;
    KolomRupiah* nominal_;
    KolomTeks* linkBeli_;
    BarisCentang* perluPo_;
    QLabel* labelFile_;
    QPushButton* tombolFile_;
    QWidget* barisFoto_;
    QLabel* jumlahFoto_;
    QPushButton* hapusTambahan_;
    QPushButton* tambahFoto_;

    // budget form
    KolomTeks* klien_;
    KolomTanggal* mulai_;
    KolomTanggal* selesai_;
    KolomPilihan* pic_;
    KolomTeks* peserta_;
    QVBoxLayout* wadahBudget_;
    std::vector<BarisIsian> budget_;
    QLabel* labelFilePnl_;
    QPushButton* tombolFotoPnl_;
    QPushButton* tombolFilePnl_;
};
