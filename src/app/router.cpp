#include "app/router.h"
#include "shared/widgets/fokus_awal.h"
#include "shared/widgets/urutan_tab.h"

#include "app/halaman_tidak_ditemukan.h"
#include "core/memori_bebas.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPixmapCache>
#include <QStackedWidget>
#include <QTimer>

#include <coroutine>
#include <utility>

Q_LOGGING_CATEGORY(lcRouter, "kasora.router")

// The wait of one push: resolved once, with the value the page was popped with.
class Router::Penantian {
public:
    void selesaikan(Json nilai)
    {
        if (selesai_)
            return;
        selesai_ = true;
        hasil_ = std::move(nilai);
        if (auto h = std::exchange(penunggu_, {}))
            h.resume();
    }

    // Holds a plain pointer: g++ 12 may destroy the awaiter of a co_await twice, which a shared_ptr member
    // turns into a double release of this record. The pushing coroutine keeps the record alive.
    struct Tunggu {
        Penantian* p;
        bool await_ready() const noexcept { return p->selesai_; }
        void await_suspend(std::coroutine_handle<> h) noexcept { p->penunggu_ = h; }
        Json await_resume() { return std::move(p->hasil_); }
    };

private:
    bool selesai_ = false;
    Json hasil_;
    std::coroutine_handle<> penunggu_;
};

namespace router {

QString jalurSaja(const QString& lokasi)
{
    qsizetype akhir = lokasi.size();
    for (QChar c : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype i = lokasi.indexOf(c);
        if (i >= 0 && i < akhir)
            akhir = i;
    }
    return lokasi.left(akhir);
}

bool cocok(const QString& pola, const QString& path, QHash<QString, QString>* param)
{
    const QStringList a = pola.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList b = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (a.size() != b.size())
        return false;
    QHash<QString, QString> hasil;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].startsWith(QLatin1Char(':')))
            hasil.insert(a[i].mid(1), b[i]);
        else if (a[i] != b[i])
            return false;
    }
    if (param)
        *param = std::move(hasil);
    return true;
}

} // namespace router

qint64 RuteCocok::angka(const QString& nama) const
{
    bool ok = false;
    const qint64 n = param.value(nama).toLongLong(&ok);
    return ok ? n : 0;
}

Router::Router(std::vector<Rute> rute, Redirect redirect, const QString& awal, QObject* parent)
    : Navigator(parent)
    , rute_(std::move(rute))
    , redirect_(std::move(redirect))
    , layar_(new QStackedWidget)
{
    layar_->setObjectName(QStringLiteral("routerLayar"));
    navigasi::pasang(layar_, this);
    if (!awal.isEmpty())
        go(awal);
}

Router::~Router()
{
    // Pages go first, so that whoever still waits for a push finds its own page gone.
    std::vector<Entri> sisa = std::exchange(tumpukan_, {});
    delete layar_.data();
    for (Entri& e : sisa)
        if (e.penantian)
            e.penantian->selesaikan(nullptr);
}

QWidget* Router::tampilan() const
{
    return layar_;
}

QWidget* Router::halamanAtas() const
{
    return tumpukan_.empty() ? nullptr : tumpukan_.back().halaman.data();
}

QString Router::lokasi() const
{
    return tumpukan_.empty() ? QStringLiteral("/") : tumpukan_.back().lokasi;
}

QString Router::arahkan(const QString& lokasi) const
{
    // A redirect may lead to another guarded place; follow it a few steps, never forever.
    QString sekarang = lokasi;
    for (int langkah = 0; langkah < 8 && redirect_; ++langkah) {
        const QString tujuan = redirect_(sekarang);
        if (tujuan.isEmpty() || tujuan == sekarang)
            return sekarang;
        sekarang = tujuan;
    }
    qCWarning(lcRouter) << "redirect did not settle, staying at" << sekarang;
    return sekarang;
}

QWidget* Router::bangun(const QString& lokasi, const Json& extra)
{
    const QString path = router::jalurSaja(lokasi);
    for (const Rute& r : rute_) {
        RuteCocok c;
        if (!router::cocok(r.pola, path, &c.param))
            continue;
        c.lokasi = lokasi;
        c.extra = extra;
        c.induk = layar_;
        return r.buat(c);
    }
    return new HalamanTidakDitemukan(path, *this);
}

