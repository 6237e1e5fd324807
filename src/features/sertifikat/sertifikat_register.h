// The certificate register's state and its server calls: the list with its filters, the certification bodies
// and schemes, the approver flag and the short PnL list. The register screen, the certificate form, the detail
// and the settings sheet all read this one state (layanan.kontroler<SertifikatController>()); it empties itself
// when the session ends and starts afresh whenever a register screen opens.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"
#include "features/sertifikat/sertifikat_form_aturan.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct SertifikatState {
    bool loading = true; // the first load has not answered yet
    std::optional<QString> error;
    std::vector<Json> data;  // certificate rows of the last load
    std::vector<Json> lsp;   // certification bodies {kode, nama}
    std::vector<Json> skema; // schemes {kodeLsp, nama, masaBulan}
    bool bolehSetujui = false;
    std::optional<std::vector<Json>> pnl; // the short PnL list the form reads, once per register screen
    QString jenis;                        // "", "QOR" or "LSP"
    QString status;                       // "" or one status
    QString kelompok = QStringLiteral("proses");
    qint64 total = 0; // certificates that match, as the server counts them
    QString cari;     // the search text as typed
};

// The outcome of saving the certificate form: the save reply as it came, and the error of the outline call that
// followed a good save (nothing when it went through or none was needed).
struct HasilSimpanForm {
    Json reply;
    std::optional<QString> galatOutline;
};

// The filters change the state without announcing it (they take effect with the next load), so the state lives
// here rather than in MuatTerbaru; the numbering of loads, the generation and the reset come from the core.
class SertifikatController : public PemuatTerbaru {
    Q_OBJECT
public:
    explicit SertifikatController(Layanan& layanan, QObject* parent = nullptr);

    const SertifikatState& state() const { return state_; }

    // Back to the start values (a register screen opens): no rows, default filters, no PnL list. Loads and a
    // PnL list still on their way are dropped; a form save still running goes on.
    void mulai();
    // The filters; each takes effect with the next muat().
    void setCari(const QString& teks);
    void setJenis(const QString& jenis);
    void setStatus(const QString& status);
    void setKelompok(const QString& kelompok);

    // "daftar-sertifikat" with the current filters. When loads overlap, the newest started one decides, so the
    // list never shows the rows of a filter no longer chosen.
    QCoro::Task<> muat();
    // "ajukan-sertifikat" {ids} or "setujui-sertifikat" {ids, tanggalTerbit}: the reply as it came.
    QCoro::Task<Json> ajukanAtauSetujui(std::vector<qint64> ids, bool setujui, QDate hariIni);
    // The short PnL list for the form ("daftar-pnl-ringkas"), asked once per register screen; a failed call
    // keeps an empty list. When two overlap, the newer one decides.
    QCoro::Task<> pastikanPnl();

    // Saves the certificate form ("tambah-sertifikat-banyak" for many participants, else "simpan-sertifikat") and,
    // when that went through, does what was decided for the training outline. It runs to its end even when the
    // page that asked (penanya) closes meanwhile, so the outline is never lost; the register then reloads here,
    // since no page is left to hand the reply on. A session that ends meanwhile stops it after the save.
    QCoro::Task<HasilSimpanForm> simpanForm(Json form, bool banyak, sertifikat_form::KeputusanOutline outline,
                                            QPointer<QObject> penanya);

    // The name of a certification body by its code; the code itself when no loaded body has it.
    QString namaLsp(const QString& kode) const;

private:
    void setState(SertifikatState s);
    void reset() override;
    // The start values without ending the generation.
    void kosongkan();

    SertifikatState state_;
    PemuatLayar* pemuatPnl_; // the short PnL list, beside the numbered loads of the list
};

namespace sertifikat {

// The six statuses in the order of the status filter.
const QStringList& semuaStatus();
// The badge colour of a status; nothing for a status outside the six.
std::optional<QRgb> warnaStatus(const QString& status);

// The body of "daftar-sertifikat": {"filter": {cari (trimmed), jenis, status, kelompok}}.
Json bodyDaftar(const SertifikatState& s);

// The ids a bulk action takes from the loaded rows, in list order, at most the first 100 each.
struct IdBulk {
    std::vector<qint64> cetak;   // own kind, "Terbit"
    std::vector<qint64> setujui; // any kind, "Menunggu Persetujuan"; only for approvers
    std::vector<qint64> ajukan;  // own kind, "Direncanakan"
};
inline constexpr int kMaksBulk = 100;
IdBulk idBulk(const std::vector<Json>& data, bool bolehSetujui);

// The success text of a bulk action: "<jumlah> terbit: <first>[ s/d <last>]" or "<jumlah> sertifikat diajukan".
QString pesanBulk(const Json& reply, bool setujui);

// The distinct training titles of the own-kind rows, in order of first appearance.
QStringList judulQor(const std::vector<Json>& data);

// yyyy-MM-dd with a four-digit year.
QString iso(const QDate& d);

} // namespace sertifikat
