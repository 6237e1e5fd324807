// The app root: the router's pages in a column with the offline banner, the message-bar host and
// the place of the feedback button; sends waiting queue items at start and when a connection comes up.
#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class BannerOffline;
class DesktopShell;
class Layanan;
class Router;
class TombolMasukan;

namespace desktop {
class Desktop;
}

class QorFinanceApp final : public QWidget {
    Q_OBJECT
public:
    // With a desktop the page column is framed by the desktop shell; without one (tests of the root
    // alone) the column is the whole content.
    explicit QorFinanceApp(Layanan& layanan, desktop::Desktop* desktop = nullptr, QWidget* parent = nullptr);
    // The frame alone, with no page yet. With nobody signed in nothing in it measures text, so start-up then makes it
    // while the system's fonts are still being read, and opens the first page (bukaHalamanPertama) once they are there.
    struct TanpaHalaman {};
    QorFinanceApp(Layanan& layanan, desktop::Desktop* desktop, QWidget* parent, TanpaHalaman);
    ~QorFinanceApp() override;

    // Opens the first page (the router decides which) and starts what the root runs alongside it; once, after
    // the frame-only constructor.
    void bukaHalamanPertama();

    Router& router() const { return *_router; }
    DesktopShell* shell() const { return shell_; }
    // Null until a page may show it (it never shows on the sign-in page).
    TombolMasukan* tombolMasukan() const { return _tombolMasukan; }

    // The queue opened after the root was made (start-up opens it after the first paint): its first send
    // pass and the notice about an earlier queue that could not be opened.
    void antreanTerbuka();

    // Subscribes to the connectivity events the shared services hold now (again after they were replaced).
    void langganKoneksi();

signals:
    // A send pass of the offline queue was asked for (at start and when a connection came up).
    void sinkronDiminta();

private:
    QWidget* _kolomHalaman();
    // The page column inside the desktop shell.
    QWidget* _bungkusDesktop(QWidget* kolom, desktop::Desktop& desktop);
    // The floating feedback button over the shell, made when it may first show.
    void _pasangTombolMasukan();
    void _saatKoneksiBerubah(const QStringList& jenis);
    // Starts the queue sender without waiting for it.
    void mulaiSinkron();
    // Tells the user once that the queue of an earlier run could not be opened.
    void _beritahuDataLama();

    Layanan& layanan_;
    std::unique_ptr<Router> _router;
    BannerOffline* banner_ = nullptr;
    QMetaObject::Connection langganan_;
    DesktopShell* shell_ = nullptr;
    TombolMasukan* _tombolMasukan = nullptr;
    QMetaObject::Connection tungguTombolMasukan_[2];
};
