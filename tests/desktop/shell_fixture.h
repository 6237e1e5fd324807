// A desktop shell over stand-ins: test server, fake navigator, fake tray, notifications, user check,
// start-up entry, installer and dialogs, with a clock that moves only when told.
#pragma once

#include "core/layanan.h"
#include "desktop/desktop.h"
#include "desktop/desktop_shell.h"
#include "desktop/dialog_desktop.h"
#include "desktop/jam.h"
#include "desktop/jendela_utama.h"
#include "desktop/tray.h"
#include "platform/desktop_notifications.h"
#include "platform/installer.h"
#include "platform/startup_entry.h"
#include "platform/user_verification.h"
#include "shared/navigasi.h"

#include "lingkungan_api.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

class NavigatorPalsu final : public Navigator {

public:
    QStringList langkah; // "go /x", "push /y"
    void go(const QString& path) override { langkah << QStringLiteral("go ") + path; }
    QCoro::Task<Json> push(QString path, Json) override
    {
        langkah << QStringLiteral("push ") + path;
        // Finishes at once with a null Json, so code that awaits the pushed page goes on without
        // one.
        co_return Json();
    }
    void pop(Json) override { langkah << QStringLiteral("pop"); }
    QString lokasi() const override { return QStringLiteral("/dashboard"); }
    bool bisaPop() const override { return false; }
};

// The window, tray and platform services over stand-ins, with a clock that moves only when told.
struct DesktopPalsu {
    // These pointers own nothing: the objects are moved into desktop below and stay valid as long
    // as it does.
    tray::Palsu* tray = nullptr;
    desktop_notifications::Memori* notifikasi = nullptr;
    // Stays null when the caller passes its own buatVerifikasi, so such a test must not script
    // answers through it.
    user_verification::Palsu* verifikasi = nullptr;
    startup_entry::Memori* startup = nullptr;
    installer::Palsu* installer = nullptr;
    dialog_desktop::Palsu* dialog = nullptr;
    JamPalsu* jam = nullptr;
    int jumlahAkhiri = 0;
    std::unique_ptr<desktop::Desktop> desktop;

    // The user check in place of the stand-in, given the window its dialog belongs to.
    using BuatVerifikasi = std::function<std::unique_ptr<UserVerification>(JendelaUtama* jendela)>;

    DesktopPalsu(const QUrl& alamatManifest, bool tersembunyi, bool adaTray = true, BuatVerifikasi buatVerifikasi = {})
    {
        desktop::Desktop::Bagian b;
        b.jendela = new JendelaUtama();
        // The wide layout these tests start from: the window's own start size follows the screen, and the test
        // platform's screen is 800 x 600.
        b.jendela->resize(1200, 800);
        auto t = std::make_unique<tray::Palsu>();
        tray = t.get();
        // Set before siapkan runs, because the start depends on it: without a tray, even a start
        // with tersembunyi shows the window.
        tray->ada = adaTray;
        b.tray = std::move(t);
        auto s = std::make_unique<startup_entry::Memori>();
        startup = s.get();
        b.startup = std::move(s);
        auto n = std::make_unique<desktop_notifications::Memori>();
        notifikasi = n.get();
        b.notifikasi = std::move(n);
        if (buatVerifikasi) {
            b.verifikasi = buatVerifikasi(b.jendela);
        } else {
            auto v = std::make_unique<user_verification::Palsu>();
            verifikasi = v.get();
            b.verifikasi = std::move(v);
        }
        auto i = std::make_unique<installer::Palsu>();
        installer = i.get();
        b.installer = std::move(i);
        auto d = std::make_unique<dialog_desktop::Palsu>();
        dialog = d.get();
        b.dialog = std::move(d);
        auto j = std::make_unique<JamPalsu>();
        jam = j.get();
        b.jam = std::move(j);
        b.versi = {QStringLiteral("1.4.0"), QStringLiteral("14")};
        b.alamatManifest = alamatManifest;
        // Holds this, so a DesktopPalsu must keep its address for as long as desktop lives.
        // ShellFixture keeps it behind a unique_ptr.
        b.akhiriProgram = [this] {
            ++jumlahAkhiri;
        };
        desktop = std::make_unique<desktop::Desktop>(std::move(b));
        desktop::siapkan(*desktop, tersembunyi);
    }
};

struct ShellFixture {
    // Declaration order matters here: palsu is initialised with an address taken from env.server,
    // and jumlahAkhiri binds to a counter inside palsu.
    LingkunganApi env;
    Layanan layanan;
    NavigatorPalsu nav;
    std::unique_ptr<DesktopPalsu> palsu;
    // The stand-ins of palsu, by their names.
    tray::Palsu* tray = nullptr;
    desktop_notifications::Memori* notifikasi = nullptr;
    user_verification::Palsu* verifikasi = nullptr;
    startup_entry::Memori* startup = nullptr;
    installer::Palsu* installer = nullptr;
    dialog_desktop::Palsu* dialog = nullptr;
    JamPalsu* jam = nullptr;
    desktop::Desktop* desktop = nullptr;
    // Refers to the counter in palsu, so it shows each later call of akhiriProgram and not a copy
    // from the start.
    int& jumlahAkhiri;
    QWidget* kolom = nullptr;
    // Becomes null by itself if the shell is deleted, for instance together with the window it is
    // put into.
    QPointer<DesktopShell> shell;

    explicit ShellFixture(bool masuk, bool tersembunyi = false, bool adaTray = true,
                          DesktopPalsu::BuatVerifikasi buatVerifikasi = {})
        : palsu(std::make_unique<DesktopPalsu>(QUrl(env.server.alamat(QStringLiteral("/unduh/versi.json"))),
                                               tersembunyi, adaTray, std::move(buatVerifikasi)))
        , jumlahAkhiri(palsu->jumlahAkhiri)
    {
        // Signing in before the shell exists makes the session look like a stored one, and the
        // shell then starts locked. Tests that need an open shell pass false and call env.masuk()
        // afterwards.
        if (masuk)
            env.masuk();
        env.isiLayanan(layanan);
        tray = palsu->tray;
        notifikasi = palsu->notifikasi;
        verifikasi = palsu->verifikasi;
        startup = palsu->startup;
        installer = palsu->installer;
        dialog = palsu->dialog;
        jam = palsu->jam;
        desktop = palsu->desktop.get();

        kolom = new QWidget();
        kolom->setObjectName(QStringLiteral("kolomHalaman"));
        auto* l = new QVBoxLayout(kolom);
        auto* isian = new QLineEdit(kolom);
        isian->setObjectName(QStringLiteral("isianHalaman"));
        l->addWidget(isian);
        DesktopShell::Opsi o;
        // With this off, the tests start the idle wait themselves with mulaiTimerDiam and move it
        // on through jam.
        o.timerLatar = false;
        shell = new DesktopShell(layanan, nav, kolom, *desktop, o);
        jendela()->setIsi(shell);
    }

    JendelaUtama* jendela() const { return desktop->jendela(); }
    QLineEdit* isian() const { return kolom->findChild<QLineEdit*>(QStringLiteral("isianHalaman")); }
};
