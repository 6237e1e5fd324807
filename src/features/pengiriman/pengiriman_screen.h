// PengirimanScreen: the parcel shipments: each parcel with its courier quotes and chosen service, its airway bill
// once sent, and the actions its status allows.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class ApiClient;
class FormResi;
class MuatLayar;
class HalamanDaftar;
class Layanan;
class TombolMelayang;

class PengirimanScreen : public QWidget {
    Q_OBJECT
public:
    explicit PengirimanScreen(Layanan& layanan, QWidget* parent = nullptr);

    HalamanDaftar* halaman() const { return halaman_; }

    QCoro::Task<> _muat();
    KartuBaris _kartu(const Json& parcel);
    QCoro::Task<> _form(std::optional<Json> parcel = std::nullopt);
    QCoro::Task<> _resi(Json parcel);
    QCoro::Task<> _batal(Json parcel);

private:
    void tampilkan();
    static QCoro::Task<std::optional<QString>> kirimResi(ApiClient* api, QPointer<FormResi> form, Json id);

    Layanan& layanan_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_;
    MuatLayar* muat_ = nullptr; // the newest load decides what the screen shows
};
