#include "features/pesan/tombol_pesan.h"

#include "core/api_client.h"
#include "core/layanan.h"
#include "features/pesan/pesan.h"
#include "shared/navigasi.h"

#include <QPointer>

TombolPesan::TombolPesan(Layanan& layanan, QWidget* parent)
    : TombolLencana(QStringLiteral("chat_bubble_outline"), QStringLiteral("Pesan"), parent)
    , layanan_(layanan)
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
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("jumlah-pesan-belum-dibaca"), Json::object());
    if (!self || !json::benar(reply, "ok"))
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
