// The approval inbox's controller: the seven queues of documents waiting for the signed-in user's decision,
// the fourteen decisions on them, and the fund sources the pot approval offers.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QSet>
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

    // The decisions answer nothing on success (after the queues were reloaded), else the text to show.
    // While one runs for a document, another on the same document answers at once without posting.
    QCoro::Task<std::optional<QString>> approveRequest(QString noRQ, std::optional<ItemDisetujui> itemDisetujui,
                                                       QString judulTraining, QString kodeKategori, QString sumberDana,
                                                       double jumlahDisetujui);
    QCoro::Task<std::optional<QString>> rejectRequest(QString noRQ, QString alasan);
    QCoro::Task<std::optional<QString>> approvePo(QString noPo);
    QCoro::Task<std::optional<QString>> rejectPo(QString noPo, QString alasan);
    QCoro::Task<std::optional<QString>> setujuiPnl(QString noPnl);
    QCoro::Task<std::optional<QString>> tolakPnl(QString noPnl, QString alasan);
    QCoro::Task<std::optional<QString>> approvePermintaan(QString no, QString pemilikTransfer, double jumlahDisetujui);
    QCoro::Task<std::optional<QString>> rejectPermintaan(QString no, QString alasan);
    QCoro::Task<std::optional<QString>> approvePot(QString noPC, QString sumberDana, double jumlahDisetujui);
    QCoro::Task<std::optional<QString>> rejectPot(QString noPC, QString alasan);
    QCoro::Task<std::optional<QString>> approvePelepasan(QString idPelepasan);
    QCoro::Task<std::optional<QString>> tolakPelepasan(QString idPelepasan, QString alasan);
    QCoro::Task<std::optional<QString>> approveBuktiInvoice(QString noInvoice);
    QCoro::Task<std::optional<QString>> tolakBuktiInvoice(QString noInvoice, QString alasan);

    // "daftar-sumber-dana": the reply map unchanged.
    QCoro::Task<Json> daftarSumberDana();

    // Whether a decision on this document is under way.
    bool sedangDiputuskan(JenisApproval jenis, const QString& id) const;

    // The identifier of a row that its decisions send (a disposal's "id" written as text); empty when the row
    // has none, and then the row is shown but cannot be decided.
    static QString idBaris(JenisApproval jenis, const Json& baris);

signals:
    // A decision on the document started or ended.
    void keputusanBerubah(JenisApproval jenis, const QString& id);

private:
    void reset() override;
    static QString kunci(JenisApproval jenis, const QString& id);
    // Posts one decision (through postKeputusanBisaDiantrekan when keputusan is given); "ok" true reloads
    // the queues and answers nothing; otherwise the reply's error or the fallback.
    QCoro::Task<std::optional<QString>> _putuskan(JenisApproval jenis, QString id, QString aksi, Json body,
                                                  QString cadangan, std::optional<QString> keputusan = {});

    QSet<QString> berjalan_; // the documents whose decision runs; a decision of an older generation leaves it alone
};

ApprovalController& approvalControllerProvider(Layanan& layanan);
