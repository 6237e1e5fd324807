/*
 * Checks an account's password through libpam, which is loaded at run time. periksaSandi puts the
 * account and password in a shared block and runs jalankanPam on a thread of its own, since PAM
 * may block; the coroutine resumes when that thread has finished. During authentication libpam
 * calls back into percakapan, which supplies the password. pamBisaDipakai opens and closes a
 * transaction without authenticating. Both paths get the library's functions from pam, which looks
 * them up once per run.
 */
#include "platform/user_verification_pam.h"

#include <QLibrary>
#include <QMutex>
#include <QThread>
#include <qcorothread.h>

#include <security/pam_appl.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace user_verification {

namespace {

// libpam is loaded when the lock first asks for it, not with the program: most runs never lock.
struct Pam {
    using Start = int (*)(const char*, const char*, const pam_conv*, pam_handle_t**);
    using Authenticate = int (*)(pam_handle_t*, int);
    using AcctMgmt = int (*)(pam_handle_t*, int);
    using End = int (*)(pam_handle_t*, int);
    using Strerror = const char* (*)(pam_handle_t*, int);

    Start start = nullptr;
    Authenticate authenticate = nullptr;
    AcctMgmt acctMgmt = nullptr;
    End end = nullptr;
    Strerror strerror = nullptr;

    bool ada() const { return start && authenticate && acctMgmt && end && strerror; }

