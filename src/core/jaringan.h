// The network module (jaringan/antarmuka.h), loaded once and kept for the life of the program, and the form of
// an exchange that a coroutine awaits.
#pragma once

#include "jaringan/antarmuka.h"

#include <QObject>

#include <functional>
#include <memory>

namespace jaringan {

// The module, loaded on first use (waiting for muatDiLatar's thread when that one runs). When it cannot be
// loaded, a stand-in is answered: its exchanges fail at once and say why, and it opens no local channel.
Modul& modul();
// Starts loading the module on a thread of its own, when it is not loaded yet.
void muatDiLatar();
// Runs lanjut once the module is loaded (at once when it is), on the application's thread, where konteks lives;
// not when konteks is gone by then.
void setelahDimuat(QObject* konteks, std::function<void(Modul&)> lanjut);

// One exchange sent over a carrier, its progress as signals. Deleting it aborts the exchange.
class BalasanJaringan final : public QObject {
    Q_OBJECT
public:
    BalasanJaringan(Pengangkut& pengangkut, const Permintaan& permintaan);
    ~BalasanJaringan() override;

    Balasan& balasan() { return *b_; }

signals:
    void tersambung();
    void unggah(qint64 terkirim);
    void terkirim();
    void datang(qint64 diterima, qint64 panjang);
    void adaIsi();
    void selesai();
    void hilang();

private:
    std::unique_ptr<Balasan> b_;
};

} // namespace jaringan
