// The approval inbox's controller: the seven queues of documents waiting for the signed-in user's decision,
// the fourteen decisions on them, and the fund sources the pot approval offers.
#pragma once

#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class Layanan;

// The seven kinds of document the inbox decides, in the order of its tabs.
enum class JenisApproval { Request, Po, Pnl, Permintaan, Pot, Pelepasan, BuktiInvoice };
inline constexpr int kJumlahJenisApproval = 7;

struct ApprovalState {
    bool loading = false;
    std::optional<QString> error; // the failure of the last load
    std::vector<Json> requests;
    std::vector<Json> po;
    std::vector<Json> pnl;
    std::vector<Json> permintaan;
    std::vector<Json> pot;
    std::vector<Json> pelepasan;
    std::vector<Json> buktiInvoice;

    // The queue of a kind.
    const std::vector<Json>& antrean(JenisApproval jenis) const;
};

// Lives for the whole run (approvalControllerProvider): leaving and reopening the inbox keeps its lists.
// It empties itself when the session ends, so the next user never sees the previous user's queues.
class ApprovalController : public MuatTerbaru<ApprovalState> {
    Q_OBJECT
public:
    // Approved amounts per receipt item: the item's id as text, and the amount, in the items' order.
    using ItemDisetujui = std::vector<std::pair<QString, double>>;

    explicit ApprovalController(Layanan& layanan, QObject* parent = nullptr);

    // Loads the seven queues side by side. A failing request, PO, PNL or fund-request queue keeps every list
    // and sets the error; a failing pot, disposal or payment-proof queue is shown empty. When loads overlap,
    // only the newest started one sets the lists.
    QCoro::Task<> muat();

    // The decisions answer their outcome (the queues reloaded first when it went through). They post every time
    // they are called: the inbox runs each under the document's key (kunciAksi) on the whole-run set of running
    // actions, which keeps a second decision on the document from starting while one runs.
    QCoro::Task<HasilAksi> approveRequest(QString noRQ, std::optional<ItemDisetujui> itemDisetujui,
                                          QString judulTraining, QString kodeKategori, QString sumberDana,
                                          double jumlahDisetujui);
    QCoro::Task<HasilAksi> rejectRequest(QString noRQ, QString alasan);
    QCoro::Task<HasilAksi> approvePo(QString noPo);
    QCoro::Task<HasilAksi> rejectPo(QString noPo, QString alasan);
    QCoro::Task<HasilAksi> setujuiPnl(QString noPnl);
    QCoro::Task<HasilAksi> tolakPnl(QString noPnl, QString alasan);
    QCoro::Task<HasilAksi> approvePermintaan(QString no, QString pemilikTransfer, double jumlahDisetujui);
    QCoro::Task<HasilAksi> rejectPermintaan(QString no, QString alasan);
    QCoro::Task<HasilAksi> approvePot(QString noPC, QString sumberDana, double jumlahDisetujui);
    QCoro::Task<HasilAksi> rejectPot(QString noPC, QString alasan);
    QCoro::Task<HasilAksi> approvePelepasan(QString idPelepasan);
    QCoro::Task<HasilAksi> tolakPelepasan(QString idPelepasan, QString alasan);
    QCoro::Task<HasilAksi> approveBuktiInvoice(QString noInvoice);
    QCoro::Task<HasilAksi> tolakBuktiInvoice(QString noInvoice, QString alasan);

    // "daftar-sumber-dana": the reply map unchanged.
    QCoro::Task<Json> daftarSumberDana();

    // The key of a decision (and of its dialog) on the document in the whole-run set of running actions
    // (aksi_kit::berjalan): "approval:<kind>:<id>"; empty for a row without its identifier.
    static QString kunciAksi(JenisApproval jenis, const QString& id);

    // The identifier of a row that its decisions send (a disposal's "id" written as text); empty when the row
    // has none, and then the row is shown but cannot be decided.
    static QString idBaris(JenisApproval jenis, const Json& baris);

private:
    // Posts one decision (through postKeputusanBisaDiantrekan when keputusan is given); one that went through
    // reloads the queues (unless the session ended meanwhile) before its outcome is answered.
    QCoro::Task<HasilAksi> _putuskan(QString id, QString aksi, Json body, QString cadangan,
                                     std::optional<QString> keputusan = {});
};

ApprovalController& approvalControllerProvider(Layanan& layanan);
