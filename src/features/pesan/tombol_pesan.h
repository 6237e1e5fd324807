// TombolPesan: the app bar's message button with the unread count, polled every 60 s while it exists.
#pragma once

#include "shared/widgets/lencana.h"

#include <QTimer>
#include <qcorotask.h>

class Layanan;
class MuatLayar;

class TombolPesan final : public TombolLencana {
    Q_OBJECT
public:
    static constexpr int kJedaPollMs = 60'000;

    explicit TombolPesan(Layanan& layanan, QWidget* parent = nullptr);

    qint64 jumlah() const { return jumlah_; }
    QTimer& timer() { return timer_; }
    // Refreshes the unread count; a failed reply leaves it as it was.
    QCoro::Task<> muat();

signals:
    void jumlahBerubah(qint64 jumlah);

private:
    QCoro::Task<> buka();

    Layanan& layanan_;
    MuatLayar* muat_; // the count's loads: the newest started decides; a failure is not shown
    qint64 jumlah_ = 0;
    QTimer timer_;
};
