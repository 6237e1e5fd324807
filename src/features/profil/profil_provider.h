// The signed-in user's profile (name, photo, page keys and permission keys) and its controller.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

#include <optional>

class Layanan;

struct ProfilState {
    bool loading = false;
    std::optional<QString> error;
    QString nama;
    QString email;
    QString username;
    QString role;
    QString fotoUrl;
    QStringList halaman; // page keys the user may open
    QStringList izin;    // permission keys

    // loading and fotoUrl keep their values when not given; error is replaced in every case.
    ProfilState salin(std::optional<bool> loading = std::nullopt, std::optional<QString> error = std::nullopt,
                      std::optional<QString> fotoUrl = std::nullopt) const;
};

// Lives for the whole run (Layanan::kontroler<ProfilController>()). It empties itself as soon as the
// session is cleared, so the next user never sees the previous user's menu or permissions. It feeds the
// permission keys of core (Layanan::izin()) that screens test.
class ProfilController : public QObject {
    Q_OBJECT
public:
    explicit ProfilController(Layanan& layanan, QObject* parent = nullptr);

    const ProfilState& state() const { return state_; }

    // Loads "profil-saya" and copies the page keys and the role into the session.
    QCoro::Task<> muat();
    // Base64 text of a JPEG image; nothing on success, else the text to show.
    QCoro::Task<std::optional<QString>> gantiFoto(QString base64);
    // Back to the start values; a load still waiting for the server is dropped when it returns.
    void reset();

signals:
    void berubah();

private:
    void setState(ProfilState s);

    Layanan& layanan_;
    ProfilState state_;
    quint64 generasi_ = 0; // bumped by reset(); replies of an older generation are dropped
};
