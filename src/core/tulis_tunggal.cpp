/*
 * Keeps a set of fingerprints of the writes still under way. masuk puts one in and hands out a
 * Pegangan whose destructor takes it out, so the caller must keep the holder until the answer is
 * in. Holders see the set only through a weak pointer, so one that outlives its TulisTunggal does
 * nothing.
 */
#include "core/tulis_tunggal.h"

#include "core/api_client.h"

#include <QCryptographicHash>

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
    // The newline keeps the parts apart: without it action "ab" with body "c" would hash like "a"
    // with "bc".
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
    // Empty for a read, a repeatable write or a moved-from holder: no mark to take out.
    if (sidik_.isEmpty())
        return;
    if (const auto set = set_.lock())
        set->remove(sidik_);
}

// The source is emptied because masuk's return moves a temporary into the optional; that
// temporary's destructor would otherwise drop the mark at once.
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

// A match here makes masuk skip the set, so menunggu answers false for the action even while it is
// under way.
bool _bolehBerulang(const QString& action)
{
    using namespace Qt::Literals::StringLiterals;
    return _aksiCocok(action,
                      {"pratinjau"_L1, "pdf"_L1, "generate"_L1, "export"_L1, "cetak-ulang"_L1, "cari"_L1, "pilihan"_L1,
                       "rincian"_L1, "saran"_L1, "sarankan"_L1},
                      {"kirim-pesan"_L1, "buka-diskusi-dokumen"_L1, "buka-chat-pribadi"_L1, "buku-besar"_L1,
                       "trial-balance"_L1, "laba-rugi"_L1, "kurs-usd-hari-ini"_L1, "riwayat-saya"_L1,
                       "pengaturan-sertifikat"_L1, "sub-request"_L1, "isi-pesan"_L1, "neraca"_L1});
}

} // namespace api_client
