// While the lock screen is up, everything else of the program is out of sight and out of reach.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

// Holds back what could show over the lock screen: the program's other windows (dialogs, pickers) and whatever
// floats over the page inside the main window (the kit's dialogs and sheets, the drawer, message bars). They are
// hidden and disabled, also when they appear while the lock holds; afterwards they come back as they were (with
// everything typed in them) or, when the user is gone, they close. Widgets marked with layar_kunci::tandaiBagian
// stay.
class PenahanKunci final : public QObject {
    Q_OBJECT
public:
    // layarKunci: the lock screen; halaman: the page area beside it (both stay); jendela: the program's main
    // window, which the lock screen is (or will be) in; without one, the lock screen's window.
    PenahanKunci(QWidget* layarKunci, QWidget* halaman, QWidget* jendela, QObject* parent = nullptr);
    ~PenahanKunci() override;

    void tahan();
    // Runs f with whatever it shows counted as part of the lock (the lock's own message bar).
    void izinkanSelama(const std::function<void()>& f);
    // Brings back what was held, in its old order, and gives the keyboard focus back.
    void lepas();
    // Closes what was held: the kit's panels answer as dismissed, dialogs are rejected, the rest is closed.
    void tutupSemua();
    bool menahan() const { return aktif_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Ditahan {
        QPointer<QWidget> widget;
        bool dimatikan = false; // we disabled it
    };
    QWidget* jendela() const;
    bool perluDitahan(const QWidget* w) const;
    void tahanSatu(QWidget* w);
    std::vector<Ditahan> ambilSemua();

    QPointer<QWidget> layar_;
    QPointer<QWidget> halaman_;
    QPointer<QWidget> jendela_;
    bool aktif_ = false;
    bool izin_ = false;
    std::vector<Ditahan> ditahan_;
    QPointer<QWidget> fokus_;
};
