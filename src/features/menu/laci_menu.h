// The side menu as a pull-out drawer over a page (narrow windows): a dimmed page and the menu on the left.
#pragma once

#include "features/menu/menu_samping.h"

#include <QWidget>

class LaciMenu final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLebar = 304;

    // Covers host; picking an entry closes the drawer first and then calls navigasi.
    LaciMenu(QWidget* host, Layanan& layanan, MenuSamping::Navigasi navigasi, int jumlahAntrean);

    // Opens a drawer over host (its top-level window when host is a page) and shows it.
    static LaciMenu* buka(QWidget* host, Layanan& layanan, MenuSamping::Navigasi navigasi, int jumlahAntrean);

    MenuSamping* menu() const { return menu_; }
    void tutup();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    MenuSamping* menu_ = nullptr;
};
