// JurnalOtomatisScreen: the automatic-journal account map: how many automatic journals are Draft and Posted, the
// account each kind of transaction is booked to, and the server's making, refreshing and posting of those journals.
#pragma once

#include "core/json.h"
#include "shared/widgets/kolom_pilihan.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class AksiBerjalan;
class HalamanDaftar;
class Layanan;
class MuatLayar;
class QLabel;
class QPushButton;

class JurnalOtomatisScreen final : public QWidget {
    Q_OBJECT
public:
    explicit JurnalOtomatisScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~JurnalOtomatisScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QLabel* ringkasan() const { return ringkasan_; }
    QPushButton* tombolSinkron() const { return sinkron_; }
    QPushButton* tombolPosting() const { return posting_; }

    // Loads the summary with the map rows and the accounts, both at once; the newest started load decides.
    QCoro::Task<> _muat();
    // Saves one row of the map, then reloads.
    QCoro::Task<> _ubah(QString kunci, QString kodeAkun);
    QCoro::Task<> _sinkron();
    QCoro::Task<> _posting();

    // "Dibuat 3, diperbarui 1, dihapus 0" and, when perluCek is above 0, ". 2 jurnal Posted perlu jurnal pembalik."
    static QString pesanSinkron(const Json& reply);

private:
    void tampilkan();
    // Reads the accounts' reply into the choices and the names (none while its load failed), then shows the page.
    void bacaAkun();
    QWidget* kartu(const Json& baris);
    // Fills a card kartu made (for another row) with baris; false for any other widget.
    bool isiKartu(const Json& baris, QWidget* w);

    Layanan& layanan_;
    HalamanDaftar* halaman_;
    QLabel* ringkasan_;
    QPushButton* sinkron_;
    QPushButton* posting_;
    AksiBerjalan* berjalan_;
    MuatLayar* muat_ = nullptr;          // the summary with the map rows: loading, the error and the last good reply
    MuatLayar* muatAkun_ = nullptr;      // the accounts; a failed load shows at every choice
    std::vector<OpsiPilihan> akunAktif_; // the active accounts of the last good load, as choices
    Json namaAkun_ = Json::object();     // every account's name by code, inactive ones included
};
