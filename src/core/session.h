// The signed-in session: CSRF token, login id, role and page keys, kept in the preferences store.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

#include <memory>
#include <optional>

class PreferencesStore;

class SessionStore : public QObject {
    Q_OBJECT
public:
    // Reads "session_csrf_token", "session_nama_user", "session_role" and "session_halaman".
    static QCoro::Task<std::unique_ptr<SessionStore>> create(PreferencesStore& prefs);
    explicit SessionStore(PreferencesStore& prefs, QObject* parent = nullptr);

    const std::optional<QString>& csrfToken() const { return csrfToken_; }
    const std::optional<QString>& namaUser() const { return namaUser_; }
    const std::optional<QString>& role() const { return role_; }
    const std::optional<QStringList>& halaman() const { return halaman_; }
    // Signed in exactly when a CSRF token is present.
    bool sudahMasuk() const { return csrfToken_.has_value(); }

    // Login id is stored trimmed and in lower case; always tells the watchers.
    void setLoggedIn(const QString& token, const QString& idLogin);
    // Tell the watchers only when the value changes.
    void setRole(const QString& role);
    void setHalaman(const QStringList& halaman);
    // Clears all four values and keys; always tells the watchers.
    void clear();

signals:
    void berubah();

private:
    void muatDariPreferensi();

    PreferencesStore& prefs_;
    std::optional<QString> csrfToken_;
    std::optional<QString> namaUser_;
    std::optional<QString> role_;
    std::optional<QStringList> halaman_;
};
