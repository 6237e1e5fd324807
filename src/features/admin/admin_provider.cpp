/*
 * Loads and changes the data of the administration screens through named server calls. A load that
 * fills a state takes a number from mulai() before it posts; after the wait it stops if the
 * controller is gone or masihTerbaru turns the number down, and otherwise reports an error through
 * gagal or replaces the whole state. Writes give back an error text, or nullopt on success, and
 * apart from the password reset they then load again, so that the screen shows what the server
 * holds. Writes on an existing entry are refused without posting when what identifies it is
 * missing.
 */
#include "features/admin/admin_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

namespace {

// The elements are copied, because the reply they come from dies with the calling coroutine while
// the state lives on.
std::vector<Json> daftar(const Json& reply, std::string_view kunci)
{
    const Json& d = json::larik(reply, kunci);
    return {d.begin(), d.end()};
}

// A write on an account without its number: refused without posting.
QCoro::Task<std::optional<QString>> tolakTanpaPengenal()
{
    // A coroutine only so that plain functions returning a Task can hand back this refusal in the
    // same type as tulis.
    co_return hasil_aksi::tanpaPengenal();
}

// Gives {"filter": {}}. The inner object() is needed: a default Json would go out as null instead
// of an empty object.
Json bodyFilter()
{
    Json body = Json::object();
    body["filter"] = Json::object();
    return body;
}

} // namespace

// ---- director's overview ----

DirekturController::DirekturController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<DirekturState>(layanan, parent)
{
}

DirekturController& direkturControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<DirekturController>();
}

QCoro::Task<> DirekturController::muat()
{
    QPointer<DirekturController> self(this);
    const quint64 ke = mulai();
    // A QCoro task starts when it is called, so both requests are begun before the first wait:
    // replies that take 300 ms and 200 ms cost about 300 ms together, not 500.
    auto tData = layanan_.apiClient().post(QStringLiteral("data-direktur"), bodyFilter());
    auto tAset = layanan_.apiClient().post(QStringLiteral("ringkasan-aset"));
    const Json data = co_await std::move(tData);
    const Json aset = co_await std::move(tAset);
    // One test after both waits is enough, as nothing of the controller is used between them. self
    // comes first, since masihTerbaru is a member and needs a living object.
    if (!self || !masihTerbaru(ke))
        co_return;
    // Without the main data there is nothing to show, so this error fails the whole load.
    if (const auto galat = hasil_aksi::galat(data, QStringLiteral("Gagal memuat data direktur"))) {
        gagal(*galat);
        co_return;
    }
    DirekturState s;
    s.periode = json::teks(data, "periode");
    s.kartu = daftar(data, "kartu");
    s.perDivisi = daftar(data, "perDivisi");
    s.kategori = daftar(data, "kategori");
    s.menunggu = daftar(data, "menunggu");
    // An error of the asset summary is only kept in the state: the cards and lists from the first
    // reply still appear, with this text beside them.
    s.galatAset = hasil_aksi::galat(aset, QStringLiteral("Gagal memuat ringkasan aset"));
    if (!s.galatAset) {
        const Json* nilai = json::ambil(aset, "nilaiAktif");
        // Only a real number is taken. A missing, null or text value leaves the field as the fresh
        // state has it, so it is not passed off as a 0 from the server.
        if (nilai && nilai->is_number())
            s.nilaiAktif = json::angka(*nilai);
        const Json* jumlah = json::ambil(aset, "jumlahAktif");
        if (jumlah && jumlah->is_number())
            s.jumlahAktif = json::bulat(*jumlah);
    }
    setState(std::move(s));
}

// ---- audit log and e-mail queue ----

AuditLogController::AuditLogController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<AuditLogState>(layanan, parent)
{
}

AuditLogController& auditLogControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<AuditLogController>();
}

QCoro::Task<> AuditLogController::muat()
{
    QPointer<AuditLogController> self(this);
    const quint64 ke = mulai();
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-audit-trail"), bodyFilter());
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat log audit"))) {
        gagal(*galat);
        co_return;
    }
    AuditLogState s;
    s.data = daftar(reply, "data");
    setState(std::move(s));
}

