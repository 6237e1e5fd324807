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

    IntegritasController& ctrl_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_;
};

// IzinScreen ("/izin"): one expandable card per role with one switch per permission; each switch shows only the
// server's matrix and a change is visible after the reload that follows it.
class IzinController;
class AksiBerjalan;

class IzinScreen : public QWidget {
    Q_OBJECT
public:
    explicit IzinScreen(Layanan& layanan, QWidget* parent = nullptr);
    HalamanDaftar* halaman() const { return halaman_; }

private:
    void tampilkan();
    QWidget* _kartuRole(const Json& role);
    QCoro::Task<> _toggle(QString role, QString key, bool boleh);

    IzinController& ctrl_;
    HalamanDaftar* halaman_;
    AksiBerjalan* berjalan_;
};
