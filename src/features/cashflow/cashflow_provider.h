// The cash-flow figures of the current period ("data-cashflow") and the deposits recorded against a fund source;
// the controller lives for the whole run so an opened screen shows the last figures at once.
#pragma once

#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct CashflowState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> sumber;     // per fund source: kode, nama, masuk, keluar, saldo, punyaSaldo
    std::vector<Json> setoran;    // the latest deposits, newest first as the server orders them
    QString periode;              // the period the figures cover, as the server words it
    std::optional<Json> kasMinus; // present when the office cash is negative: saldo, sejak
};

class CashflowController : public MuatTerbaru<CashflowState> {
    Q_OBJECT
public:
    explicit CashflowController(Layanan& layanan, QObject* parent = nullptr);

    // Loads the figures. A failure keeps the previous figures under the error; when loads overlap only the
    // newest started one changes the state.
    QCoro::Task<> muat();
    // The reply of "daftar-sumber-dana" as it came.
    QCoro::Task<Json> daftarSumberDana();
    // Records a deposit (the amount travels as a real number); reloads once it went through. The outcome: done,
    // queued, or the text to show.
    QCoro::Task<HasilAksi> catatSetoran(QString keterangan, QString sumberDana, double nominal);
    // Deletes the deposit with this id; reloads on success. Nothing on success, else the text to show.
    QCoro::Task<std::optional<QString>> hapusSetoran(QString id);

private:
};

CashflowController& cashflowControllerProvider(Layanan& layanan);

namespace cashflow {
// The negative-cash warning: "Saldo Kantor minus Rp…", " sejak dd/MM/yyyy" when `sejak` has at least 10
// characters, and the advice to record the money through the "Setoran" button.
QString teksMinus(const Json& kasMinus);
// The deposit rows the screen lists: the first 20, in the server's order.
inline constexpr std::size_t kSetoranTampil = 20;
} // namespace cashflow
