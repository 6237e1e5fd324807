// Start-up: the shared services in their fixed order, then the app root; a failing step ends the run cleanly.
#pragma once

#include <QString>
#include <QStringList>
#include <qcorotask.h>

#include <QPointer>

#include <functional>
#include <memory>

class AntreanStore;
class ApiClient;
class ConnectivityEvents;
class ConnectivityStatus;
class Layanan;
class PreferencesStore;
class QorFinanceApp;
class SecureStore;
class SessionStore;

namespace desktop {
class Desktop;
}

namespace mulai {

// What start-up is made from; the program uses the machine's stores, tests put in their own.
struct Bahan {
    QString pathPreferensi;                                          // the preferences file
    std::function<std::unique_ptr<SecureStore>()> buatSecureStore;   // the credential store
    std::function<std::unique_ptr<ConnectivityEvents>()> buatEvents; // connectivity-change events
    bool pasangTema = true;                                          // install the theme on the application
    // The window, tray and platform services; without it (tests) the root is its own window.
    std::function<QCoro::Task<std::unique_ptr<desktop::Desktop>>(bool mulaiTersembunyi)> siapkanDesktop;
};

// The program's objects for the whole run. Members go in reverse order: the app first, the stores last.
struct Program {
    Program();
    ~Program();
    bool mulaiDiTray = false; // "--tray": the window starts hidden in the tray
    std::unique_ptr<desktop::Desktop> desktop;
    std::unique_ptr<PreferencesStore> preferensi;
    std::unique_ptr<SecureStore> secureStore;
    std::unique_ptr<ConnectivityEvents> events;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<ConnectivityStatus> konektivitas;
    std::unique_ptr<AntreanStore> antrean;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<Layanan> layanan;
    // The root; the desktop's window owns it, or appSendiri does when there is no desktop.
    QPointer<QorFinanceApp> app;
    std::unique_ptr<QorFinanceApp> appSendiri;
};

struct Hasil {
    std::unique_ptr<Program> program; // set when every step succeeded
    QString galat;                    // what failed, otherwise
};

// True when the arguments hold "--tray".
bool adaTray(const QStringList& argumen);

// The process's first steps, on the first line of main before any thread or the application object: the heap's
// arenas, and the read of the system's font configuration on a thread of its own (huruf_sistem).
void awalProses();

// Runs the steps in order, each finished before the next; never throws: a failing step gives galat.
QCoro::Task<Hasil> siapkan(Bahan bahan, QStringList argumen);

// Shows why the program cannot start and gives the exit code of the run (never 0).
using KotakPesan = std::function<void(const QString& judul, const QString& teks)>;
int gagal(const QString& galat, const KotakPesan& tampilkan);
// The program's message box: a modal critical box.
KotakPesan kotakPesanSistem();

// The machine's ingredients: the preferences file in the application-support folder, the keychain,
// the system's connectivity events.
Bahan bahanSistem();

} // namespace mulai
