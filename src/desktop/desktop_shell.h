// The frame around every page: docked side menu on wide windows, shortcuts, idle lock, tray actions,
// hide-on-close, desktop notifications and the update check.
#pragma once

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <qcorotask.h>

#include <chrono>
#include <memory>

class Layanan;
class LayarKunci;
class MenuSamping;
class MenuSampingAktif;
class Navigator;
class PemeriksaPembaruan;
class PenahanKunci;
class PollNotifikasi;
class TimerDiam;
class QFrame;

namespace desktop {
class Desktop;
}

class DesktopShell final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLebarDock = 900;
    static constexpr int kLebarHalamanMaks = 1100;

    struct Opsi {
        std::chrono::milliseconds batasDiam{600'000};
        // The notification poll: once after the first wait, then every interval.
        std::chrono::milliseconds notifPertama{5'000};
        std::chrono::milliseconds notifUlang{60'000};
        // The update check: once after the first wait, then every interval.
        std::chrono::milliseconds versiPertama{15'000};
        std::chrono::milliseconds versiUlang{21'600'000};
        // Tests switch the poll and update timers off and run them by hand.
        bool timerLatar = true;
    };

    // kolomHalaman is the page column of the app root; the shell takes it over.
    DesktopShell(Layanan& layanan, Navigator& navigator, QWidget* kolomHalaman, desktop::Desktop& desktop,
                 QWidget* parent = nullptr);
    DesktopShell(Layanan& layanan, Navigator& navigator, QWidget* kolomHalaman, desktop::Desktop& desktop, Opsi opsi,
                 QWidget* parent = nullptr);
    ~DesktopShell() override;

    bool terkunci() const { return terkunci_; }
    // The lock screen is up: locked and someone is signed in.
    bool layarKunciTampak() const;
    bool docked() const { return docked_; }
    // Made on first need (at sign-in): asking for one makes it.
    LayarKunci* layarKunci() const;
    MenuSamping* menuDocked() const;
    QWidget* kolomHalaman() const { return kolom_; }
    TimerDiam& timerDiam() const { return *timerDiam_; }
    PollNotifikasi& poll() const { return *poll_; }
    PemeriksaPembaruan& pembaruan() const;
    bool startupTercentang() const { return startupTercentang_; }

    // Shows and focuses the window; a route is pushed only for a signed-in user.
    void tampilkan(const QString& rute = {});
    // Locks now (only while someone is signed in).
    void kunci();
    QCoro::Task<> bukaKunci();
    // Wipes local data and clears the session without the server; the lock opens.
    QCoro::Task<> keluarPaksa();
    void mulaiTimerDiam();
    void susunMenuTray();
    QCoro::Task<> onTrayMenuItemClick(QString kunci);
    void onWindowClose();
    // One desktop notification; a click shows the window and pushes the route.
    void notif(const QString& judul, const QString& isi, const QString& rute = {});
    QCoro::Task<> cekNotifikasi();
    QCoro::Task<> cekVersiBaru(bool diam);

signals:
    // The lock screen came up or went away (the root hides what floats over the shell meanwhile).
    void kunciBerubah(bool tampak);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void tataLetak();
    void perbaruiKunci();
    bool jalankanPintasan(int key);
    void navigasiMenu(const QString& rute);
    bool sudahMasuk() const;

    Layanan& layanan_;
    Navigator& nav_;
    desktop::Desktop& desktop_;
    Opsi opsi_;
    QPointer<QWidget> kolom_;
    QWidget* tataLetak_ = nullptr;
    QWidget* polos_ = nullptr;
    QWidget* tengah_ = nullptr;
    MenuSampingAktif* aktif_ = nullptr;
    mutable MenuSamping* menu_ = nullptr;
    QFrame* garis_ = nullptr;
    mutable LayarKunci* layarKunci_ = nullptr;
    mutable PenahanKunci* penahan_ = nullptr;

    bool terkunci_ = false;
    bool startupTercentang_ = false;
    bool sudahDiberitahuTutup_ = false;
    bool docked_ = false;
    bool tataSudah_ = false;
    bool kunciTampakLalu_ = false;
    bool sibukKunci_ = false;
    std::unique_ptr<TimerDiam> timerDiam_;
    QTimer timerNotif_;
    QTimer timerVersi_;
    PollNotifikasi* poll_ = nullptr;
    mutable PemeriksaPembaruan* pembaruan_ = nullptr;
    QHash<QString, QString> ruteNotif_; // notification id -> route
};
