/*
 * Hands out the queued answers one per call, logging each reason before the queue is looked at, so
 * unanswered calls are logged too.
 */
#include "platform/user_verification.h"

namespace user_verification {

QCoro::Task<bool> Palsu::tersedia()
{
    ++jumlahCekTersedia;
    co_return adaLayanan;
}

QCoro::Task<UserVerification::Hasil> Palsu::verifikasi(QString alasan)
{
    alasanDiminta.append(alasan);
    if (jawaban.empty())
        co_return Hasil{Hasil::Status::Batal, {}, {}};
    Hasil h = jawaban.front();
    jawaban.pop_front();
    co_return h;
}

} // namespace user_verification
