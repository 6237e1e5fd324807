// The sign-in screen at "/login": login id, password, the two-step code when asked, and "Masuk".
#pragma once

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class AuthController;
class ErrorBanner;
class Layanan;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class TombolMemuat;

class LoginScreen final : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~LoginScreen() override;

private:
    QWidget* buatKolom(QWidget* induk);
    // The two-step code box, made the first time the server asks for a code: a sign-in without one never needs it.
    void buatKotakKode();
    void render();
    void _setLihatPassword(bool lihat);
    QCoro::Task<> _submit();

    AuthController& auth_;
    bool lihatPassword_ = false;
    bool ingatPerangkat_ = true;
    bool kodeTampil_ = false;

    ErrorBanner* banner_ = nullptr;
    QLineEdit* idLogin_ = nullptr;
    QLineEdit* password_ = nullptr;
    QAction* mata_ = nullptr;
    QVBoxLayout* kolomLayout_ = nullptr;
    QWidget* kotakKode_ = nullptr;
    QLineEdit* kode_ = nullptr;
    QCheckBox* ingat_ = nullptr;
    TombolMemuat* masuk_ = nullptr;
};