    QString galat(pam_handle_t* h, int rc) const { return QString::fromLocal8Bit(strerror(h, rc)); }
};

// The library's functions, or none when it cannot be loaded (the lock then has no password check).
const Pam& pam()
{
    // The lock is released before the caller uses the returned reference; that works because p is
    // not written again after the first attempt.
    static QMutex kunci;
    static Pam p;
    static bool dicoba = false;
    QMutexLocker jaga(&kunci);
    if (dicoba)
        return p;
    // Set before loading, so a failed load is not tried again and later calls get the same empty
    // table.
    dicoba = true;
    static QLibrary lib(QStringLiteral("pam"), 0);
    if (!lib.load())
        return p;
    Pam baru;
    baru.start = reinterpret_cast<Pam::Start>(lib.resolve("pam_start"));
    baru.authenticate = reinterpret_cast<Pam::Authenticate>(lib.resolve("pam_authenticate"));
    baru.acctMgmt = reinterpret_cast<Pam::AcctMgmt>(lib.resolve("pam_acct_mgmt"));
    baru.end = reinterpret_cast<Pam::End>(lib.resolve("pam_end"));
    baru.strerror = reinterpret_cast<Pam::Strerror>(lib.resolve("pam_strerror"));
    // All or nothing: with one function missing p stays empty, so ada() is the one check callers
    // need before using any pointer.
    if (baru.ada())
        p = baru;
    return p;
}

// Reaches percakapan through the data pointer of pam_conv; it points at the caller's password and
// does not own it.
struct DataPercakapan {
    QByteArray* sandi = nullptr;
};

// Answers every "echo off" prompt with the password; other prompts get an empty answer.
int percakapan(int jumlah, const pam_message** pesan, pam_response** jawaban, void* data)
{
    if (jumlah <= 0 || jumlah > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    auto* d = static_cast<DataPercakapan*>(data);
    // libpam's side frees the replies with free, so they come from calloc and strndup. The zeroed
    // array also leaves resp null for messages that want no reply.
    auto* hasil = static_cast<pam_response*>(std::calloc(static_cast<size_t>(jumlah), sizeof(pam_response)));
    if (!hasil)
        return PAM_BUF_ERR;
    for (int i = 0; i < jumlah; ++i) {
        const int gaya = pesan[i]->msg_style;
        if (gaya == PAM_PROMPT_ECHO_OFF) {
            hasil[i].resp = strndup(d->sandi->constData(), static_cast<size_t>(d->sandi->size()));
            if (!hasil[i].resp) {
                // The earlier replies may hold the password, so they are wiped before being freed;
                // jawaban is left unset.
                for (int j = 0; j < i; ++j) {
                    if (hasil[j].resp) {
                        explicit_bzero(hasil[j].resp, std::strlen(hasil[j].resp));
                        std::free(hasil[j].resp);
                    }
                }
                std::free(hasil);
                return PAM_BUF_ERR;
            }
        } else if (gaya == PAM_PROMPT_ECHO_ON) {
            hasil[i].resp = strdup("");
        }
    }
    *jawaban = hasil;
    return PAM_SUCCESS;
}

HasilPam jalankanPam(const QByteArray& akun, QByteArray* sandi)
{
    const Pam& p = pam();
    if (!p.ada())
        return {HasilPam::Status::Galat, PAM_SYSTEM_ERR, QStringLiteral("libpam tidak bisa dimuat")};
    DataPercakapan data{sandi};
    pam_conv conv{&percakapan, &data};
    pam_handle_t* pamh = nullptr;
    const QByteArray layanan = layananPam().toUtf8();
    int rc = p.start(layanan.constData(), akun.constData(), &conv, &pamh);
    if (rc != PAM_SUCCESS)
        return {HasilPam::Status::Galat, rc, p.galat(pamh, rc)};

    rc = p.authenticate(pamh, PAM_SILENT);
    // The account is checked only after the password was accepted, and its code replaces rc. A
    // right password on an expired account thus gives PAM_ACCT_EXPIRED and ends as Salah.
    if (rc == PAM_SUCCESS)
        rc = p.acctMgmt(pamh, PAM_SILENT);
    HasilPam hasil;
    hasil.kode = rc;
    switch (rc) {
    case PAM_SUCCESS:
        hasil.status = HasilPam::Status::Cocok;
        break;
    case PAM_AUTH_ERR:
    case PAM_USER_UNKNOWN:
    case PAM_MAXTRIES:
    case PAM_CRED_INSUFFICIENT:
    case PAM_PERM_DENIED:
    case PAM_ACCT_EXPIRED:
    case PAM_NEW_AUTHTOK_REQD:
        hasil.status = HasilPam::Status::Salah;
        break;
    // Codes that give no verdict on the user, such as PAM_AUTHINFO_UNAVAIL, become Galat. The text
    // is fetched here because pam_end below frees the handle.
    default:
        hasil.status = HasilPam::Status::Galat;
        hasil.pesan = p.galat(pamh, rc);
        break;
    }
    p.end(pamh, rc);
    return hasil;
}

} // namespace

QString layananPam()
{
    return QStringLiteral("kasora");
}

QString namaAkun()
{
    passwd pw{};
    passwd* hasil = nullptr;
    long ukuran = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system names no size.
    if (ukuran <= 0)
        ukuran = 16384;
    std::unique_ptr<char[]> buf(new char[static_cast<size_t>(ukuran)]);
    // An unknown user is reported as 0 with a null hasil, so both are tested. pw_name points into
    // buf and is copied into the QString before buf is freed.
    if (getpwuid_r(getuid(), &pw, buf.get(), static_cast<size_t>(ukuran), &hasil) != 0 || !hasil || !hasil->pw_name)
        return {};
    return QString::fromLocal8Bit(hasil->pw_name);
}

bool pamBisaDipakai()
{
    const QByteArray akun = namaAkun().toLocal8Bit();
    if (akun.isEmpty())
        return false;
    const Pam& p = pam();
    if (!p.ada())
        return false;
    // sandi may stay null here: without an authenticate call percakapan is not asked for the
    // password.
    DataPercakapan data;
    pam_conv conv{&percakapan, &data};
    pam_handle_t* pamh = nullptr;
    const QByteArray layanan = layananPam().toUtf8();
    const int rc = p.start(layanan.constData(), akun.constData(), &conv, &pamh);
    if (pamh)
        p.end(pamh, rc);
    return rc == PAM_SUCCESS;
}

QCoro::Task<HasilPam> periksaSandi(QString akun, QByteArray sandi)
{
    // Shared with the worker; it outlives both sides whichever finishes first.
    struct Kerja {
        QByteArray akun;
        QByteArray sandi;
        HasilPam hasil;
    };
    auto kerja = std::make_shared<Kerja>();
    // Turns the name back into the local encoding that namaAkun decoded it from.
    kerja->akun = akun.toLocal8Bit();
    kerja->sandi = sandi;
    sandi.fill('\0');

    std::unique_ptr<QThread> utas(QThread::create([kerja] {
        kerja->hasil = jalankanPam(kerja->akun, &kerja->sandi);
        kerja->sandi.fill('\0');
    }));
    utas->start();
    // kerja->hasil is read only after the thread has finished, so it needs no lock.
    co_await qCoro(utas.get()).waitForFinished();
    // The finished signal is sent while the thread is still winding down, and a QThread must not
    // be destroyed while running; this waits for its real end.
    utas->wait();
    co_return kerja->hasil;
}

} // namespace user_verification
