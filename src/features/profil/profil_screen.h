// The profile page "/profil": avatar with photo change, name, role, e-mail and user name.
#pragma once

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>

class AksiBerjalan;
class Layanan;
class ProfilController;
class ErrorBanner;
class QLabel;
class ApiClient;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class AvatarProfil;
class Spinner;

class ProfilScreen final : public QWidget {
    Q_OBJECT
public:
    // Where a picked photo comes from: "kamera" or "galeri"; nothing when the user closed the choice.
    using PilihSumber = std::function<QCoro::Task<std::optional<QString>>(QWidget* induk)>;
    // The picked image file for a source; nothing when nothing was picked.
    using PilihFile = std::function<QCoro::Task<std::optional<QString>>(QWidget* induk, QString sumber)>;

    explicit ProfilScreen(Layanan& layanan, QWidget* parent = nullptr);

    // Tests replace the two choices of the photo change.
    void setPemilih(PilihSumber sumber, PilihFile file);

    // Runs the profile load (F5 and the refresh action do the same).
    void muatUlang();
    QCoro::Task<> gantiFoto();
    // A photo change is on its way (from this screen or one closed before).
    bool sedangUnggah() const;
    AvatarProfil* avatar() const { return avatar_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void render();
    QCoro::Task<> muatFoto(QString url);
    void perbaruiKamera();

    ProfilController& profil_;
    PilihSumber pilihSumber_;
    PilihFile pilihFile_;
    QStackedWidget* tumpuk_ = nullptr;
    ErrorBanner* error_ = nullptr;
    AvatarProfil* avatar_ = nullptr;
    QToolButton* kamera_ = nullptr;
    Spinner* spinnerKamera_ = nullptr;
    QLabel* nama_ = nullptr;
    QLabel* role_ = nullptr;
    QWidget* barisEmail_ = nullptr;
    QLabel* email_ = nullptr;
    QWidget* barisUsername_ = nullptr;
    QLabel* username_ = nullptr;
    ApiClient& api_;
    QString fotoDimuat_;
    bool sudahMuat_ = false;
    AksiBerjalan& berjalan_;
    bool memilih_ = false; // the source or file picker is open
};

// The round avatar: the photo when there is one, else the first letter of the name (or "?").
class AvatarProfil final : public QWidget {
    Q_OBJECT
public:
    explicit AvatarProfil(QWidget* parent = nullptr);
    void setHuruf(const QString& huruf);
    void setFoto(const QPixmap& foto);
    QString huruf() const { return huruf_; }
    bool adaFoto() const { return !foto_.isNull(); }
    QSize sizeHint() const override { return {104, 104}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString huruf_;
    QPixmap foto_;
};

namespace profil_screen {
// The picked image as JPEG (quality 80, at most 800 pixels wide) in Base64; nothing when unreadable or when it
// is no JPG, PNG or WEBP of at most 10 MB.
std::optional<QString> fotoKeBase64(const QString& path);
// The avatar letter: the first letter of the name upper-cased, or "?" for an empty name.
QString hurufAvatar(const QString& nama);
} // namespace profil_screen
