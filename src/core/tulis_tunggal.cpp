#include "core/tulis_tunggal.h"

#include "core/api_client.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <utility>

namespace {

std::function<void(const QString&)>& pengamatTulis()
{
    static std::function<void(const QString&)> p;
    return p;
}

QByteArray sidikTulis(const QString& action, const QByteArray& payload)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(action.toUtf8());
    h.addData(QByteArrayView("\n", 1));
    h.addData(payload);
    return h.result();
}

} // namespace

TulisTunggal::Pegangan::Pegangan(const TulisTunggal& set, QByteArray sidik)
    : set_(set.menunggu_)
    , sidik_(std::move(sidik))
{
}

TulisTunggal::Pegangan::~Pegangan()
{
    if (sidik_.isEmpty())
        return;
    if (const auto set = set_.lock())
        set->remove(sidik_);
}

TulisTunggal::Pegangan::Pegangan(Pegangan&& lain) noexcept
    : set_(std::move(lain.set_))
    , sidik_(std::exchange(lain.sidik_, {}))
{
}

std::optional<TulisTunggal::Pegangan> TulisTunggal::masuk(const QString& action, const QByteArray& payload)
{
    if (api_client::_endpointBaca(action) || api_client::_bolehBerulang(action))
        return Pegangan(*this, {});
    QByteArray sidik = sidikTulis(action, payload);
    if (menunggu_->contains(sidik)) {
        if (const auto& p = pengamatTulis())
            p(action);
        return std::nullopt;
    }
    menunggu_->insert(sidik);
    return Pegangan(*this, std::move(sidik));
}

bool TulisTunggal::menunggu(const QString& action, const QByteArray& payload) const
{
    return menunggu_->contains(sidikTulis(action, payload));
}

void TulisTunggal::setPengamat(std::function<void(const QString&)> pengamat)
{
    pengamatTulis() = std::move(pengamat);
}

namespace api_client {

bool _bolehBerulang(const QString& action)
{
    static const QRegularExpression pola(
        QStringLiteral("^(pratinjau|pdf|generate|export|cetak-ulang|cari|pilihan|rincian|saran|sarankan)-|"
                       "^(kirim-pesan|buka-diskusi-dokumen|buka-chat-pribadi|buku-besar|trial-balance|laba-rugi|"
                       "kurs-usd-hari-ini|riwayat-saya|pengaturan-sertifikat|sub-request|isi-pesan|neraca)\\z"));
    return pola.match(action).hasMatch();
}

} // namespace api_client
