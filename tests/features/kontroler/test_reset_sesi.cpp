// Every controller that lives for the whole run (made by Layanan::kontroler) shows nothing of a user once the
// session is cleared: not after sign-out, not to the next user whose first load fails, and not when a load of
// the previous user answers after the sign-out.
#include "core/antrean/antrean_store.h"
#include "core/antrean/antrean_sync_service.h"
#include "core/layanan.h"
#include "core/session.h"
#include "features/admin/admin_provider.h"
#include "features/ads/ads_provider.h"
#include "features/akuntansi/akuntansi_provider.h"
#include "features/approval/approval_provider.h"
#include "features/aset/aset_provider.h"
#include "features/cashflow/cashflow_provider.h"
#include "features/closing/closing_provider.h"
#include "features/dashboard/dashboard_provider.h"
#include "features/etoll/etoll_provider.h"
#include "features/feetrainer/feetrainer_provider.h"
#include "features/history/history_provider.h"
#include "features/hutang/hutang_provider.h"
#include "features/invoice/invoice_provider.h"
#include "features/kelengkapan/kelengkapan_provider.h"
#include "features/mutasibank/mutasi_bank_tercatat.h"
#include "features/pengeluaranpribadi/pengeluaranpribadi_provider.h"
#include "features/permintaandana/permintaandana_provider.h"
#include "features/pettycash/pettycash_provider.h"
#include "features/pnl/pnl_provider.h"
#include "features/po/po_provider.h"
#include "features/profil/profil_provider.h"
#include "features/request/request_provider.h"
#include "features/riwayat_harga/cek_harga_provider.h"
#include "features/sertifikat/sertifikat_register.h"
#include "features/tinjau/tinjau_provider.h"
#include "features/verifikasi/verifikasi_provider.h"
#include "shared/widgets/aksi_kit.h"

#include "fixture_antrean.h"
#include "tugas_latar.h"
#include "tunggu.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <functional>
#include <map>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// How the walk drives one controller.
struct Jalan {
    // The list action and its reply for the first user; empty for a controller that loads nothing itself.
    QString aksi;
    // The good reply set for aksi, used for the first load and again for the delayed one. It must
    // fill at least one field that adaDataBudi reads, or the check after the first load fails. It
    // stays null where aksi is empty.
    Json balasan;
    // Loads the controller (or, without an action, gives it the first user's data another way).
    std::function<QCoro::Task<>(LingkunganLayanan&)> muat;
    // Whether what the controller shows holds anything of the first user.
    std::function<bool(LingkunganLayanan&)> adaDataBudi;
};

// Builds a reply list with one row of one field: baris("noPo", "PO-BUDI-1") gives [{"noPo":
// "PO-BUDI-1"}]. Values are always text here, so an id goes out as "77", not 77.
Json baris(const char* kunci, const char* nilai)
{
    return Json::array({Json{{kunci, nilai}}});
}

// Takes its argument by value and adds the success flag to that copy: {"periode": "Desember 2026"}
// becomes {"ok": true, "periode": "Desember 2026"}. The argument must be a JSON object, since a
// key is set on it.
Json ok(Json isi)
{
    isi["ok"] = true;
    return isi;
}

// Returns a reference, so the load and the later checks work on the controller the services hold,
// not on a copy.
template <class T> T& k(LingkunganLayanan& l)
{
    return l.layanan->kontroler<T>();
}

// Puts Budi's item straight into the store, with no server call, so this walk has no list action.
// The item has to show up in itemPerluKonfirmasi, or the check before the sign-out fails.
QCoro::Task<> simpanItemLama(LingkunganLayanan& l)
{
    AntreanItem it;
    it.idAksi = QStringLiteral("aksi-budi-1");
    // Must be the same user the test signs in first, because the sender offers only the signed-in
    // user's items.
    it.userId = QStringLiteral("budi");
    it.endpoint = QStringLiteral("buat-request");
    // Counted back from the current time, so the item is five days old on whatever day the test
    // runs.
    it.dibuatPada = QDateTime::currentDateTime().addDays(-5);
    co_await l.store->simpan(std::move(it));
}

