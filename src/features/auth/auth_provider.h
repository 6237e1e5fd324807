// Sign-in and sign-out: AuthController with its LoginState.
#pragma once

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>

class Layanan;

struct LoginState {
    bool loading = false;
    std::optional<QString> error;
    bool perlu2fa = false;  // the server asked for the two-step code
    bool bisaIngat = false; // the server offers to remember this device

    // error and loading are always replaced; the two flags keep their values when not given.
    LoginState salin(std::optional<QString> error, bool loading, std::optional<bool> perlu2fa = std::nullopt,
                     std::optional<bool> bisaIngat = std::nullopt) const;
};

class AuthController : public QObject {
    Q_OBJECT
public:
    explicit AuthController(Layanan& layanan, QObject* parent = nullptr);

    const LoginState& state() const { return state_; }

    // idLogin already trimmed, kode already without blanks. True when the user is now signed in.
    QCoro::Task<bool> login(QString idLogin, QString password, bool ingat, QString kode);
    // Tells the server, wipes local data, clears the session; the queue and remember token stay.
    QCoro::Task<> logout();

signals:
    void berubah();

private:
    void setState(LoginState s);

    Layanan& layanan_;
    LoginState state_;
};

namespace auth_provider {
// "qor_ingat_" + the login id trimmed and in lower case.
QString _kunciIngat(const QString& idLogin);
} // namespace auth_provider
