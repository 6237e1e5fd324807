#include "features/pesan/tombol_pesan.h"

#include "core/api_client.h"
#include "core/daftar_muat.h"
#include "core/layanan.h"
#include "features/pesan/pesan.h"
#include "shared/navigasi.h"

#include <QPointer>

TombolPesan::TombolPesan(Layanan& layanan, QWidget* parent)
    : TombolLencana(QStringLiteral("chat_bubble_outline"), QStringLiteral("Pesan"), parent)
    , layanan_(layanan)
    , pemuat_(new PemuatLayar(this))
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
    // A poll tick and the load after the messages page closes may overlap: a late older count is dropped.
    auto tugas = pemuat_->ambil(layanan_.apiClient().post(QStringLiteral("jumlah-pesan-belum-dibaca"), Json::object()));
    const std::optional<Json> balasan = co_await std::move(tugas);
    if (!self || !balasan)
        co_return;
    const Json& reply = *balasan;
    if (!json::benar(reply, "ok"))
        co_return;
    jumlah_ = json::bulat(reply, "jumlah");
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
