// Time for the idle lock: a replaceable clock and a one-shot idle timer that reads it.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

class Jam : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Jam() override = default;
    // Milliseconds on a clock that never goes back.
    virtual qint64 sekarangMs() const = 0;

signals:
    // A test clock moved forward; timers reading it look again.
    void maju();
};

class JamSistem final : public Jam {
    Q_OBJECT
public:
    explicit JamSistem(QObject* parent = nullptr);
    qint64 sekarangMs() const override { return mulai_.elapsed(); }

private:
    QElapsedTimer mulai_;
};

// Tests: time moves only when told.
class JamPalsu final : public Jam {
    Q_OBJECT
public:
    using Jam::Jam;
    qint64 sekarangMs() const override { return ms_; }
    void majukan(std::chrono::milliseconds d)
    {
        ms_ += d.count();
        emit maju();
    }

private:
    qint64 ms_ = 0;
};

// Fires habis() once when batas has passed on the clock since the last mulai().
class TimerDiam final : public QObject {
    Q_OBJECT
public:
    TimerDiam(Jam& jam, std::chrono::milliseconds batas, QObject* parent = nullptr);

    // Cancels the running wait, if any, and starts a new one.
    void mulai();
    void berhenti();
    bool aktif() const { return aktif_; }
    std::chrono::milliseconds batas() const { return batas_; }

signals:
    void habis();

private:
    void periksa();

    Jam& jam_;
    std::chrono::milliseconds batas_;
    QTimer timer_;
    qint64 tenggat_ = 0;
    bool aktif_ = false;
};
