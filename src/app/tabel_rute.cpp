#include "app/rute.h"

#include "core/layanan.h"
#include "features/admin/auditlog_screen.h"
#include "features/admin/direktur_screen.h"
#include "features/admin/integritas_screen.h"
#include "features/admin/izin_screen.h"
#include "features/admin/masterdata_screen.h"
#include "features/ads/ads_screen.h"
#include "features/akuntansi/akuntansi_screen.h"
#include "features/akuntansi/buku_besar_screen.h"
#include "features/akuntansi/jurnal_create_screen.h"
#include "features/akuntansi/jurnal_otomatis_screen.h"
#include "features/antrean/antrean_offline_screen.h"
#include "features/approval/approval_screen.h"
#include "features/aset/aset_create_screen.h"
#include "features/aset/aset_detail_screen.h"
#include "features/aset/aset_list_screen.h"
#include "features/auth/ganti_password_screen.h"
#include "features/auth/login_screen.h"
#include "features/backup/backup_screen.h"
#include "features/cashflow/cashflow_screen.h"
#include "features/closing/closing_list_screen.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/etoll/etoll_kartu_screen.h"
#include "features/etoll/etoll_list_screen.h"
#include "features/etoll/etoll_transaksi_screen.h"
#include "features/feetrainer/feetrainer_create_screen.h"
#include "features/feetrainer/feetrainer_list_screen.h"
#include "features/feetrainer/rekap_kumulatif_screen.h"
#include "features/feetrainer/trainer_master_screen.h"
#include "features/history/history_list_screen.h"
#include "features/hutang/hutang_create_screen.h"
#include "features/hutang/hutang_list_screen.h"
#include "features/hutang/lsp_screen.h"
#include "features/invoice/invoice_create_screen.h"
#include "features/invoice/invoice_detail_screen.h"
#include "features/invoice/invoice_list_screen.h"
#include "features/kelengkapan/kelengkapan_screen.h"
#include "features/masukan/masukan_screen.h"
#include "features/mutasibank/mutasi_bank_screen.h"
#include "features/pengeluaranpribadi/pengeluaranpribadi_screen.h"
#include "features/pengiriman/pengiriman_screen.h"
#include "features/permintaandana/permintaandana_screen.h"
#include "features/pesan/pesan.h"
#include "features/pesan/pesan_list_screen.h"
#include "features/pesan/pesan_ruang_screen.h"
#include "features/pettycash/pettycash_detail_screen.h"
#include "features/pettycash/pettycash_screen.h"
#include "features/pnl/pnl_create_screen.h"
#include "features/pnl/pnl_detail_screen.h"
#include "features/pnl/pnl_list_screen.h"
#include "features/po/po_detail_screen.h"
#include "features/po/po_form_screen.h"
#include "features/po/po_list_screen.h"
#include "features/profil/profil_screen.h"
#include "features/request/request_create_screen.h"
#include "features/request/request_list_screen.h"
#include "features/riwayat_harga/cek_harga_screen.h"
#include "features/sertifikat/sertifikat_detail.h"
#include "features/sertifikat/sertifikat_form.h"
#include "features/sertifikat/sertifikat_pdf.h"
#include "features/sertifikat/sertifikat_screen.h"
#include "features/tagihan_rutin/tagihan_rutin_screen.h"
#include "features/tinjau/tinjau_list_screen.h"
#include "features/vendor/vendor_screen.h"
#include "features/verifikasi/verifikasi_screen.h"

#include <QUrl>

#include <type_traits>

