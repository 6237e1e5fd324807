// A navigator for screen tests: records every move; pushed pages stay open until the test pops them when
// tahan is set.
#pragma once

#include "shared/navigasi.h"

#include <QTimer>
#include <qcorosignal.h>
#include <qcorotimer.h>

// Push and pop meet in one timer: with tahan set, push suspends on the timeout of penutup_ and pop
// starts that timer at 0 ms, so a held push resumes from the event loop, not inside pop.
class NavigatorUji final : public Navigator {
public:
    struct Dorong {
        QString path;
        Json extra;
    };
    QList<Dorong> dorong;
    QStringList pergi;
    int jumlahPop = 0;
    bool tahan = false;

    NavigatorUji() { penutup_.setSingleShot(true); }

    void go(const QString& path) override { pergi << path; }
    // Without tahan the task has already finished when push returns, so terbuka() is back at its
    // old value; the result is null in both cases.
    QCoro::Task<Json> push(QString path, Json extra = nullptr) override
    {
        dorong.append({path, extra});
        ++terbuka_;
        if (tahan)
            co_await qCoro(&penutup_, &QTimer::timeout);
        --terbuka_;
        co_return Json();
    }
    void pop(Json = nullptr) override
    {
        ++jumlahPop;
        penutup_.start(0);
    }
    QString lokasi() const override { return QStringLiteral("/uji"); }
    bool bisaPop() const override { return true; }
    int terbuka() const { return terbuka_; }
    QStringList paths() const
    {
        QStringList p;
        for (const auto& d : dorong)
            p << d.path;
        return p;
    }

private:
    QTimer penutup_;
    int terbuka_ = 0;
};
