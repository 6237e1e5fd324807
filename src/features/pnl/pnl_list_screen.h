// PnlListScreen ("/pnl"): the event PnLs the server gives the signed-in user, each with its client, submission
// deadline, income and status; a card opens the PnL's detail, the floating "Buat PNL" (permission "PNL_BUAT")
// opens the creation form and reloads the list when it closes with true.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QWidget>
#include <qcorotask.h>

class HalamanDaftar;
class Layanan;
class PnlController;
class QLabel;
class QPushButton;
class TombolMelayang;

class PnlListScreen final : public QWidget {
    Q_OBJECT
public:
    explicit PnlListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~PnlListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QPushButton* tombolBuat() const;

    // Pushes the creation form and reloads the list when it closes with true.
    QCoro::Task<> _buat();
    void _bukaDetail(const QString& noPnl);

    // The deadline line of a row ("Ajukan paling lambat Jumat dd/MM/yyyy" or, when late, "Terlambat diajukan
    // (batas Jumat dd/MM/yyyy)"), coloured; nullptr when the row has no deadline.
    static void barisBatas(KartuBaris& k, const Json& baris);

private:
    void tampilkan();
    void ikutiIzin();
    KartuBaris _kartu(const Json& baris);

    Layanan& layanan_;
    PnlController& ctrl_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_;
};
