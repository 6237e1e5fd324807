/*
 * Builds the window, tray and platform services, bundles them in a Bagian and moves that into a
 * Desktop, which hands them out and tears them down. siapkanDesktop does not show the window; that
 * is left to a later tampilkanJendela. The program ends through akhiri, which runs its steps once.
 */
#include "desktop/desktop.h"

#include "desktop/dialog_desktop.h"
#include "desktop/jam.h"
#include "desktop/jendela_utama.h"
#include "desktop/tray.h"
#include "desktop/verifikasi_sandi.h"
#include "platform/desktop_notifications.h"
#include "platform/installer.h"
#include "platform/startup_entry.h"
#include "platform/user_verification.h"

#include <QCoreApplication>

namespace desktop {

Desktop::Desktop(Bagian bagian, QObject* parent)
    : QObject(parent)
    , b_(std::move(bagian))
    , jendela_(b_.jendela)
{
    // akhiri calls this without a check, so it must not stay empty.
    if (!b_.akhiriProgram)
        b_.akhiriProgram = [] {
            QCoreApplication::quit();
        };
}

Desktop::~Desktop()
{
    // The window is a raw pointer, so it is deleted here, while the services in b_ still exist;
    // the QPointer is null when the window is already gone, and delete accepts that.
    delete jendela_.data();
}

void Desktop::akhiri()
{
    if (berakhir_)
        return;
    // Set before the teardown, so a call coming back in from one of the steps below returns at
    // once.
    berakhir_ = true;
    b_.tray->hapus();
    if (jendela_)
        jendela_->hancurkan();
    b_.akhiriProgram();
}

InfoVersi versiProgram()
{
    return {QStringLiteral(KASORA_VERSI), QStringLiteral(KASORA_BUILD)};
}

void tampilkanJendela(Desktop& d, bool mulaiTersembunyi)
{
    // Without a tray a hidden window could never be opened again.
    if (!mulaiTersembunyi || !d.tray().tersedia())
        d.jendela()->tampilkanDanFokus();
}

void siapkanTanpaJendela(Desktop& d)
{
    d.jendela()->setCegatTutup(true);
    d.tray().setIkon(ikonProgram());
    d.tray().setTooltip(QStringLiteral("Kasora ") + d.versi().versi);
    d.tray().tampilkan();
}

void siapkan(Desktop& d, bool mulaiTersembunyi)
{
    tampilkanJendela(d, mulaiTersembunyi);
    siapkanTanpaJendela(d);
}

QCoro::Task<std::unique_ptr<Desktop>> siapkanDesktop(bool mulaiTersembunyi)
{
    QCoreApplication::setApplicationName(QStringLiteral("Kasora"));
    const InfoVersi versi = versiProgram();
    QCoreApplication::setApplicationVersion(versi.versi);

    Desktop::Bagian b;
    b.jendela = new JendelaUtama();
    b.tray = tray::buatSistem();
    b.startup = startup_entry::buatSistem();
    // The notification service is looked for when the first notification is shown, not at start.
    b.notifikasi = desktop_notifications::buatSaatDipakai([tray = b.tray.get()]() {
        // The captured tray pointer stays valid: moving the Bagian moves the unique_ptr, not the
        // tray, and tray is declared before notifikasi, so it is destroyed later. Tray balloons
        // stand in when buatDBus gives nothing.
        auto n = desktop_notifications::buatDBus(QStringLiteral("Kasora"));
        return n ? std::move(n) : tray::buatNotifikasiBalon(*tray);
    });
    // A QPointer, since the window may be gone by the time a parent is asked for; the answer is
    // then null.
    QPointer<JendelaUtama> jendela = b.jendela;
    b.verifikasi = std::make_unique<VerifikasiSandi>([jendela]() -> QWidget* { return jendela.data(); });
    b.installer = installer::buatSistem();
    b.dialog = dialog_desktop::buatSistem();
    b.jam = std::make_unique<JamSistem>();
    b.versi = versi;
    b.alamatManifest = pembaruan::alamatManifestBawaan();
    auto d = std::make_unique<Desktop>(std::move(b));
    // The window is shown by start-up once it holds the program's root (tampilkanJendela), not empty before.
    Q_UNUSED(mulaiTersembunyi);
    siapkanTanpaJendela(*d);
    co_return d;
}

} // namespace desktop
