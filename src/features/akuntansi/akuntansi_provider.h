// The books: the one controller the accounting hub, the journal editor and the ledger page share (the chart of
// accounts, the three reports and the journal list, and every journal and account action on the server).
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct AkuntansiState {
    bool loading = false;
    std::optional<QString> error; // the failure of the last load of the accounts or a report
    std::vector<Json> akun;       // "daftar-akun", in the server's order
    Json trialBalance = Json::object();
    Json neraca = Json::object();
    Json labaRugi = Json::object();
    std::vector<Json> jurnal;           // "daftar-jurnal", in the server's order
    std::optional<QString> errorJurnal; // the failure of the last journal read (the journal tab shows it)
};

// Lives for the whole run (akuntansiControllerProvider): the hub reopens on the data it held, and the editor's
// account choices follow every reload. It empties itself when the session is cleared.
class AkuntansiController : public MuatTerbaru<AkuntansiState> {
    Q_OBJECT
public:
    explicit AkuntansiController(Layanan& layanan, QObject* parent = nullptr);

    // The five reads at once: "daftar-akun", "trial-balance" and "neraca" up to today, "laba-rugi" from
    // 1970-01-01 up to today, and "daftar-jurnal". A failed account or report read keeps every list held and
    // stores the first failure; a failed journal read alone keeps the journals held under its own error. When
    // loads overlap, the newest started one decides.
    QCoro::Task<> muat();

    // "detail-jurnal" {"noJurnal"}: the reply unchanged.
    QCoro::Task<Json> detailJurnal(QString noJurnal);
    // Nothing on success (after the reload), else the text to show.
    QCoro::Task<std::optional<QString>> postingJurnal(QString noJurnal);
    QCoro::Task<std::optional<QString>> hapusJurnal(QString noJurnal);
    QCoro::Task<std::optional<QString>> setAktifAkun(QString kodeAkun, bool aktif);
    QCoro::Task<std::optional<QString>> tambahAkun(Json form);
    QCoro::Task<std::optional<QString>> ubahAkun(QString kodeAkun, Json form);
    // The reply unchanged (its "noJurnal" names the new journal), after the reload when it went through.
    QCoro::Task<Json> jurnalPembalik(QString noJurnal, QString keterangan);
    QCoro::Task<Json> buatJurnal(Json form);
    QCoro::Task<Json> ubahJurnal(QString noJurnal, Json form);
    // "buku-besar" {"kodeAkun", "dari", "sampai"}: the reply unchanged.
    QCoro::Task<Json> bukuBesar(QString kodeAkun, QString dari, QString sampai);

    // Today's local date as yyyy-MM-dd.
    static QString _hariIni();

private:
    // Posts a write; when it went through in the session it started in, reloads first.
    QCoro::Task<Json> tulis(QString aksi, Json body);
    QCoro::Task<std::optional<QString>> tulisGalat(QString aksi, Json body, QString cadangan);
};

AkuntansiController& akuntansiControllerProvider(Layanan& layanan);

namespace akuntansi {

// The account types in the order of the form's drop-down, and the two normal-balance sides.
const QStringList& tipeAkun();
const QStringList& saldoNormal();
// An account counts as active only when its `isAktif` is exactly true.
bool akunAktif(const Json& akun);

} // namespace akuntansi
