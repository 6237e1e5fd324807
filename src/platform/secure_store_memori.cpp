/*
 * Serves reads, writes and deletes from a map in memory. The three coroutines await nothing, and
 * for tulis and hapus an empty string means success, any other a failure message.
 */
#include "platform/secure_store_memori.h"

namespace secure_store {

namespace {
const QString kPesanGagal = QStringLiteral("Penyimpanan kredensial tidak bisa dipakai");
}

QCoro::Task<SecureStore::Hasil> Memori::baca(QString kunci)
{
    dibaca_.append(kunci);
    if (gagal_)
        co_return Hasil{Hasil::Status::Gagal, {}, kPesanGagal};
    auto it = data_.constFind(kunci);
    if (it == data_.constEnd())
        co_return Hasil{Hasil::Status::TidakAda, {}, {}};
    co_return Hasil{Hasil::Status::Ada, *it, {}};
}

QCoro::Task<QString> Memori::tulis(QString kunci, QString nilai)
{
    if (gagal_)
        co_return kPesanGagal;
    data_.insert(kunci, nilai);
    co_return QString();
}

QCoro::Task<QString> Memori::hapus(QString kunci)
{
    if (gagal_)
        co_return kPesanGagal;
    // Removing a key that is not there is no error: it answers success too.
    data_.remove(kunci);
    co_return QString();
}

std::optional<QString> Memori::nilai(const QString& kunci) const
{
    auto it = data_.constFind(kunci);
    if (it == data_.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace secure_store
