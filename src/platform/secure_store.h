// The operating system's secure credential store (Secret Service on Linux).
#pragma once

#include <QString>
#include <qcorotask.h>

#include <memory>

class SecureStore {
public:
    struct Hasil {
        enum class Status { Ada, TidakAda, Gagal };
        Status status = Status::TidakAda;
        QString nilai; // the secret, when Ada
        QString pesan; // what went wrong, when Gagal (never holds the secret)
    };

    virtual ~SecureStore() = default;

    // A read that cannot reach the store is Gagal, never TidakAda.
    virtual QCoro::Task<Hasil> baca(QString kunci) = 0;
    // Empty text on success, else what went wrong.
    virtual QCoro::Task<QString> tulis(QString kunci, QString nilai) = 0;
    virtual QCoro::Task<QString> hapus(QString kunci) = 0;
};

namespace secure_store {
// The session's Secret Service, spoken to over D-Bus (secure_store_secret_service.cpp), items under the service
// name "Kasora" as earlier versions kept them.
std::unique_ptr<SecureStore> buatKeychain();
// In memory, for tests; gagal makes every call fail as an unreachable store would.
class Memori;
} // namespace secure_store
