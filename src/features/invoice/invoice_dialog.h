// The invoice detail's dialogs: recording a payment received and voiding an invoice. Each checks what was typed
// and hands it to the given sender while the dialog stays open; a refusal or a failed send keeps the dialog and
// everything typed, with the message shown in it.
#pragma once

#include <QString>
#include <qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace invoice_dialog {

// Sends the value; nothing on success, else the text to show.
template <class T> using Kirim = std::function<QCoro::Task<std::optional<QString>>(T)>;

// "Catat Pembayaran": the amount received ("Nominal Diterima", starting at sisa rounded to whole rupiah); an
// amount of 0 or less is refused with "Nominal harus lebih dari 0". True once sent; the form door shows
// "Pembayaran dicatat".
QCoro::Task<bool> catatPembayaran(QWidget* konteks, double sisa, Kirim<double> kirim);
// "Void Invoice": the reason ("Alasan (wajib)", up to three lines), trimmed; empty is refused with "Alasan wajib
// diisi". True once sent; the form door shows "Invoice di-Void".
QCoro::Task<bool> voidInvoice(QWidget* konteks, Kirim<QString> kirim);

} // namespace invoice_dialog
