// Confirms that the person at the keyboard is the signed-in operating-system user (unlocking the idle lock).
#pragma once

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <deque>

class UserVerification {
public:
    struct Hasil {
        enum class Status { Berhasil, Batal, Gagal, GalatPlatform };
        Status status = Status::Gagal;
        QString kode;  // platform error code, when GalatPlatform
        QString pesan; // platform error message, when GalatPlatform; may be empty
    };

    virtual ~UserVerification() = default;

    // Whether this machine can verify the user at all.
    virtual QCoro::Task<bool> tersedia() = 0;
    // Asks the user to prove who they are; alasan is shown to the user.
    virtual QCoro::Task<Hasil> verifikasi(QString alasan) = 0;
};

namespace user_verification {
// Tests: answers what it is told, in order, and records the reasons asked with.
class Palsu final : public UserVerification {
public:
    bool adaLayanan = true;
    std::deque<Hasil> jawaban; // an empty queue answers Batal
    QStringList alasanDiminta;
    int jumlahCekTersedia = 0;

    QCoro::Task<bool> tersedia() override;
    QCoro::Task<Hasil> verifikasi(QString alasan) override;
};
} // namespace user_verification