QCoro::Task<> muatApproval(LingkunganLayanan& l)
{
    // daftar-request is not in this list: the test sets its reply, first good and later failing,
    // and setting it here would overwrite that just before the load.
    for (const char* aksi : {"daftar-po", "daftar-pnl", "daftar-permintaan-dana"})
        l.env.server.setel(QString::fromLatin1(aksi), Balasan::json(ok({{"data", Json::array()}})));
    co_await k<ApprovalController>(l).muat();
}

// The books need their four other reads answered; the accounts carry Budi's row.
QCoro::Task<> muatAkuntansi(LingkunganLayanan& l)
{
    // daftar-akun is left to the test. When it fails for Sari, these four still answer with a row,
    // so her check also demands that a load with one failed read shows nothing from the others.
    for (const char* aksi : {"trial-balance", "neraca", "laba-rugi", "daftar-jurnal"})
        l.env.server.setel(QString::fromLatin1(aksi), Balasan::json(ok({{"data", baris("noJurnal", "JU-BUDI-1")}})));
    co_await k<AkuntansiController>(l).muat();
}

// Budi's approval of a PO is on its way and his form for an invoice is open.
QCoro::Task<> mulaiAksiBudi(LingkunganLayanan& l)
{
    // The two entries below are of different kinds, one started and one held. Nothing in this walk
    // ends them, so after the sign-out the set can be empty only because the cleared session
    // emptied it.
    AksiBerjalan& set = k<AksiBerjalan>(l);
    set.mulai(QStringLiteral("po:PO-BUDI-1"));
    set.tahan(QStringLiteral("invoice:INV-BUDI-1"));
    // There is nothing to await here; this statement is what makes the function a coroutine, so
    // that it gives back the Task that muat expects.
    co_return;
}

// Budi recorded a statement line against one of his invoices.
QCoro::Task<> catatMutasiBudi(LingkunganLayanan& l)
{
    MutasiBankTercatat& tercatat = k<MutasiBankTercatat>(l);
    // The session value is asked from the same object right at the call, so the entry is made
    // under the session Budi has at that moment.
    tercatat.catat(tercatat.sesi(), QStringLiteral("baris-budi-1"), QStringLiteral("INV-BUDI-1"));
    co_return;
}

// Drops the result of a task so that writes with different result types all fit Langkah. The task
// is taken by value and so lives in this coroutine's frame until it is done; a reference to the
// caller's temporary would dangle after the first suspension.
template <class T> QCoro::Task<> buang(QCoro::Task<T> tugas)
{
    co_await std::move(tugas);
}

// The inbox's approval of PO-1: through the runner under the document's key in the whole-run set.
QCoro::Task<> setujuiPo(LingkunganLayanan& l)
{
    // A pointer, because the lambda below captures it by value and may run after this function has
    // returned. Were c a reference, [c] would try to copy the controller itself.
    ApprovalController* c = &k<ApprovalController>(l);
    // The key must be built the same way as in the check of the PO row in
    // tulisanSesiLamaDibuang_data, which asks the set for exactly this document.
    return buang(aksi_kit::jalankanTanya(
        nullptr, k<AksiBerjalan>(l), ApprovalController::kunciAksi(JenisApproval::Po, QStringLiteral("PO-1")),
        [c] { return aksi_kit::pasti(c->approvePo(QStringLiteral("PO-1"))); }, QString()));
}

using Langkah = std::function<QCoro::Task<>(LingkunganLayanan&)>;
using Periksa = std::function<bool(LingkunganLayanan&)>;