namespace rute {

namespace {
template <class Screen> Rute halaman(const char* path, Layanan* l)
{
    return {QString::fromLatin1(path), [l](const RuteCocok& c) {
                if constexpr (std::is_constructible_v<Screen, Layanan&, QWidget*>)
                    return new Screen(*l, c.induk);
                else
                    return new Screen(*l);
            }};
}
} // namespace

// Routes in the order of the program's route table; a screen's route joins when the screen does.
std::vector<Rute> daftar(Layanan& layanan)
{
    Layanan* l = &layanan;
    std::vector<Rute> r;
    r.push_back(halaman<LoginScreen>("/login", l));
    r.push_back(halaman<DashboardScreen>("/dashboard", l));
    r.push_back(halaman<PettyCashListScreen>("/pettycash", l));
    // The pot view, pushed by the pot list; the number travels percent-encoded.
    r.push_back({QStringLiteral("/pettycash/:no"), [l](const RuteCocok& c) {
                     return new PettyCashDetailScreen(*l, pettycash::noDariRute(c.param.value(QStringLiteral("no"))));
                 }});
    // A new request; pushed with a request row the form edits that request.
    r.push_back({QStringLiteral("/request-create"), [l](const RuteCocok& c) {
                     return new RequestCreateScreen(*l, c.extra);
                 }});
    r.push_back(halaman<GantiPasswordScreen>("/ganti-password", l));
    r.push_back(halaman<ProfilScreen>("/profil", l));
    r.push_back(halaman<PesanListScreen>("/pesan", l));
    r.push_back({QStringLiteral("/pesan/:id"), [l](const RuteCocok& c) {
                     return new PesanRuangScreen(*l, c.angka(QStringLiteral("id")), pesan::judulDariExtra(c.extra));
                 }});
    r.push_back(halaman<PengeluaranPribadiScreen>("/pengeluaranpribadi", l));
    // Opened with {"no", "rincian"} the form edits that fund request.
    r.push_back({QStringLiteral("/permintaandana/buat"), [l](const RuteCocok& c) {
                     return new PermintaanDanaCreateScreen(*l, c.extra);
                 }});
    r.push_back(halaman<BackupScreen>("/backup", l));
    r.push_back(halaman<AdsScreen>("/ads", l));
    r.push_back(halaman<RequestListScreen>("/request/daftar", l));
    r.push_back(halaman<PermintaanDanaListScreen>("/permintaandana/daftar", l));
    r.push_back(halaman<MasukanScreen>("/masukan", l));
    r.push_back(halaman<AntreanOfflineScreen>("/antrean-offline", l));
    // The approval inbox (page key "approval"); the dashboard cards and the pot view push it.
    r.push_back(halaman<ApprovalListScreen>("/approval", l));
    // Review screens; the side menu offers them by their page keys.
    r.push_back(halaman<KelengkapanScreen>("/kelengkapan", l));
    r.push_back(halaman<VerifikasiScreen>("/verifikasi", l));
    r.push_back(halaman<TinjauListScreen>("/tinjau", l));
    r.push_back(halaman<ClosingListScreen>("/closing", l));
    r.push_back(halaman<HistoryListScreen>("/history", l));
    // The fixed-asset register (page key "aset"); it pushes the creation form, and the detail with a row.
    r.push_back(halaman<AsetListScreen>("/aset", l));
    r.push_back(halaman<AsetCreateScreen>("/aset/buat", l));
    r.push_back({QStringLiteral("/aset/detail"), [l](const RuteCocok& c) {
                     return new AsetDetailScreen(*l, c.extra);
                 }});
    // Administration; the router keeps each from users without its page key.
    r.push_back(halaman<DirekturScreen>("/direktur", l));
    r.push_back(halaman<AuditLogScreen>("/auditlog", l));
    r.push_back(halaman<EmailQueueScreen>("/emailqueue", l));
    r.push_back(halaman<IntegritasScreen>("/integritas", l));
    r.push_back(halaman<IzinScreen>("/izin", l));
    r.push_back(halaman<MasterDataScreen>("/masterdata", l));
    // Invoices (page key "invoice"): the list, the form (new, or {"noInvoice"} to edit) and the detail, whose
    // number travels percent-encoded.
    r.push_back(halaman<InvoiceListScreen>("/invoice", l));
    r.push_back({QStringLiteral("/invoice/form"), [l](const RuteCocok& c) {
                     return new InvoiceCreateScreen(*l, c.extra);
                 }});
    r.push_back({QStringLiteral("/invoice/:no"), [l](const RuteCocok& c) {
                     return new InvoiceDetailScreen(
                         *l, QUrl::fromPercentEncoding(c.param.value(QStringLiteral("no")).toUtf8()));
                 }});
    // Purchasing: the PO list, its form (new; pushed with {"noPo"} it edits that PO) and the detail a list card
    // pushes with {"noPo"}; vendors, routine bills and the price lookup come from the side menu.
    r.push_back(halaman<PoListScreen>("/po", l));
    r.push_back({QStringLiteral("/po/buat"), [l](const RuteCocok& c) {
                     return new PoCreateScreen(*l, c.extra);
                 }});
    r.push_back({QStringLiteral("/po/detail"), [l](const RuteCocok& c) {
                     return new PoDetailScreen(*l, json::teks(c.extra, "noPo"));
                 }});
    r.push_back(halaman<VendorScreen>("/vendor", l));
    r.push_back(halaman<TagihanRutinScreen>("/tagihanrutin", l));
    r.push_back(halaman<CekHargaScreen>("/cekharga", l));
    // Trainer fees (page key "feetrainer"): the list pushes the fee form (new, or with a fee record to edit), the
    // trainer master and the yearly tax recap.
    r.push_back(halaman<FeeTrainerListScreen>("/feetrainer", l));
    r.push_back({QStringLiteral("/feetrainer/form"), [l](const RuteCocok& c) {
                     return new FeeTrainerCreateScreen(*l, c.extra);
                 }});
    r.push_back(halaman<TrainerMasterScreen>("/feetrainer/trainer", l));
    r.push_back(halaman<RekapKumulatifScreen>("/feetrainer/rekap", l));
    // Cash per fund source with deposits, and matching a bank statement to unpaid invoices.
    r.push_back(halaman<CashflowScreen>("/cashflow", l));
    r.push_back(halaman<MutasiBankScreen>("/mutasibank", l));
    // Event PnLs (page key "pnl"): the list, the creation form it pushes, and the detail a list card pushes with
    // {"noPnl"}.
    r.push_back(halaman<PnlListScreen>("/pnl", l));
    r.push_back(halaman<PnlCreateScreen>("/pnl/buat", l));
    r.push_back({QStringLiteral("/pnl/detail"), [l](const RuteCocok& c) {
                     return new PnlDetailScreen(*l, json::teks(c.extra, "noPnl"));
                 }});
    // Training certificates (page key "sertifikat"): the register pushes the PDF page with {"ids"}, a certificate's
    // detail with {"id"} (which pushes the PDF page and the form too) and the form (new; {"banyak": true} for many
    // participants; {"sertifikat": the row} to edit), which closes with the save reply; its settings sheet pushes
    // the outline page with {"judul", "materi", "id", "saran"}.
    r.push_back(halaman<SertifikatScreen>("/sertifikat", l));
    r.push_back({QStringLiteral("/sertifikat/pdf"), [l](const RuteCocok& c) {
                     return new HalamanPdfSertifikat(*l, c.extra);
                 }});
    r.push_back({QStringLiteral("/sertifikat/form"), [l](const RuteCocok& c) {
                     return new SertifikatForm(*l, c.extra);
                 }});
    r.push_back({QStringLiteral("/sertifikat/outline"), [l](const RuteCocok& c) {
                     return new HalamanOutline(*l, c.extra);
                 }});
    r.push_back({QStringLiteral("/sertifikat/detail"), [l](const RuteCocok& c) {
                     return new DetailSertifikat(*l, c.extra);
                 }});
    // Toll cards (page key "etoll"): sorting for users who may sort, their own cards otherwise; the sorting
    // screen pushes the manage list, and a card its transactions with {"kartu", "kelola"}.
    r.push_back(halaman<EtollScreen>("/etoll", l));
    r.push_back({QStringLiteral("/etoll/kelola"), [l](const RuteCocok&) {
                     return new EtollKartuScreen(*l, true);
                 }});
    r.push_back({QStringLiteral("/etoll/transaksi"), [l](const RuteCocok& c) {
                     return new EtollTransaksiScreen(*l, c.extra);
                 }});
    // Parcel shipments (page key "pengiriman").
    r.push_back(halaman<PengirimanScreen>("/pengiriman", l));
    // The books (page key "akuntansi"): the hub pushes the journal editor (new, or {"noJurnal"} to edit), the
    // ledger of one account ({"kodeAkun", "namaAkun"}) and the automatic-journal map.
    r.push_back(halaman<AkuntansiScreen>("/akuntansi", l));
    r.push_back({QStringLiteral("/akuntansi/jurnal"), [l](const RuteCocok& c) {
                     return new JurnalCreateScreen(*l, c.extra);
                 }});
    r.push_back({QStringLiteral("/akuntansi/buku-besar"), [l](const RuteCocok& c) {
                     return new BukuBesarScreen(*l, c.extra);
                 }});
    r.push_back(halaman<JurnalOtomatisScreen>("/akuntansi/jurnal-otomatis", l));
    // Payables to certification bodies (page key "hutang"): the list, its form (new; pushed with a payable row it
    // edits that payable) and the LSP partners the list's app bar leads to.
    r.push_back(halaman<HutangListScreen>("/hutang", l));
    r.push_back({QStringLiteral("/hutang/form"), [l](const RuteCocok& c) {
                     return new HutangCreateScreen(*l, c.extra);
                 }});
    r.push_back(halaman<LspScreen>("/hutang/lsp", l));
    return r;
}

} // namespace rute