void Router::tambah(const QString& lokasi, const Json& extra, std::shared_ptr<Penantian> penantian)
{
    if (!layar_)
        return; // the window is already being torn down
    QWidget* halaman = bangun(lokasi, extra);
    // On the stack before it shows: the page asks then whether there is a way back.
    tumpukan_.push_back(Entri{lokasi, halaman, std::move(penantian)});
    layar_->addWidget(halaman);
    layar_->setCurrentWidget(halaman);
    // Laid out now, as it would be before its first paint: a page made inside the stack has its layouts pending
    // until then, and whoever pushed it (or the focus and Tab order below) sees it at its real size at once. A stack
    // not shown yet (the first page at start-up) is laid out once, at its real size, when the window shows.
    if (layar_->isVisible()) {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Tab goes through every page in the order it is seen (rows of lines included), whatever order its parts
    // were made in; the first field has the keyboard.
    urutan_tab::pasang(halaman);
    fokus_awal::pasang(halaman);
}

void Router::buang(Entri& e, const Json& nilai)
{
    if (e.halaman) {
        if (layar_)
            layar_->removeWidget(e.halaman);
        e.halaman->hide();
        // What the page freed goes back to the system as soon as it is gone (on the memory thread), once the
        // destruction that set off the signal has ended.
        connect(
            e.halaman, &QObject::destroyed, this, [] { memori_bebas::kembalikan(); }, Qt::QueuedConnection);
        e.halaman->deleteLater();
        kembalikanMemoriNanti();
    }
    if (e.penantian)
        e.penantian->selesaikan(nilai);
}

void Router::go(const QString& path)
{
    const QString tujuan = arahkan(path);
    std::vector<Entri> lama = std::exchange(tumpukan_, {});
    tambah(tujuan, nullptr, nullptr);
    emit lokasiBerubah(tujuan);
    // Pages that leave the stack this way answer their pushers with nothing.
    for (auto it = lama.rbegin(); it != lama.rend(); ++it)
        buang(*it, nullptr);
}

QCoro::Task<Json> Router::push(QString path, Json extra)
{
    const QString tujuan = arahkan(path);
    if (tujuan != path) {
        // Redirected (signed out, or a page the user may not open): no page to answer.
        go(tujuan);
        co_return Json();
    }
    auto penantian = std::make_shared<Penantian>();
    tambah(tujuan, extra, penantian);
    emit lokasiBerubah(tujuan);
    // Only the shared wait is touched after this point: the router may be gone by then.
    Json nilai = co_await Penantian::Tunggu{penantian.get()};
    co_return nilai;
}

void Router::pop(Json nilai)
{
    if (tumpukan_.size() < 2) {
        qCWarning(lcRouter) << "pop on the last page ignored";
        return;
    }
    Entri atas = std::move(tumpukan_.back());
    tumpukan_.pop_back();
    if (QWidget* bawah = tumpukan_.back().halaman)
        layar_->setCurrentWidget(bawah);
    emit lokasiBerubah(lokasi());
    // Last: the pusher's continuation runs inside this call and may navigate again.
    buang(atas, nilai);
}

void Router::kembalikanMemoriNanti()
{
    // The allocator keeps what a dropped page freed (a form may have used tens of megabytes) for the next
    // allocation and rarely gives it back by itself. Each dropped page returns it when destroyed; once navigation
    // has settled, what the pages made since then freed is returned as well. Both passes run on the memory
    // thread, never on the window's. At rest the shared pixmap cache (held to 2 MB by the theme) is let go first:
    // its pieces are mostly of pages that are gone; the page on screen draws its own again when it next paints.
    if (!kembalikanMemori_) {
        kembalikanMemori_ = new QTimer(this);
        kembalikanMemori_->setSingleShot(true);
        kembalikanMemori_->setInterval(kJedaKembalikanMemoriMs);
        connect(kembalikanMemori_, &QTimer::timeout, this, [] {
            QPixmapCache::clear();
            memori_bebas::kembalikan();
        });
    }
    kembalikanMemori_->start();
}

void Router::segarkan()
{
    const QString sekarang = lokasi();
    if (arahkan(sekarang) != sekarang)
        go(sekarang);
}
