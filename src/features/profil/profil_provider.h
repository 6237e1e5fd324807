// The signed-in user's profile (name, photo, page keys and permission keys) and its controller.
#pragma once

#include "core/daftar_muat.h"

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
};

// Lives for the whole run (Layanan::kontroler<ProfilController>()). It empties itself as soon as the
// session is cleared, so the next user never sees the previous user's menu or permissions. It feeds the
// permission keys of core (Layanan::izin()) that screens test. When loads overlap, the newest started one decides.
class ProfilController : public MuatTerbaru<ProfilState> {
    Q_OBJECT
public:
    explicit ProfilController(Layanan& layanan, QObject* parent = nullptr);

    // Loads "profil-saya" and copies the page keys and the role into the session.
    QCoro::Task<> muat();
    // Base64 text of a JPEG image; nothing on success, else the text to show. A photo the server stored after
    // the session ended is not shown.
    QCoro::Task<std::optional<QString>> gantiFoto(QString base64);

protected:
    void reset() override;

private:
    // A photo stored while a load runs: that load (started before it) shows it, not the photo its reply names.
    std::optional<QString> fotoBaru_;
};
