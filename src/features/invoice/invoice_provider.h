// Customer invoices: the one controller the invoice list, form and detail share (the rows the list shows and every
// invoice action on the server), and the pure rules those screens read the server's rows by.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct InvoiceState {
    bool loading = false;
    std::optional<QString> error; // the failure of the last list load
    std::vector<Json> data;       // the invoice rows, in the server's order
};

// Lives for the whole run (invoiceControllerProvider): a save or void in the form or the detail refreshes the rows
// the list shows. It empties itself when the session is cleared, so the next user never sees these rows.
class InvoiceController : public MuatTerbaru<InvoiceState> {
    Q_OBJECT
public:
    explicit InvoiceController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-invoice"; a failure keeps the rows held and stores the error text; the newest started load decides.
    QCoro::Task<> muat();
    // The reply maps of "ringkasan-invoice" and "detail-invoice" {"noInvoice"}, unchanged.
    QCoro::Task<Json> ringkasan();
    QCoro::Task<Json> detail(QString noInvoice);
    // "tambah-invoice" {"form"} / "ubah-invoice" {"noInvoiceLama", "form"}: the reply unchanged, after the list
    // was reloaded when the save went through.
    QCoro::Task<Json> tambah(Json form);
    QCoro::Task<Json> ubah(QString noInvoiceLama, Json form);
    // Nothing on success, else the text to show. A void reloads the list first; a payment and an e-mail do not.
    QCoro::Task<std::optional<QString>> voidInvoice(QString noInvoice, QString alasan);
    QCoro::Task<std::optional<QString>> catatPembayaran(QString noInvoice, double nominal);
    // jenis: "invoice" or "kwitansi".
    QCoro::Task<std::optional<QString>> kirimEmail(QString noInvoice, QString jenis);
    // The reply maps unchanged: "serialNumber" and "url" for the stamp; "data" (Base64 PDF) and "nama" otherwise.
    QCoro::Task<Json> bubuhkanEmeterai(QString noInvoice);
    QCoro::Task<Json> generatePdf(QString noInvoice);
    QCoro::Task<Json> generateKwitansi(QString noInvoice);
    QCoro::Task<Json> tandaTerima(QString noInvoice);
    // The bytes of a file the server links to, or nothing when the download failed.
    QCoro::Task<std::optional<QByteArray>> unduhFile(QString link);

private:
    QCoro::Task<Json> kirimNo(QString aksi, QString noInvoice);
};

InvoiceController& invoiceControllerProvider(Layanan& layanan);

namespace invoice {

// Whether a row of the list carries VAT: only when its "pajak" is exactly true. The list sends a boolean; a text
// "1" there is not VAT (unlike a detail row's "pajak", read by hitungJumlah). The filter and the card's "  · PPN"
// both read it here.
bool kenaPpn(const Json& baris);

// The list's filter: filterPpn "" (all), "ppn" ("pajak" exactly true) or "nonppn" (anything else); cari, trimmed
// and case-blind, must occur in "noInvoice" + "namaPeserta" + "perusahaan" joined without a separator.
bool lolosFilter(const Json& baris, const QString& filterPpn, const QString& cari);
std::vector<Json> saring(const std::vector<Json>& baris, const QString& filterPpn, const QString& cari);

// The figures of an invoice from the first row of its detail.
struct Jumlah {
    bool ppn = false; // VAT applies: the text of "pajak" is exactly "1"
    double harga = 0;
    double pajak = 0; // 11 % of the price, rounded to whole rupiah (halves away from zero)
    double total = 0;
    double bayar = 0;
    double sisa = 0;         // the server's "kurang_bayar" when it is a number, else total - paid
    bool lunas = false;      // sisa <= 0.0001
    bool belumBayar = false; // bayar <= 0.0001
};
Jumlah hitungJumlah(const Json& baris);

// "invoice_" + the number with every run of characters other than letters and digits made one "_" + ".pdf".
QString namaFileBermeterai(const QString& noInvoice);
// A document's file name: the server's name (or the default one) reduced to safe characters, always ending in
// ".pdf".
QString namaFileDokumen(const QString& namaDariServer, const QString& namaBawaan);

} // namespace invoice
