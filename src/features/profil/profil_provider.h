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

    // A copy with the given error (none clears it) and loading flag.
    ProfilState salin(std::optional<QString> error, bool loading) const;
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
    // Base64 text of a JPEG image; nothing on success, else the text to show.
    QCoro::Task<std::optional<QString>> gantiFoto(QString base64);
    // Back to the start values; a load or photo change still waiting for the server is dropped when it returns.
    void reset() override;

private:
    quint64 generasi_ = 0; // bumped by reset(); a photo change of an older generation is dropped
};
