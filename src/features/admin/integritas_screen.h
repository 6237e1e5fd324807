// IntegritasScreen ("/integritas"): runs the server's data-integrity checks and shows one expandable card per
// check: safe, or the number of findings with the records concerned. "Cek Ulang" runs them again.
#pragma once

#include "core/json.h"

#include <QWidget>
#include <qcorotask.h>

class HalamanDaftar;
class IntegritasController;
class Layanan;
class QPushButton;
class TombolMelayang;

class IntegritasScreen : public QWidget {
    Q_OBJECT
public:
    explicit IntegritasScreen(Layanan& layanan, QWidget* parent = nullptr);
    HalamanDaftar* halaman() const { return halaman_; }
    QPushButton* tombolCekUlang() const;

private:
    void tampilkan();
    QWidget* buatBaris(const Json& row);
    QWidget* _kartu(const Json& cek);
    // Fills a widget buatBaris made (for another row) with row, when it is of row's kind; false otherwise.
    static bool isiBaris(const Json& row, QWidget* w);
    static bool _isiKartu(const Json& cek, QWidget* w);

    IntegritasController& ctrl_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_;
};