// Every whole-run controller of the program, by class name.
const std::map<QString, Jalan>& semuaJalan()
{
    // Built once, on the first call, and unchanged afterwards, so a reference to an entry stays
    // valid for the rest of the run. The keys are compared as text with the names found in the
    // sources, so they must be spelled as in kontroler<...>. An entry here also becomes a test row
    // by itself.
    static const std::map<QString, Jalan> jalan{
        {QStringLiteral("ProfilController"),
         {QStringLiteral("profil-saya"), ok({{"nama", "Budi Santoso"}, {"izin", Json::array({"PETTYCASH_APPROVE"})}}),
          [](LingkunganLayanan& l) { return k<ProfilController>(l).muat(); },
          [](LingkunganLayanan& l) {
              // Fields are joined with "or" in these checks: after the load one filled field is
              // enough, but after the sign-out a single leftover field fails the test. Reset code
              // therefore has to empty every field named here.
              const ProfilState& s = k<ProfilController>(l).state();
              return !s.nama.isEmpty() || !s.izin.isEmpty();
          }}},
        {QStringLiteral("DashboardController"),
         {QStringLiteral("data-dashboard"), ok({{"nama", "Budi Santoso"}, {"kartu", baris("label", "Saldo Kas")}}),
          [](LingkunganLayanan& l) { return k<DashboardController>(l).muat(); },
          [](LingkunganLayanan& l) {
              const DashboardState& s = k<DashboardController>(l).state();
              return !s.nama.isEmpty() || !s.kartu.empty();
          }}},
        {QStringLiteral("AdsController"),
         {QStringLiteral("laporan-ads"), ok({{"data", baris("judul", "K3 Umum Batch 12")}}),
          [](LingkunganLayanan& l) { return k<AdsController>(l).muat(); },
          [](LingkunganLayanan& l) {
              // Only emptiness is tested, not content, so a row that doesn't carry Budi's name
              // serves as well as one that does.
              return !k<AdsController>(l).state().data.empty();
          }}},
        {QStringLiteral("RequestListController"),
         {QStringLiteral("daftar-request"), ok({{"data", baris("no", "RQ-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<RequestListController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<RequestListController>(l).state().data.empty();
          }}},
        {QStringLiteral("PettyCashController"),
         {QStringLiteral("daftar-pot"), ok({{"data", baris("noPettyCash", "PC-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<PettyCashController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<PettyCashController>(l).state().data.empty();
          }}},
        {QStringLiteral("PermintaanDanaController"),
         {QStringLiteral("daftar-permintaan-dana"), ok({{"data", baris("no", "PD-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<PermintaanDanaController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<PermintaanDanaController>(l).state().data.empty();
          }}},
        {QStringLiteral("InvoiceController"),
         {QStringLiteral("daftar-invoice"), ok({{"data", baris("noInvoice", "INV-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<InvoiceController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<InvoiceController>(l).state().data.empty();
          }}},
        {QStringLiteral("HutangController"),
         {QStringLiteral("daftar-hutang"), ok({{"data", baris("noInvoice", "INV-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<HutangController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<HutangController>(l).state().rows.empty();
          }}},
        {QStringLiteral("PengeluaranPribadiController"),
         {QStringLiteral("daftar-pengeluaran-pribadi"), ok({{"pemilik", "JEB"}, {"data", baris("id", "77")}}),
          [](LingkunganLayanan& l) { return k<PengeluaranPribadiController>(l).muat(); },
          [](LingkunganLayanan& l) {
              // The owner stands beside the list in the reply, so emptying the rows alone would
              // not pass.
              const PengeluaranPribadiState& s = k<PengeluaranPribadiController>(l).state();
              return !s.pemilik.isEmpty() || !s.data.empty();
          }}},
        // The inbox needs its four required queues answered; the request queue carries Budi's row.
        {QStringLiteral("ApprovalController"),
         {QStringLiteral("daftar-request"), ok({{"data", baris("no", "RQ-BUDI-2")}}),
          [](LingkunganLayanan& l) { return muatApproval(l); },
          [](LingkunganLayanan& l) {
              // The other three queues are answered with empty lists in muatApproval, so this is
              // the one that can show whether the load worked.
              return !k<ApprovalController>(l).state().requests.empty();
          }}},
        {QStringLiteral("KelengkapanController"),
         {QStringLiteral("daftar-perlu-dilengkapi-saya"), ok({{"data", baris("refId", "RQ-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<KelengkapanController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<KelengkapanController>(l).state().rows.empty();
          }}},
        {QStringLiteral("VerifikasiController"),
         {QStringLiteral("daftar-verifikasi"), ok({{"periode", "Desember 2026"}, {"data", baris("id", "31")}}),
          [](LingkunganLayanan& l) { return k<VerifikasiController>(l).muat(); },
          [](LingkunganLayanan& l) {
              const VerifikasiState& s = k<VerifikasiController>(l).state();
              return !s.items.empty() || !s.periode.isEmpty();
          }}},
        {QStringLiteral("TinjauController"),
         {QStringLiteral("daftar-perlu-tinjau"), ok({{"data", baris("no", "TX-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<TinjauController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<TinjauController>(l).state().rows.empty();
          }}},
        {QStringLiteral("ClosingController"),
         {QStringLiteral("daftar-closing"), ok({{"data", baris("noPettyCash", "PC-BUDI-2")}}),
          [](LingkunganLayanan& l) { return k<ClosingController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<ClosingController>(l).state().rows.empty();
          }}},
        {QStringLiteral("HistoryController"),
         {QStringLiteral("riwayat-saya"), ok({{"data", baris("no", "RQ-BUDI-3")}}),
          [](LingkunganLayanan& l) { return k<HistoryController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<HistoryController>(l).state().rows.empty();
          }}},
        {QStringLiteral("AsetController"),
         {QStringLiteral("daftar-aset"), ok({{"data", baris("kode", "AST-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<AsetController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<AsetController>(l).state().rows.empty();
          }}},
        {QStringLiteral("FeeTrainerController"),
         {QStringLiteral("daftar-feetrainer"), ok({{"data", baris("nama", "Trainer Budi")}}),
          [](LingkunganLayanan& l) { return k<FeeTrainerController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<FeeTrainerController>(l).state().data.empty();
          }}},
        {QStringLiteral("EtollController"),
         {QStringLiteral("daftar-etoll"), ok({{"data", baris("kendaraan", "Innova Budi")}}),
          [](LingkunganLayanan& l) { return k<EtollController>(l).muat(false); },
          [](LingkunganLayanan& l) {
              return !k<EtollController>(l).state().daftarKartu.empty();
          }}},
        {QStringLiteral("DirekturController"),
         {QStringLiteral("data-direktur"), ok({{"periode", "Desember 2026"}, {"kartu", baris("label", "Kas Budi")}}),
          [](LingkunganLayanan& l) { return k<DirekturController>(l).muat(); },
          [](LingkunganLayanan& l) {
              const DirekturState& s = k<DirekturController>(l).state();
              return !s.periode.isEmpty() || !s.kartu.empty();
          }}},
        {QStringLiteral("AuditLogController"),
         {QStringLiteral("daftar-audit-trail"), ok({{"data", baris("namaUser", "Budi")}}),
          [](LingkunganLayanan& l) { return k<AuditLogController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<AuditLogController>(l).state().data.empty();
          }}},
        {QStringLiteral("EmailQueueController"),
         {QStringLiteral("daftar-email-queue"), ok({{"data", baris("email", "budi@contoh.co.id")}}),
          [](LingkunganLayanan& l) { return k<EmailQueueController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<EmailQueueController>(l).state().data.empty();
          }}},
        {QStringLiteral("IntegritasController"),
         {QStringLiteral("cek-integritas-data"), ok({{"waktuCek", "kemarin"}, {"data", baris("label", "Saldo")}}),
          [](LingkunganLayanan& l) { return k<IntegritasController>(l).jalankanCek(); },
          [](LingkunganLayanan& l) {
              // waktuCek is an optional: the reset has to leave it without a value, since even an
              // empty text inside it would count as leftover data.
              const IntegritasState& s = k<IntegritasController>(l).state();
              return !s.data.empty() || s.waktuCek.has_value();
          }}},
        {QStringLiteral("IzinController"),
         {QStringLiteral("daftar-permission-matrix"), ok({{"matrix", baris("role", "ROLE_ADMIN")}}),
          [](LingkunganLayanan& l) { return k<IzinController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<IzinController>(l).state().matrix.empty();
          }}},
        {QStringLiteral("MasterDataController"),
         {QStringLiteral("daftar-semua-user"), ok({{"data", baris("nama", "Budi")}}),
          [](LingkunganLayanan& l) { return k<MasterDataController>(l).muat(); },
          [](LingkunganLayanan& l) {
              // The reply carries users only, which is enough for the check after the load. The
              // divisions are named too, so they must also be empty after the sign-out.
              const MasterDataState& s = k<MasterDataController>(l).state();
              return !s.semuaUser.empty() || !s.daftarDivisi.empty();
          }}},
        {QStringLiteral("PoController"),
         {QStringLiteral("daftar-po"), ok({{"data", baris("noPo", "PO-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<PoController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<PoController>(l).state().rows.empty();
          }}},
        {QStringLiteral("PnlController"),
         {QStringLiteral("daftar-pnl"), ok({{"data", baris("noPnl", "PNL-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<PnlController>(l).muat(); },
          [](LingkunganLayanan& l) {
              return !k<PnlController>(l).state().rows.empty();
          }}},
        {QStringLiteral("CekHargaController"),
         {QStringLiteral("cari-histori-harga"),
          ok({{"ditemukan", 1}, {"ringkasan", {{"termurah", 5000}}}, {"data", baris("ref", "H-BUDI-1")}}),
          [](LingkunganLayanan& l) { return k<CekHargaController>(l).cari(QStringLiteral("kertas")); },
          [](LingkunganLayanan& l) {
              // The reply fills all three: a count of 1, a summary with termurah 5000 and one row.
              // The count has to go back to 0 along with the lists, or the screen state would
              // still speak of a find without rows.
              const CekHargaState& s = k<CekHargaController>(l).state();
              return s.ditemukan != 0 || !s.ringkasan.empty() || !s.rows.empty();
          }}},
        {QStringLiteral("CashflowController"),
         {QStringLiteral("data-cashflow"),
          ok({{"periode", "Desember 2026"}, {"sumber", baris("kode", "KTR")}, {"kasMinus", {{"saldo", -5000}}}}),
          [](LingkunganLayanan& l) { return k<CashflowController>(l).muat(); },
          [](LingkunganLayanan& l) {
              // The reply fills periode, sumber and kasMinus, but has no setoran; that field is
              // checked all the same. kasMinus must lose its value, not merely drop to a zero
              // balance.
              const CashflowState& s = k<CashflowController>(l).state();
              return !s.periode.isEmpty() || !s.sumber.empty() || !s.setoran.empty() || s.kasMinus.has_value();
          }}},
        {QStringLiteral("SertifikatController"),
         {QStringLiteral("daftar-sertifikat"),
          ok({{"data", baris("namaPeserta", "Budi")}, {"lsp", baris("kode", "LSP-BUDI")}, {"bolehSetujui", true}}),
          [](LingkunganLayanan& l) { return k<SertifikatController>(l).muat(); },
          [](LingkunganLayanan& l) {
              // bolehSetujui is a flag with no row behind it: the reply turns it on, and clearing
              // the lists would not turn it off, so it has to be reset to false on its own.
              const SertifikatState& s = k<SertifikatController>(l).state();
              return !s.data.empty() || !s.lsp.empty() || s.bolehSetujui;
          }}},
        {QStringLiteral("AkuntansiController"),
         {QStringLiteral("daftar-akun"), ok({{"data", baris("kodeAkun", "1-BUDI")}}),
          [](LingkunganLayanan& l) { return muatAkuntansi(l); },
          [](LingkunganLayanan& l) {
              // Each of the five fields belongs to one of the five reads the books make, so
              // leftovers of any single read are caught.
              const AkuntansiState& s = k<AkuntansiController>(l).state();
              return !s.akun.empty() || !s.jurnal.empty() || !s.trialBalance.empty() || !s.neraca.empty() ||
                     !s.labaRugi.empty();
          }}},
        // The running writes and open forms, by document: left over, they would keep the next user's buttons
        // disabled and refuse their writes.
        {QStringLiteral("AksiBerjalan"),
         {QString(), Json(), [](LingkunganLayanan& l) { return mulaiAksiBudi(l); },
          [](LingkunganLayanan& l) {
              return !k<AksiBerjalan>(l).kosong();
          }}},
        // Statement lines Budi recorded against his invoices in this run.
        {QStringLiteral("MutasiBankTercatat"),
         {QString(), Json(), [](LingkunganLayanan& l) { return catatMutasiBudi(l); },
          [](LingkunganLayanan& l) {
              return !k<MutasiBankTercatat>(l).semua().isEmpty();
          }}},
        // The queue's sender keeps no rows of its own; what it offers is the signed-in user's part of the queue.
        {QStringLiteral("AntreanSyncService"),
         {QString(), Json(), [](LingkunganLayanan& l) { return simpanItemLama(l); },
          [](LingkunganLayanan& l) {
              // The test never deletes the stored item. The answer has to change with the session:
              // filled for Budi, empty with nobody signed in, and empty for Sari.
              return !k<AntreanSyncService>(l).itemPerluKonfirmasi().empty();
          }}},
    };
    return jalan;
}

// Whole-run controllers that hold nothing of a signed-in user, with the reason.
const QSet<QString>& tanpaDataPengguna()
{
    // A name in this set satisfies the source scan but gets no row in kosongSetelahSesiDihapus, so
    // nothing checks what its controller keeps. A controller that starts to hold user data has to
    // move to semuaJalan.
    static const QSet<QString> daftar{
        QStringLiteral("RequestCreateController"), // thin server calls, nothing kept between them
        QStringLiteral("AuthController"),          // the sign-in form's state, emptied by every good sign-in
    };
    return daftar;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry these function types inside a QVariant. The macro
// specialises a Qt template and so has to stand at global scope, outside the unnamed namespace and
// before the class that uses the types.
Q_DECLARE_METATYPE(Langkah)
Q_DECLARE_METATYPE(Periksa)

class TestResetSesi : public QObject {
    Q_OBJECT

private slots:
    // The walk below knows every controller the program makes with Layanan::kontroler.
    void walkMengenalSemuaKontroler()
    {
        // Captures the type name between the angle brackets: kontroler<PettyCashController> gives
        // PettyCashController. At least two characters are asked for, so a template's own
        // kontroler<T>, like the one in k above, is not taken for a controller.
        const QRegularExpression pola(QStringLiteral(R"(kontroler<\s*(\w{2,})\s*>)"));
        QSet<QString> ditemukan;
        // Goes through all headers and sources below the directory the build passes in as
        // KASORA_SUMBER, so a controller added in a new folder is found without a change here.
        QDirIterator it(QStringLiteral(KASORA_SUMBER), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString isi = QString::fromUtf8(f.readAll());
            for (const auto& m : pola.globalMatch(isi))
                ditemukan.insert(m.captured(1));
        }
        // Guards against a scan that finds nothing. With a wrong directory or a pattern that no
        // longer matches, the set would be empty and the loop below would pass without checking a
        // single name.
        QVERIFY(ditemukan.contains(QStringLiteral("PettyCashController")));
        // Works in one direction: every name found in the sources must be known here. An entry
        // whose class is no longer used in the sources is not reported.
        for (const QString& nama : std::as_const(ditemukan))
            QVERIFY2(semuaJalan().count(nama) || tanpaDataPengguna().contains(nama),
                     qPrintable(nama + QStringLiteral(" lives for the whole run but is not walked here")));
    }

    void kosongSetelahSesiDihapus_data()
    {
        QTest::addColumn<QString>("nama");
        // The row carries only the name and the test looks up the entry itself, so Jalan needs no
        // metatype, and a failure is reported under the controller's class name.
        for (const auto& [nama, jalan] : semuaJalan())
            QTest::newRow(qPrintable(nama)) << nama;
    }

    // Budi loads his data and signs out: nothing of it stays, also for Sari whose first load fails, and a load of
    // Budi's that answers after the sign-out is dropped.
    void kosongSetelahSesiDihapus()
    {
        QFETCH(QString, nama);
        const Jalan& jalan = semuaJalan().at(nama);
        // New services for each row, so no controller starts with what an earlier row left behind.
        LingkunganLayanan l(QStringLiteral("budi"));
        QVERIFY(l.siap());
        TestServer& server = l.env.server;
        if (!jalan.aksi.isEmpty())
            server.setel(jalan.aksi, Balasan::json(jalan.balasan));
        tes::tunggu(jalan.muat(l));
        // Proves that the load really filled the controller. Without this, a reply with a wrong
        // field name would leave it empty and the checks below would pass for nothing.
        QVERIFY(jalan.adaDataBudi(l));

        l.layanan->session().clear();
        // Checked directly after clear(), with no event loop turn in between, so the controllers
        // have to empty themselves within that call and not in a queued step.
        QVERIFY(!jalan.adaDataBudi(l));

        l.env.masuk(QStringLiteral("sari"));
        if (!jalan.aksi.isEmpty()) {
            // A failed load brings no rows to replace old ones, so anything shown afterwards would
            // be what was left of Budi. A good reply could hide such leftovers by overwriting
            // them.
            server.setel(jalan.aksi, Balasan::json(Json{{"ok", false}, {"error", "Server sibuk"}}));
            tes::tunggu(jalan.muat(l));
        }
        QVERIFY(!jalan.adaDataBudi(l));

        // What follows needs a reply that can be held back; a controller without an action has
        // none.
        if (jalan.aksi.isEmpty())
            return;
        // Budi again; his load is still on its way when the session ends.
        l.layanan->session().clear();
        l.env.masuk(QStringLiteral("budi"));
        // The earlier loads have already been counted, so the wait below compares with this number
        // plus one instead of a fixed total.
        const int sebelum = server.jumlah(jalan.aksi);
        // The delay leaves time to end the session between the arrival of the request and its
        // answer.
        server.setel(jalan.aksi, Balasan::json(jalan.balasan).denganTunda(300ms));
        // Started but not waited for; the returned flag turns true when the load is done.
        const auto selesai = tes::mulaiVoid(jalan.muat(l));
        // The session may end only once the request has reached the server. Cleared earlier, the
        // load might never have been on its way and the case would go untested.
        QTRY_COMPARE(server.jumlah(jalan.aksi), sebelum + 1);
        l.layanan->session().clear();
        // Waits for the load to finish, late answer included. Checking before that would pass
        // simply because nothing had arrived yet.
        QTRY_VERIFY(*selesai);
        QVERIFY(!jalan.adaDataBudi(l));
    }

    void tulisanSesiLamaDibuang_data()
    {
        QTest::addColumn<QString>("aksi");  // Budi's write, answered after the sign-out
        QTest::addColumn<Json>("balasan");  // its good reply
        QTest::addColumn<Langkah>("tulis"); // Budi's write
        QTest::addColumn<Langkah>("sari");  // what Sari starts on the same document, if anything
        QTest::addColumn<Periksa>("utuh");  // nothing of Budi's reply reached Sari's state
        // Inside this function the name hides the helper ok() above, so replies with more fields
        // are written out in full.
        const Json ok = Json{{"ok", true}};
        QTest::newRow("jurnal diposting, tanpa muat ulang")
            << QStringLiteral("posting-jurnal") << ok << Langkah([](LingkunganLayanan& l) {
                   // The post itself is the only call Budi makes here, and nobody loads the
                   // accounts in this row. A single request for daftar-akun can therefore only be
                   // a reload set off by his late reply.
                   return buang(k<AkuntansiController>(l).postingJurnal(QStringLiteral("JU-BUDI-1")));
               })
            << Langkah()
            << Periksa([](LingkunganLayanan& l) { return l.env.server.jumlah(QStringLiteral("daftar-akun")) == 0; });
        // Both users approve the same PO, so their marks have the same key. If the end of Budi's
        // write removed the mark by key alone, Sari's would vanish while her own write is still
        // running.
        QTest::newRow("keputusan PO, tanda Sari tetap")
            << QStringLiteral("approve-po") << ok << Langkah(setujuiPo) << Langkah(setujuiPo)
            << Periksa([](LingkunganLayanan& l) {
                   // True only while Sari's write is unanswered, which is why her reply is delayed
                   // longer than Budi's. The second half makes sure that his reply did not reload
                   // the inbox for her.
                   return k<AksiBerjalan>(l).berjalan(
                              ApprovalController::kunciAksi(JenisApproval::Po, QStringLiteral("PO-1"))) &&
                          l.env.server.jumlah(QStringLiteral("daftar-request")) == 0;
               });
        QTest::newRow("foto profil") << QStringLiteral("ubah-foto-profil")
                                     << Json{{"ok", true}, {"fotoUrl", "https://contoh/budi.jpg"}}
                                     << Langkah([](LingkunganLayanan& l) {
                                            return buang(k<ProfilController>(l).gantiFoto(QStringLiteral("QUJD")));
                                        })
                                     << Langkah() << Periksa([](LingkunganLayanan& l) {
                                            // Sari loads no profile in this row, so any photo
                                            // address in the state could only have come from the
                                            // reply to Budi's upload.
                                            return k<ProfilController>(l).state().fotoUrl.isEmpty();
                                        });
    }

    // A write of Budi's whose good reply comes after he signed out and Sari signed in changes nothing of hers:
    // no reload on her behalf, no photo of his, no running mark of hers taken away.
    void tulisanSesiLamaDibuang()
    {
        QFETCH(QString, aksi);
        QFETCH(Json, balasan);
        QFETCH(Langkah, tulis);
        QFETCH(Langkah, sari);
        QFETCH(Periksa, utuh);
        LingkunganLayanan l(QStringLiteral("budi"));
        QVERIFY(l.siap());
        // The queued reply goes to the first request, Budi's, after 300 ms; the standing one on
        // the next line serves Sari's after 1500 ms. At the check his write is done and hers still
        // has over a second to go.
        l.env.server.antrekan(aksi, Balasan::json(balasan).denganTunda(300ms));
        l.env.server.setel(aksi, Balasan::json(balasan).denganTunda(1500ms));
        const auto budi = tes::mulaiVoid(tulis(l));
        // Budi's request has to arrive before Sari starts. Otherwise hers could take the short
        // reply, and his would not be on its way at the sign-out.
        QTRY_COMPARE(l.env.server.jumlah(aksi), 1);
        l.layanan->session().clear();
        l.env.masuk(QStringLiteral("sari"));
        // An empty Langkah counts as false and must not be called, as that would throw. For such
        // rows the flag is true from the start, so the last wait ends at once.
        const auto milikSari = sari ? tes::mulaiVoid(sari(l)) : std::make_shared<bool>(true);
        QTRY_VERIFY(*budi);
        // The place of this check matters: after Budi's answer has been handled, but before Sari's
        // write ends and takes her own mark away.
        QVERIFY(utuh(l));
        // Sari's write works on objects held by l, so it has to finish before l goes out of scope.
        // The limit is ten seconds, above the five that QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(*milikSari, 10000);
    }
};

// Supplies main() with the application object, whose event loop the waits above depend on. The moc
// output is included below because the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_MAIN(TestResetSesi)
#include "test_reset_sesi.moc"
