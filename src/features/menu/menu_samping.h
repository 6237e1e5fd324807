// The side menu: a header with the signed-in user and eight groups of entries, docked or as a drawer.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class Layanan;
class QVBoxLayout;

struct MenuItemQor {
    QString label;
    QString ikon; // Material Icons glyph name
    QString rute;
    QString halaman; // page key the profile must hold; empty when none
    QString izin;    // permission key the profile must hold; empty when none
};

struct MenuGrup {
    QString label;
    std::vector<MenuItemQor> item;
};

namespace menu_samping {
// The eight groups in the order they are shown.
const std::vector<MenuGrup>& daftarGrup();
} // namespace menu_samping

class MenuSamping final : public QWidget {
    Q_OBJECT
public:
    using Navigasi = std::function<void(const QString& rute)>;
    static constexpr int kLebarDocked = 264;

    // navigasi is called with the route of the picked entry; the owner decides how to move.
    // The entries follow the page keys of the session and the permission keys of core; the header, the profile.
    MenuSamping(Layanan& layanan, Navigasi navigasi, int jumlahAntrean, bool docked, QWidget* parent = nullptr);

    // Visible unless it names a page key or a permission key the user lacks (exact, case-sensitive).
    static bool boleh(const MenuItemQor& item, const QStringList& halaman, const QStringList& izin);

    void setJumlahAntrean(int jumlah);
    int jumlahAntrean() const { return jumlahAntrean_; }
    bool docked() const { return docked_; }

private:
    void bangun();

    Layanan& layanan_;
    Navigasi navigasi_;
    int jumlahAntrean_;
    bool docked_;
    QVBoxLayout* isi_ = nullptr;
};

// Marks the page area beside a docked menu; pages inside it leave out their own drawer.
class MenuSampingAktif final : public QWidget {
    Q_OBJECT
public:
    explicit MenuSampingAktif(QWidget* parent = nullptr);

    // Whether a marker is above w. The shell sends every widget below the page area an event of
    // tipeEvent() whenever the answer changes, so pages can re-check it in event().
    static bool di(const QWidget* w);
    static int tipeEvent();
    // Sends that event to root and to every widget inside it.
    static void beritahu(QWidget* root);
};
