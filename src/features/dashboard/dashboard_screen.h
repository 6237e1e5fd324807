// DashboardScreen ("/dashboard"): greeting, unsent queue data, summary cards, waiting tasks and the way to a new
// spending request; on narrow windows it carries the side menu as its drawer.
#pragma once

#include "core/json.h"
#include "shared/warna.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class AppBar;
class DashboardController;
class Layanan;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TombolLencana;
class TombolPesan;

namespace dashboard {

inline constexpr const char* kBelumTersedia = "Modul ini belum tersedia di app, buka lewat web dulu.";
inline const QRgb kOranye = theme::warna::peringatan;

// The route of a page key, or nothing for a key the program has no page for.
std::optional<QString> ruteHalaman(const QString& kunci);

struct RingkasanTugas {
    std::vector<Json> urut; // jumlah above 0; "danger" rows first, each part in the server's order
    qint64 total = 0;
    qint64 mendesak = 0; // sum of the "danger" rows
};
RingkasanTugas ringkasTugas(const std::vector<Json>& tugas);

// The bell's badge: "" for 0, the number up to 99, "99+" above.
QString teksLencana(qint64 total);
// The value of a summary card: money through formatRupiah when `tipe` is "uang", else `nilai` as text.
QString nilaiKartu(const Json& kartu);
// The colour of a task's badge by its `warna`.
QColor warnaTugas(const Json& tugas);

} // namespace dashboard

// A grid of equal tiles, each at most 240 wide and exactly 112 tall, 10 apart; as tall as its rows.
class GridKartu final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLebarMaks = 240;
    static constexpr int kTinggi = 112;
    static constexpr int kJarak = 10;
    static constexpr int kBayang = 5; // room around each card's face for its two shadows

    explicit GridKartu(QWidget* parent = nullptr);
    void tambah(QWidget* tile);
    int kolomUntuk(int lebar) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void tata();
    std::vector<QWidget*> tile_;
};

class DashboardScreen final : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(Layanan& layanan, QWidget* parent = nullptr);

    int jumlahAntrean() const { return jumlahAntrean_; }
    DashboardController& controller() const { return controller_; }
    AppBar* appBar() const { return bar_; }

    // Reads the signed-in user's waiting queue items.
    void muatJumlahAntrean();
    // Opens the page of a page key on top of the dashboard; an unknown key shows a message bar.
    QCoro::Task<> buka(std::optional<QString> kunci);
    // The waiting-task sheet.
    QCoro::Task<> bukaLonceng();
    // The side menu as a drawer over the page.
    void drawerMenu();
    // The dashboard load, then the queue count (F5).
    QCoro::Task<> segarkan();

protected:
    bool event(QEvent* e) override;

private:
    void render();
    void perbaruiDrawer();
    QWidget* kartuRingkasan(const Json& kartu);
    QCoro::Task<> bukaRute(QString rute);

    Layanan& layanan_;
    DashboardController& controller_;
    AppBar* bar_;
    QToolButton* tombolDrawer_;
    TombolLencana* lonceng_;
    TombolPesan* pesan_;
    QScrollArea* gulir_;
    QWidget* isi_ = nullptr;
    int jumlahAntrean_ = 0;
};
