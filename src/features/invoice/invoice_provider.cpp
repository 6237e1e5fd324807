/*
 * Sends the invoice requests to the server, keeps the loaded list as shared state, and derives
 * filters, totals and file names from invoice rows. Adding, changing and voiding load the list
 * again after success, while payments, e-mail, the stamp and the documents leave it untouched.
 * Some methods return the server's reply as it is; others reduce it to an optional text, where
 * nullopt means success. The functions in namespace invoice work on the rows they are given and
 * touch no controller state.
 */
#include "features/invoice/invoice_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/session.h"
#include "shared/widgets/dokumen_lokal.h"

#include <QPointer>
#include <QRegularExpression>

#include <cmath>

InvoiceController::InvoiceController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<InvoiceState>(layanan, parent)
{
}

InvoiceController& invoiceControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<InvoiceController>();
}

QCoro::Task<> InvoiceController::muat()
{
    // Guards the code after the wait: the controller may be destroyed before the reply arrives.
    QPointer<InvoiceController> self(this);
    // Taken before the request goes out. If another load starts meanwhile, masihTerbaru(ke) fails
    // for this one and its reply is dropped, error included, so a slow old answer cannot replace a
    // newer list.
    const quint64 ke = mulai();
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-invoice"));
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat invoice"))) {
        gagal(*galat);
        co_return;
    }
    // The list is built in a fresh state and swapped in whole, so rows of the previous load never
    // mix with the new ones.
    InvoiceState s;
    for (const Json& baris : json::larik(reply, "data"))
        s.data.push_back(baris);
    setState(std::move(s));
}

QCoro::Task<Json> InvoiceController::ringkasan()
{
    co_return co_await layanan_.apiClient().post(QStringLiteral("ringkasan-invoice"));
}

// Shared by the requests whose body is just the invoice number. The parameters are taken by value
// because the coroutine still needs its own copies after the caller has returned.
QCoro::Task<Json> InvoiceController::kirimNo(QString aksi, QString noInvoice)
{
    Json body = Json::object();
    body["noInvoice"] = json::s(noInvoice);
    co_return co_await layanan_.apiClient().post(aksi, std::move(body));
}

QCoro::Task<Json> InvoiceController::detail(QString noInvoice)
{
    return kirimNo(QStringLiteral("detail-invoice"), std::move(noInvoice));
}

QCoro::Task<Json> InvoiceController::tambah(Json form)
{
    QPointer<InvoiceController> self(this);
    Json body = Json::object();
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("tambah-invoice"), std::move(body));
    // Waits for the reload before returning, so the caller resumes after the list load has ended.
    // Its failure does not alter the reply, which speaks only for the save.
    if (self && json::benar(reply, "ok"))
        co_await muat();
    co_return reply;
}

QCoro::Task<Json> InvoiceController::ubah(QString noInvoiceLama, Json form)
{
    QPointer<InvoiceController> self(this);
    Json body = Json::object();
    // The number to look up travels apart from the form, so the form's own fields need not carry
    // it.
    body["noInvoiceLama"] = json::s(noInvoiceLama);
    body["form"] = std::move(form);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("ubah-invoice"), std::move(body));
    if (self && json::benar(reply, "ok"))
        co_await muat();
    co_return reply;
}

