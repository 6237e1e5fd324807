// CashflowScreen ("/cashflow"): money in and out per fund source for the current period, the balances of the
// sources that keep one, the negative-office-cash warning and the latest deposits; users with "CASHFLOW_EDIT"
// record and delete deposits.
#pragma once

#include "core/json.h"

#include <QWidget>
#include <qcorotask.h>

class CashflowController;
class HalamanDaftar;
class HitungPilih;
class Layanan;
class QPushButton;
class TombolMelayang;

class CashflowScreen final : public QWidget {
    Q_OBJECT
public:
    explicit CashflowScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~CashflowScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QPushButton* tombolSetoran() const;

    // Records a deposit: asks for the fund sources, then the dialog.
    QCoro::Task<> _bukaCatatSetoran();
    // Asks and deletes one deposit row.
    QCoro::Task<> _konfirmasiHapusSetoran(Json baris);

private:
    void tampilkan();
    void izinBerubah();
    bool bolehUbah() const;
    QWidget* buatBaris(const Json& baris);
    QWidget* _kartuSumber(const Json& sumber);
    QWidget* _baris(const Json& setoran);
    QWidget* _bannerMinus(const Json& kasMinus);

    Layanan& layanan_;
    CashflowController& ctrl_;
    HalamanDaftar* halaman_;
    HitungPilih* hitung_;
    TombolMelayang* fab_;
    bool belumDimuat_ = false;
};
