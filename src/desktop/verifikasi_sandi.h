// User verification by the account password: our own small password dialog over PAM.
#pragma once

#include "platform/user_verification.h"
#include "platform/user_verification_pam.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

// The password dialog: collects the password and hands it to the checker; three wrong tries fail.
class DialogSandi final : public QDialog {
    Q_OBJECT
public:
    using Pemeriksa = std::function<QCoro::Task<user_verification::HasilPam>(QString akun, QByteArray sandi)>;
    static constexpr int kBatasCoba = 3;

    DialogSandi(QString akun, QString alasan, Pemeriksa pemeriksa, QWidget* parent = nullptr);

    UserVerification::Hasil hasil() const { return hasil_; }
    QLineEdit* kolomSandi() const { return sandi_; }
    QPushButton* tombolBuka() const { return buka_; }
    QLabel* labelGalat() const { return galat_; }

signals:
    void selesai();

protected:
    void reject() override;

private:
    QCoro::Task<> periksa();
    void akhiri(UserVerification::Hasil h, bool terima);

    QString akun_;
    Pemeriksa pemeriksa_;
    QLineEdit* sandi_;
    QPushButton* buka_;
    QPushButton* batal_;
    QLabel* galat_;
    int coba_ = 0;
    bool sibuk_ = false;
    bool sudahSelesai_ = false;
    UserVerification::Hasil hasil_{UserVerification::Hasil::Status::Batal, {}, {}};
};

// Linux: the account password through PAM; not available when PAM cannot be started for the account.
class VerifikasiSandi final : public UserVerification {
public:
    // induk gives the window the dialog belongs to.
    explicit VerifikasiSandi(std::function<QWidget*()> induk, DialogSandi::Pemeriksa pemeriksa = {});

    QCoro::Task<bool> tersedia() override;
    QCoro::Task<Hasil> verifikasi(QString alasan) override;

private:
    std::function<QWidget*()> induk_;
    DialogSandi::Pemeriksa pemeriksa_;
};
