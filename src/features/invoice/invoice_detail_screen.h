// InvoiceDetailScreen: one customer invoice with its totals and VAT, its three documents, e-mail, payments,
// void, edit, the electronic stamp and the completeness request.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"
#include "shared/warna.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class AksiBerjalan;
class AppBar;
class MuatLayar;
class InvoiceController;
class Layanan;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace invoice {
// A label of the invoice detail: selectable, wrapped, in the given size, weight and colour.
QLabel* teksDetail(const QString& isi, int ukuran, int bobot = 400, QRgb warna = theme::warna::tinta);
} // namespace invoice

class InvoiceDetailScreen : public QWidget {
    Q_OBJECT
public:
    InvoiceDetailScreen(Layanan& layanan, QString noInvoice, QWidget* parent = nullptr);
    ~InvoiceDetailScreen() override;

    QString noInvoice() const { return noInvoice_; }
    bool memuat() const;
    bool sibuk() const { return busy_; }
    std::optional<QString> error() const;
    // The path of the last document written and handed to the open/print/save dialog.
    QString dokumenTerakhir() const { return dokumenTerakhir_; }

    QCoro::Task<> _muat();

private:
    enum class Dokumen { Invoice, Kwitansi, TandaTerima };
    void _isi();
    void bacaData();
    void setBusy(bool busy);
    QPushButton* tombolDok(const QString& teks, Dokumen jenis);
    QCoro::Task<> _bukaDokumen(Dokumen jenis);
    QCoro::Task<> _bukaInvoiceBermeterai(QString link);
    QCoro::Task<> _simpanDanBuka(QByteArray isi, QString nama);
    QCoro::Task<std::optional<HasilAksi>> _kirimEmail(QString jenis, QString label);
    QCoro::Task<> _bukaCatatPembayaran();
    QCoro::Task<> _bukaVoid();
    QCoro::Task<std::optional<HasilAksi>> _bubuhkanEmeterai();
    QCoro::Task<> _sesudahEmeterai();
    QCoro::Task<> _edit();
    QCoro::Task<> _mintaKelengkapan();

    Layanan& layanan_;
    InvoiceController& ctrl_;
    QString noInvoice_;
    std::vector<Json> rows_; // the rows of the last good reply (bacaData)
    std::optional<Json> emeterai_;
    bool busy_ = false;
    QString dokumenTerakhir_;

    MuatLayar* muat_;
    AppBar* appBar_;
    QStackedWidget* tumpuk_;
    QWidget* keadaan_; // the loader's error, or pesan_ when the invoice has no rows
    QLabel* pesan_;
    QWidget* isi_ = nullptr;
    QVBoxLayout* kolomIsi_;
    AksiBerjalan* berjalan_; // the whole-run set: this invoice's actions run under kunci_
    QString kunci_;
    QString urlBermeterai_; // the stamped PDF of the e-Meterai just put on, opened after the reload
    QPointer<QProgressBar> bilah_;
};
