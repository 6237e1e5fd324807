#include "features/pesan/tombol_pesan.h"

#include "core/api_client.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/pesan/pesan.h"
#include "shared/navigasi.h"

#include <QPointer>

TombolPesan::TombolPesan(Layanan& layanan, QWidget* parent)
    : TombolLencana(QStringLiteral("chat_bubble_outline"), QStringLiteral("Pesan"), parent)
    , layanan_(layanan)
    , muat_(new MuatLayar(QStringLiteral("Gagal memuat jumlah pesan"), this))
{
    setObjectName(QStringLiteral("tombolPesan"));
    timer_.setObjectName(QStringLiteral("pollJumlahPesan"));
    timer_.setInterval(kJedaPollMs);
    connect(&timer_, &QTimer::timeout, this, [this] { muat(); });
    connect(this, &QToolButton::clicked, this, [this] { buka(); });
    timer_.start();
    muat();
}

QCoro::Task<> TombolPesan::muat()
{
    QPointer<TombolPesan> self(this);
    // A poll tick and the load after the messages page closes may overlap: a late older count is dropped. The badge
    // is quiet on a failure: it keeps the last good count and the next tick tries again.
    auto tugas = muat_->muat(layanan_.apiClient().post(QStringLiteral("jumlah-pesan-belum-dibaca"), Json::object()));
    const bool baik = co_await std::move(tugas);
    if (!self || !baik)
        co_return;
    jumlah_ = json::bulat(muat_->data(), "jumlah");
    setLencana(jumlah_ > 0 ? QString::number(jumlah_) : QString());
    emit jumlahBerubah(jumlah_);
}

QCoro::Task<> TombolPesan::buka()
{
    QPointer<TombolPesan> self(this);
    Navigator* nav = navigasi::dari(this);
    if (!nav)
        co_return;
    co_await nav->push(QStringLiteral("/pesan"));
    if (!self)
        co_return;
    co_await muat();
}
