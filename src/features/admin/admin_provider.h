// The administration controllers: the director's overview, the audit log, the e-mail queue, the integrity
// checks, the role-by-permission matrix and the user accounts. Each lives for the whole run
// (Layanan::kontroler), empties itself when the session ends, and lets the newest started load decide.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

// ---- director's overview ----

struct DirekturState {
    bool loading = false;
    std::optional<QString> error;
    QString periode;
    std::vector<Json> kartu;
    std::vector<Json> perDivisi;
    std::vector<Json> kategori;
    std::vector<Json> menunggu;
    std::optional<double> nilaiAktif;
    std::optional<qint64> jumlahAktif;
    // Why "ringkasan-aset" failed, when it did: the asset card says so in place of its figures.
    std::optional<QString> galatAset;
};

class DirekturController : public MuatTerbaru<DirekturState> {
    Q_OBJECT
public:
    explicit DirekturController(Layanan& layanan, QObject* parent = nullptr);
    // "data-direktur" {"filter": {}} and "ringkasan-aset" at once; a refused overview keeps the previous figures
    // under the error, a refused asset summary only leaves the asset card out.
    QCoro::Task<> muat();
};

DirekturController& direkturControllerProvider(Layanan& layanan);

// ---- audit log and e-mail queue ----

struct DaftarAdminState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> data; // rows of the last good load, in the order received
};
using AuditLogState = DaftarAdminState;
using EmailQueueState = DaftarAdminState;

class AuditLogController : public MuatTerbaru<AuditLogState> {
    Q_OBJECT
public:
    explicit AuditLogController(Layanan& layanan, QObject* parent = nullptr);
    // "daftar-audit-trail" {"filter": {}}.
    QCoro::Task<> muat();
};

AuditLogController& auditLogControllerProvider(Layanan& layanan);

class EmailQueueController : public MuatTerbaru<EmailQueueState> {
    Q_OBJECT
public:
    explicit EmailQueueController(Layanan& layanan, QObject* parent = nullptr);
    // "daftar-email-queue" {"filter": {}}.
    QCoro::Task<> muat();
    // "kirim-ulang-email" {"id"}: the row's id as the server sent it; on success the list is reloaded before
    // answering. Nothing on success, else the text to show.
    QCoro::Task<std::optional<QString>> kirimUlang(Json id);

    // Whether a row's status marks a failed delivery that may be sent again.
    static bool gagal(const QString& status);
};

EmailQueueController& emailQueueControllerProvider(Layanan& layanan);

// ---- integrity checks ----

struct IntegritasState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> data;          // the checks of the last good run, in the order received
    std::optional<QString> waktuCek; // none until a run has succeeded
};

class IntegritasController : public MuatTerbaru<IntegritasState> {
    Q_OBJECT
public:
    explicit IntegritasController(Layanan& layanan, QObject* parent = nullptr);
    // "cek-integritas-data"; a refused run keeps the previous report and its time under the error. One run at a
    // time: asked while a run is in flight, it starts nothing.
    QCoro::Task<> jalankanCek();
};

IntegritasController& integritasControllerProvider(Layanan& layanan);

// ---- role-by-permission matrix ----

struct IzinState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> matrix; // one entry per role, in the order received
};

class IzinController : public MuatTerbaru<IzinState> {
    Q_OBJECT
public:
    explicit IzinController(Layanan& layanan, QObject* parent = nullptr);
    // "daftar-permission-matrix".
    QCoro::Task<> muat();
    // "ubah-izin" {"role", "permissionKey", "boleh"}; on success the matrix is fetched again before answering.
    QCoro::Task<std::optional<QString>> ubah(QString role, QString permissionKey, bool boleh);
};

IzinController& izinControllerProvider(Layanan& layanan);

// ---- user accounts ----

struct MasterDataState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> semuaUser;        // every account, in the order received
    std::vector<Json> daftarDivisi;     // the divisions the user form offers
    std::optional<QString> galatDivisi; // why the divisions could not be loaded, said at the form's field
};

class MasterDataController : public MuatTerbaru<MasterDataState> {
    Q_OBJECT
public:
    explicit MasterDataController(Layanan& layanan, QObject* parent = nullptr);
    // "daftar-semua-user" and "daftar-divisi" at once; a refused division list alone empties the divisions and
    // keeps why.
    QCoro::Task<> muat();
    // "daftar-divisi" alone (the user form's "Coba lagi"): the reply as it came.
    QCoro::Task<Json> muatDivisi();
    // "tambah-user" {"form"}; reloads before answering.
    QCoro::Task<std::optional<QString>> tambah(Json form);
    // "ubah-user" {"form"}; reloads before answering.
    QCoro::Task<std::optional<QString>> ubah(Json form);
    // "reset-password-user" {"userId", "pwBaru"}; the list is not reloaded. The password is sent once and kept
    // nowhere.
    QCoro::Task<std::optional<QString>> resetPassword(QString userId, QString pwBaru);
    // "set-aktif-user" {"userId", "aktif"}; reloads before answering.
    QCoro::Task<std::optional<QString>> setAktif(QString userId, bool aktif);

private:
    QCoro::Task<std::optional<QString>> tulis(QString aksi, Json body, QString cadangan, bool muatUlang);
};

MasterDataController& masterDataControllerProvider(Layanan& layanan);
