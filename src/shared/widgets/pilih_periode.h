// PilihPeriode: the date-range field of reports and lists with period presets ("Hari ini", "Minggu ini",
// "Bulan ini", "Bulan lalu", "Tahun ini") and a month picker (the last 24 months) beside it; each fills both
// dates at once. periodeBerubah() follows every change, typed or picked.
#pragma once

#include <QDate>
#include <QWidget>

#include <functional>
#include <utility>

class BarisChip;
class KolomRentangTanggal;
class QMenu;
class QToolButton;

class PilihPeriode : public QWidget {
    Q_OBJECT
public:
    enum class Preset { HariIni, MingguIni, BulanIni, BulanLalu, TahunIni };
    // hariIni answers today's date (tests give a fixed one); by default the system's date.
    explicit PilihPeriode(std::function<QDate()> hariIni = {}, QWidget* parent = nullptr);

    KolomRentangTanggal* rentang() const { return rentang_; }
    QToolButton* tombolBulan() const { return tombolBulan_; }
    QMenu* menuBulan() const { return menu_; }
    BarisChip* preset() const { return preset_; }

    void terapkan(Preset p);
    // The whole month: its first to its last day.
    void pilihBulan(int tahun, int bulan);
    // The range of a preset on a given day; weeks start on Monday.
    static std::pair<QDate, QDate> rentangPreset(Preset p, const QDate& hariIni);
    // "Maret 2025".
    static QString namaBulan(int tahun, int bulan);

signals:
    void periodeBerubah(const QDate& dari, const QDate& sampai);

private:
    void setRentang(const QDate& dari, const QDate& sampai);
    void isiMenu();

    std::function<QDate()> hariIni_;
    KolomRentangTanggal* rentang_;
    BarisChip* preset_;
    QToolButton* tombolBulan_;
    QMenu* menu_;
    bool diam_ = false;
};
