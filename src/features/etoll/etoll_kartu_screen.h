// EtollKartuScreen: the toll cards, as the user's own cards or in manage mode (add, edit); a card opens its
// transactions, its history button the card's history.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QWidget>
#include <qcorotask.h>

class EtollController;
class HalamanDaftar;
class Layanan;
class TombolMelayang;

class EtollKartuScreen : public QWidget {
    Q_OBJECT
public:
    EtollKartuScreen(Layanan& layanan, bool kelola, QWidget* parent = nullptr);

    bool kelola() const { return kelola_; }
    HalamanDaftar* halaman() const { return halaman_; }

    QCoro::Task<> _bukaForm(std::optional<Json> kartu = std::nullopt);
    QCoro::Task<> _lihatRincian(Json kartu);

private:
    void tampilkan();
    KartuBaris kartu(const Json& baris);
    QCoro::Task<> bukaTransaksi(Json kartu);

    Layanan& layanan_;
    EtollController& ctrl_;
    bool kelola_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_ = nullptr;
};
