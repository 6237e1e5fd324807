#include "core/jaringan.h"

#include "core/modul_dinamis.h"

#include <QCoreApplication>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>

#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(lcJaringan, "kasora.jaringan")

namespace jaringan {
namespace {

// Stands in for a module that could not be loaded: every exchange has already failed with the reason.
class BalasanGagal final : public Balasan {
public:
    explicit BalasanGagal(QString sebab)
        : sebab_(std::move(sebab))
    {
    }
    // Finished from the start, and PengangkutGagal::kirim() drops its observer without calling it.
    // Whoever waits for selesai must ask sudahSelesai() first, or the wait never ends on this
    // reply.
    bool sudahSelesai() const override { return true; }
    bool hilang() const override { return false; }
    void batalkan() override {}
    Galat galat() const override { return Galat::Lain; }
    QString teksGalat() const override { return sebab_; }
    std::optional<int> status() const override { return std::nullopt; }
    QByteArray header(const QByteArray&) const override { return {}; }
    QByteArray bacaSemua() override { return {}; }

private:
    QString sebab_;
};

class PengangkutGagal final : public Pengangkut {
public:
    explicit PengangkutGagal(QString sebab)
        : sebab_(std::move(sebab))
    {
    }
    std::unique_ptr<Balasan> kirim(const Permintaan&, Balasan::Pengamat) override
    {
        return std::make_unique<BalasanGagal>(sebab_);
    }
    // There is no jar behind this carrier, so callers must expect null here.
    PersistentCookieJar* jarCookie() override { return nullptr; }
    bool hapusCookie() override { return true; }

private:
    QString sebab_;
};

class ModulGagal final : public Modul {
public:
    explicit ModulGagal(QString sebab)
        : sebab_(std::move(sebab))
    {
    }
    std::unique_ptr<Pengangkut> buatPengangkut(std::optional<QString>) override
    {
        return std::make_unique<PengangkutGagal>(sebab_);
    }
    bool mintaYangBerjalan(const QString&, int) override { return false; }
    bool dengarkan(const QString&, std::function<void()>, QObject*) override { return false; }

private:
    QString sebab_;
};

// Never destroyed: the loading thread may still run when the program ends.
struct Pemuat {
    std::once_flag sekali;
    QMutex kunci;           // guards modul and menunggu
    Modul* modul = nullptr; // set once, when loaded
    QList<std::pair<QPointer<QObject>, std::function<void(Modul&)>>> menunggu;
};

Pemuat& pemuat()
{
    static auto* p = new Pemuat;
    return *p;
}

// The module when it is loaded already, else nullptr.
Modul* sudahDimuat()
{
    Pemuat& p = pemuat();
    const QMutexLocker kunci(&p.kunci);
    return p.modul;
}

void muat(const QStringList& tempat)
{
    Pemuat& p = pemuat();
    std::call_once(p.sekali, [&p, &tempat] {
        QString galat;
        const auto pintu = reinterpret_cast<KasoraModulJaringan>(
            modul_dinamis::muat(QStringLiteral("kasora_jaringan"), kNamaPintuModulJaringan, &galat, tempat));
        Modul* m = pintu ? pintu() : nullptr;
        if (!m) {
            qCWarning(lcJaringan) << "Modul jaringan tidak bisa dimuat:" << galat;
            m = new ModulGagal(QStringLiteral("modul jaringan tidak bisa dimuat (") + galat + u')');
        }
        QList<std::pair<QPointer<QObject>, std::function<void(Modul&)>>> lanjut;
        {
            // Setting modul and taking the waiting list under one lock leaves no gap: a concurrent
            // setelahDimuat() has either queued its callback already, and it is in lanjut, or
            // finds modul set and runs it itself.
            const QMutexLocker kunci(&p.kunci);
            p.modul = m;
            lanjut.swap(p.menunggu);
        }
        // Handed to the application's thread, which alone may ask whether an object of its own is still there.
        QCoreApplication* aplikasi = QCoreApplication::instance();
        // The lock is released by now, so the posting does not hold up other callers. Without an
        // application object there is no event loop to post to, and the waiting callbacks are
        // dropped.
        for (auto& [konteks, f] : lanjut) {
            if (aplikasi)
                QMetaObject::invokeMethod(
                    aplikasi,
                    [m, konteks = std::move(konteks), f = std::move(f)] {
                        if (konteks)
                            f(*m);
                    },
                    Qt::QueuedConnection);
        }
    });
}

} // namespace

Modul& modul()
{
    if (Modul* m = sudahDimuat())
        return *m;
    muat(modul_dinamis::tempat());
    return *sudahDimuat();
}

void muatDiLatar()
{
    // Only spares a needless thread. If a load starts between this test and the new thread,
    // call_once still keeps it to one.
    if (sudahDimuat())
        return;
    // The capture is initialised on the calling thread, so modul_dinamis::tempat() runs there and
    // the new thread owns its own list.
    std::thread([tempat = modul_dinamis::tempat()] { muat(tempat); }).detach();
}

void setelahDimuat(QObject* konteks, std::function<void(Modul&)> lanjut)
{
    Pemuat& p = pemuat();
    Modul* m = nullptr;
    {
        const QMutexLocker kunci(&p.kunci);
        if (!p.modul) {
            p.menunggu.append({QPointer<QObject>(konteks), std::move(lanjut)});
            return;
        }
        m = p.modul;
    }
    // Called after the lock is released, because lanjut may itself call modul() or
    // setelahDimuat(), and locking the non-recursive mutex again would deadlock. On this path it
    // runs directly on the caller's thread, before setelahDimuat() returns.
    lanjut(*m);
}

BalasanJaringan::BalasanJaringan(Pengangkut& pengangkut, const Permintaan& permintaan)
{
    // The carrier calls these from the event loop only, never while kirim runs.
    Balasan::Pengamat pengamat;
    pengamat.tersambung = [this] {
        emit tersambung();
    };
    pengamat.unggah = [this](qint64 n) {
        emit unggah(n);
    };
    pengamat.terkirim = [this] {
        emit terkirim();
    };
    pengamat.datang = [this](qint64 diterima, qint64 panjang) {
        emit datang(diterima, panjang);
    };
    pengamat.adaIsi = [this] {
        emit adaIsi();
    };
    pengamat.selesai = [this] {
        emit selesai();
    };
    pengamat.hilang = [this] {
        emit hilang();
    };
    // Since no observer is called during kirim(), the creator can connect to the signals after
    // construction without missing one. The observers hold a bare this, so the exchange must not
    // outlive this object; b_ owns it for that reason.
    b_ = pengangkut.kirim(permintaan, std::move(pengamat));
}

BalasanJaringan::~BalasanJaringan() = default;

} // namespace jaringan