EmailQueueController::EmailQueueController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<EmailQueueState>(layanan, parent)
{
}

EmailQueueController& emailQueueControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<EmailQueueController>();
}

bool EmailQueueController::gagal(const QString& status)
{
    // The match is exact and minds the case: "Failed" counts, "failed" does not.
    return status == QLatin1String("Gagal") || status == QLatin1String("Failed");
}

QCoro::Task<> EmailQueueController::muat()
{
    QPointer<EmailQueueController> self(this);
    const quint64 ke = mulai();
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-email-queue"), bodyFilter());
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat antrean email"))) {
        // The row-status helper gagal(status) shares the name: the base's error is meant here.
        MuatTerbaru<EmailQueueState>::gagal(*galat);
        co_return;
    }
    EmailQueueState s;
    s.data = daftar(reply, "data");
    setState(std::move(s));
}

// id is taken by value because a coroutine's frame keeps its parameters across the waits, whereas
// a reference could dangle. It is posted with the JSON type it came with, number or text.
QCoro::Task<std::optional<QString>> EmailQueueController::kirimUlang(Json id)
{
    if (!json::pengenal(id))
        co_return hasil_aksi::tanpaPengenal();
    QPointer<EmailQueueController> self(this);
    Json body = Json::object();
    body["id"] = std::move(id);
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("kirim-ulang-email"), std::move(body));
    // Uses only the reply, so the caller gets the error even if the controller went away during
    // the wait.
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal mengirim ulang")))
        co_return galat;
    // The write has succeeded by now. If the reload fails, that error goes to the controller's
    // state and the result here is still nullopt.
    if (self)
        co_await muat();
    co_return std::nullopt;
}

// ---- integrity checks ----

IntegritasController::IntegritasController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<IntegritasState>(layanan, parent)
{
}

IntegritasController& integritasControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<IntegritasController>();
}

QCoro::Task<> IntegritasController::jalankanCek()
{
    // One run at a time: asked again (the button, F5) while a run is in flight, nothing more is started.
    if (state().loading)
        co_return;
    QPointer<IntegritasController> self(this);
    // Taken only after the loading test, since a new number could make masihTerbaru turn down the
    // run already in flight.
    const quint64 ke = mulai();
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("cek-integritas-data"));
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal menjalankan pengecekan"))) {
        gagal(*galat);
        co_return;
    }
    IntegritasState s;
    s.data = daftar(reply, "data");
    // The time of the check is the one in the reply, not this computer's clock.
    s.waktuCek = json::teks(reply, "waktuCek");
    setState(std::move(s));
}

// ---- role-by-permission matrix ----

IzinController::IzinController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<IzinState>(layanan, parent)
{
}

IzinController& izinControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<IzinController>();
}

QCoro::Task<> IzinController::muat()
{
    QPointer<IzinController> self(this);
    const quint64 ke = mulai();
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-permission-matrix"));
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat matrix izin"))) {
        gagal(*galat);
        co_return;
    }
    IzinState s;
    s.matrix = daftar(reply, "matrix");
    setState(std::move(s));
}

QCoro::Task<std::optional<QString>> IzinController::ubah(QString role, QString permissionKey, bool boleh)
{
    // Trimming serves the test only: "  " is refused, but " admin " would be posted with its
    // spaces.
    if (role.trimmed().isEmpty() || permissionKey.trimmed().isEmpty())
        co_return hasil_aksi::tanpaPengenal();
    QPointer<IzinController> self(this);
    Json body = Json::object();
    body["role"] = json::dariTeks(role);
    body["permissionKey"] = json::dariTeks(permissionKey);
    // The wanted value itself, not a request to flip the present one, so it does not depend on how
    // fresh the matrix on screen is.
    body["boleh"] = boleh;
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("ubah-izin"), std::move(body));
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal mengubah izin")))
        co_return galat;
    // The matrix is read again rather than patched here, so it also shows what else has changed on
    // the server.
    if (self)
        co_await muat();
    co_return std::nullopt;
}

