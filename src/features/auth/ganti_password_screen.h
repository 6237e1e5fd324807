// The password change at "/ganti-password": old password, new password twice, "Simpan".
#pragma once

#include <QWidget>
#include <qcorotask.h>

#include <optional>

class AksiBerjalan;
class ApiClient;
class ErrorBanner;
class QLineEdit;
class TombolMemuat;
class Layanan;

class GantiPasswordScreen final : public QWidget {
    Q_OBJECT
public:
    explicit GantiPasswordScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~GantiPasswordScreen() override;

private:
    void render();
    QCoro::Task<> _submit();

    ApiClient& api_;
    AksiBerjalan& berjalan_; // the whole-run set: a change still waiting keeps the save disabled on a page opened again
    bool busy_ = false;
    std::optional<QString> error_;

    ErrorBanner* banner_ = nullptr;
    QLineEdit* lama_ = nullptr;
    QLineEdit* baru_ = nullptr;
    QLineEdit* ulang_ = nullptr;
    TombolMemuat* simpan_ = nullptr;
};
