// HalamanDaftar: the list page of every list screen: app bar with refresh (F5 too), spinner, ErrorBanner,
// the fixed empty sentence and one card per row, made lazily; a card's buttons are disabled while its action runs,
// the running state being that of the whole run (aksi_kit::berjalan).
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class AksiBerjalan;
class AppBar;
class Layanan;
class DaftarKartu;
class ErrorBanner;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class Spinner;

class KartuBaris;

class HalamanDaftar : public QWidget {
    Q_OBJECT
public:
    // Makes the card of a row (usually a NeuCard; one without its own margin gets the list's row spacing).
    using PembuatKartu = std::function<QWidget*(const Json& baris, int indeks)>;
    // Fills a card this page made before (for another row) with the data of baris, so scrolling and reloads make no
    // widgets; false, without touching the card, when it cannot show baris (a card of another shape), then another
    // kept card is tried or a new one made. The card comes freed from its earlier row (no key bound, no button
    // disabled by it); the refill sets everything the maker sets from the row (texts, which buttons show, what a
    // click acts on, its own disabled buttons and bindings), and the page then applies the row's key.
    using PengisiKartu = std::function<bool(const Json& baris, int indeks, QWidget* kartu)>;
    // The load that opening, F5 and the refresh button run (usually the controller's muat).
    using Muat = std::function<QCoro::Task<>()>;
    // The number of a row, for the set of running actions; empty for a row without its identifier.
    using Kunci = std::function<QString(const Json& baris)>;

    // The rows' actions run on the whole-run set of layanan (aksi_kit::berjalan) under "<awalan><number>", the
    // prefix naming the kind of document ("po:", "invoice:"): a list closed and opened again, or a second list or a
    // detail screen of the same document that keys it alike, finds a running row's action running and shows its
    // buttons disabled. The page keeps no running set of its own.
    HalamanDaftar(Layanan& layanan, QString awalan, const QString& judul, const QString& kalimatKosong,
                  QWidget* parent = nullptr);
    ~HalamanDaftar() override;

    AppBar* appBar() const { return appBar_; }
    DaftarKartu* daftar() const { return daftar_; }
    void setPembuatKartu(PembuatKartu pembuat);
    void setPengisiKartu(PengisiKartu pengisi);
    // Both at once for cards the KartuBaris builder makes: kartu describes a row's card, which is made with
    // KartuBaris::buat or, for a card made before, filled with KartuBaris::isiUlang (a card it cannot fill is
    // left for another row, and a new one made). Name every part, button and footer of the card (KartuBaris::bagian,
    // aksi(Tombol), catatan(buat, isi)) so that every card can be filled again. Header rows of a grouped list
    // (seksi_daftar::kepala) show as the kit's headers and never reach kartu.
    void setKartuBaris(std::function<KartuBaris(const Json& baris, int indeks)> kartu);
    void setMuat(Muat muat);
    // The rows' identifiers bind their actions: a row whose number is empty is shown, but its card's buttons stay
    // disabled and a click on it opens nothing (kartu_baris::setTanpaPengenal), and no action of it runs.
    void setKunci(Kunci kunci);
    // The same, the number being the row's identifier under kunci (json::pengenal).
    void setPengenal(std::string kunci);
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

    // Whether the action of the row nomor runs (its card's buttons stay disabled meanwhile).
    bool sedangBerjalan(const QString& nomor) const;
    // The set of running actions and a row's key in it, for the kit's doors: a row's action is
    // aksi_kit::jalankanTanya(this, halaman->berjalan(), halaman->kunciAksi(no), ...), its form
    // aksi_kit::jalankanFormHasil under the same key. A row without its number has no key (empty), and the
    // doors run nothing under an empty key.
    AksiBerjalan& berjalan() const { return berjalan_; }
    QString kunciAksi(const QString& nomor) const { return nomor.isEmpty() ? QString() : awalan_ + nomor; }
    // The prefix of the rows' keys in the whole-run set.
    const QString& awalan() const { return awalan_; }
    // A row's control that opens a dialog or sheet (aksi_kit::buka): buka runs only when the row's action is free
    // and holds it until buka ends (the dialog closed, its post answered); false when it did not run (also for a
    // row without a number).
    QCoro::Task<bool> bukaAksi(QString nomor, std::function<QCoro::Task<>()> buka);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* buatKartu(int i);
    bool isiKartu(int i, QWidget* kartu);
    void pasangKunci(QWidget* kartu, const Json& baris);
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
    PengisiKartu pengisi_;
    Muat muat_;
    Kunci kunci_;
    std::vector<Json> baris_;
    bool loading_ = false;
    bool sedangMuat_ = false;
    bool sudahTampil_ = false;
    bool kembaliOtomatis_ = false;
    std::optional<QString> error_;
    AksiBerjalan& berjalan_; // the whole-run set
    const QString awalan_;
};
