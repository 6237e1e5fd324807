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
    // The row widgets of each kind, made empty for isiBaris to fill.
    static QWidget* _kartuSumber();
    static QWidget* _baris();
    static QWidget* _bannerMinus();
    // Fills a widget buatBaris made (for another row) with baris, when it is of baris's kind; false otherwise.
    bool isiBaris(const Json& baris, QWidget* w);
    bool _isiSetoran(const Json& setoran, QWidget* w);

    Layanan& layanan_;
    CashflowController& ctrl_;
    HalamanDaftar* halaman_;
    HitungPilih* hitung_;
    TombolMelayang* fab_;
    bool belumDimuat_ = false;
};
