// The desktop side of the program: the window, tray icon and platform services, prepared before anything else.
#pragma once

#include "desktop/pembaruan.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <qcorotask.h>

#include <functional>
#include <memory>

class DesktopNotifications;
class DialogDesktop;
class Installer;
class Jam;
class JendelaUtama;
class StartupEntry;
class TrayDesktop;
class UserVerification;

namespace desktop {

class Desktop final : public QObject {
    Q_OBJECT
public:
    // The parts; every one is required. Tests hand in stand-ins.
    struct Bagian {
        JendelaUtama* jendela = nullptr; // owned by the Desktop until it is destroyed
        std::unique_ptr<TrayDesktop> tray;
        std::unique_ptr<StartupEntry> startup;
        std::unique_ptr<DesktopNotifications> notifikasi;
        std::unique_ptr<UserVerification> verifikasi;
        std::unique_ptr<Installer> installer;
        std::unique_ptr<DialogDesktop> dialog;
        std::unique_ptr<Jam> jam;
        InfoVersi versi;
        QUrl alamatManifest;
        // Ends the program after the window is gone (QCoreApplication::quit by default).
        std::function<void()> akhiriProgram;
    };

    explicit Desktop(Bagian bagian, QObject* parent = nullptr);
    ~Desktop() override;

    JendelaUtama* jendela() const { return jendela_; }
    TrayDesktop& tray() const { return *b_.tray; }
    StartupEntry& startup() const { return *b_.startup; }
    DesktopNotifications& notifikasi() const { return *b_.notifikasi; }
    UserVerification& verifikasi() const { return *b_.verifikasi; }
    Installer& installer() const { return *b_.installer; }
    DialogDesktop& dialog() const { return *b_.dialog; }
    Jam& jam() const { return *b_.jam; }
    const InfoVersi& versi() const { return b_.versi; }
    const QUrl& alamatManifest() const { return b_.alamatManifest; }

    // Removes the tray icon, stops intercepting the close request, destroys the window; ends the program.
    void akhiri();
    bool sudahBerakhir() const { return berakhir_; }

private:
    Bagian b_;
    QPointer<JendelaUtama> jendela_;
    bool berakhir_ = false;
};

// The running program's version text and build number.
InfoVersi versiProgram();

// Window (1200 x 800, at least 420 x 640, centred, titled "Kasora"), not shown yet (start-up shows it with
// tampilkanJendela once it holds the root);
// close interception; the start-up entry; desktop notifications; the tray icon with its tooltip.
QCoro::Task<std::unique_ptr<Desktop>> siapkanDesktop(bool mulaiTersembunyi);

// Shows the window unless mulaiTersembunyi (always where the desktop has no tray).
void tampilkanJendela(Desktop& d, bool mulaiTersembunyi);
// Close interception and the tray icon with its tooltip; the window stays as it is.
void siapkanTanpaJendela(Desktop& d);
// Both: the window shown (unless hidden) and the rest prepared, over given parts (tests).
void siapkan(Desktop& d, bool mulaiTersembunyi);

} // namespace desktop
