// VendorScreen ("/vendor", "Kelola Vendor"): the vendors purchase orders are addressed to, with a sheet to add
// one or change one. The list lives in the screen; saves go straight to the server.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class MuatLayar;
class HalamanDaftar;
class KolomTeks;
class Layanan;
class QPushButton;
class TombolMelayang;

// The sheet's six fields, filled from a vendor row or empty.
class FormVendor final : public QWidget {
    Q_OBJECT
public:
    explicit FormVendor(const Json& vendor = nullptr, QWidget* parent = nullptr);
    KolomTeks* nama() const { return nama_; }
    KolomTeks* alamat() const { return alamat_; }
    KolomTeks* telepon() const { return telepon_; }
    KolomTeks* kontakPerson() const { return kontakPerson_; }
    KolomTeks* kontakHp() const { return kontakHp_; }
    KolomTeks* email() const { return email_; }
    // {"nama", "alamat", "telepon", "kontakPerson", "kontakHp", "email"}, each trimmed, all six every time.
    Json form() const;

private:
    KolomTeks* nama_;
    KolomTeks* alamat_;
    KolomTeks* telepon_;
    KolomTeks* kontakPerson_;
    KolomTeks* kontakHp_;
    KolomTeks* email_;
};

class VendorScreen final : public QWidget {
    Q_OBJECT
public:
    explicit VendorScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~VendorScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QPushButton* tombolTambah() const;

    QCoro::Task<> _muat();
    // The add (no row) or change sheet; a refused name or save keeps it open as typed.
    QCoro::Task<> _bukaForm(Json vendor = nullptr);

private:
    void tampilkan();
    KartuBaris kartu(const Json& baris);

    Layanan& layanan_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_;
    MuatLayar* muat_ = nullptr; // the newest load decides what the screen shows
};
