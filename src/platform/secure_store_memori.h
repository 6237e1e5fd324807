// The secure store in memory, for tests and for runs without a credential store.
#pragma once

#include "platform/secure_store.h"

#include <QMap>

#include <optional>

namespace secure_store {

class Memori final : public SecureStore {
public:
    QCoro::Task<Hasil> baca(QString kunci) override;
    QCoro::Task<QString> tulis(QString kunci, QString nilai) override;
    QCoro::Task<QString> hapus(QString kunci) override;

    // While set, every call fails as an unreachable store would, and nothing changes.
    void setGagal(bool gagal) { gagal_ = gagal; }
    bool gagal() const { return gagal_; }

    // Direct access for tests.
    std::optional<QString> nilai(const QString& kunci) const;
    void isi(const QString& kunci, const QString& nilai) { data_.insert(kunci, nilai); }
    QStringList kunci() const { return data_.keys(); }
    // Keys read so far, in order (also reads that failed).
    const QStringList& kunciDibaca() const { return dibaca_; }

private:
    QMap<QString, QString> data_;
    QStringList dibaca_;
    bool gagal_ = false;
};

} // namespace secure_store
