// The fixture of screen tests that run the program's own router over its route table, so pushes and pops run as
// in the program: shared services over the test server with a signed-in user, the router in a window of its own,
// and the readers and hands of lingkungan_layar.h (message bars, the open dialog, labels and buttons by name).
// Only tests that link kasora_app include it.
#pragma once

#include "app/router.h"
#include "app/rute.h"
#include "core/izin.h"
#include "layar/lingkungan_layar.h"
#include "shared/tema_aplikasi.h"

#include <memory>

struct LayarRute : tes_layar::Alat {
    // ukuran: the window's size when buka names none.
    explicit LayarRute(QSize ukuran = QSize(1000, 1400))
        : ukuranAwal(ukuran)
    {
        dialog_kit::bersihkanJawaban();
        theme::pasangPadaAplikasi();
    }
    ~LayarRute()
    {
        tes_layar::bereskan(router ? router->tampilan() : nullptr);
        router.reset();
        tenang();
    }
    LayarRute(const LayarRute&) = delete;
    LayarRute& operator=(const LayarRute&) = delete;

    bool siap() const { return l.siap(); }
    void izin(const QStringList& kunci) { l.layanan->izin().setKunci(kunci); }

    // Opens the program's router at a path, in a window of its own.
    void buka(const QString& path, QSize ukuran = QSize())
    {
        router = std::make_unique<Router>(
            rute::daftar(*l.layanan), [](const QString& p) { return p; }, path);
        router->tampilan()->resize(ukuran.isValid() ? ukuran : ukuranAwal);
        router->tampilan()->show();
    }
    template <class T> T* atas() const { return router ? qobject_cast<T*>(router->halamanAtas()) : nullptr; }

    void setel(const QString& aksi, const Json& reply, std::chrono::milliseconds tunda = {})
    {
        l.env.server.setel(aksi, TestServer::Balasan::json(reply).denganTunda(tunda));
    }
    void setel(const QString& aksi, const char* reply) { setel(aksi, tes_layar::parse(reply)); }
    int jumlah(const QString& aksi) const { return l.env.server.jumlah(aksi); }
    // The body of the i-th request of an action as JSON text ("" when there was none).
    QString body(const QString& aksi, int i = 0) const
    {
        const auto p = l.env.server.permintaanAksi(aksi);
        return i < p.size() ? tes_layar::teks(p.at(i).json()) : QString();
    }

    QStringList pesan() const { return tes_layar::pesan(tampilan()); }
    QString pesanTerakhir() const
    {
        const QStringList p = pesan();
        return p.isEmpty() ? QString() : p.back();
    }
    QColor warnaTerakhir() const
    {
        const QList<QColor> w = tes_layar::warnaPesan(tampilan());
        return w.isEmpty() ? QColor() : w.back();
    }

    // Runs the event loop until the client has no request in flight.
    bool tenang(std::chrono::milliseconds batas = std::chrono::seconds(10)) const
    {
        return tes_layar::tenang(l.env.api.get(), batas);
    }

    LingkunganLayanan l;
    std::unique_ptr<Router> router;
    QSize ukuranAwal;

private:
    QWidget* tampilan() const { return router ? router->tampilan() : nullptr; }
};
