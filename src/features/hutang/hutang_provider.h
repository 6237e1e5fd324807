// Payables to certification bodies: the one controller the payables list, its action dialogs, the payables form
// and the LSP master share (the rows the list shows and every payable and partner action on the server), and the
// pure rules the list reads the server's rows by.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

using HutangState = DaftarState;

// Lives for the whole run (hutangControllerProvider): a save in the form or a payment in a dialog refreshes the
// rows the list shows. It empties itself when the session ends.
class HutangController : public DaftarMuat {
    Q_OBJECT
public:
    explicit HutangController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-hutang" {"jenis": ""}; a failure keeps the rows under the error; the newest started load decides.
    QCoro::Task<> muat();

    // Reads that hand the reply map back unchanged and touch no state.
    QCoro::Task<Json> ringkasan();      // "ringkasan-hutang": "belumLunas", "totalOutstanding"
    QCoro::Task<Json> kursHariIni();    // "kurs-usd-hari-ini": "nilai"
    QCoro::Task<Json> daftarKategori(); // "daftar-kategori": "data" maps a group name to {"kode", "nama"} rows
    QCoro::Task<Json> daftarLsp();      // "daftar-lsp": "data" is the list of partners

    // "tambah-hutang-bnsp" / "-kemnaker" {"form"}, or "tambah-hutang-usd" {"provider": jenis, "form"} for every
    // other kind. The reply unchanged, after the list was reloaded when the save went through.
    QCoro::Task<Json> tambahHutang(QString jenis, Json form);
    // "ubah-hutang-bnsp" / "-kemnaker" / "-usd" {"noInvoiceLama", "form"} (no provider for any kind).
    QCoro::Task<Json> ubahHutang(QString jenis, QString noInvoiceLama, Json form);

    // Partner master: nothing on success, else the text to show. Nothing is reloaded.
    QCoro::Task<std::optional<QString>> tambahLsp(Json form);
    QCoro::Task<std::optional<QString>> ubahLsp(Json form);

    // Writes on one payable: nothing after the list was reloaded, else the text to show.
    // "bayar-hutang" {"jenis", "noInvoice", "form": {"nominal", "sumberDana", "metode": "", "catatan": "",
    // "kodeKategoriPribadi"}}; the category is sent only for a person's funds (never for "KTR").
    QCoro::Task<std::optional<QString>> bayar(QString jenis, QString noInvoice, double nominal, QString sumberDana,
                                              QString kodeKategori);
    // "setor-pph23" {"noInvoice", "form": {"jumlah", "linkBukti", "catatan"}}.
    QCoro::Task<std::optional<QString>> setorPph23(QString noInvoice, QString catatan, QString linkBukti,
                                                   double jumlah);
    // "tandai-sertifikat" {"jenis", "noInvoice", "status"}.
    QCoro::Task<std::optional<QString>> tandaiSertifikat(QString jenis, QString noInvoice, QString status);
    // "ubah-asesmen-hutang" {"jenis", "noInvoice", "tanggalAsesmen", "namaPeserta"}.
    QCoro::Task<std::optional<QString>> ubahAsesmen(QString jenis, QString noInvoice, QString tanggalAsesmen,
                                                    QString namaPeserta);

    // "upload-bukti-hutang" {"mimeType", "dataBase64"}: the picture labelled with its real type. Answers the
    // reply's "url" when the upload went through and named one; nothing otherwise.
    QCoro::Task<std::optional<QString>> uploadBukti(QString mimeType, QString dataBase64);

private:
    QCoro::Task<std::optional<QString>> tulis(QString aksi, Json body, QString cadangan);
};

HutangController& hutangControllerProvider(Layanan& layanan);

namespace hutang {

// The kinds in the order the form offers them: {value, label}.
struct Jenis {
    QString nilai;
    QString label;
};
const std::vector<Jenis>& daftarJenis();
// "BNSP" and "KEMNAKER" are billed in rupiah; every other kind in US dollars.
bool jenisDolar(const QString& jenis);

// The fund sources of a payment: {value, label}; "KTR" is the office, the others persons' own funds.
const std::vector<Jenis>& sumberDana();
inline constexpr const char* kKantor = "KTR";
// The certificate statuses in order.
const QStringList& statusSertifikat();

// The group a row falls under: the partner's name (else code, else "-") for "BNSP", "Kemnaker", "IVRO",
// "Vestra RCA", and for a kind the client does not know, that kind's own text ("-" when it has none).
QString penyedia(const Json& baris);
// The kind filter ("SEMUA" or a kind) and the search (trimmed, case-blind) over the invoice number, event code,
// event name, partner name and code and every participant's name.
bool lolos(const Json& baris, const QString& filter, const QString& cari);

struct Grup {
    QString nama;
    std::vector<Json> baris;
    int belumLunas = 0; // rows whose "statusPembayaran" is not "Lunas"
    bool terbukaAwal = false;
};
// The groups the list shows: with "SEMUA" one group "Semua hutang" by invoice date, newest first (rows without a
// date last); otherwise by provider in the server's order, groups by name. A group starts open when the search is
// not blank or when there is exactly one group. No passing rows: no groups.
std::vector<Grup> kelompokkan(const std::vector<Json>& baris, const QString& filter, const QString& cari);

bool lunas(const Json& baris);
// "Bayar" is offered for a payable not paid off whose kind is neither of the dollar kinds the list knows.
bool bolehBayar(const Json& baris);
// "Setor PPh23" for a BNSP payable that withholds PPh 23 and whose deposit is not recorded yet.
bool bolehSetorPph23(const Json& baris);
// The card's amount line: "Sisa: Rp..." (BNSP), "Sisa: $1250.00" (IVRO, VESTRA_RCA), else "Total: Rp...".
QString teksJumlah(const Json& baris);
// A date value as dd/MM/yyyy; "-" for a text under 10 characters.
QString tgl(const Json& nilai);

} // namespace hutang
