// HalamanDaftar: the list page of every list screen: app bar with refresh (F5 too), spinner, ErrorBanner,
// the fixed empty sentence and one card per row, made lazily; a card's buttons are disabled while its action runs.
#pragma once

#include "core/json.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class AppBar;
class DaftarKartu;
class ErrorBanner;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class Spinner;

class HalamanDaftar : public QWidget {
    Q_OBJECT
public:
    // Makes the card of a row (usually a NeuCard; one without its own margin gets the list's row spacing).
    using PembuatKartu = std::function<QWidget*(const Json& baris, int indeks)>;
    // The load that opening, F5 and the refresh button run (usually the controller's muat).
    using Muat = std::function<QCoro::Task<>()>;
    // The number of a row, for the set of running actions.
    using Kunci = std::function<QString(const Json& baris)>;

    HalamanDaftar(const QString& judul, const QString& kalimatKosong, QWidget* parent = nullptr);
    ~HalamanDaftar() override;

    AppBar* appBar() const { return appBar_; }
    DaftarKartu* daftar() const { return daftar_; }
    void setPembuatKartu(PembuatKartu pembuat);
    void setMuat(Muat muat);
    void setKunci(Kunci kunci);
    void setKalimatKosong(const QString& kalimat);
    // Widgets between the error banner and the list (filters, tabs, totals); added in order.
    void tambahKepala(QWidget* w);
    // The app bar shows a back arrow whenever the page has one beneath it, and the arrow pops this page. For
    // screens that do not handle the app bar's back arrow themselves.
    void setKembaliOtomatis();

    // Shows a state: the spinner while loading with no rows, the error banner, the empty sentence, or the rows.
    // While loading, an empty row list keeps the rows already shown (a reload shows the held rows, not only
    // the spinner).
    void tampilkan(bool loading, const std::optional<QString>& error, std::vector<Json> baris);
    const std::vector<Json>& baris() const { return baris_; }
    bool memuat() const { return loading_; }

    // Runs the load unless one is running (opening, F5 and the refresh button come here).
    QCoro::Task<> muatUlang();

    // The set of rows whose action is running: their cards' buttons stay disabled.
    void mulaiAksi(const QString& nomor);
    void selesaiAksi(const QString& nomor);
    bool sedangBerjalan(const QString& nomor) const { return berjalan_.contains(nomor); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* buatKartu(int i);
    void terapkanAksi(QWidget* kartu, const QString& nomor);
    void segarkanAksi(const QString& nomor);
    void perbaruiTampilan();

    AppBar* appBar_;
    QToolButton* tombolMuat_;
    ErrorBanner* banner_;
    QVBoxLayout* kepala_;
    QStackedWidget* tumpuk_;
    Spinner* spinner_;
    QLabel* kosong_;
    DaftarKartu* daftar_;
    PembuatKartu pembuat_;
    Muat muat_;
    Kunci kunci_;
    std::vector<Json> baris_;
    bool loading_ = false;
    bool sedangMuat_ = false;
    bool sudahTampil_ = false;
    bool kembaliOtomatis_ = false;
    std::optional<QString> error_;
    QSet<QString> berjalan_;
};
