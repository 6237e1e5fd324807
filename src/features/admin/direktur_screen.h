// DirekturScreen ("/direktur"): the director's read-only overview: headline figures in a grid, the active
// assets, spending per division, the top categories and the documents waiting for approval.
#pragma once

#include "core/json.h"

#include <QColor>
#include <QWidget>

#include <cstddef>
#include <vector>

class DirekturController;
class HalamanDaftar;
class Layanan;

namespace direktur {
// Columns of the headline grid for a window width: width / 300, at least 2 and at most 4.
int kolomGrid(int lebarJendela);
// The value a headline card shows: money when `tipe` is "uang" (text read as a number, else 0), else `nilai` as
// plain text.
QString nilaiKartu(const Json& kartu);
// The value colour of a headline card by its `warna`.
QColor warnaKartu(const Json& kartu);
} // namespace direktur

class DirekturScreen : public QWidget {
    Q_OBJECT
public:
    explicit DirekturScreen(Layanan& layanan, QWidget* parent = nullptr);

    HalamanDaftar* halaman() const { return halaman_; }
    int kolom() const { return kolom_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void tampilkan();
    QWidget* buatBaris(const Json& baris);
    // Fills a widget buatBaris made (for another row) with baris, when it is of baris's kind; false otherwise.
    bool isiBaris(const Json& baris, QWidget* w);
    // One line of the headline grid: kolom() cells, filled by isiGrid with the cards from mulai on.
    QWidget* barisGrid();
    bool isiGrid(size_t mulai, QWidget* w);
    static QWidget* _kartu();
    static QWidget* _kartuAset();
    bool isiAset(QWidget* w);

    DirekturController& ctrl_;
    HalamanDaftar* halaman_;
    int kolom_ = 2;
};