QCoro::Task<std::optional<QString>> InvoiceController::voidInvoice(QString noInvoice, QString alasan)
{
    QPointer<InvoiceController> self(this);
    Json body = Json::object();
    body["noInvoice"] = json::s(noInvoice);
    body["alasan"] = json::s(alasan);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("void-invoice"), std::move(body));
    // A refusal returns before the reload, so a failed void leaves the list as it was.
    if (!json::benar(reply, "ok"))
        co_return hasil_aksi::pesan(reply, QStringLiteral("Gagal membatalkan invoice"));
    // Only the reload depends on the controller still being there; the void has already succeeded
    // and is reported as success either way.
    if (self)
        co_await muat();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> InvoiceController::catatPembayaran(QString noInvoice, double nominal)
{
    Json body = Json::object();
    body["noInvoice"] = json::s(noInvoice);
    body["nominal"] = nominal;
    // Nothing of the controller is used after this wait, hence no QPointer. The list is not loaded
    // again here; a caller that wants the new balance in it must call muat().
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("catat-pembayaran-invoice"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal mencatat pembayaran"));
}

QCoro::Task<std::optional<QString>> InvoiceController::kirimEmail(QString noInvoice, QString jenis)
{
    Json body = Json::object();
    body["noInvoice"] = json::s(noInvoice);
    body["jenis"] = json::s(jenis);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("kirim-email-invoice"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal mengirim email"));
}

QCoro::Task<Json> InvoiceController::bubuhkanEmeterai(QString noInvoice)
{
    return kirimNo(QStringLiteral("bubuhkan-emeterai"), std::move(noInvoice));
}

QCoro::Task<Json> InvoiceController::generatePdf(QString noInvoice)
{
    return kirimNo(QStringLiteral("generate-invoice-pdf"), std::move(noInvoice));
}

QCoro::Task<Json> InvoiceController::generateKwitansi(QString noInvoice)
{
    return kirimNo(QStringLiteral("generate-kwitansi-pdf"), std::move(noInvoice));
}

QCoro::Task<Json> InvoiceController::tandaTerima(QString noInvoice)
{
    return kirimNo(QStringLiteral("pdf-tanda-terima-invoice"), std::move(noInvoice));
}

QCoro::Task<std::optional<QByteArray>> InvoiceController::unduhFile(QString link)
{
    return layanan_.apiClient().unduhFile(std::move(link));
}

namespace invoice {

bool kenaPpn(const Json& baris)
{
    return json::bendera(baris, "pajak");
}

bool lolosFilter(const Json& baris, const QString& filterPpn, const QString& cari)
{
    // Compares the row's VAT flag with the wanted one: under "ppn" a row without VAT gives false
    // != true and is dropped. Every other non-empty code acts like "nonppn".
    if (!filterPpn.isEmpty() && kenaPpn(baris) != (filterPpn == QLatin1String("ppn")))
        return false;
    // Both sides are lower-cased, so " BUDI " finds "Budi"; a search of spaces alone lets every
    // row through that passed the VAT filter.
    const QString kata = cari.trimmed().toLower();
    if (kata.isEmpty())
        return true;
    const QString gabung =
        (json::teks(baris, "noInvoice") + json::teks(baris, "namaPeserta") + json::teks(baris, "perusahaan")).toLower();
    return gabung.contains(kata);
}

// Copies the matching rows in their original order; the input stays unchanged.
std::vector<Json> saring(const std::vector<Json>& baris, const QString& filterPpn, const QString& cari)
{
    std::vector<Json> out;
    for (const Json& b : baris)
        if (lolosFilter(b, filterPpn, cari))
            out.push_back(b);
    return out;
}

// Example: harga 1000000 with pajak "1" gives tax 110000 and total 1110000. With bayar 500000 and
// no kurang_bayar in the row, sisa is 610000, so both lunas and belumBayar are false.
Jumlah hitungJumlah(const Json& baris)
{
    Jumlah j;
    j.ppn = json::teks(baris, "pajak") == QLatin1String("1");
    j.harga = json::angka(baris, "harga");
    // 11 % as price * 11 / 100, so that a half (150 -> 16.5) stays an exact half before rounding.
    j.pajak = j.ppn ? std::round(j.harga * 11.0 / 100.0) : 0.0;
    j.total = j.harga + j.pajak;
    j.bayar = json::angka(baris, "bayar");
    // NaN marks a missing kurang_bayar, because 0 is a real balance. When the server sends the
    // field its figure wins over total minus paid.
    const double tandaKosong = std::nan("");
    const double kurang = json::angka(baris, "kurang_bayar", tandaKosong);
    j.sisa = std::isnan(kurang) ? j.total - j.bayar : kurang;
    // The small tolerance absorbs floating-point residue, and an overpaid invoice with a negative
    // rest counts as settled too.
    j.lunas = j.sisa <= 0.0001;
    j.belumBayar = j.bayar <= 0.0001;
    return j;
}

QString namaFileBermeterai(const QString& noInvoice)
{
    // The + makes each run of other characters one underscore: "INV/001--A" gives
    // "invoice_INV_001_A.pdf". Static, so the pattern is compiled once.
    static const QRegularExpression bukanHurufAngka(QStringLiteral("[^A-Za-z0-9]+"));
    QString aman = noInvoice;
    aman.replace(bukanHurufAngka, QStringLiteral("_"));
    return QStringLiteral("invoice_") + aman + QStringLiteral(".pdf");
}

QString namaFileDokumen(const QString& namaDariServer, const QString& namaBawaan)
{
    const QString nama = namaDariServer.trimmed().isEmpty() ? namaBawaan : namaDariServer;
    // The ending is checked after cleaning, so it is the final name that ends in .pdf. The check
    // ignores case: "x.PDF" stays as it is and does not become "x.PDF.pdf".
    QString aman = dokumen_lokal::namaAman(nama);
    if (!aman.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        aman += QStringLiteral(".pdf");
    return aman;
}

} // namespace invoice
