// Purchase orders: the controller every PO screen goes through (list, detail, form), and the rules the screens
// share (status colours, the actions a status allows, the reprint's file name).
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

using PoState = DaftarState;

// Lives for the whole run (poControllerProvider): the list, the detail and the form share it, so a reopened
// list first shows its last rows. It empties itself when the session is cleared.
class PoController : public DaftarMuat {
    Q_OBJECT
public:
    explicit PoController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-po"; a failure keeps the previous rows and sets the error; the newest started load decides.
    QCoro::Task<> muat();
    // "detail-po" {"noPo"}: the reply as it came.
    QCoro::Task<Json> detail(QString noPo);
    // "buat-po" {"form"}, queued when the server cannot be reached: the reply as it came.
    QCoro::Task<Json> buat(Json form);
    // "ubah-po" {"noPo", "form"}: the reply as it came.
    QCoro::Task<Json> ubah(QString noPo, Json form);
    // "hapus-po" / "void-po": nothing on success (after the list has been reloaded), else the text to show.
    QCoro::Task<std::optional<QString>> hapus(QString noPo);
    QCoro::Task<std::optional<QString>> voidPo(QString noPo, QString alasan);
    // "kirim-email-po": nothing on success, else the text to show; the list is not reloaded.
    QCoro::Task<std::optional<QString>> kirimEmail(QString noPo);
    // "cetak-ulang-po-pdf": the reply as it came ("url" on success).
    QCoro::Task<Json> cetakUlangPdf(QString noPo);
    // "daftar-vendor": the reply as it came.
    QCoro::Task<Json> daftarVendor();

private:
    QCoro::Task<std::optional<QString>> tulisLaluMuat(QString aksi, Json body, QString cadangan);
};

PoController& poControllerProvider(Layanan& layanan);

namespace po {

// The status chip's colour: "Approved" and "Paid" green, "Waiting Approval" orange, "Rejected" and "Void" red,
// "Draft" grey, anything else the dimmed no-status colour.
QColor warnaStatus(const QString& status);

// The detail's actions a status allows, in the order shown: "cetak", "email", "void" (Approved); "edit"
// (Waiting Approval); "edit", "hapus" (Draft); none for any other status.
QStringList aksiStatus(const QString& status);

// The reprint's file name: "po_<the whole number>.pdf" reduced to safe characters (folder separators become "_"),
// a single name (never a folder), always ending in ".pdf".
QString namaFilePdf(const QString& noPo);

} // namespace po
