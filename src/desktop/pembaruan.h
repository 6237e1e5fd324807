// Self-update: the manifest rules, the installer download with its SHA-256 check, and the dialogs around them.
#pragma once

#include "core/json.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DialogDesktop;
class Installer;
class QWidget;
namespace jaringan {
class Pengangkut;
}

struct InfoVersi {
    QString versi; // for example "1.4.0"
    QString build; // the build number as text
};

namespace pembaruan {

struct Tawaran {
    qint64 build = 0;
    QString versi;
    QUrl url;
    QString sha256; // lower case
    QString catatan;
};

// The manifest address: the API server's scheme, host and port with the path "/unduh/versi.json".
QUrl alamatManifestBawaan();

// The offer a manifest makes to a program of build buildLokal; nothing unless the build is newer, the
// installer address is https on the manifest's own host, and the digest has 64 characters.
std::optional<Tawaran> bacaManifest(const Json& manifest, const QUrl& alamatManifest, const QString& buildLokal);

// The version text reduced to letters, digits, ".", "_" and "-", so the file name cannot leave its folder.
QString versiAman(const QString& versi);
// "QOR-Finance-Setup-<versiAman>.exe".
QString namaFileInstaller(const QString& versi);
// The path a new installer of versi is written to in folder: namaFileInstaller, or, while that name is taken
// (by anything, a link too, which is left as it is), the same with "-2", "-3", ... before ".exe".
std::optional<QString> pathInstallerBaru(const QString& folder, const QString& versi);
// The folder installers are downloaded into: "pembaruan" in this user's own folder, never a shared one.
QString folderUnduhanBawaan();
// The manifest is read over https only (plain http only on 127.0.0.1 and localhost: the tests and the demo).
bool alamatManifestBoleh(const QUrl& alamat);

// The most bytes read of the manifest and of an installer.
inline constexpr qint64 kBatasManifest = 64 * 1024;
inline constexpr qint64 kBatasInstaller = qint64(512) * 1024 * 1024;

// Lower-case hexadecimal SHA-256 of a file; nothing when it cannot be read.
std::optional<QString> sha256File(const QString& path);

struct HasilUnduh {
    bool ok = false;
    QString galat; // what went wrong, when not ok
};
// Downloads url into a new file at path, created exclusively (an existing name, a link among them, fails and is
// left untouched) and readable by the user only, without the session's cookies, following redirects within the
// address's origin only and reading at most kBatasInstaller bytes. The file is removed again when the download
// fails.
QCoro::Task<HasilUnduh> unduh(jaringan::Pengangkut& pengangkut, QUrl url, QString path);

} // namespace pembaruan

class PemeriksaPembaruan final : public QObject {
    Q_OBJECT
public:
    struct Bagian {
        InfoVersi versi;
        QUrl alamatManifest;
        Installer* installer = nullptr;
        DialogDesktop* dialog = nullptr;
        // The window the dialogs belong to; a check stops silently when it is gone.
        std::function<QWidget*()> induk;
        // Ends the program once the installer runs.
        std::function<void()> akhiri;
        // The folder the installer is downloaded into (pembaruan::folderUnduhanBawaan unless a test sets it).
        std::function<QString()> folderUnduhan;
    };

    explicit PemeriksaPembaruan(Bagian bagian, QObject* parent = nullptr);
    ~PemeriksaPembaruan() override;

    // diam: the automatic form, which reports nothing but a digest mismatch.
    QCoro::Task<> cek(bool diam);

    // After an accepted offer: download, check the digest, start the installer and end the program.
    QCoro::Task<> unduhDanPasang(pembaruan::Tawaran tawaran, bool diam);

private:
    QCoro::Task<std::optional<Json>> ambilManifest(QString* galat);
    // The carrier of the checks and downloads, without cookies.
    jaringan::Pengangkut& angkut();

    Bagian b_;
    std::unique_ptr<jaringan::Pengangkut> angkut_;
};
