// EtollListScreen: "Pemilahan e-Toll", the petty-cash toll entries waiting to be sorted onto a card; it opens the
// card list in manage mode. EtollScreen: the page of "/etoll", the sorting screen for users who may sort
// ("ETOLL_ACCESS") and the own cards otherwise, following the permission keys as they change.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class EtollController;
class HalamanDaftar;
class Layanan;

class EtollListScreen : public QWidget {
    Q_OBJECT
public:
    explicit EtollListScreen(Layanan& layanan, QWidget* parent = nullptr);

    HalamanDaftar* halaman() const { return halaman_; }

    KartuBaris _kartu(const Json& baris);
    QCoro::Task<> _bukaPilih(Json baris);

private:
    void tampilkan();
    QCoro::Task<> bukaKelola();
    QCoro::Task<HasilAksi> pilah(QString idBaris, class KolomPilihan* pilihan);

    Layanan& layanan_;
    EtollController& ctrl_;
    HalamanDaftar* halaman_;
};

class EtollScreen : public QWidget {
    Q_OBJECT
public:
    explicit EtollScreen(Layanan& layanan, QWidget* parent = nullptr);
    // The screen shown now: an EtollListScreen or an EtollKartuScreen.
    QWidget* isi() const { return isi_; }

private:
    void pasang();

    Layanan& layanan_;
    QPointer<QWidget> isi_;
    std::optional<bool> pemilah_;
};
