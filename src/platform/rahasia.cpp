#include "platform/rahasia.h"

#include "boxstore/libcrypto.h"

namespace rahasia {

void hapus(QString& teks)
{
    if (!teks.isEmpty())
        kopa::libcrypto::hapusRahasia(teks.data(), static_cast<std::size_t>(teks.size()) * sizeof(QChar));
    teks.clear();
}

void hapus(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        kopa::libcrypto::hapusRahasia(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

void hapus(std::vector<int>& nilai)
{
    if (!nilai.empty())
        kopa::libcrypto::hapusRahasia(nilai.data(), nilai.size() * sizeof(int));
    nilai.clear();
}

void hapus(std::vector<std::uint8_t>& nilai)
{
    if (!nilai.empty())
        kopa::libcrypto::hapusRahasia(nilai.data(), nilai.size());
    nilai.clear();
}

void hapusBersama(const QString& teks)
{
    // Text kept in the program's read-only data (a literal) is no copy of a secret and cannot be written.
    if (!teks.isEmpty() && teks.data_ptr().isMutable())
        kopa::libcrypto::hapusRahasia(const_cast<QChar*>(teks.constData()),
                                      static_cast<std::size_t>(teks.size()) * sizeof(QChar));
}

} // namespace rahasia
