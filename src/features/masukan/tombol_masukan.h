// The floating feedback button: a small round amber button with a light bulb that floats over the window's
// bottom-left corner and opens the sheet "Beri Masukan" for the page being shown.
#pragma once

#include <QPointer>
#include <QToolButton>
#include <qcorotask.h>

class Layanan;
class Navigator;

class TombolMasukan final : public QToolButton {
    Q_OBJECT
public:
    // parent is the widget the button floats over (the app root, which fills the window). The button shows
    // itself only while the signed-in user's profile holds "MASUKAN_MENU" and the navigator is neither on
    // "/login" nor on "/masukan"; it follows the navigator's location and the profile by itself.
    TombolMasukan(Layanan& layanan, Navigator& nav, QWidget* parent);

    static constexpr int kUkuran = 44;

    // Shows or hides the button for the present profile and location, and puts it in its place.
    void perbarui();
    // While held (the lock screen is up) the button stays hidden whatever the profile and location say.
    void setDitahan(bool ditahan);
    bool ditahan() const { return ditahan_; }
    // Opens the sheet for the present location (what a press does); answers whether a suggestion was sent.
    QCoro::Task<bool> buka();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void tata();

    Layanan& layanan_;
    QPointer<Navigator> nav_;
    QPointer<QWidget> halaman_; // the page carrier, watched for its size
    bool terbuka_ = false;
    bool ditahan_ = false;
};
