// AkuntansiScreen: the accounting hub ("/akuntansi"): the chart of accounts, the journals, the trial balance, the
// balance sheet and the profit and loss in five tabs, leading to the account form, a journal's detail sheet, the
// journal editor, the ledger of one account and the automatic-journal map.
#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <array>

class AkuntansiController;
class AppBar;
class ErrorBanner;
class HalamanDaftar;
class Layanan;
class Tab;
class TombolMelayang;

class AkuntansiScreen final : public QWidget {
    Q_OBJECT
public:
    enum TabAkuntansi { kCoa = 0, kJurnal, kTrialBalance, kNeraca, kLabaRugi, kJumlahTab };

    explicit AkuntansiScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~AkuntansiScreen() override;

    AppBar* appBar() const { return appBar_; }
    Tab* tab() const { return tab_; }
    ErrorBanner* banner() const { return banner_; }
    HalamanDaftar* halaman(TabAkuntansi t) const { return halaman_[static_cast<std::size_t>(t)]; }
    TombolMelayang* tombolMelayang() const { return fab_; }

    // The account's action sheet, the account form (null: a new account), a journal's detail sheet.
    QCoro::Task<> _bukaAksiAkun(Json akun);
    QCoro::Task<> _bukaFormAkun(Json akun = nullptr);
    QCoro::Task<> _bukaDetailJurnal(Json jurnal);

private:
    void tampilkan();
    void ikutiTab(int indeks);
    QCoro::Task<> muatPertama(int indeks);
    QWidget* _kartuAkun(const Json& akun);
    QWidget* _kartuJurnal(const Json& jurnal);
    // Fill a card of their kind made before (for another row) with this row; false for any other widget.
    bool _isiKartuAkun(const Json& akun, QWidget* w);
    bool _isiKartuJurnal(const Json& jurnal, QWidget* w);
    QCoro::Task<> _bukaEditor(QString noJurnal);
    QCoro::Task<> _bukaBukuBesar(Json akun);
    QCoro::Task<> _setAktif(Json akun);

    Layanan& layanan_;
    AkuntansiController& ctrl_;
    AppBar* appBar_;
    ErrorBanner* banner_;
    Tab* tab_;
    std::array<HalamanDaftar*, kJumlahTab> halaman_{};
    std::array<bool, kJumlahTab> sudahTampil_{};
    TombolMelayang* fab_;
    bool dimuat_ = false; // the load of the opening has started
};
