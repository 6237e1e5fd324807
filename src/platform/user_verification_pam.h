// Checks the password of the operating-system account running this program through PAM.
#pragma once

#include <QByteArray>
#include <QString>
#include <qcorotask.h>

namespace user_verification {

struct HasilPam {
    enum class Status { Cocok, Salah, Galat };
    Status status = Status::Galat;
    int kode = 0;  // the PAM return code
    QString pesan; // pam_strerror text for Galat (never holds the password)
};

// The PAM service name used for the check ("kasora"; PAM falls back to its "other" rules when the
// system has no file of that name).
QString layananPam();

// The login name of the account running this program; empty when it cannot be found.
QString namaAkun();

// Whether PAM can be started for this account here: a known account and pam_start succeeding.
bool pamBisaDipakai();

// Runs the PAM authentication and account check on a worker thread so the window keeps drawing
// while PAM waits (a wrong password is answered only after PAM's delay). The password buffer is
// overwritten with zeros once PAM has read it.
QCoro::Task<HasilPam> periksaSandi(QString akun, QByteArray sandi);

} // namespace user_verification
