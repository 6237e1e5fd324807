// InvoiceListScreen: the searchable invoice list ("/invoice") with the VAT filter and the two-figure summary,
// leading to an invoice's detail and to the form for a new one.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kartu_ringkasan.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class PemuatLayar;
class HalamanDaftar;
class HitungPilih;
class InvoiceController;
class KolomCari;
class Layanan;
class PilihanSegmen;
class QLabel;
class TombolMelayang;

class InvoiceListScreen : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~InvoiceListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    KolomCari* kolomCari() const { return cari_; }
    PilihanSegmen* filter() const { return filter_; }
    KartuRingkasan* kartuRingkasan() const { return ringkasan_; }
    TombolMelayang* tombolBuat() const { return fab_; }

private:
    void tampilkan();
    QWidget* _kartu(const Json& baris);
    // The card's content without its notes block, which a card filled again keeps and fills itself.
    KartuBaris _isiKartu(const Json& baris);
    bool _isiUlang(const Json& baris, QWidget* kartu);
    QCoro::Task<> _muatRingkasan();
    QCoro::Task<> _buat();
    QCoro::Task<> _buka(QString noInvoice);

    Layanan& layanan_;
    InvoiceController& ctrl_;
    HalamanDaftar* halaman_;
    HitungPilih* hitung_;
    KolomCari* cari_;
    PilihanSegmen* filter_;
    KartuRingkasan* ringkasan_;
    QLabel* belumLunas_;
    QLabel* overdue_;
    TombolMelayang* fab_;
    QString teksCari_;
    QString filterPpn_;
    PemuatLayar* pemuat_ = nullptr; // the newest load decides what the screen shows
};
