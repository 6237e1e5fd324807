// The app root: the router's pages in a column with the offline banner, the message-bar host and
// the place of the feedback button; sends waiting queue items at start and when a connection comes up.
#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class BannerOffline;
class Layanan;
class Router;

class QorFinanceApp final : public QWidget {
    Q_OBJECT
public:
    explicit QorFinanceApp(Layanan& layanan, QWidget* parent = nullptr);
    ~QorFinanceApp() override;

    Router& router() const { return *_router; }

    // Subscribes to the connectivity events the shared services hold now (again after they were replaced).
    void langganKoneksi();

signals:
    // A send pass of the offline queue was asked for (at start and when a connection came up).
    void sinkronDiminta();

private:
    QWidget* _kolomHalaman();
    void _saatKoneksiBerubah(const QStringList& jenis);
    // Starts the queue sender without waiting for it. The queue's sender joins with the offline queue;
    // until then asking for a pass is all there is to do.
    void mulaiSinkron();

    Layanan& layanan_;
    std::unique_ptr<Router> _router;
    BannerOffline* banner_ = nullptr;
    QMetaObject::Connection langganan_;
    // The floating feedback button joins here with screen feedback; nothing floats over the column yet.
    QWidget* _tombolMasukan = nullptr;
};