// ---- user accounts ----

MasterDataController::MasterDataController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<MasterDataState>(layanan, parent)
{
}

MasterDataController& masterDataControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<MasterDataController>();
}

QCoro::Task<> MasterDataController::muat()
{
    QPointer<MasterDataController> self(this);
    const quint64 ke = mulai();
    // Both requests are started before either is awaited, as in the director's overview.
    auto tUser = layanan_.apiClient().post(QStringLiteral("daftar-semua-user"));
    auto tDivisi = layanan_.apiClient().post(QStringLiteral("daftar-divisi"));
    const Json user = co_await std::move(tUser);
    const Json divisi = co_await std::move(tDivisi);
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const auto galat = hasil_aksi::galat(user, QStringLiteral("Gagal memuat user"))) {
        gagal(*galat);
        co_return;
    }
    MasterDataState s;
    s.semuaUser = daftar(user, "data");
    // Failed divisions do not cost the user list: the state then carries the users, this error
    // text and no divisions.
    s.galatDivisi = hasil_aksi::galat(divisi, QStringLiteral("Gagal memuat divisi"));
    if (!s.galatDivisi)
        s.daftarDivisi = daftar(divisi, "data");
    setState(std::move(s));
}

// Hands back the raw reply: the caller has to test it for an error itself. The controller's state
// and load number are not touched, so a load in flight goes on undisturbed.
QCoro::Task<Json> MasterDataController::muatDivisi()
{
    return layanan_.apiClient().post(QStringLiteral("daftar-divisi"));
}

// The common path of the account writes. cadangan is the message handed to hasil_aksi::galat for a
// failed reply, and muatUlang says whether a success is followed by a reload. The parameters are
// values, so they stay valid in the frame through the wait.
QCoro::Task<std::optional<QString>> MasterDataController::tulis(QString aksi, Json body, QString cadangan,
                                                                bool muatUlang)
{
    QPointer<MasterDataController> self(this);
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (const auto galat = hasil_aksi::galat(reply, cadangan))
        co_return galat;
    if (self && muatUlang)
        co_await muat();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> MasterDataController::tambah(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    // Not a coroutine itself: it returns the task of tulis, whose frame owns the moved body, so
    // nothing refers back to this function's locals.
    return tulis(QStringLiteral("tambah-user"), std::move(body), QStringLiteral("Gagal menambah user"), true);
}

QCoro::Task<std::optional<QString>> MasterDataController::ubah(Json form)
{
    // The number is looked for inside the form, under "userId"; tambah makes no such test.
    if (!json::pengenal(form, "userId"))
        return tolakTanpaPengenal();
    Json body = Json::object();
    body["form"] = std::move(form);
    return tulis(QStringLiteral("ubah-user"), std::move(body), QStringLiteral("Gagal mengubah user"), true);
}

QCoro::Task<std::optional<QString>> MasterDataController::resetPassword(QString userId, QString pwBaru)
{
    if (userId.trimmed().isEmpty())
        return tolakTanpaPengenal();
    Json body = Json::object();
    body["userId"] = json::dariTeks(userId);
    body["pwBaru"] = json::dariTeks(pwBaru);
    // The false leaves out the reload, so the state on screen stays as it is after a reset.
    return tulis(QStringLiteral("reset-password-user"), std::move(body), QStringLiteral("Gagal reset password"), false);
}

QCoro::Task<std::optional<QString>> MasterDataController::setAktif(QString userId, bool aktif)
{
    if (userId.trimmed().isEmpty())
        return tolakTanpaPengenal();
    Json body = Json::object();
    body["userId"] = json::dariTeks(userId);
    // Carries the wanted status, so asking twice for the same one asks for no change back.
    body["aktif"] = aktif;
    return tulis(QStringLiteral("set-aktif-user"), std::move(body), QStringLiteral("Gagal mengubah status aktif"),
                 true);
}
